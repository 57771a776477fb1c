// TYPENTRY. A new media type starts from the client's "*DEFAULT" record, or else from the control record.
#include "engine/entry_program.h"
#include "entry/common_fields.h"
#include "entry/programs.h"
#include "platform/host_services.h"

namespace ordax {
namespace {

using enum FieldType;
using enum HookResult;

// Field numbers are positions in the list of MediaTypeForm, counted from 1. Both the ranges in
// MethodRequires and the loop in ApplyBillingMethodRules depend on this order.
constexpr int kClient = 1, kAccountExecutive = 4, kBillingMethod = 7, kPresentation = 9;
constexpr int kMarkupAccount = 12, kCommissionAccount = 15, kRebateAccount = 17, kNetAccount = 19,
              kNetCategory = 20;
constexpr int kNameColumn = 40;

constexpr bool IsAccount(int field) {
    return field == kMarkupAccount || field == kCommissionAccount || field == kRebateAccount ||
           field == kNetAccount;
}

// A category directly follows its account in the field list: accounts 12, 15, 17 and 19 have
// categories 13, 16, 18 and 20.
constexpr bool IsCategory(int field) { return IsAccount(field - 1); }

/// Whether a method needs one of the defaults from the markup account on.
constexpr bool MethodRequires(BillingMethod method, int field) {
    if (field >= kNetAccount) return true;
    if (field >= kRebateAccount) return method == BillingMethod::Open || method == BillingMethod::Rebate;
    return method != BillingMethod::Net;
}

FormDefinition MediaTypeForm(MediaTypeRecord& type) {
    LineDefaults& defaults = type.defaults;
    return {"Media Type Record",
            {
                "",
                "",
                "     Client code          ____",
                "     Media type           ____________",
                "     Description          ____________________________________________",
                "",
                "     Account Executive    ___",
                "     Attention            ________________________________",
                "     Client numbers       ____________________",
                "",
                "     Billing method       _  (Gross, Net, Open, Closed, Buildup or Rebate)",
                "     Billing Group code   _",
                "     Markup & amount are  _  (Separate/Combined: only used with Gross Billing)",
                "     Contract # shown     _  (Yes/No)",
                "",
                "  ***DEFAULTS***                    GL ACCT   Prof. Reporting Category",
                "     Markup               _____%    _______             ___",
                "     Commission           _____%    _______             ___",
                "     Commission rebate              _______             ___       __-__-__",
                "     Net amount                     _______             ___          __:__",
            },
            {
                {type.clientCode, TextField, 5, 27, kRequired | kCode},
                {type.mediaType, TextField, 6, 27, kRequired | kUpperCase},
                {type.description, TextField, 7, 27, kRequired},
                {type.accountExecutive, TextField, 9, 27, kRequired | kCode},
                {type.attention, TextField, 10, 27},
                {type.clientNumbers, TextField, 11, 27, kUpperCase},
                Choice(type.billingMethod, 13, 27, "GNOCBR"),
                {type.billingGroup, TextField, 14, 27, kUpperCase},
                Choice(type.markupPresentation, 15, 27, "SC"),
                Choice(type.contractShown, 16, 27, "YN"),
                DefaultPercent(defaults.markupPercent, 19, 27),
                DefaultAccount(defaults.markupGlAccount, 19, 37),
                DefaultCategory(defaults.markupCategory, 19, 57),
                DefaultPercent(defaults.commissionPercent, 20, 27),
                DefaultAccount(defaults.commissionGlAccount, 20, 37),
                DefaultCategory(defaults.commissionCategory, 20, 57),
                DefaultAccount(defaults.rebateGlAccount, 21, 37),
                DefaultCategory(defaults.rebateCategory, 21, 57),
                DefaultAccount(defaults.netGlAccount, 22, 37),
                DefaultCategory(defaults.netCategory, 22, 57),
                {type.stamp.date.month, StampMonth, 21, 67},
                {type.stamp.date.day, StampDay, 21, 70},
                {type.stamp.date.year, StampYear, 21, 73},
                {type.stamp.hour, StampHour, 22, 70},
                {type.stamp.minute, StampMinute, 22, 73},
            }};
}

class MediaTypeProgram final : public EntryProgram {
public:
    explicit MediaTypeProgram(Workstation& workstation) : EntryProgram{workstation, "TYPENTRY"} {}

    FormDefinition DefineForm() override { return MediaTypeForm(type_); }
    std::span<char> recordBuffer() override { return BytesOf(type_); }
    RecordStatus HookAccessMainFile(RecordOp op) override { return types_.Perform(op); }

    HookResult HookOpenFiles() override {
        handles_.HandleTableExtension();
        types_.Open();
        accounts_.Open();
        categories_.Open();
        clients_.Open();
        employees_.Open();
        LoadControlDefaults();
        return Accept;
    }

    void HookCloseFiles() override {
        types_.Close();
        accounts_.Close();
        categories_.Close();
        clients_.Close();
        employees_.Close();
    }

    HookResult HookPrepareNewRecord() override {
        // Forgetting the client makes the prefill run again for the next new record, even when it
        // is for the same client as the last one.
        lastDefaultClient_.reset();
        return ReleaseNetAccountFields();
    }

    HookResult HookBeforeChange() override { return ReleaseNetAccountFields(); }

    HookResult HookBeforeSearch() override {
        // An earlier record with a method other than Gross may have left this field protected; as
        // a text field it can take a search value.
        form[kPresentation].type = TextField;
        return Accept;
    }

    HookResult HookValidateField(FieldExit exit) override {
        // The client code must pass its lookup before anything is prefilled, so a refused code
        // leaves the rest of the form alone.
        if (HookValidateChangedField(exit) == Refuse) return Refuse;
        // The remembered client keeps a second pass over an unchanged code from overwriting what
        // has been typed since. A different code, or none remembered, starts the prefill.
        if (exit.field == kClient && type_.clientCode != lastDefaultClient_) Prefill();
        return Accept;
    }

    // Holds the checks without the prefill, so a call to this hook alone does not replace the
    // record's contents with defaults.
    HookResult HookValidateChangedField(FieldExit exit) override {
        if (exit.field == kBillingMethod) ApplyBillingMethodRules();
        return AcceptIf(Describe(exit.field));
    }

    void HookShowDescriptions(int field) override { Describe(field); }

    std::optional<LookupList> HookSetLookupRange(int field) override {
        if (field == kClient) return clients_.List();
        if (field == kAccountExecutive) return employees_.List();
        if (IsAccount(field)) return accounts_.List();
        if (IsCategory(field)) return categories_.List();
        return std::nullopt;
    }

private:
    void LoadControlDefaults() {
        auto control = BillingAccess<ControlRecord>(station, call, ControlFile().name);
        control.Open();
        control.Perform(RecordOp::ReadFirst);
        // The access block is local to this method, so the record is copied out for
        // FillFromControlDefaults to use later.
        control_ = control.record;
    }

    void Prefill() {
        // The code is copied before the search because type_ is the file block's own record, the
        // same storage that a found default record is read into. The copy also serves as the key,
        // so the search does not depend on a field it may overwrite.
        lastDefaultClient_ = type_.clientCode;
        if (!types_.Find(*lastDefaultClient_, kDefaultMediaType).found) FillFromControlDefaults();
        // A default record brings its own media type and description, which must not pass into the
        // new one; the operator has to enter both.
        type_.mediaType = "";
        type_.description = "";
        // The record was changed behind the form, so each field is redrawn. Field numbers start at
        // 1, hence the inclusive end.
        for (int field = 1; field <= form.fieldCount(); ++field) form.DisplayField(field);
    }

    void FillFromControlDefaults() {
        type_.billingMethod = control_.defaultBillingMethod;
        type_.markupPresentation = control_.defaultMarkupPresentation;
        type_.contractShown = control_.defaultContractShown;
        type_.defaults = control_.defaults;
        // These three get no default from the control record and are blanked, so nothing from
        // earlier contents stays in them.
        type_.accountExecutive = "";
        type_.attention = "";
        type_.clientNumbers = "";
    }

    void ApplyBillingMethodRules() {
        // With no method there is nothing to judge by, so the flags and the presentation field
        // stay as they were.
        if (type_.billingMethod.blank()) return;
        // The loop starts at 12, so the markup percent in field 11 is not touched. Changing the
        // method from Gross to Net makes 12 to 18 optional, keeps 19 and 20 required, and then
        // blanks and protects the presentation field.
        for (int field = kMarkupAccount; field <= kNetCategory; ++field) {
            form[field].SetRequired(MethodRequires(type_.method(), field));
        }
        SwitchPresentationField(form, kPresentation, type_.method() == BillingMethod::Gross);
    }

    // Required flags belong to the form and so carry over from one record to the next. The net
    // pair is released here and becomes required again once ApplyBillingMethodRules sees a method.
    HookResult ReleaseNetAccountFields() {
        form[kNetAccount].SetRequired(false);
        form[kNetCategory].SetRequired(false);
        return Accept;
    }

    /// Shows what the field's code stands for. False when it stands for nothing that may be used.
    bool Describe(int field) {
        const FieldDefinition& entered = form[field];
        const std::string_view code = entered.value.text();
        // Starting as found lets fields that have no lookup pass, and also blank codes that are
        // not looked up.
        Lookup lookup{true, " "};
        if (field == kClient || field == kAccountExecutive) {
            if (!IsBlank(code)) lookup = field == kClient ? FindClient(code) : employees_.Find(code);
            // The name is set to the rest of the line's width, so it covers a longer name shown
            // before.
            screen.Show(entered.row, kNameColumn,
                        LeftJustify(lookup.text, Console::kLineWidth - kNameColumn));
        } else if ((IsAccount(field) && accounts_.installed()) ||
                   (IsCategory(field) && categories_.installed())) {
            // A blank code is looked up just when the billing method has made the field required;
            // an optional blank passes.
            if (!IsBlank(code) || entered.has(kRequired)) {
                lookup = IsAccount(field) ? accounts_.LookupGlAccount(code) : categories_.Find(code);
            }
            screen.ShowMessageLine(kMessageRow, Concat(code, ' ', lookup.text));
        }
        return lookup.found;
    }

    Lookup FindClient(std::string_view code) {
        // The agency's own code is answered here without consulting the client file.
        return code == kAgencyClient ? Lookup{true, "AGENCY MEDIA TYPES"} : clients_.Find(code);
    }

    HandleTable handles_;
    MediaTypeFileAccess types_{station, call};
    // A reference to the file block's record, so the form edits the same storage that the file
    // operations use. It must be declared after types_, since members are initialised in the order
    // of declaration.
    MediaTypeRecord& type_ = types_.record;
    GlAccountFileAccess accounts_{station, call};
    ProfCategoryFileAccess categories_{station, call};
    ClientFileAccess clients_{station, call};
    EmployeeFileAccess employees_{station, call};
    ControlRecord control_;
    std::optional<Text<4>> lastDefaultClient_;  ///< The client for which this new record was prefilled.
};

}  // namespace

HandOver MediaTypeEntry(Workstation& station) {
    MediaTypeProgram program{station};
    return RunEntryProgram(program);
}

}  // namespace ordax
