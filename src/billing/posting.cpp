/*
 * Walks the sorted keys once, numbers the invoices and hands each charge to the general ledger and
 * to those of receivables and payables that are installed. For each key the number comes first,
 * because the same key then goes to the ledgers and to StampKeptCharge, which copies the number
 * from it. The ledgers are closed and the files flushed before the parameter file is written, so a
 * failure up to then leaves the stored next number as it was.
 */
#include "billing/posting.h"

#include "billing/billing_period.h"
#include "billing/ledgers.h"
#include "billing/run_files.h"
#include "store/shared_files.h"

namespace ordax {
namespace {

/// Hands out the suite's invoice numbers to keys that come in invoice order.
class InvoiceNumbering {
public:
    explicit InvoiceNumbering(const Files& files) : file_{files, kSuiteParameterFile} {}

    // Compares each key with the first one of the current invoice and moves on only when a new
    // invoice starts, so the very first key takes the starting number as it is. Keys of invoices
    // A, A and B get the starting number, the same again, then the next.
    Text<5> AssignInvoiceNumber(const InvoiceKeyRecord& key) {
        if (firstOfInvoice_ && StartsNewInvoice(*firstOfInvoice_, key)) {
            current_ = NextInvoiceNumber(current_);
            firstOfInvoice_.reset();
        }
        if (!firstOfInvoice_) firstOfInvoice_ = key;
        return Text<5>{ZeroFilled(current_, 5)};
    }

    void StoreNextNumber() {
        parameters_.nextInvoiceNumber = StoredNextNumber(current_);
        file_.Write(1, parameters_);
        file_.Sync();
    }

private:
    // The order of these members matters: the record is read through file_, and the first number
    // is taken from the record.
    RecordFile<SuiteParameterRecord> file_;
    SuiteParameterRecord parameters_ = file_.Read(1);
    int current_ = FirstInvoiceNumber(parameters_.nextInvoiceNumber.integer());
    std::optional<InvoiceKeyRecord> firstOfInvoice_;
};

void StampKeptCharge(RecordFile<BillingRecord>& newMaster, const InvoiceKeyRecord& key,
                     const StoredDate& invoiceDate) {
    const int number = key.newMasterRecordNumber.integer();
    // Below 1 the key names no record in the new master, so there is nothing to stamp.
    if (number < 1) return;
    BillingRecord charge = newMaster.Read(number);
    charge.invoiceNumber = key.invoiceNumber;
    charge.invoiceDate = invoiceDate;
    newMaster.Write(number, charge);
}

}  // namespace

void PostInvoiceKeys(Workstation& station, const BillingOptions& options, RunPosition& position) {
    const Files& files = station.files;
    const PostingRun run{station, position, ReadControlRecord(files), options.invoiceDate};
    RecordFile<InvoiceKeyRecord> keys{files, kSortedKeys};
    RecordFile<BillingRecord> charges{files, kNewInvoiceCharges, OpenMode::Read, Buffering::Mapped};
    RecordFile<BillingRecord> newMaster{files, kNewMaster, OpenMode::Update, Buffering::LastPass};
    InvoiceNumbering numbering{files};
    GeneralLedger ledger{run};
    std::optional<Receivables> receivables;
    std::optional<PayablesCrossReference> payables;
    // These two are there in every run, empty when the receivables interface is off.
    for (const std::string_view name : {kNewReceivables, kNewReceivablesIndex})
        files.Open(name, OpenMode::UpdateOrCreate);
    if (station.block.arInstalled != 0) receivables.emplace(run);
    if (station.block.apInstalled != 0) payables.emplace(run);

    Progress progress{station, keys.count()};
    for (int number = 1; number <= keys.count(); ++number, progress.UpdateProgress()) {
        position.recordNumber = number;
        InvoiceKeyRecord key = keys.Read(number);
        // Passed over before numbering, so such a key uses up no number and posts nothing.
        if (IsAllZero(key.clientCode)) continue;
        key.invoiceNumber = numbering.AssignInvoiceNumber(key);
        keys.Write(number, key);

        // The key names its charge by record number, so the charges need not lie in invoice order.
        const BillingRecord charge = charges.Read(key.chargeRecordNumber.integer());
        ledger.PostGlTransactions(key, charge);
        if (receivables) receivables->AccumulateArCharge(key, charge);
        if (payables) payables->UpdateApCrossReference(key, charge);
        StampKeptCharge(newMaster, key, options.invoiceDate);
    }

    ledger.Close();
    if (receivables) receivables->Close();
    if (payables) payables->Close();
    keys.Flush();
    newMaster.Flush();
    numbering.StoreNextNumber();
    CheckNetworkCommit(station, kSuiteParameterFile);
}

}  // namespace ordax
