// How the amounts of a charge follow from one another, and the warnings about its billing month.
#pragma once

#include <optional>

#include "records/billing_record.h"
#include "records/media_type_record.h"

namespace ordax {

/// An amount rounded to cents: up when the fraction of a cent is above .45. It may be "-0.00".
std::string ChargeAmountText(double amount);

/// Which of the amounts that others are worked out from has been changed.
enum class AmountChange {
    GrossOrCommissionPercent,
    VendorCommission,
    VendorNetOrMarkupPercent,
};

/// The charge with all that follows from the change worked out. The client's lines stay as they are while
/// there is no method. Nothing when an amount would not fit its field.
std::optional<BillingRecord> RecomputeAmounts(BillingRecord charge, AmountChange change,
                                              std::optional<BillingMethod> method);

/// The client is billed the sum of the four lines, which must fit an amount as each line does.
bool TotalFits(const BillingRecord& charge);

/// The discount percentage of the net amount.
Text<10> ComputeDiscountAmount(const BillingRecord& charge);

/// Gross less commission is the vendor net.
bool VendorNetAgrees(const BillingRecord& charge);
/// The client is billed the vendor net, or no net amount at all.
bool ClientNetAgrees(const BillingRecord& charge);

/// Gives each blank percentage, account and category the media type's default.
void ApplyLineDefaults(BillingRecord& charge, const LineDefaults& defaults);

/// Empty when the billing month is neither past nor a year or more ahead.
std::string_view BillingDateWarning(const BillingRecord& charge, const DateTime& today);

}  // namespace ordax
