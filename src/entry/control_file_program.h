// What the three programs that each keep a part of MBCTL.DAT have in common.
#pragma once

#include "engine/entry_program.h"

namespace ordax {

/// Asks whether the record is to be written, unless it was completed with F9.
HookResult ConfirmDoneWithRecord(EntryProgram& program, EditOutcome outcome);

template <RecordLayout Record>
class ControlFileProgram : public EntryProgram {
public:
    ControlFileProgram(Workstation& workstation, std::string_view name)
        : EntryProgram{workstation, name, Mode::SingleRecord} {}

    std::span<char> recordBuffer() override { return BytesOf(control.record); }
    RecordStatus HookAccessMainFile(RecordOp op) override { return control.Perform(op); }
    HookResult HookBeforeRewrite(EditOutcome outcome) override {
        return ConfirmDoneWithRecord(*this, outcome);
    }

protected:
    FileAccessBlock<Record> control = BillingAccess<Record>(station, call, ControlFile().name);
};

}  // namespace ordax
