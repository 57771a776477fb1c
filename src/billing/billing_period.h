// The control file as the billing cycle reads it: the current billing period, and its advance at the end of
// the month.
#pragma once

#include <functional>

#include "platform/commit.h"
#include "platform/workstation.h"
#include "records/control_records.h"

namespace ordax {

// Each checks the control file first.
ControlRecord ReadControlRecord(const Files& files);
InvoiceFormat ReadInvoiceFormat(const Files& files);

/// The stored period, blank or a month. Raises error 5 for one that is no month, such as "13", which a
/// billing run would post to and a month end could not close.
BillingPeriod ReadStoredBillingPeriod(const Files& files);

/// The period that a month end closes: the stored one or, if that is blank, the month before today's.
/// Raises error 5 for a stored period that is no month.
BillingPeriod ReadBillingPeriod(Workstation& station);

/// A commit that stores the month after `closed`, and states the next invoice number as the billing runs
/// left it. Every month end's record says nothing of the journal, which it removes or found empty, and so
/// its record is refused by books that have billed since, such as a copy into which it is carried: closed
/// by it, their month would be closed with its journal left over for the next.
Commit CloseBillingMonth(const Files& files, const BillingPeriod& closed);

/// Has the commit state the next invoice number as it is, with a patch that changes nothing. Its record then
/// refuses the books of a backup from before the last billing run: completed over them, a billing run would
/// hand out the same numbers again, and a month end would post the charges of a run that they never billed.
void RestateNextInvoiceNumber(Commit& commit, const Files& files);

/// Carries out the steps of a commit that has begun, has `tell` put its outcome on the screen, and only then
/// removes the record. Should the process die before the operator has seen it, the next start finds the
/// record, completes it again and says so: never a month that is closed and that nobody has heard of, which
/// the operator would close again.
void FinishOnceTold(Workstation& station, const Commit& begun, const std::function<void()>& tell);

inline constexpr std::string_view kDateUpdated = "Media Billing date updated.";

}  // namespace ordax
