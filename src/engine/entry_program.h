// A data-entry program is a form and the hooks that the engine calls at fixed points. The engine owns the
// main loop: menus, adding, searching, changing, deleting, and the error trap.
#pragma once

#include "engine/access_blocks.h"
#include "engine/field_editor.h"

namespace ordax {

class EntryProgram : public FormHooks {
public:
    enum class Mode {
        Menus,
        SingleRecord,  ///< The file's first record is shown and changed once.
    };

    EntryProgram(Workstation& workstation, std::string_view name, Mode programMode = Mode::Menus)
        : station{workstation}, screen{workstation}, form{workstation}, mode{programMode}, name_{name} {}

    Workstation& station;
    const EntryScreen screen;
    Form form;
    RecordCall call;
    const Mode mode;

    /// The form, with its fields laid over `recordBuffer()`.
    virtual FormDefinition DefineForm() = 0;
    /// The record of the main file.
    virtual std::span<char> recordBuffer() = 0;

    /// Refusing this or `HookOpenFiles` ends the program.
    virtual HookResult HookSetup() {
        station.block.programName = name_;
        station.block.nextProgram = kMenuProgram;
        return HookResult::Accept;
    }
    virtual HookResult HookOpenFiles() = 0;
    /// Every operation on the main file comes through here.
    virtual RecordStatus HookAccessMainFile(RecordOp op) = 0;
    virtual void HookCloseFiles() = 0;
    virtual void HookBeforeExit() {}
    /// The first step of the error trap.
    virtual void HookErrorExit() {}

    /// The record is blank and has yet to get its defaults. Refusing ends the adding.
    virtual HookResult HookPrepareNewRecord() { return HookResult::Accept; }
    virtual HookResult HookValidateField(FieldExit /*exit*/) { return HookResult::Accept; }
    /// Refusing this or `HookBeforeRewrite` goes back to editing, at the field given to `ResumeInputAt` if
    /// any.
    virtual HookResult HookBeforeAdd() { return HookResult::Accept; }

    virtual HookResult HookBeforeSearch() { return HookResult::Accept; }
    virtual void HookSearchStarted() {}
    /// Refusing passes over a record that has met the criteria.
    virtual HookResult HookCheckSearchMatch() { return HookResult::Accept; }

    virtual HookResult HookBeforeChange() { return HookResult::Accept; }
    /// Another user's version of the record has taken the place of the one that was being changed.
    virtual void HookRecordReloaded() {}
    virtual HookResult HookValidateChangedField(FieldExit exit) { return HookValidateField(exit); }
    virtual HookResult HookBeforeRewrite(EditOutcome /*outcome*/) { return HookResult::Accept; }
    virtual HookResult HookBeforeDelete() { return HookResult::Accept; }

    bool Succeeds(RecordOp op) { return HookAccessMainFile(op) == RecordStatus::StatusOk; }
    std::string recordImage() { return std::string{ViewOf(recordBuffer())}; }
    void ShowFields() { RedisplayFields(form, *this); }

private:
    std::string_view name_;
};

/// The start-up that the data-entry programs share with the lists: raises error 245 in a program that was
/// started alone, and copies the station's colours into the block.
void StartEntryProgram(Workstation& station);

/// The whole run, from the start-up to the hand-over.
HandOver RunEntryProgram(EntryProgram& program);

}  // namespace ordax
