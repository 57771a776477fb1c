// The billing cycle. One run is a chain of programs, and the run state tells each which step is due:
//
//   QLXROPTS > BILLRUN > QLXCOPY2 > BILLRUN > QLXSORT2 > BILLPOST > QLXREIDX > BILLPOST > INVPRINT
//
// The month is closed by MONTHEND > MONTHGL.
#pragma once

#include "platform/workstation.h"

namespace ordax {

/// BILLRUN: has the live files copied, then extracts the charges that are due.
HandOver BillRun(Workstation& station);
/// BILLPOST: numbers the invoices, posts the charges and commits the run.
HandOver BillPost(Workstation& station);
/// INVPRINT: prints or reprints the invoices of the last run.
HandOver InvoicePrint(Workstation& station);
/// MONTHEND: prints the month's general-ledger journal.
HandOver MonthEnd(Workstation& station);
/// MONTHGL: writes the general-ledger interface file and advances the billing period.
HandOver MonthGl(Workstation& station);

}  // namespace ordax
