/*
 * Runs the programs on a second thread and has it take turns with the test's thread, so that a
 * test can type keys and then look at what they did. Typing stores the keys and passes the turn to
 * the programs, which keep it until they want a key that is not there or the run ends. The Desk is
 * their terminal and clock, and holds the block, screen and gate that both sides use. Those fields
 * need no lock of their own, since only the side whose turn it is touches them. The gates stage
 * failures by throwing when a change to a file is announced.
 */
#include "support/operator.h"

#include <poll.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "billing/programs.h"
#include "common/code_page.h"
#include "entry/programs.h"
#include "platform/key_decoder.h"
#include "platform/process.h"
#include "reports/programs.h"
#include "store/program.h"
#include "suite/programs.h"
#include "suite/settings.h"
#include "support/key_names.h"
#include "support/terminal_driver.h"

namespace ordax::test {
namespace {

using std::chrono::milliseconds;

// Neither of these is a ProgramError, so a handler for program errors lets them pass on up to
// Work.
struct Death : std::exception {};
struct TestIsOver : std::exception {};

const std::map<std::string, std::pair<Program, Access>>& Programs() {
    static const std::map<std::string, std::pair<Program, Access>> programs{
#include "program_table.inc"
        {"ORDMENU", {Menu, Access::None}},
    };
    return programs;
}

/// Nothing stands for "<Wait>".
std::deque<std::optional<KeyCode>> KeysOf(std::string_view names) {
    std::deque<std::optional<KeyCode>> keys;
    for (std::string bytes : TerminalBytesOf(names)) keys.push_back(TakeKey(bytes, false));
    return keys;
}

}  // namespace

ChangeGate DiskFullFrom(int nth) {
    return [nth](Change change, std::string_view name) mutable {
        // The count goes down at each change, whatever its kind, because it stands first in the
        // condition. With `nth` 3, two changes pass, and from the third on writes and creations
        // fail while other kinds still go through.
        if (--nth <= 0 && (change == Change::Write || change == Change::Create)) {
            throw ProgramError{ErrDiskFull, Concat(name, ": No space left on device")}.About(name);
        }
    };
}

ChangeGate FailureAt(int nth) {
    return [nth](Change, std::string_view name) mutable {
        // Equal to 0 just once: with `nth` 2 the count runs 1, 0, -1, so the change after the
        // failure succeeds again.
        if (--nth == 0) throw ProgramError{ErrDeviceIo, Concat(name, ": Input/output error")}.About(name);
    };
}

ChangeGate DeathAt(int nth) {
    return [nth](Change, std::string_view) mutable {
        // Stays true once reached, so a change tried after the death is stopped as well.
        if (--nth <= 0) throw Death{};
    };
}

/// The host of one workstation. Its thread and the test's never run at the same time.
class Operator::Desk final : public Terminal, public Clock {
public:
    Desk(const Office& office, Launch launch)
        : gate{launch.gate}, block{NewCommonBlock(office.files(), launch.station)} {
        block.programName = launch.program;
        if (launch.prepare) launch.prepare(block);
        // Started only when the block is ready, since the thread uses it at once. The first turn
        // is already the programs', so nothing has to be given to them.
        thread_ = std::thread{[this, launch = std::move(launch)] { Work(launch); }};
        // The constructor returns when the first program wants a key or the run has ended.
        AwaitTurn(Turn::Test);
    }

    ~Desk() override {
        // Set before the turn is given, so that AwaitTest finds it on waking and throws. That
        // unwinds the programs and lets the join return. After a run that has ended, Resume does
        // nothing and the join follows directly.
        over_ = true;
        Resume();
        thread_.join();
    }

    void Resume() {
        // An empty name means that the thread has given its last turn. Waiting for another would
        // never end.
        if (program.empty()) return;
        GiveTurn(Turn::Programs);
        AwaitTurn(Turn::Test);
    }

    void Show(const Screen& shown) override { screen = shown; }

    std::optional<KeyCode> WaitKey(std::optional<milliseconds> timeout) override {
        // A missing key stands for time going by. With a timeout of 500 ms and "<Wait>x" typed,
        // the first call adds 500 ms to the clock and returns nothing, and the next returns x. A
        // caller without a timeout cannot be told of it, so the loop goes on to the next key.
        for (;;) {
            while (typed.empty()) AwaitTest();
            const std::optional<KeyCode> next = Take(typed);
            if (!next) elapsed_ += timeout.value_or(milliseconds{0});
            if (next || timeout) return next;
        }
    }

    /// Only an interruption comes while the program waits on something else, which is then waited for.
    std::optional<KeyCode> WaitKeyOr(int descriptor) override {
        if (std::optional<KeyCode> pressed = PollKey()) return pressed;
        pollfd other{descriptor, POLLIN, 0};
        // A signal can break off the wait without the descriptor being ready, so it is begun
        // again.
        while (::poll(&other, 1, -1) < 0 && errno == EINTR) {
        }
        return std::nullopt;
    }

    std::optional<KeyCode> PollKey() override {
        // Polls are counted only while there are keys to deliver. With a count of 2, two polls
        // find nothing and the third takes the first key; the count is then below zero, so the
        // other keys follow at one a poll.
        if (interruption.empty() || pollsBeforeInterruption-- > 0) return std::nullopt;
        return Take(interruption);
    }

    void DiscardKeys() override {}
    void Beep() override { ++beeps; }
    void Tone(int /*hertz*/, milliseconds /*duration*/) override {}

    // Gives the moment as it stood and then puts the later one in its place. The later moment
    // stays set, so further readings repeat it.
    DateTime now() override { return std::exchange(moment, momentAfter.value_or(moment)); }
    milliseconds elapsed() override { return elapsed_; }
    // No real time passes: sleeping only moves the count that elapsed() reports.
    void Sleep(milliseconds duration) override { elapsed_ += duration; }

    std::deque<std::optional<KeyCode>> typed;
    std::deque<std::optional<KeyCode>> interruption;
    int pollsBeforeInterruption = 0;
    ChangeGate gate;
    CommonBlock block;
    DateTime moment = kNow;
    std::optional<DateTime> momentAfter;
    Screen screen;
    int beeps = 0;
    std::string program;
    std::vector<std::string> trail;
    bool died = false;
    std::string farewell;

private:
    enum class Turn { Programs, Test };

    void GiveTurn(Turn turn) {
        const std::lock_guard lock{mutex_};
        turn_ = turn;
        turnChanged_.notify_all();
    }

    void AwaitTurn(Turn turn) {
        std::unique_lock lock{mutex_};
        // The condition is tested under the lock, so a turn given before the wait began is not
        // missed and a stray wake-up does no harm.
        turnChanged_.wait(lock, [&] { return turn_ == turn; });
    }

    static std::optional<KeyCode> Take(std::deque<std::optional<KeyCode>>& keys) {
        // The queue must not be empty; both callers make sure of that first.
        const std::optional<KeyCode> first = keys.front();
        keys.pop_front();
        return first;
    }

    void AwaitTest() {
        GiveTurn(Turn::Test);
        AwaitTurn(Turn::Programs);
        if (over_) throw TestIsOver{};
    }

    void Work(const Launch& launch) {
        // Death and TestIsOver are standard exceptions too, so their handlers must come before the
        // general one, which fails the test.
        try {
            RunPrograms(launch);
        } catch (const Death&) {
            died = true;
        } catch (const TestIsOver&) {
            // Unwinding has closed the files and let go of the locks.
        } catch (const std::exception& error) {
            ADD_FAILURE() << program << " let an exception escape: " << error.what();
        }
        // Cleared before the turn goes back, so that the test sees the run as ended and Resume
        // does not wait again.
        program.clear();
        GiveTurn(Turn::Test);
    }

    void RunPrograms(const Launch& launch) {
        // The gate is looked up at each change instead of being copied, so one set in the middle
        // of a run works from the next change on.
        const Files files{block.dataPath, [this](Change change, std::string_view name) {
                              if (gate) gate(change, name);
                          }};
        Locks locks{files};
        const auto canStart = [&](std::string_view name) {
            // A program listed as missing is refused even when the table holds it.
            return std::ranges::count(launch.missingPrograms, name) == 0 &&
                   (Programs().contains(std::string{name}) || name == "ORDMENU$");
        };
        // The first program also gets its block and screen through the packed bytes, like those
        // that follow.
        HandOn(true);
        // Each program's hand-over names the next one, and an empty name ends the run.
        for (HandOver next{launch.program}; !next.program.empty();) {
            trail.push_back(program = next.program);
            // Without a block the menu would start afresh, as the ordax command does.
            if (trail.size() > 1 && program.starts_with("ORDMENU") && block.dataPath.empty()) return;
            Console console{*this, *this, screen};
            Workstation station{block, console, *this, files, locks, canStart, ProgramFolderOfBuild()};
            // Only the first program can be replaced. What the replacement returns is followed
            // like any other hand-over.
            if (trail.size() == 1 && launch.instead) {
                next = launch.instead(station);
            } else {
                const auto [function, access] = Programs().at(program);
                next = EnterProgram(station, function, access);
            }
            console.Flush();
            farewell = next.farewell;
            if (!next.program.empty()) HandOn(next.withBlock);
        }
    }

    /// The next program receives the block and the screen as they travel between processes, so that one
    /// which the hand-over leaves out is lost here too.
    void HandOn(bool withBlock) {
        const std::optional<Inheritance> received =
            withBlock ? UnpackInheritance(PackInheritance({.block = block, .screen = screen})) : std::nullopt;
        // Without a block, or when the bytes do not unpack, the next program starts with a default
        // one, and the screen stays as it was.
        block = received ? received->block : CommonBlock{};
        if (received) screen = received->screen;
    }

    std::mutex mutex_;
    std::condition_variable turnChanged_;
    Turn turn_ = Turn::Programs;
    bool over_ = false;
    milliseconds elapsed_{0};
    std::thread thread_;
};

Operator::Operator(const Office& office, Launch launch)
    : desk_{std::make_unique<Desk>(office, std::move(launch))} {}

Operator::~Operator() = default;

Operator& Operator::Type(std::string_view keys) {
    // A waiting program has used up the earlier keys, so replacing them loses none. Keys left over
    // from a run that has ended are dropped.
    desk_->typed = KeysOf(keys);
    desk_->Resume();
    return *this;
}

Operator& Operator::InterruptAfter(int polls, std::string_view keys) {
    // Nothing runs yet: the polls are counted once the programs next have the turn.
    desk_->pollsBeforeInterruption = polls;
    desk_->interruption = KeysOf(keys);
    return *this;
}

Operator& Operator::SetGate(ChangeGate gate) {
    desk_->gate = std::move(gate);
    return *this;
}

std::string Operator::row(int number) const {
    std::string glyphs;
    // Rows are counted from 1, and at() throws for a number outside the screen.
    for (const Cell& cell : screen().cells.at(number - 1)) glyphs += GlyphOf(cell.glyph);
    return std::string{TrimRight(glyphs)};
}

std::string Operator::screenText() const {
    std::string text;
    for (int number = 1; number <= kScreenRows; ++number) text += row(number) + '\n';
    return text;
}

const Screen& Operator::screen() const { return desk_->screen; }
int Operator::TakeBeeps() { return std::exchange(desk_->beeps, 0); }
std::string Operator::program() const { return desk_->program; }
const std::vector<std::string>& Operator::trail() const { return desk_->trail; }
bool Operator::died() const { return desk_->died; }
const std::string& Operator::farewell() const { return desk_->farewell; }
CommonBlock& Operator::block() { return desk_->block; }
// A reference, so a test can set the clock between turns.
DateTime& Operator::now() { return desk_->moment; }
void Operator::TickAfterNextReading(const DateTime& later) { desk_->momentAfter = later; }

}  // namespace ordax::test
