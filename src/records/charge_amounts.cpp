/*
 * Works out the amounts of a charge that depend on a changed one. RecomputeAmounts goes from gross
 * and commission to the vendor net, then to the client's lines by billing method. Each step reads
 * back what the step before stored, so it starts from rounded cents. The work is done on a copy,
 * which is given up when an amount does not fit.
 */
#include "records/charge_amounts.h"

#include <cmath>

namespace ordax {
namespace {

// Both are single-precision values, and the stored amounts depend on their being so.
constexpr double kRoundingAllowance = 0.0055F;
// Far below a cent, so it forgives binary error but no real difference.
constexpr double kTolerance = 0.001F;

/// False when the amount does not fit.
[[nodiscard]] bool SetAmount(Text<10>& field, double amount) {
    const std::string text = RightJustify(ChargeAmountText(amount), field.size());
    // Written even when the text is too long, so after false the charge must be dropped.
    // 9999999.99 fits in ten characters, 10000000.00 does not.
    field = text;
    return text.size() == field.size();
}

double MarkupOf(const BillingRecord& charge, BillingMethod method) {
    const double commission = charge.vendorCommission.number();
    const double ofGross = charge.grossAmount.number() * charge.markupPercent.number() / 100;
    const double ofNet = charge.vendorNet.number() * charge.markupPercent.number() / 100;
    // With gross 1000, vendor net 850, commission 150 and 10 percent, Gross gives 0, Buildup 100 -
    // 150 = -50, Open 85 and the default 100.
    switch (method) {
        case BillingMethod::Gross: return commission != 0 ? 0 : ofNet;
        case BillingMethod::Buildup: return ofGross - commission;
        case BillingMethod::Open: return ofNet;
        default: return ofGross;
    }
}

[[nodiscard]] bool ComputeClientLines(BillingRecord& charge, BillingMethod method) {
    if (method == BillingMethod::Net) {
        charge.commissionAmount = charge.markupAmount = charge.rebateAmount = "";
        return true;
    }
    const bool rebates = method == BillingMethod::Rebate || method == BillingMethod::Open;
    charge.commissionAmount = charge.vendorCommission;
    // Under Rebate and Open the rebate cancels the commission line in the total. Subtracting from
    // 0 keeps a zero commission from becoming minus zero.
    return SetAmount(charge.markupAmount, MarkupOf(charge, method)) &&
           SetAmount(charge.rebateAmount, rebates ? 0 - charge.vendorCommission.number() : 0);
}

}  // namespace

// 1.0046 gives 1.01 and 1.0044 gives 1.00.
std::string ChargeAmountText(double amount) { return CutToCents(amount, kRoundingAllowance); }

std::optional<BillingRecord> RecomputeAmounts(BillingRecord charge, AmountChange change,
                                              std::optional<BillingMethod> method) {
    const double gross = charge.grossAmount.number();
    if (change == AmountChange::GrossOrCommissionPercent &&
        !SetAmount(charge.vendorCommission, charge.commissionPercent.number() * gross / 100)) {
        return std::nullopt;
    }
    // A changed vendor net or markup percentage leaves the net amount alone, so the two nets may
    // then differ, which ClientNetAgrees detects.
    if (change != AmountChange::VendorNetOrMarkupPercent) {
        if (!SetAmount(charge.vendorNet, gross - charge.vendorCommission.number())) return std::nullopt;
        charge.netAmount = charge.vendorNet;
    }
    if (method && !ComputeClientLines(charge, *method)) return std::nullopt;
    return charge;
}

// Lines that fit singly can sum to too much: 9999999.99 and 0.01 need 11 characters.
bool TotalFits(const BillingRecord& charge) {
    return ChargeAmountText(charge.amounts().total()).size() <= charge.netAmount.size();
}

Text<10> ComputeDiscountAmount(const BillingRecord& charge) {
    // Less than all of an amount that fits, so it fits too.
    const double discount = charge.discountPercent.number() * charge.netAmount.number() / 100;
    return Text<10>{RightJustify(ChargeAmountText(discount), charge.discountAmount.size())};
}

bool VendorNetAgrees(const BillingRecord& charge) {
    return std::abs(charge.grossAmount.number() - charge.vendorCommission.number() -
                    charge.vendorNet.number()) <= kTolerance;
}

bool ClientNetAgrees(const BillingRecord& charge) {
    const double net = charge.netAmount.number();
    return net == 0 || std::abs(charge.vendorNet.number() - net) <= kTolerance;
}

// Amounts are not reworked here; a percentage filled in counts only at the next RecomputeAmounts.
void ApplyLineDefaults(BillingRecord& charge, const LineDefaults& defaults) {
    const auto fill = [](auto& field, const auto& value) {
        if (field.blank()) field = value;
    };
    fill(charge.netGlAccount, defaults.netGlAccount);
    fill(charge.netCategory, defaults.netCategory);
    fill(charge.markupPercent, defaults.markupPercent);
    fill(charge.commissionPercent, defaults.commissionPercent);
    fill(charge.commissionGlAccount, defaults.commissionGlAccount);
    fill(charge.commissionCategory, defaults.commissionCategory);
    fill(charge.markupGlAccount, defaults.markupGlAccount);
    fill(charge.markupCategory, defaults.markupCategory);
    fill(charge.rebateGlAccount, defaults.rebateGlAccount);
    fill(charge.rebateCategory, defaults.rebateCategory);
}

std::string_view BillingDateWarning(const BillingRecord& charge, const DateTime& today) {
    if (charge.chargeStatus() == ChargeStatus::Invoiced) return "";
    // Counted in months across years: in March, next February passes and next March warns.
    const int monthsAhead = charge.period() - PeriodNumber(today.yy(), today.mm());
    if (monthsAhead < 0) return "**Warning date is prior to current date**";
    return monthsAhead >= 12 ? "**Warning billing is more than one year in advance.**" : "";
}

}  // namespace ordax
