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

    Text<5> AssignInvoiceNumber(const InvoiceKeyRecord& key) {
        if (firstOfInvoice_ && StartsNewInvoice(*firstOfInvoice_, key)) {
            current_ = NextInvoiceNumber(current_);
            firstOfInvoice_.reset();
        }
        if (!firstOfInvoice_) firstOfInvoice_ = key;
        return Text<5>{ZeroFilled(current_, 5)};
    }

    void storeNextNumber() {
        parameters_.nextInvoiceNumber = StoredNextNumber(current_);
        file_.write(1, parameters_);
        file_.sync();
    }

private:
    RecordFile<SuiteParameterRecord> file_;
    SuiteParameterRecord parameters_ = file_.read(1);
    int current_ = FirstInvoiceNumber(parameters_.nextInvoiceNumber.integer());
    std::optional<InvoiceKeyRecord> firstOfInvoice_;
};

void StampKeptCharge(RecordFile<BillingRecord>& newMaster, const InvoiceKeyRecord& key,
                     const StoredDate& invoiceDate) {
    const int number = key.newMasterRecordNumber.integer();
    if (number < 1) return;
    BillingRecord charge = newMaster.read(number);
    charge.invoiceNumber = key.invoiceNumber;
    charge.invoiceDate = invoiceDate;
    newMaster.write(number, charge);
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
        files.open(name, OpenMode::UpdateOrCreate);
    if (station.block.arInstalled != 0) receivables.emplace(run);
    if (station.block.apInstalled != 0) payables.emplace(run);

    Progress progress{station, keys.count()};
    for (int number = 1; number <= keys.count(); ++number, progress.UpdateProgress()) {
        position.recordNumber = number;
        InvoiceKeyRecord key = keys.read(number);
        if (IsAllZero(key.clientCode)) continue;
        key.invoiceNumber = numbering.AssignInvoiceNumber(key);
        keys.write(number, key);

        const BillingRecord charge = charges.read(key.chargeRecordNumber.integer());
        ledger.PostGlTransactions(key, charge);
        if (receivables) receivables->AccumulateArCharge(key, charge);
        if (payables) payables->UpdateApCrossReference(key, charge);
        StampKeptCharge(newMaster, key, options.invoiceDate);
    }

    ledger.close();
    if (receivables) receivables->close();
    if (payables) payables->close();
    keys.flush();
    newMaster.flush();
    numbering.storeNextNumber();
    CheckNetworkCommit(station, kSuiteParameterFile);
}

}  // namespace ordax
