// Runs the real executables on a pseudo-terminal, and keeps the screen that they draw.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

#include "platform/descriptor.h"

namespace ordax::test {

/// With its closing slash.
std::string ProgramFolderOfBuild();

class TerminalDriver {
public:
    /// The first word is a program of the build, or a path. A stranger is a user who owns no file of the
    /// tests: nobody, when the tests run as root, whom permissions do not bind; otherwise the tests' own
    /// user.
    explicit TerminalDriver(std::vector<std::string> command, int rows = 25, int columns = 80,
                            bool asStranger = false);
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
    /// settings that it began with, and the shell's own lines have spoilt the screen.
    TerminalDriver& Continue();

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
    bool ReadSome(int timeoutMs);
    /// All that the program has read so far, from anywhere.
    long bytesRead() const;
    /// Acts on the first character or control sequence. Returns its length; 0 if it has not all come.
    std::size_t Interpret(std::string_view bytes);
    void Control(std::string_view parameters, char action);

    Descriptor terminal_;
    pid_t child_ = 0;
    termios firstSettings_{};
    long peakKilobytes_ = 0;
    std::string output_;
    std::size_t interpreted_ = 0;
    std::vector<std::vector<std::string>> cells_;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    bool ownScreen_ = false;
    bool altSendsEscape_ = false;
};

}  // namespace ordax::test
