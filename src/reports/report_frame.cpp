/*
 * Runs a report program under an error trap and looks after its keyboard and printer. Run calls
 * `main` once; any error leads to `resume`, again and again until that returns or the shutdown
 * handler gives up. The output calls back into the frame on a printer error, so the frame must
 * outlive it. The report sets both prompts before it polls the keyboard.
 */
#include "reports/report_frame.h"

#include "screen/error_window.h"

namespace ordax {

NumberedOutput ReportFrame::OpenReportOutput(OutputDevice device, int width) {
    return {station, device, width, [this](const ProgramError& error) { return HandlePrinterError(error); }};
}

void ReportFrame::ShowKeyPrompt() {
    screen.ShowBottomMessage(keyPrompt);
    station.console.ClearTypeAhead();
}

// The result rests on the first key read: F10 suspends, waits for a second F10 and gives false.
// Any other key but Esc is read and ignored.
bool ReportFrame::CheckKeyboard(TypeAhead afterResume) {
    const std::optional<KeyCode> pressed = station.console.PollKey();
    if (pressed == key::F10) {
        screen.ShowBottomMessage(resumePrompt);
        station.console.ClearTypeAhead();
        station.console.WaitFor({key::F10});
        screen.ShowBottomMessage(keyPrompt);
        if (afterResume == TypeAhead::Dropped) station.console.ClearTypeAhead();
    }
    return pressed == key::Esc;
}

bool ReportFrame::HandlePrinterError(const ProgramError& error) {
    screen.ShowMessageLine(kMessageRow, error.what());
    const bool retry = screen.ShowBottomMessageAndWait(block.printerErrorText) == key::Enter;
    screen.ClearRow(kMessageRow);
    // The question has overwritten the key prompt, so it is put back before printing goes on.
    if (retry) ShowKeyPrompt();
    return retry;
}

HandOver ReportFrame::Run(const std::function<HandOver()>& main,
                          const std::function<HandOver(int errors)>& resume) {
    for (int errors = 0;; ++errors) {
        try {
            if (errors > 0) return resume(errors);
            StartEntryProgram(station);
            return main();
        } catch (const ProgramError& error) {
            // A printer error comes here only when the operator has seen it and given up.
            if (errors == 0 && !error.isPrinterError()) ShowErrorReport(station, error, call.Describe(error));
            // Here `errors` does not yet count the current error: 0 means that `main` failed, so
            // `resume` is called next with 1.
            if (errors > 0 && !HandleShutdownError(station, error)) return HandOver::End(error.what());
        }
    }
}

}  // namespace ordax
