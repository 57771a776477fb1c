#include "billing/ledgers.h"

#include <cmath>

#include "billing/run_files.h"
#include "store/record_manager.h"

namespace ordax {
namespace {

constexpr int kPayablesSlot = 1, kMediaTypeSlot = 2, kReceivablesSlot = 3, kSummarySlot = 4;

double PostedCents(double amount) {
    constexpr double kJustOverHalf = 0.5000000819563866;
    return std::floor(amount * 100 + kJustOverHalf);
}

/// `describe` names the amount, and is called only for the error.
template <std::size_t Width>
void PutAmount(Text<Width>& field, const std::optional<std::string>& text,
               const std::function<std::string()>& describe) {
    if (!text || text->size() > Width)
        throw ProgramError{ErrOverflow, Concat("Amount too large: ", describe(), '.')};
    field = RightJustify(*text, Width);
}

template <std::size_t Width>
void PutAmount(Text<Width>& field, double amount, const std::function<std::string()>& describe) {
    PutAmount(field, FormatAmount(amount, Width), describe);
}

void NotePayablesOperation(RunPosition& position, RecordOp op) {
    position.useIndex(kPayablesSlot, ApCrossRefFile().indexFile());
    position.reportText = "A/P-BILLING CROSS REFERENCE FILE (APXREF.DAT)";
    position.payablesOperation = static_cast<int>(op);
}

KeyedFile<ApCrossRefRecord> OpenCrossReferenceCopy(const PostingRun& run) {
    const Files& files = run.station.files;
    const KeyedFileOf<ApCrossRefRecord>& live = ApCrossRefFile();
    NotePayablesOperation(run.position, RecordOp::OpenFile);
    if (CheckRecords(files, live) == IndexState::Missing) {
        run.position.indexStatus = static_cast<int>(IndexStatus::IndexNotFound);
        throw ProgramError{ErrFilesMustBeReindexed, Concat("The index ", live.indexFile(), " is missing.")};
    }
    files.copy(live.dataFile(), kNewCrossReference);
    return {files, live, kNewCrossReference, live.indexFile()};
}

}  // namespace

std::optional<std::string> FormatAmount(double amount, int width) {
    const auto cents = static_cast<long long>(PostedCents(amount));
    std::string digits = RightJustify(std::to_string(std::abs(cents)), 2, '0');
    digits.insert(digits.size() - 2, 1, '.');
    const std::string_view sign = cents < 0 ? "-" : "";
    if (Length(digits) + Length(sign) > width) return std::nullopt;
    return Concat(sign, RightJustify(digits, width - sign.size()));
}

std::string MoneyText(double amount) { return CutToCents(amount, 0.005F); }

// The general ledger

GeneralLedger::GeneralLedger(const PostingRun& run)
    : run_{run},
      journal_{run.station.files, kNewJournal, OpenMode::Update, Buffering::Stream},
      summary_{run.station.files, GlSummaryFile(), kNewSummary, kNewSummaryIndex} {}

void GeneralLedger::PostGlTransactions(const InvoiceKeyRecord& key, const BillingRecord& charge) {
    if (charge.chargeStatus() != ChargeStatus::Bill) return;
    GlTransactionRecord line{.clientCode = charge.clientCode,
                             .mediaType = charge.mediaType,
                             .billingYear = charge.billingYear,
                             .billingMonth = charge.billingMonth,
                             .contractNumber = charge.contractNumber,
                             .invoiceNumber = key.invoiceNumber};
    double total = 0;
    for (const BillingLine& billed : charge.billingLines()) {
        line.glAccount = billed.glAccount;
        line.creditAmount = billed.amount;
        total += billed.amount.number();
        WriteGlTransaction(line);
    }
    line.glAccount = run_.control.arGlAccount;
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
    if (std::abs(credit) < kSmallestPosting && std::abs(debit) < kSmallestPosting) return;
    journal_.append(line);

    auto account = accounts_.find(line.glAccount.view());
    if (account == accounts_.end()) {
        const std::optional<GlSummaryRecord> stored = findSummary(line.glAccount);
        if (!stored) {
            summary_.add(summaryOf(line));
            return;
        }
        const AccountTotals totals{stored->debitTotal.number(), stored->creditTotal.number()};
        account = accounts_.emplace(line.glAccount, totals).first;
    }
    AccountTotals& totals = account->second;
    totals = {PostedCents(totals.debit + debit) / 100, PostedCents(totals.credit + credit) / 100};
}

/// The summary record of an account whose first line in the period this is.
GlSummaryRecord GeneralLedger::summaryOf(const GlTransactionRecord& line) const {
    const BillingPeriod& period = run_.control.billingPeriod;
    return {line.glAccount, Text<2>{period.shortYear()}, period.billingMonth, Text<12>{line.debitAmount},
            Text<12>{line.creditAmount}};
}

std::optional<GlSummaryRecord> GeneralLedger::findSummary(std::string_view glAccount) {
    run_.position.useIndex(kSummarySlot, kNewSummaryIndex);
    return summary_.find(GlSummaryFile().key(summaryOf({Text<7>{glAccount}})));
}

void GeneralLedger::UpdateGlSummary(std::string_view glAccount, const AccountTotals& totals) {
    GlSummaryRecord record = findSummary(glAccount).value();
    const auto describe = [&] {
        return Concat("the period's total of account ", glAccount, " in ", GlSummaryFile().dataFile());
    };
    PutAmount(record.debitTotal, totals.debit, describe);
    PutAmount(record.creditTotal, totals.credit, describe);
    summary_.rewrite(record);
}

void GeneralLedger::close() {
    for (const auto& [glAccount, totals] : accounts_) UpdateGlSummary(glAccount, totals);
    journal_.flush();
    summary_.data().flush();
}

// Accounts receivable

Receivables::Receivables(const PostingRun& run)
    : run_{run},
      types_{run.station.files, MediaTypeFile()},
      charges_{run.station.files, ArChargeFile(), kNewReceivables, kNewReceivablesIndex} {}

void Receivables::AccumulateArCharge(const InvoiceKeyRecord& key, const BillingRecord& charge) {
    if (invoice_ && invoice_->lastKey.invoiceNumber != key.invoiceNumber) {
        WriteArCharge(*invoice_);
        invoice_.reset();
    }
    if (!invoice_) invoice_ = OpenInvoice{};
    const std::optional<MediaTypeRecord> type = LookUpMediaType(key.clientCode, key.mediaType);
    invoice_->lastKey = key;
    invoice_->total += type && type->billsNetOnly() ? charge.netAmount.number() : charge.amounts().total();
    invoice_->discount.add(charge, run_.invoiceDate);
}

void Receivables::WriteArCharge(const OpenInvoice& invoice) {
    const InvoiceKeyRecord& key = invoice.lastKey;
    std::optional<MediaTypeRecord> type;
    if (!key.groupCode.blank()) type = LookUpMediaType(key.clientCode, GroupMediaType(key.groupCode));
    if (!type) type = LookUpMediaType(key.clientCode, key.mediaType);

    const DateTime now = run_.station.clock.now();
    const std::string stamp = Concat(StoredDate::of(now).yymmdd(), ZeroFilled(now.hour, 2),
                                     ZeroFilled(now.minute, 2), ZeroFilled(now.second, 2));
    ArChargeRecord record;
    record.clientCode = key.clientCode;
    record.invoiceNumber = key.invoiceNumber;
    record.billingYear = run_.control.billingPeriod.shortYear();
    record.billingMonth = run_.control.billingPeriod.billingMonth;
    record.invoiceDate = run_.invoiceDate.yymmdd();
    if (type) record.description = type->description;
    record.stationId = run_.station.block.station.stationCode();
    record.discountDate = invoice.discount.earliestExpiry().value_or(run_.invoiceDate).yymmdd();
    record.createdStamp = stamp;
    record.changedStamp = stamp;
    const auto describe = [&] {
        return Concat("the receivable of client ", key.clientCode, ", media type ", TrimRight(key.mediaType));
    };
    PutAmount(record.amount, invoice.total, describe);
    PutAmount(record.discountAmount, invoice.discount.total(), describe);

    run_.position.useIndex(kReceivablesSlot, kNewReceivablesIndex);
    charges_.add(record);
}

std::optional<MediaTypeRecord> Receivables::LookUpMediaType(const Text<4>& clientCode,
                                                            const Text<12>& mediaType) {
    run_.position.useIndex(kMediaTypeSlot, types_.index().name());
    return types_.find(MediaTypeKey(clientCode, mediaType));
}

void Receivables::close() {
    if (invoice_) WriteArCharge(*invoice_);
    charges_.data().flush();
}

// Accounts payable

PayablesCrossReference::PayablesCrossReference(const PostingRun& run)
    : run_{run}, references_{OpenCrossReferenceCopy(run)} {}

void PayablesCrossReference::UpdateApCrossReference(const InvoiceKeyRecord& key,
                                                    const BillingRecord& charge) {
    if (!charge.fromVendorInvoice() || charge.vendorCode.blank() || charge.vendorInvoiceNumber.blank())
        return;
    const ApCrossRefRecord first{.amount = Text<11>{RightJustify(charge.netAmount, 11)},
                                 .invoiceNumber = key.invoiceNumber,
                                 .invoiceDate = run_.invoiceDate,
                                 .vendorInvoice = charge.vendorInvoiceNumber,
                                 .vendorCode = charge.vendorCode};
    NotePayablesOperation(run_.position, RecordOp::ReadByKey);
    std::optional<ApCrossRefRecord> reference = references_.find(ApCrossRefFile().key(first));
    NotePayablesOperation(run_.position, reference ? RecordOp::RewriteRecord : RecordOp::AddRecord);
    if (!reference) {
        references_.add(first);
        return;
    }
    PutAmount(reference->amount, MoneyText(charge.netAmount.number() + reference->amount.number()), [&] {
        return Concat("the cross reference of vendor ", charge.vendorCode, ", invoice ",
                      charge.vendorInvoiceNumber);
    });
    references_.rewrite(*reference);
}

}  // namespace ordax
