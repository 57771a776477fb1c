/*
 * Asks a yes or no question before a record is written and turns the answer into the hook's
 * result.
 */
#include "entry/control_file_program.h"

namespace ordax {

HookResult ConfirmDoneWithRecord(EntryProgram& program, EditOutcome outcome) {
    if (outcome == EditOutcome::Completed) return HookResult::Accept;
    constexpr std::string_view kQuestion = " Are you done with this record? ";
    program.screen.ClearRow(kCommandRow);
    program.screen.ShowMessageLine(kPromptRow, kQuestion, program.screen.prompt());
    const InputLine line{.row = kPromptRow,
                         .column = CentredColumn(Length(kQuestion)) + Length(kQuestion),
                         .upperCase = true,
                         .answerMode = true};
    // An answer other than Y or N beeps and is asked for again, so the loop ends on Y, N or
    // Escape.
    for (;;) {
        const LineInput answer = EditInputLine(program.station, line, "Y");
        const bool escaped = answer.exitCode == ExitCode::ExitEscape;
        if (escaped || answer.text == "Y" || answer.text == "N") {
            program.screen.ClearRow(kPromptRow);
            // Escape counts as No, whatever text the field holds.
            return AcceptIf(!escaped && answer.text == "Y");
        }
        program.station.console.Beep();
    }
}

}  // namespace ordax
