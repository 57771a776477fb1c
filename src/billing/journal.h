// The month's general-ledger journal: its lines in account order, and the printed page.
#pragma once

#include "batch/batch_frame.h"
#include "index/index_engine.h"
#include "platform/record_file.h"
#include "records/control_records.h"
#include "records/posting_records.h"

namespace ordax {

/// Walks MBGLTRAN.DAT in the order of its key file.
class JournalReader {
public:
    explicit JournalReader(const Files& files);

    /// Nothing after the last line. A key file that is missing has no lines.
    std::optional<GlTransactionRecord> Next();

private:
    RecordFile<GlTransactionRecord> lines_;
    IndexEngine keys_;
    IndexResult entry_;
};

/// Prints the journal with the totals of each account. False when the operator stopped it with Esc.
bool PrintJournal(BatchFrame& frame, const BillingPeriod& period);

}  // namespace ordax
