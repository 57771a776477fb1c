// Step 4 of a billing run: one walk through the sorted keys, which numbers the invoices and posts each
// charge. The one live file it changes is ORPARM.DAT, at the end: a run that fails after that skips
// invoice numbers, but no number is ever used twice.
#pragma once

#include "billing/run_screen.h"
#include "records/selections.h"

namespace ordax {

void PostInvoiceKeys(Workstation& station, const BillingOptions& options, RunPosition& position);

}  // namespace ordax
