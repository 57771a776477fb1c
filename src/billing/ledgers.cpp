/*
 * Posts charges to the general ledger, the receivables and the payables cross reference.
 * GeneralLedger appends journal lines as they come but holds account totals in memory, Receivables
 * sums an invoice until its number changes, and PayablesCrossReference updates its record charge
 * by charge. The first two therefore depend on Close, without which the held totals and the last
 * invoice are lost. All three keep a reference to the same PostingRun, which must outlive them,
 * and note in its position the index that they are about to use. Amounts that do not fit throw
 * from PutAmount.
 */
#include "billing/ledgers.h"

#include <cmath>

#include "billing/run_files.h"
#include "store/record_manager.h"

namespace ordax {
namespace {

constexpr int kPayablesSlot = 1, kMediaTypeSlot = 2, kReceivablesSlot = 3, kSummarySlot = 4;

// The constant is slightly over a half to catch products that fall just short of one: 1.005 * 100
// comes out a little below 100.5 and still gives 101. Because of floor, -1.005 gives -100 and not
// -101.
double PostedCents(double amount) {
    constexpr double kJustOverHalf = 0.5000000819563866;
    return std::floor(amount * 100 + kJustOverHalf);
}

/// `Describe` names the amount, and is called only for the error.
template <std::size_t Width>
void PutAmount(Text<Width>& field, const std::optional<std::string>& text,
               const std::function<std::string()>& describe) {
    // An absent text is FormatAmount's sign that the amount did not fit. The size test is for
    // texts made without a width, such as those of MoneyText. The field is left unchanged when
    // this throws.
    if (!text || text->size() > Width)
        throw ProgramError{ErrOverflow, Concat("Amount too large: ", describe(), '.')};
    field = RightJustify(*text, Width);
}

template <std::size_t Width>
void PutAmount(Text<Width>& field, double amount, const std::function<std::string()>& describe) {
    PutAmount(field, FormatAmount(amount, Width), describe);
}

// Called ahead of each operation, so that the position already names it if it fails. The run is
// const for its users, but its position is a reference and can be written.
void NotePayablesOperation(RunPosition& position, RecordOp op) {
    position.UseIndex(kPayablesSlot, ApCrossRefFile().indexFile());
    position.reportText = "A/P-BILLING CROSS REFERENCE FILE (APXREF.DAT)";
    position.payablesOperation = static_cast<int>(op);
}

KeyedFile<ApCrossRefRecord> OpenCrossReferenceCopy(const PostingRun& run) {
    const Files& files = run.station.files;
    const KeyedFileOf<ApCrossRefRecord>& live = ApCrossRefFile();
    NotePayablesOperation(run.position, RecordOp::OpenFile);
    // Checked before the copy is made, so a missing index stops the run without leaving a new file
    // from this step.
    if (CheckRecords(files, live) == IndexState::Missing) {
        run.position.indexStatus = static_cast<int>(IndexStatus::IndexNotFound);
        throw ProgramError{ErrFilesMustBeReindexed, Concat("The index ", live.indexFile(), " is missing.")};
    }
    files.Copy(live.dataFile(), kNewCrossReference, kLargestFileOf<ApCrossRefRecord>);
    return {files, live, kNewCrossReference, live.indexFile()};
}

}  // namespace

std::optional<std::string> FormatAmount(double amount, int width) {
    const auto cents = static_cast<long long>(PostedCents(amount));
    // Two digits at least, so that the point can go before the last two: 5 cents become "05" and
    // then ".05". An amount that rounds to zero cents gets no sign, so -0.004 gives ".00".
    std::string digits = RightJustify(std::to_string(std::abs(cents)), 2, '0');
    digits.insert(digits.size() - 2, 1, '.');
    const std::string_view sign = cents < 0 ? "-" : "";
    // This test also keeps the subtraction below from going under zero. At width 5, -0.05 just
    // gets a padding blank, as "- .05", and -12.34 fits exactly as "-12.34" only from width 6.
    if (Length(digits) + Length(sign) > width) return std::nullopt;
    return Concat(sign, RightJustify(digits, width - sign.size()));
}

std::string MoneyText(double amount) { return CutToCents(amount, 0.005F); }

// The general ledger

GeneralLedger::GeneralLedger(const PostingRun& run)
    : run_{run},
      journal_{run.station.files, kNewJournal, OpenMode::Update, Buffering::LastPass},
      summary_{run.station.files, GlSummaryFile(), kNewSummary, kNewSummaryIndex} {}

void GeneralLedger::PostGlTransactions(const InvoiceKeyRecord& key, const BillingRecord& charge) {
    // A charge with another status leaves no trace in the journal or the summary.
    if (charge.chargeStatus() != ChargeStatus::Bill) return;
    GlTransactionRecord line{.clientCode = charge.clientCode,
                             .mediaType = charge.mediaType,
                             .billingYear = charge.billingYear,
                             .billingMonth = charge.billingMonth,
                             .contractNumber = charge.contractNumber,
                             .invoiceNumber = key.invoiceNumber};
    double total = 0;
    // Lines of 60.00 and 40.00 give two credits and then one debit of 100.00, so each charge
    // balances by itself.
    for (const BillingLine& billed : charge.billingLines()) {
        line.glAccount = billed.glAccount;
        line.creditAmount = billed.amount;
        total += billed.amount.number();
        WriteGlTransaction(line);
    }
    line.glAccount = run_.control.arGlAccount;
    // The record is reused from the loop. Without this the debit line would repeat the last
    // credit.
    line.creditAmount = "";
    PutAmount(line.debitAmount, total, [&] {
        return Concat("the journal debit of client ", charge.clientCode, ", media type ",
                      TrimRight(charge.mediaType), ", contract ", TrimRight(charge.contractNumber));
    });
    WriteGlTransaction(line);
}

void GeneralLedger::WriteGlTransaction(const GlTransactionRecord& line) {
    const double debit = line.debitAmount.number();
    const double credit = line.creditAmount.number();
    // Skipped before the journal as well as the summary, so that both hold the same lines.
    if (std::abs(credit) < kSmallestPosting && std::abs(debit) < kSmallestPosting) return;
    journal_.Append(line);

    // For a new account with lines of 10, 5 and 2, the first adds a record of 10, the second reads
    // it back and holds 15, and the third makes 17 in memory alone. Once an account is held here,
    // its stored record is out of date until Close.
    auto account = accounts_.find(line.glAccount.view());
    if (account == accounts_.end()) {
        const std::optional<GlSummaryRecord> stored = FindSummary(line.glAccount);
        if (!stored) {
            summary_.Add(SummaryOf(line));
            return;
        }
        const AccountTotals totals{stored->debitTotal.number(), stored->creditTotal.number()};
        account = accounts_.emplace(line.glAccount, totals).first;
    }
    AccountTotals& totals = account->second;
    // Rounded after every addition, so that binary fractions do not build up over a long run.
    totals = {PostedCents(totals.debit + debit) / 100, PostedCents(totals.credit + credit) / 100};
}

/// The summary record of an account whose first line in the period this is.
GlSummaryRecord GeneralLedger::SummaryOf(const GlTransactionRecord& line) const {
    // The period is the run's, not the charge's: the journal line keeps the charge's own year and
    // month, while the summary counts it in the period being billed.
    const BillingPeriod& period = run_.control.billingPeriod;
    return {line.glAccount, Text<2>{period.shortYear()}, period.billingMonth, Text<12>{line.debitAmount},
            Text<12>{line.creditAmount}};
}

std::optional<GlSummaryRecord> GeneralLedger::FindSummary(std::string_view glAccount) {
    run_.position.UseIndex(kSummarySlot, kNewSummaryIndex);
    // Only the account is filled in, since the period comes from SummaryOf; the amounts stay at
    // their defaults.
    return summary_.Find(GlSummaryFile().Key(SummaryOf({Text<7>{glAccount}})));
}

void GeneralLedger::UpdateGlSummary(std::string_view glAccount, const AccountTotals& totals) {
    // The record must exist: an account enters the held totals only after its summary was found.
    GlSummaryRecord record = FindSummary(glAccount).value();
    const auto describe = [&] {
        return Concat("the period's total of account ", glAccount, " in ", GlSummaryFile().dataFile());
    };
    PutAmount(record.debitTotal, totals.debit, describe);
    PutAmount(record.creditTotal, totals.credit, describe);
    summary_.Rewrite(record);
}

void GeneralLedger::Close() {
    // The totals go in before the flush, which would otherwise miss them.
    for (const auto& [glAccount, totals] : accounts_) UpdateGlSummary(glAccount, totals);
    journal_.Flush();
    summary_.data().Flush();
}

// Accounts receivable

Receivables::Receivables(const PostingRun& run)
    : run_{run},
      types_{run.station.files, MediaTypeFile()},
      charges_{run.station.files, ArChargeFile(), kNewReceivables, kNewReceivablesIndex} {}

void Receivables::AccumulateArCharge(const InvoiceKeyRecord& key, const BillingRecord& charge) {
    // The invoice is written when the number changes, so charges of one invoice that came apart
    // would give two records.
    if (invoice_ && invoice_->lastKey.invoiceNumber != key.invoiceNumber) {
        WriteArCharge(*invoice_);
        invoice_.reset();
    }
    if (!invoice_) invoice_ = OpenInvoice{};
    // Looked up for each charge, because a grouped invoice can mix media types that bill net only
    // with others. A type that is not found counts the full total.
    const std::optional<MediaTypeRecord> type = LookUpMediaType(key.clientCode, key.mediaType);
    invoice_->lastKey = key;
    invoice_->total += type && type->billsNetOnly() ? charge.netAmount.number() : charge.amounts().total();
    invoice_->discount.Add(charge, run_.invoiceDate);
}

void Receivables::WriteArCharge(const OpenInvoice& invoice) {
    const InvoiceKeyRecord& key = invoice.lastKey;
    std::optional<MediaTypeRecord> type;
    // A group's own entry supplies the description. Without one, the media type of the invoice's
    // last charge does, and if that is missing too the description is not set.
    if (!key.groupCode.blank()) type = LookUpMediaType(key.clientCode, GroupMediaType(key.groupCode));
    if (!type) type = LookUpMediaType(key.clientCode, key.mediaType);

    // Read once, so that the created and changed stamps are equal. At 09:07:02 on 5 March 2024
    // both are 240305090702.
    const DateTime now = run_.station.clock.now();
    const std::string stamp = Concat(StoredDate::Of(now).yymmdd(), ZeroFilled(now.hour, 2),
                                     ZeroFilled(now.minute, 2), ZeroFilled(now.second, 2));
    ArChargeRecord record;
    record.clientCode = key.clientCode;
    record.invoiceNumber = key.invoiceNumber;
    record.billingYear = run_.control.billingPeriod.shortYear();
    record.billingMonth = run_.control.billingPeriod.billingMonth;
    record.invoiceDate = run_.invoiceDate.yymmdd();
    if (type) record.description = type->description;
    record.stationId = run_.station.block.station.stationCode();
    // An invoice without a counted discount gets its own date here.
    record.discountDate = invoice.discount.earliestExpiry().value_or(run_.invoiceDate).yymmdd();
    record.createdStamp = stamp;
    record.changedStamp = stamp;
    const auto describe = [&] {
        return Concat("the receivable of client ", key.clientCode, ", media type ", TrimRight(key.mediaType));
    };
    PutAmount(record.amount, invoice.total, describe);
    PutAmount(record.discountAmount, invoice.discount.total(), describe);

    run_.position.UseIndex(kReceivablesSlot, kNewReceivablesIndex);
    charges_.Add(record);
}

std::optional<MediaTypeRecord> Receivables::LookUpMediaType(const Text<4>& clientCode,
                                                            const Text<12>& mediaType) {
    run_.position.UseIndex(kMediaTypeSlot, types_.index().name());
    return types_.Find(MediaTypeKey(clientCode, mediaType));
}

void Receivables::Close() {
    // The last invoice has no successor to trigger its writing. It stays set afterwards, so Close
    // is to be called once.
    if (invoice_) WriteArCharge(*invoice_);
    charges_.data().Flush();
}

// Accounts payable

PayablesCrossReference::PayablesCrossReference(const PostingRun& run)
    : run_{run}, references_{OpenCrossReferenceCopy(run)} {}

void PayablesCrossReference::UpdateApCrossReference(const InvoiceKeyRecord& key,
                                                    const BillingRecord& charge) {
    // Only charges from a vendor's invoice that carry both parts of its identity are referenced.
    if (!charge.fromVendorInvoice() || charge.vendorCode.blank() || charge.vendorInvoiceNumber.blank())
        return;
    // Serves twice: its key finds an existing record, and it is itself the record to add when
    // there is none.
    const ApCrossRefRecord first{.amount = Text<11>{RightJustify(charge.netAmount, 11)},
                                 .invoiceNumber = key.invoiceNumber,
                                 .invoiceDate = run_.invoiceDate,
                                 .vendorInvoice = charge.vendorInvoiceNumber,
                                 .vendorCode = charge.vendorCode};
    NotePayablesOperation(run_.position, RecordOp::ReadByKey);
    std::optional<ApCrossRefRecord> reference = references_.Find(ApCrossRefFile().Key(first));
    NotePayablesOperation(run_.position, reference ? RecordOp::RewriteRecord : RecordOp::AddRecord);
    if (!reference) {
        references_.Add(first);
        return;
    }
    // A second charge adds to the stored amount, so 100.00 and then 50.00 give 150.00. The other
    // fields stay as the first charge set them.
    PutAmount(reference->amount, MoneyText(charge.netAmount.number() + reference->amount.number()), [&] {
        // Kept for each of the run's invoices, so the invoice is what is to be split.
        return Concat("the cross reference of vendor ", charge.vendorCode, ", invoice ",
                      TrimRight(charge.vendorInvoiceNumber), ", on the invoice of client ", key.clientCode,
                      ", media type ", TrimRight(key.mediaType));
    });
    references_.Rewrite(*reference);
}

}  // namespace ordax
