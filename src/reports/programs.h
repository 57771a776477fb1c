// The reports, and the verification of the master file.
#pragma once

#include "platform/workstation.h"

namespace ordax {

/// WSHEETPR: the worksheets that account executives check and sign before a billing run.
HandOver WorksheetPrint(Workstation& station);
/// RECONPR: the contract charges that have been invoiced.
HandOver ReconciliationPrint(Workstation& station);
/// AUDITPR: every add, change and delete that this station has logged.
HandOver AuditPrint(Workstation& station);
/// MASTLIST: the charges of the master, with totals.
HandOver MasterList(Workstation& station);
/// TYPELIST: the media types.
HandOver TypeList(Workstation& station);
/// MASTFIX: removes damaged and orphaned charges from the master.
HandOver MasterFix(Workstation& station);

}  // namespace ordax
