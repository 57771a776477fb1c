// Whether the invoices that the last billing run left are those of these books.
//
// A billing run's commit leaves its invoices in MBINKEYS.DAT, MBINVCE.DAT and MBEXT.DAT, and the marker
// MBINVCTL.DAT while they wait to be printed. A backup from before the run that is copied over the books
// brings back the master, the ledgers and ORPARM.DAT as they were, and leaves behind whichever of these
// files the backup lacks. Printed, such invoices would bill charges that the books have not billed, under
// numbers that their next run hands out again. So invoices, and the marker with them, count as these books'
// own only while the suite's counter in ORPARM.DAT has passed their numbers. A counter of 1 or less, as a
// run that ends at 99999 leaves it, starts the next run again at 1000: it has passed only the numbers of a
// run that ended at 99999.
#pragma once

#include <optional>
#include <string>

#include "platform/files.h"

namespace ordax {

/// The refusal, naming MBINKEYS.DAT, of invoices whose numbers these books have not handed out; nothing
/// when they have, or there are none.
std::optional<std::string> InvoicesOfOtherBooks(const Files& files);

/// Whether invoices wait to be printed: MBINVCTL.DAT is there, and the invoices are of these books. With
/// MBINKEYS.DAT missing or empty it is there alone, for the reprint to clear.
bool InvoicesWaiting(const Files& files);

}  // namespace ordax
