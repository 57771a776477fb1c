// CHGENTRY: the hooks that tie the form, the amounts, the look-ups and the audit log together.
#include "common/print_image.h"
#include "engine/entry_program.h"
#include "entry/audit_log.h"
#include "entry/charge_form.h"
#include "entry/programs.h"
#include "platform/host_services.h"
#include "records/charge_amounts.h"

namespace ordax {
namespace {

using namespace charge_field;
using enum FieldType;
using enum HookResult;

constexpr int kClickHertz = 1200;
/// What the menu says was completed, should a save have been cut off.
constexpr std::string_view kSaveOfACharge = "save of a charge";
constexpr std::string_view kAmountTooLarge = "A computed amount would be too large for its field.";
constexpr std::string_view kTotalTooLarge = "The total would be too large for an amount.  Split the charge.";
constexpr std::array kExpiryTypes{DateMonth, DateDay, DateYear};

/// A place on the screen for a text that goes with a field.
struct TextPlace {
    int row;
    int column;
    std::size_t width;
};

constexpr TextPlace kClientName{3, 23, 20};
constexpr TextPlace kTypeDescription{6, 18, 30};
constexpr TextPlace kMethodText{14, 20, 58};
constexpr TextPlace kTotal{20, 20, 12};  // With room for a total that overflows its image.
constexpr TextPlace kLookupLine{20, 32, 45};

struct DiscountBasis {
    std::optional<double> percent;
    double net = 0;

    bool operator==(const DiscountBasis&) const = default;
};

DiscountBasis DiscountBasisOf(const BillingRecord& charge) {
    const Text<5>& percent = charge.discountPercent;
    return {percent.blank() ? std::nullopt : std::optional{percent.number()}, charge.netAmount.number()};
}

class ChargeProgram final : public EntryProgram {
public:
    explicit ChargeProgram(Workstation& workstation) : EntryProgram{workstation, "CHGENTRY"} {}

    FormDefinition DefineForm() override { return ChargeForm(charge_); }
    std::span<char> recordBuffer() override { return BytesOf(charge_); }

    HookResult HookOpenFiles() override {
        handles_.HandleTableExtension();
        master_.Open();
        clients_.Open();
        types_.Open();
        log_.OpenAuditFile();
        categories_.Open();
        accounts_.Open();
        return Accept;
    }

    void HookCloseFiles() override {
        master_.Close();
        clients_.Close();
        types_.Close();
        log_.Close();
        categories_.Close();
        accounts_.Close();
    }

    RecordStatus HookAccessMainFile(RecordOp op) override {
        std::vector<std::string> entries = log_.EntriesFor(op, beforeChange_, charge_);
        if (entries.empty()) return master_.Perform(op);
        return master_.Perform(op, log_.file(), std::move(entries), kSaveOfACharge);
    }

    HookResult HookPrepareNewRecord() override { return BeginEditing(); }

    HookResult HookBeforeChange() override {
        beforeChange_ = charge_;
        return BeginEditing();
    }

    void HookRecordReloaded() override { discountBasis_ = DiscountBasisOf(charge_); }

    HookResult HookBeforeSearch() override {
        ResetAmountFieldTypes();
        return Accept;
    }

    HookResult HookCheckSearchMatch() override {
        ShowChargeTotal();
        return ClearChargeLookupTexts();
    }

    HookResult HookBeforeAdd() override { return CheckChargeTotal(); }
    HookResult HookBeforeRewrite(EditOutcome /*outcome*/) override { return CheckChargeTotal(); }
    HookResult HookValidateField(FieldExit exit) override { return ChargeFieldExit(exit, true); }
    HookResult HookValidateChangedField(FieldExit exit) override { return ChargeFieldExit(exit, false); }

    std::optional<LookupList> HookSetLookupRange(int field) override {
        if (field == Client) return clients_.List();
        if (field == MediaType) return types_.List(charge_.clientCode);
        if (LinePartOf(field) == LinePart::Account) return accounts_.List();
        if (LinePartOf(field) == LinePart::Category) return categories_.List();
        return std::nullopt;
    }

    void HookShowDescriptions(int field) override {
        if (field == Client) ShowClient();
        if (field == MediaType) ShowMediaType();
        if (field == RebateAmount) ShowChargeTotal();
    }

private:
    HookResult BeginEditing() {
        ResetAmountFieldTypes();
        ShowChargeTotal();
        refusedAmount_.reset();
        discountBasis_ = DiscountBasisOf(charge_);
        return Accept;
    }

    // The rules of the fields

    HookResult ChargeFieldExit(FieldExit exit, bool adding) {
        const int field = exit.field;
        form[VendorInvoice].SetRequired(charge_.fromVendorInvoice());
        if (field == Client) return AcceptIf(ShowClient());
        if (field == MediaType) return ApplyMediaTypeToCharge(adding);
        if (field == BillingYear) CheckBillingDate();
        if (field == VendorNet && CheckVendorNet() == Refuse) return Refuse;
        if (field >= Gross && field <= MarkupPercent && (exit.changed || field == refusedAmount_))
            return Recompute(field);
        if (field == NetAmount) CheckClientNet();
        if (field == DiscountPercent) UpdateDiscountAmount();
        if (field == DiscountAmount) SwitchDiscountExpiry();
        if (LinePartOf(field) == LinePart::Amount) {
            if (exit.changed) ShowTotalAndClick();
            SwitchLineAccountFields(field);
        } else if (LinePartOf(field) != LinePart::None) {
            return ValidateLineAccount(field);
        }
        return Accept;
    }

    HookResult ApplyMediaTypeToCharge(bool adding) {
        if (!ShowMediaType()) return Refuse;
        if (adding) ApplyLineDefaults(charge_, types_.record.defaults);
        if (method_ == BillingMethod::Net) {
            for (int field = CommissionAmount; field <= RebateCategory; ++field) {
                form[field].value.Set("");
                form[field].type = ProtectedField;
            }
        }
        if (adding) ShowFields();
        return Accept;
    }

    void CheckBillingDate() {
        const std::string_view warning = BillingDateWarning(charge_, station.clock.now());
        if (!warning.empty()) station.console.Beep();
        ShowWarning(warning);
    }

    HookResult CheckVendorNet() {
        const bool agrees = VendorNetAgrees(charge_);
        ShowWarning(agrees ? "" : "Gross less commission is not equal to net amount.");
        return AcceptIf(agrees);
    }

    void CheckClientNet() {
        if (ClientNetAgrees(charge_)) return;
        station.console.Beep();
        ShowWarning("**WARNING: Client net billing does not equal vendor net charge.  Press <Esc>.");
        screen.WaitEnterOrEsc();
        ShowWarning("");
    }

    HookResult Recompute(int field) {
        if (charge_.chargeStatus() == ChargeStatus::Invoiced) {
            station.console.Click(kClickHertz);
            return Accept;
        }
        AmountChange change = AmountChange::VendorNetOrMarkupPercent;
        if (field == VendorCommission) change = AmountChange::VendorCommission;
        if (field <= CommissionPercent) change = AmountChange::GrossOrCommissionPercent;
        const std::optional<BillingRecord> computed = RecomputeAmounts(charge_, change, method_);
        const std::string_view problem = !computed               ? kAmountTooLarge
                                         : !TotalFits(*computed) ? kTotalTooLarge
                                                                 : "";
        if (!problem.empty() || refusedAmount_) ShowWarning(problem);
        refusedAmount_ = problem.empty() ? std::nullopt : std::optional{field};
        if (!problem.empty()) return Refuse;

        charge_ = *computed;
        for (int shown = Gross; shown <= RebateAmount; ++shown) form.DisplayField(shown);
        ShowTotalAndClick();
        return Accept;
    }

    /// Billing could not post a total that an amount cannot hold: the gross is where the charge is split.
    HookResult CheckChargeTotal() {
        if (TotalFits(charge_)) return ClearChargeLookupTexts();
        station.console.Beep();
        ShowWarning(kTotalTooLarge);
        form.ResumeInputAt(Gross);
        return Refuse;
    }

    HookResult ValidateLineAccount(int field) {
        Show(kLookupLine, "");
        FieldDefinition& entered = form[field];
        if (entered.type == ProtectedField || (entered.value.blank() && !entered.has(kRequired)))
            return Accept;
        const bool isAccount = LinePartOf(field) == LinePart::Account;
        if (!(isAccount ? accounts_.installed() : categories_.installed())) {
            entered.SetRequired(false);
            return Accept;
        }
        const std::string_view code = entered.value.text();
        const Lookup lookup = isAccount ? accounts_.LookupGlAccount(code) : categories_.Find(code);
        Show(kLookupLine, Concat(code, " = ", lookup.text));
        return AcceptIf(lookup.found);
    }

    /// A line with an amount needs its account and category; one without has them protected.
    void SwitchLineAccountFields(int amountField) {
        const bool used = form[amountField].value.number() != 0;
        for (const int field : {amountField + 1, amountField + 2}) {
            form[field].type = used ? NumericField : ProtectedField;
            form[field].SetRequired(used);
        }
    }

    /// A discount that was typed by hand stands for as long as its basis does.
    void UpdateDiscountAmount() {
        const DiscountBasis basis = DiscountBasisOf(charge_);
        if (!basis.percent || basis == discountBasis_ || charge_.chargeStatus() == ChargeStatus::Invoiced)
            return;
        discountBasis_ = basis;
        charge_.discountAmount = ComputeDiscountAmount(charge_);
        form.DisplayField(DiscountAmount);
    }

    void SwitchDiscountExpiry() {
        const bool discounted = charge_.discountPercent.number() != 0 || charge_.discountAmount.number() != 0;
        if (!discounted) charge_.discountExpires = {};
        for (int field = ExpiryMonth; const FieldType type : kExpiryTypes) {
            form[field].type = discounted ? type : ProtectedField;
            form[field].SetRequired(discounted);
            form.DisplayField(field++);
        }
    }

    void ResetAmountFieldTypes() {
        for (int field = Gross; field <= DiscountPercent; ++field) form[field].type = NumericField;
        for (int field = ExpiryMonth; const FieldType type : kExpiryTypes) form[field++].type = type;
    }

    // The texts beside the fields

    /// False when the client is not on file.
    bool ShowClient() {
        const Lookup client =
            charge_.clientCode.blank() ? Lookup{false, ""} : clients_.Find(charge_.clientCode);
        Show(kClientName, client.text);
        return client.found;
    }

    /// False when the client has no such media type.
    bool ShowMediaType() {
        const Lookup type = charge_.mediaType.blank() ? Lookup{false, ""}
                                                      : types_.Find(charge_.clientCode, charge_.mediaType);
        Show(kTypeDescription, type.text);
        if (type.found) ShowBillingMethod();
        return type.found;
    }

    void ShowBillingMethod() {
        method_ = types_.record.method();
        Show(kMethodText, NamesOfMethod(types_.record.billingMethod.letter()).onCharge);
    }

    void ShowChargeTotal() { Show(kTotal, FormatPrintImage("#######.##", charge_.amounts().total())); }

    void ShowTotalAndClick() {
        ShowChargeTotal();
        station.console.Click(kClickHertz);
    }

    HookResult ClearChargeLookupTexts() {
        for (const TextPlace& place : {kClientName, kTypeDescription, kLookupLine}) Show(place, "");
        ShowWarning("");
        return Accept;
    }

    void Show(const TextPlace& place, std::string_view text) {
        screen.Show(place.row, place.column, LeftJustify(text, place.width));
    }
    void ShowWarning(std::string_view text) { screen.ShowMessageLine(kMessageRow, text, screen.warning()); }

    HandleTable handles_;
    FileAccessBlock<BillingRecord> master_ = BillingAccess<BillingRecord>(station, call, MasterFile().name);
    BillingRecord& charge_ = master_.record;
    ClientFileAccess clients_{station, call};
    MediaTypeFileAccess types_{station, call};
    ProfCategoryFileAccess categories_{station, call};
    GlAccountFileAccess accounts_{station, call};
    AuditLog log_{station, call};

    BillingRecord beforeChange_;
    std::optional<BillingMethod> method_;  ///< Of the media type that was read last.
    DiscountBasis discountBasis_;          ///< What the discount was stored with, or last computed from.
    std::optional<int> refusedAmount_;     ///< The field whose computation was refused and is still owed.
};

}  // namespace

HandOver ChargeEntry(Workstation& station) {
    ChargeProgram program{station};
    return RunEntryProgram(program);
}

}  // namespace ordax
