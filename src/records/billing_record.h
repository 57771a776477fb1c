// A charge for advertising placed with a vendor on a client's behalf, and the log of changes to charges.
// Amounts are right-justified with two decimals; accounts are four digits, a point and two digits.
#pragma once

#include "records/fields.h"

namespace ordax {

enum class ChargeStatus : char { Bill = 'B', Hold = 'H', Cancelled = 'C', Invoiced = 'I' };
enum class ChargeSource : char { Contract = 'C', Invoice = 'I', Adjustment = 'A' };

/// The word that the lists print; a blank for any other letter.
std::string_view ReportWord(ChargeStatus status);
std::string_view ReportWord(ChargeSource source);

/// One of the four lines on which a charge is billed to the client.
struct BillingLine {
    const Text<10>& amount;
    const Text<7>& glAccount;
    const Text<3>& category;
};

/// The amounts of the four lines, of one charge or summed over many.
struct LineAmounts {
    double net = 0;
    double commission = 0;
    double markup = 0;
    double rebate = 0;

    double total() const { return net + commission + markup + rebate; }
    LineAmounts& operator+=(const LineAmounts& other);
};

/// MBMASTER.DAT, and the billing run's MBMASNEW.DAT and MBINVCE.DAT.
struct BillingRecord {
    Text<4> clientCode;
    Text<2> stampMonth;
    Text<2> stampDay;
    Text<2> stampYear;
    Text<12> mediaType;
    Text<2> stampHour;
    Text<2> stampMinute;
    Text<2> billingMonth;
    Text<2> billingYear;
    Text<18> contractNumber;
    std::array<Text<50>, 4> description;
    Text<1> source;
    Text<1> status;
    Text<1> reserved1;
    Text<4> reserved2;
    Text<10> vendorNet;
    Text<5> markupPercent;
    Text<1> reserved3;
    Text<10> grossAmount;
    Text<5> commissionPercent;
    Text<5> discountPercent;
    StoredDate discountExpires;
    Text<10> commissionAmount;
    Text<7> commissionGlAccount;
    Text<3> commissionCategory;
    Text<10> netAmount;
    Text<7> netGlAccount;
    Text<3> netCategory;
    Text<10> discountAmount;
    Text<7> markupGlAccount;
    Text<3> markupCategory;
    Text<50> comments;
    Text<10> vendorCommission;
    Text<10> markupAmount;
    Text<10> rebateAmount;
    Text<7> rebateGlAccount;
    Text<3> rebateCategory;
    Text<5> invoiceNumber;
    Text<4> vendorCode;
    Text<10> vendorInvoiceNumber;
    StoredDate invoiceDate;
    Text<4> reserved4;

    ChargeStatus chargeStatus() const { return ChargeStatus{status.letter()}; }
    ChargeSource chargeSource() const { return ChargeSource{source.letter()}; }
    /// The charge comes from a vendor's invoice, or adjusts one.
    bool fromVendorInvoice() const;
    int period() const { return PeriodNumber(billingYear, billingMonth); }
    LineAmounts amounts() const;
    /// Net, markup, commission, rebate: the order in which they are posted.
    std::array<BillingLine, 4> billingLines() const;
    void SetStamp(const DateTime& moment);
};
static_assert(sizeof(BillingRecord) == 476);

namespace AuditAction {
inline constexpr std::string_view Added = "ADDED  ";
inline constexpr std::string_view Changed = "CHANGED";    ///< The charge before a change.
inline constexpr std::string_view ChangedTo = "CHG TO ";  ///< The charge after it.
inline constexpr std::string_view Deleted = "DELETED";
}  // namespace AuditAction

/// MBLOG<station>.DAT.
struct AuditRecord {
    BillingRecord image;
    Text<7> action;
    Text<1> filler;
};
static_assert(sizeof(AuditRecord) == 484);

/// The bytes up to the status, by which the reports tell an empty slot from a charge.
std::string_view LeadingPart(const BillingRecord& charge);

}  // namespace ordax
