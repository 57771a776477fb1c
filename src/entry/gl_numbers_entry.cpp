// GLNENTRY. Once a billing period is stored, only the supervisor's station may change it, with a word.
#include "entry/control_file_program.h"
#include "entry/programs.h"
#include "store/settings_file.h"

namespace ordax {
namespace {

using enum FieldType;

// These are positions in the field list of GlNumbersForm, counted from 1, and must change with it.
// The two accounts come first, so a test against kUnbilledAccount tells accounts from the period.
constexpr int kUnbilledAccount = 2, kMonth = 3, kYear = 4;
constexpr int kWarningRow = 17;
constexpr int kWarningHertz = 600;

// The unbilled account is the one field that may stay blank. The years 1984 to 2083 span exactly
// one hundred, so no two of them share their last two digits.
FormDefinition GlNumbersForm(ControlRecord& control) {
    return {
        "Media General Ledger Numbers",
        {
            "",
            "",
            "   GENERAL LEDGER ACCOUNT NUMBERS FOR:",
            "",
            "      Charges billed (A/R)              _______",
            "      Unbilled charges                  _______",
            "",
            "",
            "   Current billing month and year       __-____",
        },
        {
            {control.arGlAccount, NumericField, 7, 41, kRequired | kZeroFill, 2, "", "0001.00", "9998.99"},
            {control.unbilledGlAccount, NumericField, 8, 41, kZeroFill, 2, "", "0001.00", "9998.99"},
            {control.billingPeriod.billingMonth, DateMonth, 11, 41, kRequired | kZeroFill, 0, "", "01", "12"},
            {control.billingPeriod.billingYear, NumericField, 11, 44, kRequired | kZeroFill, 0, "", "1984",
             "2083"},
        }};
}

class GlNumbersProgram final : public ControlFileProgram<ControlRecord> {
public:
    explicit GlNumbersProgram(Workstation& workstation) : ControlFileProgram{workstation, "GLNENTRY"} {}

    FormDefinition DefineForm() override { return GlNumbersForm(control.record); }

    HookResult HookOpenFiles() override {
        control.Open();
        accounts_.Open();
        return HookResult::Accept;
    }

    void HookCloseFiles() override {
        control.Close();
        accounts_.Close();
    }

    // Replaces the base class's plain call in order to keep a copy of the period as it was read.
    // BillingPeriodGuard compares the edited record with that copy, so a new way of reading the
    // record must be added to the test below.
    RecordStatus HookAccessMainFile(RecordOp op) override {
        const RecordStatus status = control.Perform(op);
        if (op == RecordOp::ReadFirst || op == RecordOp::ReadByKey)
            storedPeriod_ = control.record.billingPeriod;
        return status;
    }

    HookResult HookValidateField(FieldExit exit) override {
        // The period is judged as a pair when the year is left. A changed month passes at first,
        // since Describe accepts fields beyond the accounts, and is caught at the year.
        return AcceptIf(exit.field == kYear ? BillingPeriodGuard() : Describe(exit.field));
    }

    void HookShowDescriptions(int field) override { Describe(field); }

    std::optional<LookupList> HookSetLookupRange(int field) override {
        return field <= kUnbilledAccount ? accounts_.List() : std::nullopt;
    }

private:
    /// False for an account that may not be used.
    bool Describe(int field) {
        if (field > kUnbilledAccount) return true;
        const FieldDefinition& account = form[field];
        // A blank account passes without a lookup; for the unbilled account the screen says so in
        // words.
        const Lookup lookup = account.value.blank()
                                  ? Lookup{true, field == kUnbilledAccount ? "(Not currently used)" : ""}
                                  : accounts_.LookupGlAccount(account.value.text());
        // The account fills columns 41 to 47, so the name starts at 49 after a gap of one. It is
        // set to the full width of a name so that a shorter one covers what a longer one left.
        screen.Show(account.row, account.column + 8, LeftJustify(lookup.text, sizeof(GlAccountRecord::name)));
        return lookup.found;
    }

    bool BillingPeriodGuard() {
        // A blank stored month means that no period has been set yet, so the first one is entered
        // freely. With 03-1990 stored, leaving the year at 03-1990 passes, while 04-1990 brings
        // the warning.
        if (storedPeriod_.billingMonth.blank() || control.record.billingPeriod == storedPeriod_) return true;
        station.console.Click(kWarningHertz);
        screen.ShowMessageLine(kWarningRow,
                               "***Warning you should never change the accounting period.  Only the",
                               screen.warning());
        screen.ShowMessageLine(kWarningRow + 1,
                               "Ordax Supervisor with the Support staff can change it. Press ESC.",
                               screen.warning());
        // Enter does not dismiss the warning; the loop runs until Escape.
        while (screen.WaitEnterOrEsc() != key::Esc) {
        }
        const bool allowed = SupervisorConfirms();
        // A refusal also undoes the typed month and year, so the changed period does not stay in
        // the record that would be written.
        if (!allowed) RestoreBillingPeriod();
        screen.ClearRow(kWarningRow);
        screen.ClearRow(kWarningRow + 1);
        return allowed;
    }

    bool SupervisorConfirms() {
        const SupervisorSettings settings = ReadSupervisorSettings(station.files);
        // Without a word in the settings the period cannot be changed at all, and at a station
        // other than the supervisor's the word is not even asked for.
        if (settings.periodChangeWord.empty() ||
            settings.supervisorStationCode != station.block.station.stationCode())
            return false;
        // The word is typed just right of the four-digit year, at column 44 + 5 = 49. Input is put
        // in capitals and limited to 16 characters, and the comparison below is exact, so the word
        // in the settings must keep to both.
        const InputLine line{.row = form[kYear].row,
                             .column = form[kYear].column + 5,
                             .length = 16,
                             .upperCase = true,
                             .hidden = true,
                             .answerMode = true};
        const LineInput word = EditInputLine(station, line, "");
        screen.Show(line.row, line.column, Blanks(line.length));
        return word.exitCode == ExitCode::ExitNormal && word.text == settings.periodChangeWord;
    }

    // The form's fields show the record's own storage, so assigning the record is enough to change
    // their values; the two calls just redraw them.
    void RestoreBillingPeriod() {
        control.record.billingPeriod = storedPeriod_;
        form.DisplayField(kMonth);
        form.DisplayField(kYear);
    }

    GlAccountFileAccess accounts_{station, call};
    BillingPeriod storedPeriod_;
};

}  // namespace

HandOver GlNumbersEntry(Workstation& station) {
    GlNumbersProgram program{station};
    return RunEntryProgram(program);
}

}  // namespace ordax
