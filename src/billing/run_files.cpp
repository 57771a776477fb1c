/*
 * Clears away the work files of a billing run, and writes and reads back the line that carries the
 * billing mode and invoice date to later programs. BillingRunInfo writes four quoted items, the
 * mode, month, day and year, and ReadInvoiceDate finds them by their position, so the two must
 * change together.
 */
#include "billing/run_files.h"

#include "common/csv.h"
#include "platform/commit.h"
#include "records/posting_records.h"

namespace ordax {
namespace {

void KillWorkFiles(const Files& files, std::initializer_list<std::string_view> names) {
    try {
        if (Commit::IsPending(files)) return;
    } catch (const ProgramError&) {
        return;  // When in doubt they stay; the next run writes over them.
    }
    for (const std::string_view name : names) files.RemoveQuietly(name);
}

// Puts the items of all rows into one list. Text that cannot be parsed gives an empty list, which
// ReadInvoiceDate treats like a file that is cut short.
std::vector<std::string> ItemsOf(std::string_view text) {
    std::vector<std::string> items;
    try {
        for (const CsvRow& row : ParseCsv(text))
            items.insert(items.end(), row.items.begin(), row.items.end());
    } catch (const LineError&) {
        return {};
    }
    return items;
}

}  // namespace

// The names that are spelt out are of files that no run makes any more, but that an old directory may hold.

void DeleteExtractionWorkFiles(const Files& files) {
    KillWorkFiles(files, {kNewMaster, kNewMasterIndex, kNewJournal, kNewProfitPostings, kNewReceivables,
                          kNewReceivablesIndex, kNewInvoiceCharges, kUnsortedKeys, "MBEXT.TMP"});
}

void DeletePostingWorkFiles(const Files& files) {
    KillWorkFiles(files,
                  {"MBMASTER.NEW", kNewReceivables, kNewSummary, kNewProfitPostings, kNewInvoiceCharges,
                   kNewJournal, kSortedKeys, "MBMASTER.NDX", "ARCHARG.NDX", "MB2GL.NDX", kNewReceivablesIndex,
                   kNewMaster, kNewMasterIndex, kNewCrossReference});
}

// All charges due, with a date of month 07, day 31 and year 95, gives "2","07","31","95" and a
// line end.
std::string BillingRunInfo(const BillingOptions& options) {
    const StoredDate& date = options.invoiceDate;
    constexpr char kAllDue = '2', kApprovedOnly = '3';  // Not the digits of the options screen.
    return Concat('"', options.billsAllDue() ? kAllDue : kApprovedOnly, "\",\"", date.month, "\",\"",
                  date.day, "\",\"", date.year, "\"\r\n");
}

std::optional<StoredDate> ReadInvoiceDate(const Files& files) {
    const bool exists = files.Exists(kBillingRunInfoFile);
    const std::vector<std::string> items =
        ItemsOf(exists ? files.ReadAll(kBillingRunInfoFile, kLargestRunLine) : "");
    // The year is written last, so an empty or absent fourth item shows that the line is
    // incomplete. A missing file is read as empty text and ends up here too.
    if (items.size() < 4 || items[3].empty()) {
        // Without invoice keys there are no invoices whose date could be lost, so this counts as
        // no run yet and not as an error.
        if (!files.Exists(kInvoiceKeyFile) || files.Open(kInvoiceKeyFile, OpenMode::Read).size() == 0)
            return std::nullopt;
        throw ProgramError::RecordsLost(exists ? ErrPastEndOfFile : ErrFileNotFound, kBillingRunInfoFile,
                                        exists ? "is cut short" : "is missing");
    }
    const StoredDate date{Text<2>{items[1]}, Text<2>{items[2]}, Text<2>{items[3]}};
    if (date.month.integer() < 1 || date.month.integer() > 12 || date.year.integer() < 0) {
        throw ProgramError{ErrIllegalValue, Concat(kBillingRunInfoFile, " holds no invoice date.")};
    }
    return date;
}

}  // namespace ordax
