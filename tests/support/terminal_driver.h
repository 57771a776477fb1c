// Runs the real executables on a pseudo-terminal, and keeps the screen that they draw.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "platform/descriptor.h"

namespace ordax::test {

/// With its closing slash.
std::string ProgramFolderOfBuild();

/// Whether the host lets one program trace another, as `KilledAtCall` needs.
bool CanTrace();
/// The command that starts the menu on the data directory and kills it, or the program that it has become,
/// with `signal` just as it makes its `nth` call of `call` ("rename", "fsync", ...).
std::vector<std::string> KilledAtCall(const std::string& dataPath, std::string_view call, int nth,
                                      int signal = SIGKILL);
/// As `KilledAtCall`, but the calls of `call` from the `first` to the `last` fail with an input/output error,
/// as on a failing disk, and the program goes on.
std::vector<std::string> FailedAtCalls(const std::string& dataPath, std::string_view call, int first,
                                       int last);
/// As `KilledAtCall`, but each call of `call` on the file `name` of the data directory does nothing and
/// succeeds, as if the host had carried it out.
std::vector<std::string> IgnoredCallsOn(const std::string& dataPath, std::string_view call,
                                        std::string_view name);
/// As `FailedAtCalls`, for a disk that has failed: each of the calls, counted on its own, fails from the
/// number given on.
std::vector<std::string> FailedFromCalls(const std::string& dataPath,
                                         const std::vector<std::pair<std::string, int>>& firsts);

class TerminalDriver {
public:
    enum class Start {
        /// As the leader of a session of its own, as a terminal window starts its program. No shell watches
        /// over it: its process group is orphaned, and the host drops a stop that the program does not catch.
        Alone,
        /// Alone, as a user who owns no file of the tests: nobody, when the tests run as root, whom
        /// permissions do not bind; otherwise the tests' own user.
        AsStranger,
        /// As a shell with job control starts a job: the shell leads the session and stays in its group, the
        /// program has a group of its own, which is the terminal's foreground group until it stops.
        AsJob,
    };

    /// The first word is a program of the build, or a path.
    explicit TerminalDriver(std::vector<std::string> command, int rows = 25, int columns = 80,
                            Start start = Start::Alone);
    TerminalDriver(const TerminalDriver&) = delete;
    TerminalDriver& operator=(const TerminalDriver&) = delete;
    ~TerminalDriver();

    /// Keys are named as for `Operator::Type`.
    TerminalDriver& Type(std::string_view keys);
    /// Reads on until the text is on the screen. Raises an error that shows the screen if it does not come.
    TerminalDriver& Await(std::string_view text);
    /// As `Await`, for the first of the texts that comes; returns it. For a screen that keeps changing, such
    /// as a form with a clock, where waiting in vain would never end.
    std::string_view AwaitAny(std::initializer_list<std::string_view> texts);
    /// Types, and waits for the text in what is drawn from then on.
    TerminalDriver& Step(std::string_view keys, std::string_view text);
    /// Types, and waits until the program has read what the keys send: for keys that should change nothing.
    TerminalDriver& TypeUnseen(std::string_view keys);
    /// The exit status, or 128 and the number of the signal that ended the process.
    int AwaitExit();

    void Resize(int rows, int columns);
    void Signal(int number) const;
    /// Reads on until the program has stopped.
    TerminalDriver& AwaitStop();
    /// Continues the stopped program as a shell with job control does: the terminal has been given the
    /// settings that it began with, and the shell's own lines have spoilt the screen. Of a job, the shell
    /// also gives the terminal back to its group.
    TerminalDriver& Continue();
    /// Reads on until the program leaves its own screen, in what it writes from then on.
    TerminalDriver& AwaitGivenBack();

    /// In UTF-8, without trailing blanks.
    std::string row(int number) const;
    std::string screenText() const;
    /// Every byte that the programs have written.
    const std::string& output() const { return output_; }
    /// The terminal has the settings and the screen that it began with.
    bool Restored() const;
    /// Of the largest program in the chain; known after `AwaitExit`.
    long peakKilobytes() const { return peakKilobytes_; }

private:
    /// Forks the shell that runs the program as a job, and learns the program's process.
    void StartJob(const std::vector<char*>& arguments, int slave);
    /// The next stop or end of the program, as waiting for a child reports it; waits for it only if asked.
    /// Records the peak memory of an ended program.
    std::optional<int> NextChange(bool waiting);
    bool ReadSome(int timeoutMs);
    /// All that the program has read so far, from anywhere.
    long bytesRead() const;
    /// Acts on the first character or control sequence. Returns its length; 0 if it has not all come.
    std::size_t Interpret(std::string_view bytes);
    void Control(std::string_view parameters, char action);

    Descriptor terminal_;
    /// The program's process, until it has been waited for.
    pid_t child_ = 0;
    /// Of a job: the shell, which tells what becomes of the program and is told when to continue it.
    pid_t shell_ = 0;
    Descriptor shellsReports_;
    Descriptor shellsOrders_;
    termios firstSettings_{};
    long peakKilobytes_ = 0;
    std::string output_;
    std::size_t interpreted_ = 0;
    std::vector<std::vector<std::string>> cells_;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    bool ownScreen_ = false;
    int timesOwnScreenLeft_ = 0;
    bool altSendsEscape_ = false;
};

}  // namespace ordax::test
