// CTLENTRY. As the cursor moves it shows the name of the account or category it leaves, and of the next.
#include "common/code_page.h"
#include "entry/common_fields.h"
#include "entry/control_file_program.h"
#include "entry/programs.h"

namespace ordax {
namespace {

constexpr int kBillingMethod = 1, kPresentation = 2;
constexpr int kMarkupAccount = 5, kCommissionAccount = 8, kRebateAccount = 10, kNetAccount = 12;
constexpr int kAccountRow = 17, kCategoryRow = 18, kDescriptionColumn = 26;

constexpr bool IsAccount(int field) {
    return field == kMarkupAccount || field == kCommissionAccount || field == kRebateAccount ||
           field == kNetAccount;
}
constexpr bool IsCategory(int field) { return IsAccount(field - 1); }
constexpr bool HasDescription(int field) { return IsAccount(field) || IsCategory(field); }

/// The upper bound is left to `FindCategory`, which tells the operator what it is.
FieldDefinition Category(FieldValue value, int row) { return DefaultCategory(value, row, 56, "999"); }

FormDefinition TypeDefaultsForm(ControlRecord& control) {
    const std::string rule = Concat("   ", Repeat(kSingleBox.horizontal, 74));
    LineDefaults& defaults = control.defaults;
    return {"Media Type Default Record",
            {
                "",
                "",
                "        NORMAL DEFAULT VALUES (ALL MAY BE OVERRIDDEN FOR ANY MEDIA TYPE)",
                "",
                "   Billing method        _   (Gross, Net, Open, Closed, Buildup or Rebate)",
                "   Markup & amount are   _   (Separate/Combined: only used with Gross Billing)",
                "   Contract # shown      _   (Yes/No)",
                "",
                "                                   GL ACCT   Prof. Reporting Category",
                "   Markup                _____%    _______             ___",
                "   Commission            _____%    _______             ___",
                "   Commission rebate               _______             ___",
                "   Net amount                      _______             ___",
                "",
                "",
                "",
                rule,
                "   This record does not control any billing.  It only provides default values",
                "   that simplify data entry.  For each field, you should enter the value that",
                "   is most commonly used when new media types are entered into the system.",
                rule,
            },
            {
                Choice(control.defaultBillingMethod, 7, 26, "GNOCBR"),
                Choice(control.defaultMarkupPresentation, 8, 26, "SC"),
                Choice(control.defaultContractShown, 9, 26, "YN"),
                DefaultPercent(defaults.markupPercent, 12, 26),
                DefaultAccount(defaults.markupGlAccount, 12, 36),
                Category(defaults.markupCategory, 12),
                DefaultPercent(defaults.commissionPercent, 13, 26),
                DefaultAccount(defaults.commissionGlAccount, 13, 36),
                Category(defaults.commissionCategory, 13),
                DefaultAccount(defaults.rebateGlAccount, 14, 36),
                Category(defaults.rebateCategory, 14),
                DefaultAccount(defaults.netGlAccount, 15, 36),
                Category(defaults.netCategory, 15),
            }};
}

class TypeDefaultsProgram final : public ControlFileProgram<ControlRecord> {
public:
    explicit TypeDefaultsProgram(Workstation& workstation) : ControlFileProgram{workstation, "CTLENTRY"} {}

    FormDefinition DefineForm() override { return TypeDefaultsForm(control.record); }

    HookResult HookOpenFiles() override {
        control.Open();
        accounts_.Open();
        categories_.Open();
        return HookResult::Accept;
    }

    void HookCloseFiles() override {
        control.Close();
        accounts_.Close();
        categories_.Close();
    }

    HookResult HookValidateField(FieldExit exit) override {
        if (exit.field == kBillingMethod) {
            SwitchPresentationField(
                form, kPresentation,
                BillingMethod{control.record.defaultBillingMethod.letter()} == BillingMethod::Gross);
        }
        const bool good = !HasDescription(exit.field) || Describe(exit.field);
        const bool back = GoesBack(exit.exitKey);
        const int neighbour = exit.field + (back ? -1 : 1);
        if ((!good && !back) || !HasDescription(neighbour)) return AcceptIf(good);
        Describe(neighbour);
        return HookResult::Accept;
    }

    void HookShowDescriptions(int field) override {
        if (field == describedField_) Describe(field);
    }

    std::optional<LookupList> HookSetLookupRange(int field) override {
        if (IsAccount(field)) return accounts_.List();
        return IsCategory(field) ? categories_.List() : std::nullopt;
    }

private:
    /// False for an account or a category that may not be used. A blank one may.
    bool Describe(int field) {
        describedField_ = field;
        const int row = IsAccount(field) ? kAccountRow : kCategoryRow;
        const std::string_view code = form[field].value.text();
        screen.ClearRow(row);
        if (IsBlank(code)) return true;
        const Lookup lookup = IsAccount(field) ? accounts_.LookupGlAccount(code) : FindCategory(code);
        screen.Show(row, kDescriptionColumn,
                    Concat(IsAccount(field) ? "ACCT - " : "PRC  - ", LeftJustify(code, 8), lookup.text));
        return lookup.found;
    }

    Lookup FindCategory(std::string_view code) {
        return NumberValue(code) > 499 ? Lookup{false, "This number must be below 500"}
                                       : categories_.Find(code);
    }

    GlAccountFileAccess accounts_{station, call};
    ProfCategoryFileAccess categories_{station, call};
    int describedField_ = 0;
};

}  // namespace

HandOver TypeDefaultsEntry(Workstation& station) {
    TypeDefaultsProgram program{station};
    return RunEntryProgram(program);
}

}  // namespace ordax
