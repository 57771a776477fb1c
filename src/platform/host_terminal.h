// The terminal on standard input and output, driven through its terminfo entry.
//
// The terminal is taken over when it is first used and is given back as it was found when the object
// dies or a signal ends the process. A stop from outside gives it back too, and once the process is
// continued, or at once where the host drops the stop, it is taken over again and painted afresh. While it
// is too small for the screen it shows a notice, and keys typed meanwhile are dropped. Across a hand-over
// it is not given back: its `State` travels to the next program, which goes on from the screen as it stands.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/terminal.h"
#include "platform/terminfo.h"

namespace ordax {

class HostTerminal final : public Terminal {
public:
    /// Empty for a terminal that has not been taken over.
    struct State {
        std::string firstSettings;  ///< The host's settings as they were found.
        std::string unreadInput;
        int rows = 0;  ///< The size for which the screen was last painted.
        int columns = 0;
    };

    HostTerminal(State state, const Screen& shown);
    HostTerminal(const HostTerminal&) = delete;
    HostTerminal& operator=(const HostTerminal&) = delete;
    ~HostTerminal() override;

    const State& state() const { return state_; }
    /// Gives the terminal back as it was found.
    void Close();

    void Show(const Screen& screen) override;
    std::optional<KeyCode> WaitKey(std::optional<std::chrono::milliseconds> timeout) override;
    std::optional<KeyCode> WaitKeyOr(int descriptor) override;
    std::optional<KeyCode> PollKey() override;
    void DiscardKeys() override;
    void Beep() override;
    void Tone(int hertz, std::chrono::milliseconds duration) override;

private:
    void Open();
    /// True when the size differs from the one that the screen was painted for.
    bool TakeSize();
    bool tooSmall() const;
    std::string Paint(const Screen& screen, bool everything) const;
    /// Adds to the unread input what arrives in time. False when nothing did, or when `other` can be
    /// read first.
    bool ReadInput(std::optional<std::chrono::milliseconds> timeout, int other = -1);

    State state_;
    Screen shown_;
    std::optional<Terminfo> terminfo_;  ///< Present while the terminal is ours.
    std::chrono::steady_clock::time_point nextPoll_;
};

/// Holds back the signals that end a program until the next one has its handlers in place.
void HoldTerminalSignals();

/// A process group that a signal which ends this program ends too; 0 for none. Set while a command
/// of ours runs, so that Ctrl-C or a closed terminal leaves nothing of it behind.
void EndGroupWithProgram(pid_t group);

}  // namespace ordax
