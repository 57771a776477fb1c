// The working files of a billing run, and the small file that tells INVPRINT about the run.
#pragma once

#include <optional>

#include "platform/files.h"
#include "records/selections.h"

namespace ordax {

inline constexpr std::string_view kNewMaster = "MBMASNEW.DAT", kNewMasterIndex = "MBMASNEW.IDX";
inline constexpr std::string_view kNewInvoiceCharges = "MBINVCE.NEW";
inline constexpr std::string_view kUnsortedKeys = "MBINKEYS.TMP", kSortedKeys = "MBINKEYS.NEW";
inline constexpr std::string_view kNewJournal = "MBGLTRAN.NEW";
inline constexpr std::string_view kNewSummary = "MB2GL.NEW", kNewSummaryIndex = "MB2GL.NKY";
inline constexpr std::string_view kNewReceivables = "ARCHARG.NEW", kNewReceivablesIndex = "ARCHARG.NKY";
inline constexpr std::string_view kNewCrossReference = "APXREF.NEW";
inline constexpr std::string_view kNewProfitPostings = "PRPOST.NEW";

// Neither deletes anything while a commit needs the files, nor fails.
void DeleteExtractionWorkFiles(const Files& files);
void DeletePostingWorkFiles(const Files& files);

/// The content of MBEXT.DAT: the billing mode and the invoice date.
std::string BillingRunInfo(const BillingOptions& options);
/// The invoice date of the last run; nothing when there has been none. Invoices whose MBEXT.DAT is
/// missing or incomplete are lost records.
std::optional<StoredDate> ReadInvoiceDate(const Files& files);

}  // namespace ordax
