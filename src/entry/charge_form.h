// The form of CHGENTRY.
#pragma once

#include "engine/form.h"
#include "records/billing_record.h"

namespace ordax {

/// The numbers of the fields that the rules name. Each line's amount is followed by its account and category.
namespace charge_field {
inline constexpr int Client = 1, MediaType = 3, BillingYear = 5, LastDescription = 16, VendorInvoice = 18;
inline constexpr int Gross = 19, CommissionPercent = 20, VendorCommission = 21, VendorNet = 22,
                     MarkupPercent = 23;
inline constexpr int NetAmount = 24, CommissionAmount = 27, RebateAmount = 33, RebateAccount = 34,
                     RebateCategory = 35;
inline constexpr int DiscountPercent = 36, DiscountAmount = 37, ExpiryMonth = 38;
}  // namespace charge_field

enum class LinePart { None, Amount, Account, Category };

/// Which part of one of the four billing lines a field is.
constexpr LinePart LinePartOf(int field) {
    constexpr std::array kParts{LinePart::Amount, LinePart::Account, LinePart::Category};
    const bool onLine = field >= charge_field::NetAmount && field <= charge_field::RebateCategory;
    return onLine ? kParts[(field - charge_field::NetAmount) % kParts.size()] : LinePart::None;
}

FormDefinition ChargeForm(BillingRecord& charge);

}  // namespace ordax
