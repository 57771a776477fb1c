// The rules of an invoice: where one ends, how it is numbered, what each billing method shows, and which
// discounts count. Posting and printing both follow these, so that the ledgers agree with the page.
#pragma once

#include <optional>
#include <vector>

#include "records/billing_record.h"
#include "records/media_type_record.h"
#include "records/posting_records.h"
#include "records/sibling_records.h"

namespace ordax {

/// One invoice holds a client's charges of one media type, or of all the media types of one billing group.
bool StartsNewInvoice(const InvoiceKeyRecord& firstOfInvoice, const InvoiceKeyRecord& key);

constexpr int NextInvoiceNumber(int current) { return current == 99999 ? 1001 : current + 1; }
/// What is stored after a run that ended with `last`. After 99999 that is "00000".
Text<5> StoredNextNumber(int last);

/// The discounts of one invoice that have not expired by the invoice date.
class InvoiceDiscount {
public:
    void Add(const BillingRecord& charge, const StoredDate& invoiceDate);

    double total() const { return RoundToCents(total_); }
    const std::optional<StoredDate>& earliestExpiry() const { return earliestExpiry_; }

private:
    double total_ = 0;
    std::optional<StoredDate> earliestExpiry_;
};

/// A charge as the invoice shows it.
struct ChargeSplit {
    double detailAmount;   ///< On the charge's own line.
    LineAmounts keptBack;  ///< Summed over the section, for the lines below it.
};

ChargeSplit SplitCharge(const LineAmounts& amounts, BillingMethod method, MarkupPresentation presentation);

/// A markup or rebate line below a section. Each is followed by a rule and the total so far.
struct MethodLine {
    enum Kind { Markup, Rebate } kind;
    double amount;

    bool operator==(const MethodLine&) const = default;
};

std::vector<MethodLine> MethodLinesOf(BillingMethod method, const LineAmounts& keptBack);

/// The discount phrase with its amount and date filled in, and the column at which it is printed.
struct DiscountLine {
    int column;
    std::string text;
};

DiscountLine ComposeDiscountLine(std::string_view phrase, double amount, const StoredDate& expiry,
                                 DateOrder order);

}  // namespace ordax
