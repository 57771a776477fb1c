// Where a report's lines go: to the printer, or into the station's report file for the viewer.
// Lines end in CR LF, and one that is longer than the width is continued on the next.
#pragma once

#include <functional>
#include <optional>

#include "platform/buffered_file.h"
#include "platform/printer.h"

namespace ordax {

enum class OutputDevice { Printer, ReportFile };

class ReportOutput {
public:
    /// Asks the operator about a printer error. True repeats the one write that failed; false gives up,
    /// and the error then goes on to the program's trap.
    using RetryQuestion = std::function<bool(const ProgramError& error)>;

    static constexpr int kUnlimitedWidth = 1 << 30;

    ReportOutput(Workstation& station, OutputDevice device, int width, RetryQuestion retry);
    ReportOutput(const ReportOutput&) = delete;
    ReportOutput& operator=(const ReportOutput&) = delete;
    /// A report that an error has cut short keeps what was printed of it, if that can be done quietly.
    ~ReportOutput();

    /// Stays on the line.
    void Print(std::string_view text);
    void PrintLine(std::string_view text = "");
    void PrintLines(std::initializer_list<std::string_view> lines);
    /// Moves on to a column, counted from 1: on the next line if this one is already past it.
    void Tab(int column);
    void PrintLineAt(int column, std::string_view text);
    /// Sends the form-feed string without a line end. What follows begins in column 1.
    void Eject(std::string_view formFeed);

    /// Sends all that has been printed so far.
    void Flush();
    /// Ends the job.
    void Close();

private:
    void Put(std::string_view bytes);
    void OnPrinter(void (PrintJob::*step)());

    int width_;
    int used_ = 0;  ///< Characters on the current line.
    RetryQuestion retry_;
    std::optional<PrintJob> printer_;
    std::optional<BufferedFile> reportFile_;
};

}  // namespace ordax
