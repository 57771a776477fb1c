/*
 * Reads the billing period from the control file, works out the one that follows, and builds the
 * commit that closes a month. The stored period is checked on each reading through
 * ReadStoredBillingPeriod, and only ReadBillingPeriod replaces a blank one. A closing commit is
 * meant to be begun by the caller and then passed to FinishOnceTold.
 */
#include "billing/billing_period.h"

#include "platform/record_file.h"
#include "records/sibling_records.h"
#include "store/keyed_file.h"

namespace ordax {

ControlRecord ReadControlRecord(const Files& files) {
    return KeyedFile{files, ControlFile()}.data().Read(ControlRecord::kRecordNumber);
}

InvoiceFormat ReadInvoiceFormat(const Files& files) {
    // The invoice format is another record of the same file, so it is read as a control record and
    // its bytes are then taken in the other layout.
    return RecordFrom<InvoiceFormat>(
        ImageOf(KeyedFile{files, ControlFile()}.data().Read(InvoiceFormat::kRecordNumber)));
}

BillingPeriod ReadStoredBillingPeriod(const Files& files) {
    const BillingPeriod stored = ReadControlRecord(files).billingPeriod;
    if (stored.billingMonth.blank()) return stored;
    const int month = stored.billingMonth.integer();
    // The month is trimmed first, so " 6" passes. The year is not, and a blank inside it is
    // refused.
    if (!IsDigits(Trim(stored.billingMonth)) || month < 1 || month > 12 || !IsDigits(stored.billingYear)) {
        throw ProgramError{ErrIllegalValue,
                           Concat("The stored billing period, ", stored.shown(), ", is not a month.")};
    }
    return stored;
}

BillingPeriod ReadBillingPeriod(Workstation& station) {
    const BillingPeriod stored = ReadStoredBillingPeriod(station.files);
    if (!stored.billingMonth.blank()) return stored;
    const DateTime today = station.clock.now();
    // In January 1994 this gives December 1993, and in June 1994 it gives May.
    return today.month == 1 ? BillingPeriod::Of(12, today.year - 1)
                            : BillingPeriod::Of(today.month - 1, today.year);
}

void RestateNextInvoiceNumber(Commit& commit, const Files& files) {
    if (!files.Exists(kSuiteParameterFile)) return;  // Then nothing has handed out any numbers.
    // As the billing run reads it: the first record, of a file that is refused if it could not be ours.
    const SuiteParameterRecord parameters =
        RecordFile<SuiteParameterRecord>{files, kSuiteParameterFile, OpenMode::Read}.Read(1);
    commit.Patch(kSuiteParameterFile, OffsetIn(parameters, parameters.nextInvoiceNumber),
                 parameters.nextInvoiceNumber, kLargestFileOf<SuiteParameterRecord>);
}

Commit CloseBillingMonth(const Files& files, const BillingPeriod& closed) {
    const int month = closed.billingMonth.integer();
    const int year = closed.billingYear.integer();
    // Closing month 12 of 1993 gives month 1 of 1994. The rest of this record is never written: it
    // serves to find the offset and the bytes of the period, which is all that the patch changes.
    const ControlRecord control{.billingPeriod = month < 12 ? BillingPeriod::Of(month + 1, year)
                                                            : BillingPeriod::Of(1, year + 1)};
    Commit close = Commit{"month end", Concat("closing ", closed.shown())}.Patch(
        ControlFile().dataFile(), OffsetIn(control, control.billingPeriod), ImageOf(control.billingPeriod),
        kLargestFileOf<ControlRecord>);
    RestateNextInvoiceNumber(close, files);
    return close;
}

void FinishOnceTold(Workstation& station, const Commit& begun, const std::function<void()>& tell) {
    begun.Apply(station.files);
    tell();
    // The message must have left the console's buffer before the record goes. An error in any step
    // up to here also leaves the record in place.
    station.console.Flush();
    begun.Conclude(station.files);
}

}  // namespace ordax
