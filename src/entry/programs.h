// The six data-entry programs.
#pragma once

#include "platform/workstation.h"

namespace ordax {

/// CHGENTRY: the charges of the billing master.
HandOver ChargeEntry(Workstation& station);
/// TYPENTRY: the media types of each client.
HandOver MediaTypeEntry(Workstation& station);
/// APRENTRY: the media types that are approved for billing.
HandOver ApprovalEntry(Workstation& station);
/// FORMENTR: the layout of the printed invoice.
HandOver InvoiceFormatEntry(Workstation& station);
/// CTLENTRY: the defaults of new media types.
HandOver TypeDefaultsEntry(Workstation& station);
/// GLNENTRY: the billing run's accounts and the billing period.
HandOver GlNumbersEntry(Workstation& station);

}  // namespace ordax
