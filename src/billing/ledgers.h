// The three ledgers that a billing run posts each invoiced charge to. All write working copies only.
// An amount that its field cannot hold raises error 6, and so stops the run before anything is committed.
#pragma once

#include <map>

#include "billing/invoice_rules.h"
#include "billing/run_screen.h"
#include "store/keyed_file.h"

namespace ordax {

/// The money text of the posting files: no digit before the point below one, and the sign in the first
/// column, as in "-     5.00". Halves round upwards for both signs. Nothing when it does not fit.
std::optional<std::string> FormatAmount(double amount, int width);
/// The money text of the payables cross reference.
std::string MoneyText(double amount);

/// What all postings of a run share.
struct PostingRun {
    Workstation& station;
    RunPosition& position;
    ControlRecord control;
    StoredDate invoiceDate;
};

/// The month's journal, and the summary by period and account.
class GeneralLedger {
public:
    explicit GeneralLedger(const PostingRun& run);

    /// Credits each billing line to its account and debits their total to the receivables account.
    void PostGlTransactions(const InvoiceKeyRecord& key, const BillingRecord& charge);
    void Close();

private:
    struct AccountTotals {
        double debit;
        double credit;
    };

    void WriteGlTransaction(const GlTransactionRecord& line);
    GlSummaryRecord SummaryOf(const GlTransactionRecord& line) const;
    std::optional<GlSummaryRecord> FindSummary(std::string_view glAccount);
    void UpdateGlSummary(std::string_view glAccount, const AccountTotals& totals);

    const PostingRun& run_;
    RecordFile<GlTransactionRecord> journal_;
    KeyedFile<GlSummaryRecord> summary_;
    /// The summary records that have been added to. They are written at the close.
    std::map<std::string, AccountTotals, std::less<>> accounts_;
};

/// One record for each client invoice.
class Receivables {
public:
    explicit Receivables(const PostingRun& run);

    /// The keys come in invoice order.
    void AccumulateArCharge(const InvoiceKeyRecord& key, const BillingRecord& charge);
    /// Writes the last invoice too.
    void Close();

private:
    struct OpenInvoice {
        InvoiceKeyRecord lastKey;
        double total = 0;
        InvoiceDiscount discount;
    };

    void WriteArCharge(const OpenInvoice& invoice);
    std::optional<MediaTypeRecord> LookUpMediaType(const Text<4>& clientCode, const Text<12>& mediaType);

    const PostingRun& run_;
    KeyedFile<MediaTypeRecord> types_;
    KeyedFile<ArChargeRecord> charges_;
    std::optional<OpenInvoice> invoice_;
};

/// One record for each vendor invoice on each client invoice.
class PayablesCrossReference {
public:
    /// Makes its own copy of the live file. Raises error 250 when that has no index.
    explicit PayablesCrossReference(const PostingRun& run);

    void UpdateApCrossReference(const InvoiceKeyRecord& key, const BillingRecord& charge);
    void Close() { references_.data().Flush(); }

private:
    const PostingRun& run_;
    KeyedFile<ApCrossRefRecord> references_;
};

}  // namespace ordax
