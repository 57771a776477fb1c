/*
 * Starts a program on a pseudo-terminal, directly or beneath a small job-control shell, and plays
 * both the person at the keys and the terminal. What the program writes is taken in only by
 * `ReadSome`, which keeps the raw bytes and has `Interpret` and `Control` draw them into a grid of
 * cells, so the screen moves on only while some method reads. The waiting methods alternate
 * between that grid and reading. Stops and ends of the process come through `NextChange`, from the
 * host or, for a job, from the shell's pipe. The functions ahead of the class build tracer
 * commands that make chosen system calls fail, do nothing or kill.
 */
#include "support/terminal_driver.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "common/text.h"
#include "support/key_names.h"

namespace ordax::test {
namespace {

// For `Await`, `AwaitAny`, `AwaitGivenBack` and `AwaitExit` this limits one silence, not the whole
// wait, because each piece of output starts the time anew. `AwaitStop` and `TypeUnseen` add up
// their glances instead and give up after about 3000 of them.
constexpr int kPatienceMs = 30000;
constexpr int kGlanceMs = 10;

winsize SizeOf(int rows, int columns) {
    return {static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
}

/// What the shell of a job tells each time that the program stops or ends.
struct Report {
    // As `wait4` gives it. The struct crosses the pipe as raw bytes, which works because both ends
    // are forks of one process with one layout.
    int status;
    rusage usage;
};

/// In a child: gives the program the terminal as its standard streams, and becomes the program.
[[noreturn]] void BecomeProgram(const std::vector<char*>& arguments, int terminal, bool asStranger) {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(terminal, stream);
    ::setenv("TERM", "xterm-256color", 1);
    // The order matters: once `setuid` has given up root, the process may no longer change its
    // groups. Where the tests do not run as root, the condition fails at `geteuid` and the program
    // keeps the tests' own user.
    constexpr uid_t kNobody = 65534;
    if (asStranger && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
        ::_exit(126);
    }
    ::execv(arguments[0], arguments.data());
    ::_exit(127);
}

/// In a child: a shell with job control, cut down to one job. It leads the session, starts the program in
/// a group of its own in the terminal's foreground, and reports each stop and the end of it. After a stop
/// it takes the terminal back, and on an order (or when the orders end) gives it to the program again and
/// continues it.
[[noreturn]] void RunShell(const std::vector<char*>& arguments, int terminal, int reports, int orders) {
    ::setsid();
    ::ioctl(terminal, TIOCSCTTY, 0);
    std::signal(SIGTTOU, SIG_IGN);  // As in any shell, so that it may give the terminal to a group from any.
    const pid_t program = ::fork();
    if (program == 0) {
        // The shell does the same: whichever comes first, the program runs in its group in the foreground.
        ::setpgid(0, 0);
        ::tcsetpgrp(terminal, ::getpid());
        // An ignored signal stays ignored through `execv`, so without this the program would
        // inherit the shell's setting instead of the usual one.
        std::signal(SIGTTOU, SIG_DFL);
        BecomeProgram(arguments, terminal, false);
    }
    ::setpgid(program, program);
    ::tcsetpgrp(terminal, program);
    // The process number goes first on the pipe, before any `Report`. `StartJob` reads exactly
    // that many bytes, and `NextChange` takes all that follows for reports; nothing but this order
    // tells the two apart.
    if (::write(reports, &program, sizeof program) != sizeof program) ::_exit(1);
    for (;;) {
        Report report{};
        // `WUNTRACED` makes stops count as well as the end. An interrupted wait is simply taken up
        // again.
        if (::wait4(program, &report.status, WUNTRACED, &report.usage) != program) {
            if (errno == EINTR) continue;
            ::_exit(1);
        }
        if (::write(reports, &report, sizeof report) != sizeof report) ::_exit(1);
        // After the end there is nothing left to continue, so the shell goes too; `NextChange`
        // counts on that when it waits for the shell right after this report.
        if (!WIFSTOPPED(report.status)) ::_exit(0);
        ::tcsetpgrp(terminal, ::getpgrp());
        // The value of the byte is not looked at; its coming is the order. `Continue` sends one
        // for each continuation.
        char order = 0;
        if (::read(orders, &order, 1) < 0) ::_exit(1);
        ::tcsetpgrp(terminal, program);
        ::kill(-program, SIGCONT);
    }
}

}  // namespace

std::string ProgramFolderOfBuild() { return ORDAX_PROGRAM_DIR "/"; }

namespace {
constexpr std::string_view kTracer = "/usr/bin/strace";
}  // namespace

// `true` succeeds under the tracer only if the tracer is installed and the host lets it trace, so
// one status answers both questions.
bool CanTrace() { return std::system(Concat(kTracer, " -o /dev/null true 2>/dev/null").c_str()) == 0; }

namespace {
/// The command that starts the menu on the data directory under the tracer, which does `injection` to `call`.
std::vector<std::string> Traced(const std::string& dataPath, std::string_view call,
                                std::string_view injection) {
    // `-f` follows child processes too. The trace itself is thrown away, since only the injection
    // matters here.
    return {std::string{kTracer},
            "-f",
            "-o",
            "/dev/null",
            "-E",
            "ASAN_OPTIONS=detect_leaks=0",  // The leak check cannot work under a tracer.
            "-e",
            Concat("trace=", call),
            "-e",
            Concat("inject=", call, ':', injection),
            ProgramFolderOfBuild() + "ordax",
            "--data",
            dataPath};
}
}  // namespace

std::vector<std::string> KilledAtCall(const std::string& dataPath, std::string_view call, int nth,
                                      int signal) {
    // For the third `fsync` and signal 9 the tracer gets `inject=fsync:signal=9:when=3`.
    return Traced(dataPath, call, Concat("signal=", std::to_string(signal), ":when=", std::to_string(nth)));
}

std::vector<std::string> FailedAtCalls(const std::string& dataPath, std::string_view call, int first,
                                       int last) {
    // Both ends of the range count: from 2 to 4, the second, third and fourth calls fail.
    return Traced(dataPath, call,
                  Concat("error=EIO:when=", std::to_string(first), "..", std::to_string(last)));
}

std::vector<std::string> IgnoredCallsOn(const std::string& dataPath, std::string_view call,
                                        std::string_view name) {
    // Given a return value, the tracer leaves the call out and hands the program that value, so a
    // flush reports success with nothing flushed.
    std::vector<std::string> command = Traced(dataPath, call, "retval=0");
    // The path filter is an option of the tracer, so it must stand before the program's own words;
    // the place behind the tracer's name will do. The name is joined straight to `dataPath`, which
    // must therefore end in a slash.
    command.insert(command.begin() + 1, {"-P", Concat(dataPath, name)});
    return command;
}

std::vector<std::string> FailedFromCalls(const std::string& dataPath,
                                         const std::vector<std::pair<std::string, int>>& firsts) {
    std::vector<std::string> command{std::string{kTracer}, "-f", "-o",
                                     "/dev/null",          "-E", "ASAN_OPTIONS=detect_leaks=0"};
    std::string traced = "trace=";
    for (const auto& [call, first] : firsts) {
        // The first name finds the text still ending in `=` and gets no comma: `fsync` and
        // `rename` give `trace=fsync,rename`. Each call has its own `inject` option, hence its own
        // count.
        traced += Concat(traced.ends_with('=') ? "" : ",", call);
        command.insert(command.end(),
                       {"-e", Concat("inject=", call, ":error=EIO:when=", std::to_string(first), "+")});
    }
    command.insert(command.end(), {"-e", traced, ProgramFolderOfBuild() + "ordax", "--data", dataPath});
    return command;
}

TerminalDriver::TerminalDriver(std::vector<std::string> command, int rows, int columns, Start start)
    : cells_(rows, std::vector<std::string>(columns, " ")) {
    if (!command[0].starts_with('/')) command[0].insert(0, ProgramFolderOfBuild());
    // One longer than the command, as `execv` needs a null pointer at the end. The pointers lead
    // into the words of `command`, which must not be changed from here on.
    std::vector<char*> arguments(command.size() + 1, nullptr);
    std::ranges::transform(command, arguments.begin(), [](std::string& word) { return word.data(); });

    int master = -1;
    int slave = -1;
    const winsize size = SizeOf(rows, columns);
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) throw LastHostError("pseudo-terminal");
    terminal_ = Descriptor{master};
    // Closes the parent's copy when the constructor returns. Were it left open, the terminal would
    // never hang up after the program's end, and `AwaitExit` would wait out its patience. The
    // master is closed on exec for its part, so that the program does not hold it.
    const Descriptor childsEnd{slave};
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::tcgetattr(master, &firstSettings_);
    if (start == Start::AsJob) {
        StartJob(arguments, slave);
        return;
    }
    // The child must lead a new session before it can take the terminal as its controlling one;
    // only then do the terminal's signals reach it.
    child_ = ::fork();
    if (child_ == 0) {
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        BecomeProgram(arguments, slave, start == Start::AsStranger);
    }
}

void TerminalDriver::StartJob(const std::vector<char*>& arguments, int slave) {
    std::array<int, 2> reports{};
    std::array<int, 2> orders{};
    if (::pipe2(reports.data(), O_CLOEXEC) != 0) throw LastHostError("pipe");
    shellsReports_ = Descriptor{reports[0]};
    // Closed on return, so that in `NextChange` the death of the shell ends the pipe instead of
    // leaving a read to wait for ever.
    const Descriptor shellsEndOfReports{reports[1]};
    if (::pipe2(orders.data(), O_CLOEXEC) != 0) throw LastHostError("pipe");
    shellsOrders_ = Descriptor{orders[1]};
    const Descriptor shellsEndOfOrders{orders[0]};
    shell_ = ::fork();
    if (shell_ == 0) RunShell(arguments, slave, reports[1], orders[0]);
    if (shell_ < 0) throw LastHostError("fork");
    // The program is a child of the shell, not of the tests: they can signal it by this number,
    // but only the shell can wait for it.
    if (::read(shellsReports_.get(), &child_, sizeof child_) != sizeof child_)
        throw std::runtime_error{"the shell did not start the program"};
}

TerminalDriver::~TerminalDriver() {
    if (child_ > 0) Signal(SIGKILL);
    shellsOrders_ = Descriptor{};  // A shell that waits to continue the program goes on, and sees it end.
    // Stops that were reported earlier may still be queued. They leave `child_` set, so the loop
    // passes over them until the end itself comes.
    while (child_ > 0 && NextChange(true)) {
    }
    if (shell_ > 0) ::waitpid(shell_, nullptr, 0);
}

TerminalDriver& TerminalDriver::Type(std::string_view keys) {
    bool afterEscape = false;
    for (const std::string& bytes : TerminalBytesOf(keys)) {
        // A key right behind Esc would be taken for that key with Alt.
        if (afterEscape) std::this_thread::sleep_for(std::chrono::milliseconds{100});
        if (::write(terminal_.get(), bytes.data(), bytes.size()) < 0) throw LastHostError("pseudo-terminal");
        // Only a lone Esc counts; a key whose sequence merely begins with that byte needs no pause
        // behind it.
        afterEscape = bytes == "\x1b";
    }
    return *this;
}

TerminalDriver& TerminalDriver::Await(std::string_view text) {
    // The screen is searched before anything is read, so text that is already there satisfies the
    // wait at once. `Step` exists for the cases where that would be wrong.
    while (screenText().find(text) == std::string::npos) {
        if (!ReadSome(kPatienceMs))
            throw std::runtime_error{Concat("waited in vain for \"", text, "\" on:\n", screenText())};
    }
    return *this;
}

std::string_view TerminalDriver::AwaitAny(std::initializer_list<std::string_view> texts) {
    for (;;) {
        const std::string screen = screenText();
        // If several of the texts are on the screen together, the one listed first wins, not the
        // one drawn first.
        for (const std::string_view text : texts) {
            if (screen.find(text) != std::string::npos) return text;
        }
        if (!ReadSome(kPatienceMs)) throw std::runtime_error{Concat("waited in vain on:\n", screen)};
    }
}

TerminalDriver& TerminalDriver::Step(std::string_view keys, std::string_view text) {
    // Takes in what was drawn before the keys, then blanks every row that shows the text.
    // Otherwise `Await` could find the old text and return before the program has answered.
    while (ReadSome(0)) {
    }
    for (int number = 1; number <= std::ssize(cells_); ++number) {
        if (row(number).find(text) != std::string::npos) std::ranges::fill(cells_[number - 1], " ");
    }
    return Type(keys).Await(text);
}

TerminalDriver& TerminalDriver::TypeUnseen(std::string_view keys) {
    // Taken before typing, since the program may read the keys before `Type` returns. The mark to
    // reach counts bytes, not keys: a key that sends three bytes raises it by three.
    const long before = bytesRead();
    std::size_t length = 0;
    for (const std::string& bytes : TerminalBytesOf(keys)) length += bytes.size();
    Type(keys);
    for (int waited = 0; bytesRead() < before + static_cast<long>(length); waited += kGlanceMs) {
        if (waited > kPatienceMs) throw std::runtime_error{Concat("the keys ", keys, " were never read")};
        // Reading on matters even though the output is not looked at: a program whose terminal is
        // full would block in a write and never come to its keys.
        ReadSome(kGlanceMs);
    }
    return *this;
}

long TerminalDriver::bytesRead() const {
    std::ifstream counts{Concat("/proc/", std::to_string(child_), "/io")};
    std::string name;
    long count = 0;
    while (counts >> name >> count) {
        if (name == "rchar:") return count;
    }
    throw std::runtime_error{"the program's reads cannot be counted"};
}

TerminalDriver& TerminalDriver::AwaitStop() {
    for (int waited = 0;; waited += kGlanceMs) {
        // Asks without waiting, because the program may have to get rid of its output before it
        // can stop; the glance below reads it meanwhile.
        if (const std::optional<int> status = NextChange(false)) {
            if (WIFSTOPPED(*status)) break;
            throw std::runtime_error{"the program ended instead of stopping"};
        }
        if (waited > kPatienceMs) throw std::runtime_error{"waited in vain for a stop of:\n" + screenText()};
        ReadSome(kGlanceMs);
    }
    while (ReadSome(0)) {
    }
    return *this;
}

TerminalDriver& TerminalDriver::Continue() {
    ::tcsetattr(terminal_.get(), TCSANOW, &firstSettings_);
    // Overwrites the whole grid, so that a later `Await` finds only what the program has drawn
    // again after the stop.
    for (std::vector<std::string>& line : cells_) std::ranges::fill(line, "$");
    if (shell_ == 0) {
        Signal(SIGCONT);
    } else if (constexpr char kOrder = 'c'; ::write(shellsOrders_.get(), &kOrder, 1) != 1) {
        throw LastHostError("shell");
    }
    return *this;
}

TerminalDriver& TerminalDriver::AwaitGivenBack() {
    // Counts departures instead of looking at `ownScreen_`: if one read brings both the leaving
    // and a return, the flag ends as it began, but the count has risen.
    const int before = timesOwnScreenLeft_;
    while (timesOwnScreenLeft_ == before) {
        if (!ReadSome(kPatienceMs))
            throw std::runtime_error{"waited in vain for the terminal to be given back:\n" + screenText()};
    }
    return *this;
}

int TerminalDriver::AwaitExit() {
    while (ReadSome(kPatienceMs)) {
    }
    // The loop above ends on silence as well as on a hang-up. A terminal that has hung up still
    // polls as ready, so 0 here means that the program is silent but alive.
    pollfd terminal{terminal_.get(), POLLIN, 0};
    if (::poll(&terminal, 1, 0) == 0)
        throw std::runtime_error{"waited in vain for the end of:\n" + screenText()};
    std::optional<int> status;
    while ((status = NextChange(true)) && WIFSTOPPED(*status)) {
    }
    if (!status) throw std::runtime_error{"the end of the program was not reported"};
    // A program killed by signal 9 gives 137, as in a shell.
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
}

std::optional<int> TerminalDriver::NextChange(bool waiting) {
    Report report{};
    if (shell_ == 0) {
        const int options = WUNTRACED | (waiting ? 0 : WNOHANG);
        // The check of `child_` comes first because `wait4` with 0 or -1 would take some other
        // child. Without a change it returns 0, which also ends here.
        if (child_ <= 0 || ::wait4(child_, &report.status, options, &report.usage) != child_)
            return std::nullopt;
    } else {
        pollfd reports{shellsReports_.get(), POLLIN, 0};
        if (::poll(&reports, 1, waiting ? -1 : 0) <= 0 ||
            ::read(shellsReports_.get(), &report, sizeof report) != sizeof report) {
            return std::nullopt;
        }
    }
    if (WIFSTOPPED(report.status)) return report.status;
    // Once waited for, the number may go to another process, so it is forgotten before anything
    // can signal it again. A stop returns above and keeps it, as the program still lives.
    child_ = 0;
    peakKilobytes_ = report.usage.ru_maxrss;
    // Clearing `shell_` in the same step keeps the destructor from waiting for it a second time.
    if (shell_ > 0) ::waitpid(std::exchange(shell_, 0), nullptr, 0);
    return report.status;
}

void TerminalDriver::Resize(int rows, int columns) {
    // The program is expected to draw everything anew at the new size. The cursor may now lie
    // outside the grid; `Interpret` checks for that before it writes.
    cells_.assign(rows, std::vector<std::string>(columns, " "));
    const winsize size = SizeOf(rows, columns);
    ::ioctl(terminal_.get(), TIOCSWINSZ, &size);
}

void TerminalDriver::Signal(int number) const {
    if (child_ > 0) ::kill(child_, number);  // Never 0, which would signal the tests themselves.
}

std::string TerminalDriver::row(int number) const {
    std::string text;
    for (const std::string& cell : cells_.at(number - 1)) text += cell;
    return std::string{TrimRight(text)};
}

std::string TerminalDriver::screenText() const {
    std::string text;
    // The line ends keep the rows apart, so a text is found only within one row.
    for (int number = 1; number <= std::ssize(cells_); ++number) text += row(number) + '\n';
    return text;
}

bool TerminalDriver::Restored() const {
    termios settings{};
    ::tcgetattr(terminal_.get(), &settings);
    // Judges by the output read so far, so it means most after `AwaitExit`. Of the settings it
    // compares the local and input flags and the control characters.
    return !ownScreen_ && !altSendsEscape_ && settings.c_lflag == firstSettings_.c_lflag &&
           settings.c_iflag == firstSettings_.c_iflag &&
           std::ranges::equal(settings.c_cc, firstSettings_.c_cc);
}

bool TerminalDriver::ReadSome(int timeoutMs) {
    pollfd terminal{terminal_.get(), POLLIN, 0};
    std::array<char, 16384> bytes;
    const ssize_t got =
        ::poll(&terminal, 1, timeoutMs) > 0 ? ::read(terminal_.get(), bytes.data(), bytes.size()) : 0;
    // Silence, a hang-up and an error all give false; callers that must tell them apart look
    // further, as `AwaitExit` does.
    if (got <= 0) return false;
    output_.append(bytes.data(), got);
    while (interpreted_ < output_.size()) {
        const std::size_t length = Interpret(std::string_view{output_}.substr(interpreted_));
        // The rest is an unfinished sequence or character, and waits in `output_` for the next
        // read. After `ab` and the start of a sequence, `interpreted_` stops at 2.
        if (length == 0) break;
        interpreted_ += length;
    }
    return true;
}

std::size_t TerminalDriver::Interpret(std::string_view bytes) {
    if (bytes[0] == '\x1b') {
        if (bytes.size() < 3) return 0;
        if (bytes[1] != '[') return 3;  // The choice of a character set.
        // For Esc and `[12;5H` the action is found at index 6; `Control` gets `12;5` and `H`, and
        // 7 bytes are used up.
        const std::size_t action = bytes.find_first_not_of("0123456789;?", 2);
        if (action == std::string_view::npos) return 0;
        Control(bytes.substr(2, action - 2), bytes[action]);
        return action + 1;
    }
    const auto lead = static_cast<unsigned char>(bytes[0]);
    // The lead byte tells the length in UTF-8: 0xC3 gives 2 and the 0xE2 of a box line gives 3.
    // The whole character goes into one cell.
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : 3;
    if (bytes.size() < length) return 0;
    if (lead == '\r') column_ = 0;
    if (lead == '\n') ++row_;
    // What falls outside the grid is dropped: nothing wraps or scrolls. Control characters move
    // the cursor at most.
    if (lead >= ' ' && row_ < cells_.size() && column_ < cells_[row_].size())
        cells_[row_][column_++] = bytes.substr(0, length);
    return length;
}

void TerminalDriver::Control(std::string_view parameters, char action) {
    if (parameters == "?1049") {
        // Counts only a real departure, so that switching the own screen off twice is one.
        // Sequences not handled here, such as colours, are swallowed without a trace.
        if (ownScreen_ && action == 'l') ++timesOwnScreenLeft_;
        ownScreen_ = action == 'h';
    }
    if (parameters == "?1036") altSendsEscape_ = action == 'h';
    if (action == 'H') {
        const std::vector<std::string_view> place = Split(parameters, ';');
        // The terminal counts places from 1 and the grid from 0: `12;5` becomes row 11 and column
        // 4. A zero is lifted to the first place.
        row_ = std::max(IntegerValue(place.front()), 1) - 1;
        column_ = std::max(IntegerValue(place.back()), 1) - 1;
    }
    if (action == 'J') {
        for (std::vector<std::string>& line : cells_) std::ranges::fill(line, " ");
    }
}

}  // namespace ordax::test
