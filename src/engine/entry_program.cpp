#include "engine/entry_program.h"

#include "engine/menus.h"
#include "screen/error_window.h"
#include "store/program.h"

namespace ordax {
namespace {

constexpr int kNoticeRow = 10;

void OpenAndRun(EntryProgram& program) {
    StartEntryProgram(program.station);
    if (program.HookSetup() == HookResult::Refuse) return;

    FormDefinition definition = program.DefineForm();
    program.station.block.screenTitle = definition.title;
    program.screen.ClearScreenWithHeader();
    program.screen.ShowMessageLine(kNoticeRow, "*** Opening files ***", program.screen.prompt());
    // Before the form: a record typed that could not be stored would be work lost.
    RequireWritableBooks(program.station.files, Access::Shared);
    if (program.HookOpenFiles() == HookResult::Refuse) return;

    program.form.LoadFormDefinition(std::move(definition));
    FieldEditor editor{program.station, program.form, program};
    if (program.mode == EntryProgram::Mode::SingleRecord) {
        RunSingleRecordMode(program, editor);
    } else {
        RunEntryMenu(program, editor);
    }
}

HandOver ShutDown(EntryProgram& program) {
    program.station.console.ShowCursor(false);
    program.screen.ClearScreenWithHeader();
    program.HookCloseFiles();
    program.HookBeforeExit();
    if (!program.station.block.nextProgram.empty())
        program.screen.ShowMessageLine(kNoticeRow, "Loading next program.");
    return program.station.HandOverToNext();
}

void HandleEntryError(EntryProgram& program, const ProgramError& error) {
    program.HookErrorExit();
    ShowErrorReport(program.station, error, program.call.Describe(error));
}

}  // namespace

void StartEntryProgram(Workstation& station) {
    station.console.ShowCursor(false);
    CommonBlock& block = station.block;
    block.RequireSuite();
    const auto copy = [&](StationString::Position pair, int& fore, int& back) {
        fore = block.station.code(pair);
        back = block.station.code(pair + 1);
    };
    copy(StationString::LineColours, block.lineForeColor, block.lineBackColor);
    copy(StationString::TextColours, block.textForeColor, block.textBackColor);
    copy(StationString::FieldColours, block.fieldForeColor, block.fieldBackColor);
}

HandOver RunEntryProgram(EntryProgram& program) {
    try {
        OpenAndRun(program);
        return ShutDown(program);
    } catch (const ProgramError& error) {
        HandleEntryError(program, error);
    }
    for (;;) {
        try {
            return ShutDown(program);
        } catch (const ProgramError& error) {
            if (!HandleShutdownError(program.station, error)) return HandOver::End(error.what());
        }
    }
}

}  // namespace ordax
