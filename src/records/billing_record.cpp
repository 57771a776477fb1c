/*
 * Turns the stored text of a charge into words, numbers and lines for lists and posting. Amounts
 * are parsed anew on each call, so they follow the fields.
 */
#include "records/billing_record.h"

namespace ordax {

std::string_view ReportWord(ChargeStatus status) {
    switch (status) {
        case ChargeStatus::Bill: return "BILL";
        case ChargeStatus::Hold: return "HOLD";
        case ChargeStatus::Cancelled: return "CANC";
        case ChargeStatus::Invoiced: return "INVD";
    }
    // Reached because the status is cast from whatever letter is stored, which need not be one of
    // the four.
    return " ";
}

std::string_view ReportWord(ChargeSource source) {
    switch (source) {
        case ChargeSource::Contract: return "CONTRACT";
        case ChargeSource::Invoice: return "INVOICE";
        case ChargeSource::Adjustment: return "ADJUSTMT";
    }
    return " ";
}

LineAmounts& LineAmounts::operator+=(const LineAmounts& other) {
    net += other.net;
    commission += other.commission;
    markup += other.markup;
    rebate += other.rebate;
    return *this;
}

bool BillingRecord::fromVendorInvoice() const {
    return chargeSource() == ChargeSource::Invoice || chargeSource() == ChargeSource::Adjustment;
}

LineAmounts BillingRecord::amounts() const {
    return {netAmount.number(), commissionAmount.number(), markupAmount.number(), rebateAmount.number()};
}

// The lines refer to this charge's own fields, so they must not outlive it.
std::array<BillingLine, 4> BillingRecord::billingLines() const {
    return {{{netAmount, netGlAccount, netCategory},
             {markupAmount, markupGlAccount, markupCategory},
             {commissionAmount, commissionGlAccount, commissionCategory},
             {rebateAmount, rebateGlAccount, rebateCategory}}};
}

void BillingRecord::SetStamp(const DateTime& moment) {
    stampMonth = moment.mm();
    stampDay = moment.dd();
    stampYear = moment.yy();
    // Hour 9 is stored as "09", which keeps the field at its two characters.
    stampHour = ZeroFilled(moment.hour, 2);
    stampMinute = ZeroFilled(moment.minute, 2);
}

// The first 250 bytes, since reserved1 directly follows the status. The view points into the
// charge.
std::string_view LeadingPart(const BillingRecord& charge) {
    return ImageOf(charge).substr(0, OffsetIn(charge, charge.reserved1));
}

}  // namespace ordax
