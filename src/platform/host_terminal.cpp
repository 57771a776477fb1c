#include "platform/host_terminal.h"

#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "common/code_page.h"
#include "common/text.h"
#include "platform/key_decoder.h"
#include "platform/terminfo.h"

namespace ordax {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr milliseconds kEscapeDelay{25};
constexpr std::chrono::microseconds kPollPeriod{200};

constexpr std::array kEndingSignals{SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                                    SIGXCPU, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL};
/// A stop from outside and the continue after it. Both are held back but where we look for them, so that
/// the terminal is never given back in the middle of a paint.
constexpr std::array kStopSignals{SIGTSTP, SIGCONT};

/// What a signal handler needs to give the terminal back. A handler can reach nothing but a static.
struct Rescue {
    termios settings;
    std::array<char, 128> farewell;
    std::size_t farewellLength;
    /// The process group of a print command at work, which is ended with the program.
    volatile std::sig_atomic_t dependentGroup;
    /// Set when the process goes on after a stop: the terminal is to be taken back and painted afresh.
    volatile std::sig_atomic_t continued;
    /// Set when a stop has given the terminal back: its screen is to be taken back too.
    volatile std::sig_atomic_t givenBack;
} rescue;

void WriteOut(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (put >= 0) {
            bytes.remove_prefix(put);
        } else if (errno == EAGAIN) {
            pollfd output{STDOUT_FILENO, POLLOUT, 0};
            ::poll(&output, 1, -1);
        } else if (errno != EINTR) {
            return;  // The terminal is gone; the next read ends the program.
        }
    }
}

void GiveTerminalBack() {
    WriteOut({rescue.farewell.data(), rescue.farewellLength});
    ::tcsetattr(STDIN_FILENO, TCSANOW, &rescue.settings);
}

void EndOnSignal(int number) {
    if (rescue.dependentGroup > 0) ::kill(-rescue.dependentGroup, SIGKILL);
    GiveTerminalBack();
    std::signal(number, SIG_DFL);
    std::raise(number);
}

sigset_t SetOf(std::span<const int> numbers) {
    sigset_t set;
    sigemptyset(&set);
    for (const int number : numbers) sigaddset(&set, number);
    return set;
}

void NoteContinue(int) { rescue.continued = 1; }

/// Gives the shell the terminal as we found it, then stops as the signal asks. Where no shell watches over
/// the process, the host drops that stop, since nobody could continue it; we never stop by other means,
/// as a program asleep keeps its locks. Stopped and continued, or never stopped, we take the terminal back.
void StopOnSignal(int number) {
    const int callersError = errno;
    GiveTerminalBack();
    rescue.givenBack = 1;
    std::signal(number, SIG_DFL);
    std::raise(number);
    const sigset_t stop = SetOf(std::array{number});
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // Stopped here unless dropped, and on from here.
    ::sigprocmask(SIG_BLOCK, &stop, nullptr);
    std::signal(number, StopOnSignal);
    rescue.continued = 1;
    errno = callersError;
}

void HandleSignals() {
    for (const int number : kEndingSignals) std::signal(number, EndOnSignal);
    std::signal(SIGTSTP, StopOnSignal);
    std::signal(SIGCONT, NoteContinue);
    // A resize is let through only while we wait for a key, where it ends the wait. A stop or a continue
    // is let through there too, and whenever the screen is shown.
    std::signal(SIGWINCH, [](int) {});
    const sigset_t held = SetOf(std::array{SIGWINCH, SIGTSTP, SIGCONT});
    ::sigprocmask(SIG_SETMASK, &held, nullptr);
}

/// Acts on a stop or a continue that has come, at a moment when nothing is half written.
void LetStopsThrough() {
    const sigset_t stops = SetOf(kStopSignals);
    ::sigprocmask(SIG_UNBLOCK, &stops, nullptr);
    ::sigprocmask(SIG_BLOCK, &stops, nullptr);
}

termios KeyByKey(termios settings) {
    settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    settings.c_lflag |= ISIG;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    settings.c_cc[VSUSP] = _POSIX_VDISABLE;  // A suspended program would keep its locks.
    return settings;
}

void SetKeyByKey() {
    const termios settings = KeyByKey(rescue.settings);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &settings);
}

}  // namespace

HostTerminal::HostTerminal(State state, const Screen& shown) : state_{std::move(state)}, shown_{shown} {
    if (!state_.firstSettings.empty()) Open();
}

HostTerminal::~HostTerminal() { Close(); }

void HostTerminal::Open() {
    if (terminfo_) return;
    const bool inherited = state_.firstSettings.size() == sizeof(termios);
    if (inherited) {
        std::memcpy(&rescue.settings, state_.firstSettings.data(), sizeof(termios));
    } else if (::isatty(STDOUT_FILENO) == 0 || ::tcgetattr(STDIN_FILENO, &rescue.settings) != 0) {
        throw std::runtime_error{"this program needs a terminal"};
    }
    terminfo_.emplace();
    rescue.farewellLength = terminfo_->Leave().copy(rescue.farewell.data(), rescue.farewell.size());
    rescue.continued = 0;
    rescue.givenBack = 0;
    HandleSignals();
    if (inherited) return;

    state_.firstSettings.assign(reinterpret_cast<const char*>(&rescue.settings), sizeof(termios));
    SetKeyByKey();
    WriteOut(terminfo_->Enter());
}

void HostTerminal::Close() {
    if (!terminfo_) return;
    GiveTerminalBack();
    for (const int number : kEndingSignals) std::signal(number, SIG_DFL);
    for (const int number : kStopSignals) std::signal(number, SIG_DFL);
    // A stop that came meanwhile is made now, with the terminal given back.
    const sigset_t stops = SetOf(kStopSignals);
    ::sigprocmask(SIG_UNBLOCK, &stops, nullptr);
    terminfo_.reset();
    state_ = {};
}

void HostTerminal::Show(const Screen& screen) {
    Open();
    LetStopsThrough();
    if (rescue.continued != 0) {
        // A shell takes the settings back from a stopped program, and writes over its screen.
        rescue.continued = 0;
        SetKeyByKey();
        if (rescue.givenBack != 0) WriteOut(terminfo_->Enter());
        rescue.givenBack = 0;
        state_.rows = 0;
    }
    const bool resized = TakeSize();
    if (!resized && screen == shown_) return;
    if (!tooSmall()) {
        WriteOut(Paint(screen, resized));
    } else if (resized) {
        WriteOut(Concat(terminfo_->Clear(), "Please enlarge this terminal\r\nto at least 80 x 24."));
    }
    shown_ = screen;
}

bool HostTerminal::TakeSize() {
    winsize size{};
    const bool known = ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0;
    const int rows = known ? size.ws_row : kScreenRows;
    const int columns = known ? size.ws_col : kScreenColumns;
    const bool changed = rows != state_.rows || columns != state_.columns;
    state_.rows = rows;
    state_.columns = columns;
    return changed;
}

bool HostTerminal::tooSmall() const {
    return state_.rows < kScreenRows - 1 || state_.columns < kScreenColumns;
}

std::string HostTerminal::Paint(const Screen& screen, bool everything) const {
    const int hiddenRows = state_.rows < kScreenRows ? 1 : 0;
    std::string output = Concat(terminfo_->Cursor(false), everything ? terminfo_->Clear() : "");
    std::optional<Colour> colour;
    for (int row = hiddenRows; row < kScreenRows; ++row) {
        // A changed row is sent whole: it is short, and so the terminal's text is never a patchwork.
        if (!everything && screen.cells[row] == shown_.cells[row]) continue;
        output += terminfo_->MoveTo(row - hiddenRows, 0);
        for (const Cell& cell : screen.cells[row]) {
            if (cell.colour != colour) output += terminfo_->Colours(colour.emplace(cell.colour));
            output += GlyphOf(cell.glyph);
        }
    }
    output += terminfo_->MoveTo(std::max(screen.row - 1 - hiddenRows, 0),
                                std::min(screen.column, kScreenColumns) - 1);
    return screen.cursorShown ? output + terminfo_->Cursor(true) : output;
}

std::optional<KeyCode> HostTerminal::WaitKey(std::optional<milliseconds> timeout) {
    Open();
    if (tooSmall()) state_.unreadInput.clear();  // The notice hides what these keys would act on.
    if (state_.unreadInput.empty() && !ReadInput(timeout)) return std::nullopt;
    for (;;) {
        if (const std::optional<KeyCode> pressed = TakeKey(state_.unreadInput, true)) return pressed;
        if (!ReadInput(kEscapeDelay)) return TakeKey(state_.unreadInput, false);
    }
}

std::optional<KeyCode> HostTerminal::WaitKeyOr(int descriptor) {
    Open();
    for (;;) {
        if (state_.unreadInput.empty() && !ReadInput(std::nullopt, descriptor)) return std::nullopt;
        if (const std::optional<KeyCode> pressed = WaitKey(milliseconds{0})) return pressed;
    }
}

std::optional<KeyCode> HostTerminal::PollKey() {
    if (state_.unreadInput.empty()) {
        const steady_clock::time_point now = steady_clock::now();
        if (now < nextPoll_) return std::nullopt;
        nextPoll_ = now + kPollPeriod;
    }
    return WaitKey(milliseconds{0});
}

void HostTerminal::DiscardKeys() {
    Open();
    ::tcflush(STDIN_FILENO, TCIFLUSH);
    state_.unreadInput.clear();
}

bool HostTerminal::ReadInput(std::optional<milliseconds> timeout, int other) {
    const steady_clock::time_point deadline = steady_clock::now() + timeout.value_or(milliseconds{0});
    for (;;) {
        const auto left =
            std::max(std::chrono::ceil<milliseconds>(deadline - steady_clock::now()), milliseconds{0});
        const timespec limit{left.count() / 1000, left.count() % 1000 * 1000000};
        const sigset_t noSignalsHeld = SetOf({});
        std::array<pollfd, 2> waited{pollfd{STDIN_FILENO, POLLIN, 0}, pollfd{other, POLLIN, 0}};
        const int ready =
            ::ppoll(waited.data(), other < 0 ? 1 : 2, timeout ? &limit : nullptr, &noSignalsHeld);
        if (ready == 0) return false;
        if (ready < 0) {
            state_.rows = 0;  // Resized, perhaps back to the same size: paint it all.
            Show(shown_);
            continue;
        }
        if (waited[1].revents != 0) return false;
        std::array<char, 256> bytes;
        const ssize_t got = ::read(STDIN_FILENO, bytes.data(), bytes.size());
        if (got > 0 && !tooSmall()) {
            state_.unreadInput.append(bytes.data(), got);
            return true;
        }
        if (got > 0) {
            // Typed while the notice was shown: dropped. The size is taken again, since a resize that
            // came with these keys did not end the wait.
            Show(shown_);
            continue;
        }
        if (got == 0 || errno != EAGAIN) throw std::runtime_error{"the terminal was closed"};
    }
}

void HostTerminal::Beep() {
    Open();
    WriteOut("\a");
}

void HostTerminal::Tone(int hertz, milliseconds duration) {
    // Only the Linux console has a speaker. Elsewhere we keep quiet, since the bell means a refusal.
    constexpr long kTimerHertz = 1193180;
    ::ioctl(STDOUT_FILENO, KDMKTONE, duration.count() << 16 | kTimerHertz / hertz);
}

void EndGroupWithProgram(pid_t group) { rescue.dependentGroup = group; }

void HoldTerminalSignals() {
    sigset_t held = SetOf(kEndingSignals);
    for (const int number : kStopSignals) sigaddset(&held, number);
    ::sigprocmask(SIG_BLOCK, &held, nullptr);
}

}  // namespace ordax
