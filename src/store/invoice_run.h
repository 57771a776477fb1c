// Whether the invoices that the last billing run left are those of these books.
//
// A billing run's commit leaves its invoices in MBINKEYS.DAT, MBINVCE.DAT and MBEXT.DAT, and the marker
// MBINVCTL.DAT while they wait to be printed. A backup from before the run that is copied over the books
// brings back the master, the ledgers and ORPARM.DAT as they were, and leaves behind whichever of these
// files the backup lacks. Printed, such invoices would bill charges that the books have not billed, under
// numbers that their next run hands out again. So invoices count as these books' own only while the suite's
// counter in ORPARM.DAT has passed their numbers, and the marker only while it names the invoices that are
// there.
#pragma once

#include <optional>
#include <string>

#include "common/dates.h"
#include "platform/files.h"

namespace ordax {

/// The first and the last invoice number of a run, in the order in which they were handed out.
struct InvoiceNumbers {
    int first = 0;
    int last = 0;

    bool operator==(const InvoiceNumbers&) const = default;
};

/// Those of the invoice keys in `keyFile`; nothing when it holds none.
std::optional<InvoiceNumbers> InvoiceNumbersOf(const Files& files, std::string_view keyFile);

/// Whether a counter that stands at `storedNext` has handed out all of `numbers`. It counts to 99999 and
/// starts again, and a stored number of 1 or less stands for a start again.
bool HandedOut(const InvoiceNumbers& numbers, int storedNext);

/// MBINVCTL.DAT for the invoices that a run posted at `now`: a line with the date and time, which is shown
/// to the operator, and one with their numbers ("INVOICES 1000 TO 1005"). A marker of an earlier version
/// has the first line alone, and is judged by the invoices' numbers only.
std::string UnprintedInvoicesMarker(const DateTime& now, const InvoiceNumbers& numbers);

/// The refusal, naming MBINKEYS.DAT, of invoices whose numbers these books have not handed out; nothing
/// when they have, or there are none.
std::optional<std::string> InvoicesOfOtherBooks(const Files& files);

/// Whether invoices wait to be printed: MBINVCTL.DAT is there, and is of the invoices of these books. With
/// MBINKEYS.DAT missing or empty it is there alone, for the reprint to clear.
bool InvoicesWaiting(const Files& files);

}  // namespace ordax
