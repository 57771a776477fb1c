// The frame of MASTLIST, TYPELIST and MASTFIX, which look like the data-entry programs and read their files
// through the record manager: the key prompt, the printer retry and the error trap.
#pragma once

#include "batch/report_output.h"
#include "engine/entry_program.h"
#include "store/shared_files.h"

namespace ordax {

inline constexpr std::string_view kPrintingPrompt =
    "Press <F10> to suspend printing.  Press <Esc> to terminate printing.";
inline constexpr std::string_view kResumePrintingPrompt = "Press <F10> to continue printing.";

/// A report's output, with the file number that it holds while it is open.
struct NumberedOutput {
    NumberedOutput(Workstation& station, OutputDevice device, int width, ReportOutput::RetryQuestion retry)
        : number{station.block}, lines{station, device, width, std::move(retry)} {}

    FileNumber number;
    ReportOutput lines;
};

enum class TypeAhead { Kept, Dropped };

class ReportFrame {
public:
    explicit ReportFrame(Workstation& workstation)
        : station{workstation}, block{workstation.block}, screen{workstation} {}

    Workstation& station;
    CommonBlock& block;
    const EntryScreen screen;
    RecordCall call;
    std::string_view keyPrompt;
    std::string_view resumePrompt;

    NumberedOutput OpenReportOutput(OutputDevice device, int width);
    /// Shows the prompt on row 25, and drops the keys that are waiting.
    void ShowKeyPrompt();
    /// Reads one waiting key; F10 suspends until it is pressed again. True when the key is Esc.
    bool CheckKeyboard(TypeAhead afterResume);

    /// The error trap. Runs `main`; after an error, reports it and leaves by `Resume`, which is told how many
    /// errors there have been.
    HandOver Run(const std::function<HandOver()>& main, const std::function<HandOver(int errors)>& resume);

private:
    bool HandlePrinterError(const ProgramError& error);
};

}  // namespace ordax
