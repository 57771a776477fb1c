// Step 2 of a billing run: one walk through the master in key order, which writes the new master, the
// charges to be invoiced with their keys, and the profit postings. No live file is changed.
#pragma once

#include "billing/run_screen.h"
#include "records/selections.h"

namespace ordax {

enum class ExtractionResult {
    KeysWritten,
    NothingToBill,  ///< Nothing is due, or the operator stopped the walk.
    NoBillingRecords,
};

ExtractionResult ExtractCharges(Workstation& station, const BillingOptions& options, RunPosition& position);

}  // namespace ordax
