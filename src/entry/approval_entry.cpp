// APRENTRY. A client has approvals for specific media types or one for all of them, never both.
#include "common/code_page.h"
#include "engine/entry_program.h"
#include "entry/programs.h"

namespace ordax {
namespace {

using enum FieldType;
using enum HookResult;

constexpr int kClient = 1, kMediaType = 2, kApprover = 3;
constexpr int kOverlapRow = 18;

FormDefinition ApprovalForm(ApprovalRecord& approval) {
    return {"Record of a Media Type Approved for Billing",
            {
                "",
                "",
                "",
                "",
                "",
                "             Client code          ____",
                "             Media Type           ____________",
                "",
                "             Billing approved by  ___",
                "             Date approved        __-__-__",
                "",
                "",
                "             Last changed         __-__-__  __:__",
                "",
                "",
                "",
                "",
                "",
                kSingleBox.Top(Console::kLineWidth),
                Concat(kSingleBox.vertical,
                       "      Each record represents a Media Type that is approved for billing.      ",
                       kSingleBox.vertical),
                kSingleBox.Bottom(Console::kLineWidth),
            },
            {
                {approval.clientCode, TextField, 8, 35, kRequired | kCode},
                {approval.mediaType, TextField, 9, 35, kUpperCase},
                {approval.approvedBy, TextField, 11, 35, kCode},
                {approval.approvedDate.month, DateMonth, 12, 35, kZeroFill, 0, kToday, "01", "12"},
                {approval.approvedDate.day, DateDay, 12, 38, kZeroFill, 0, kToday, "01", "31"},
                {approval.approvedDate.year, DateYear, 12, 41, kZeroFill, 0, kToday, "01", "99"},
                {approval.stamp.date.month, StampMonth, 15, 35},
                {approval.stamp.date.day, StampDay, 15, 38},
                {approval.stamp.date.year, StampYear, 15, 41},
                {approval.stamp.hour, StampHour, 15, 45},
                {approval.stamp.minute, StampMinute, 15, 48},
            }};
}

/// Why an approval cannot stand beside the client's first one; empty when it can.
std::string_view OverlapMessage(const ApprovalRecord& entered, const ApprovalRecord& first) {
    if (first.mediaType.blank()) return "This client has all media types approved. Duplicates not allowed.";
    return entered.mediaType.blank()
               ? "This client has specific media types approved. Duplicates not allowed."
               : "";
}

class ApprovalProgram final : public EntryProgram {
public:
    explicit ApprovalProgram(Workstation& workstation) : EntryProgram{workstation, "APRENTRY"} {}

    FormDefinition DefineForm() override { return ApprovalForm(approval_); }
    std::span<char> recordBuffer() override { return BytesOf(approval_); }
    RecordStatus HookAccessMainFile(RecordOp op) override { return approvals_.Perform(op); }
    void HookBeforeExit() override { station.block.nextProgram = kMenuProgram; }

    HookResult HookOpenFiles() override {
        approvals_.Open();
        others_.Open();
        clients_.Open();
        types_.Open();
        employees_.Open();
        return Accept;
    }

    void HookCloseFiles() override {
        approvals_.Close();
        others_.Close();
        clients_.Close();
        types_.Close();
        employees_.Close();
    }

    HookResult HookPrepareNewRecord() override {
        keyBeingChanged_.clear();
        return Accept;
    }

    HookResult HookBeforeChange() override {
        keyBeingChanged_ = ApprovalFile().Key(approval_);
        return Accept;
    }

    HookResult HookValidateField(FieldExit exit) override {
        if (exit.field != kMediaType) return AcceptIf(Describe(exit.field));
        screen.ClearRow(kOverlapRow);
        return Describe(kMediaType) ? CheckApprovalOverlap() : Refuse;
    }

    void HookShowDescriptions(int field) override { Describe(field); }

    std::optional<LookupList> HookSetLookupRange(int field) override {
        if (field == kClient) return clients_.List();
        if (field == kMediaType) return types_.List(approval_.clientCode);
        if (field == kApprover) return employees_.List();
        return std::nullopt;
    }

private:
    /// Shows what the field's code stands for. False for a client or a media type that is not on file.
    bool Describe(int field) {
        if (field > kApprover) return true;
        const FieldDefinition& entered = form[field];
        const Lookup lookup = entered.value.blank() ? Lookup{true, ""} : Find(field);
        screen.Show(entered.row, entered.column + entered.value.length() + 1,
                    LeftJustify(lookup.text, kScreenColumns));
        return lookup.found || field == kApprover;
    }

    Lookup Find(int field) {
        if (field == kClient) return clients_.Find(approval_.clientCode);
        return field == kMediaType ? types_.Find(approval_.clientCode, approval_.mediaType)
                                   : employees_.Find(approval_.approvedBy);
    }

    HookResult CheckApprovalOverlap() {
        ApprovalRecord& first = others_.record;
        first = {.clientCode = approval_.clientCode};
        const bool hasOther = others_.installed() && others_.Succeeds(RecordOp::ReadKeyAtLeast) &&
                              first.clientCode == approval_.clientCode &&
                              ApprovalFile().Key(first) != keyBeingChanged_;
        const std::string_view message = hasOther ? OverlapMessage(approval_, first) : "";
        screen.ShowMessageLine(kOverlapRow, message, screen.warning());
        return AcceptIf(message.empty());
    }

    FileAccessBlock<ApprovalRecord> approvals_ =
        BillingAccess<ApprovalRecord>(station, call, ApprovalFile().name);
    ApprovalRecord& approval_ = approvals_.record;
    /// The same file again. Reading through `approvals_` would hide another user's change from the rewrite.
    FileAccessBlock<ApprovalRecord> others_ =
        BillingAccess<ApprovalRecord>(station, call, ApprovalFile().name);
    ClientFileAccess clients_{station, call};
    MediaTypeFileAccess types_{station, call};
    EmployeeFileAccess employees_{station, call};
    std::string keyBeingChanged_;
};

}  // namespace

HandOver ApprovalEntry(Workstation& station) {
    ApprovalProgram program{station};
    return RunEntryProgram(program);
}

}  // namespace ordax
