// BILLRUN is started twice: by the options screen, to have the live files copied, and by the copy utility,
// to extract the charges that are due and have their keys sorted.
#include "billing/billing_period.h"
#include "billing/extraction.h"
#include "billing/programs.h"
#include "billing/run_files.h"
#include "index/index_file.h"
#include "platform/commit.h"
#include "platform/host_services.h"
#include "store/invoice_run.h"
#include "store/keyed_file.h"
#include "store/reindex.h"

namespace ordax {
namespace {

// The state has to go back to the first step: left at CopiesMade, it would make the next start
// skip the copying and extract with the copies of the abandoned attempt.
HandOver BackToOptions(Workstation& station) {
    station.block.runState = RunState::FirstStep;
    return station.HandOverTo(kOptionsProgram);
}

// Removes no work files. AbortBillRun is the variant that deletes those of the extraction before
// it shows the same message.
HandOver AbortDueToPreviousError(Workstation& station) {
    ClearWorkArea(station.console);
    ShowCentredMessage(station.console, 12,
                       "***Due to previous error cannot continue with printing invoices***");
    station.console.Beep();
    ShowCentredMessage(station.console, 15, " Press  <ESC> to return  to the menu.");
    FlushAndWaitEscOrEnter(station.console);
    return station.HandOverTo(kMenuProgram);
}

HandOver AbortBillRun(Workstation& station) {
    DeleteExtractionWorkFiles(station.files);
    return AbortDueToPreviousError(station);
}

/// False when the options are refused, or the operator wants to change them.
bool OptionsStand(Console& console, const BillingOptions& options) {
    // The device is refused outright, whereas the dates below only bring a warning that the
    // operator may override.
    if (options.outputDevice.letter() == 'S') {
        ShowCentredMessage(console, 12, "**Error You can not print invoices to the screen. Press Esc .**");
        console.Beep();
        FlushAndWaitEscOrEnter(console);
        return false;
    }
    const MonthAndYear through = options.billThroughPeriod();
    // The dates are compared as text. "9306" is a prefix of "930615" and so sorts before it, which
    // lets the month of the invoice date itself pass, while "9307" sorts after it and brings the
    // warning.
    if (Concat(through.year, through.month) <= options.invoiceDate.yymmdd()) return true;
    console.Beep();
    ShowCentredMessage(console, 12, "**Warning the Bill through date is greater than the Invoice date.**");
    ShowCentredMessage(console, 14, "Press <ESC> to change the dates or <ENTER> to continue.");
    return FlushAndWaitEscOrEnter(console) == key::Enter;
}

// The first pass

void ShowUnprintedInvoices(Console& console, std::string_view marker) {
    console.Beep();
    console.Locate(10, 1);
    // The marker holds the date and time of the waiting run, followed by a line end. It is cut at
    // that line end and at the screen width, so that it takes up one row and the text below keeps
    // its place.
    console.PrintLines({Mid(marker.substr(0, marker.find_first_of("\r\n")), 1, Console::kLineWidth), "",
                        "The last invoices that were prepared for billing have not been",
                        "printed yet.  I cannot bill anything else until you print them.", "",
                        "You can print them using the selection `REPRINT LAST INVOICES'.", "",
                        "Press ESC for the menu....."});
    FlushAndWaitEscOrEnter(console);
}

// Lists the live files that the posting changes by way of copies, each with the work file that
// takes its copy. BILLPOST's commits later put the data copies in place of the live files. They
// remove the two index copies instead and have those files indexed afresh.
std::string CopyList(const CommonBlock& block) {
    std::string list;
    const auto copy = [&](std::string_view source, std::string_view target, std::size_t recordLength) {
        // Each entry is one line with source and target in quotes and the record length as plain
        // digits, as in "source","target",128.
        list += Concat('"', source, "\",\"", target, "\",", std::to_string(recordLength), "\r\n");
    };
    if (block.arInstalled != 0) {
        copy(ArChargeFile().dataFile(), kNewReceivables, sizeof(ArChargeRecord));
        copy(ArChargeFile().indexFile(), kNewReceivablesIndex, kIndexRecordLength);
    }
    if (block.prInstalled != 0) copy(kProfitPostingFile, kNewProfitPostings, sizeof(ProfitPostingRecord));
    copy(kJournalFile, kNewJournal, sizeof(GlTransactionRecord));
    copy(GlSummaryFile().dataFile(), kNewSummary, sizeof(GlSummaryRecord));
    copy(GlSummaryFile().indexFile(), kNewSummaryIndex, kIndexRecordLength);
    return list;
}

/// A file that is missing is an empty one.
template <RecordLayout Record>
void CheckPostings(const Files& files, std::string_view name) {
    // The number is not used; opening and counting the file is the whole test.
    if (files.Exists(name)) RecordFile<Record>{files, name, OpenMode::Read}.count();
}

/// The files that are about to be copied, and those that the invoices will need, and the period that the
/// postings take. The later steps check the others as they open them.
void CheckBooks(const CommonBlock& block, const Files& files) {
    // Called for the error that it raises: a stored month of 13 stops the run here, before the
    // copy list is written. A blank period passes.
    ReadStoredBillingPeriod(files);
    if (block.arInstalled != 0) CheckKeyedFile(files, ArChargeFile());
    if (block.prInstalled != 0) CheckPostings<ProfitPostingRecord>(files, kProfitPostingFile);
    CheckPostings<GlTransactionRecord>(files, kJournalFile);
    CheckKeyedFile(files, GlSummaryFile());
    CheckKeyedFile(files, ClientFile());
    ReadInvoiceFormat(files);
}

HandOver RunCopyStep(Workstation& station) {
    CommonBlock& block = station.block;
    // Asked before anything else, because another run would replace the invoice key and charge
    // files that the last one left, and its invoices could then no longer be printed from them.
    if (InvoicesWaiting(station.files)) {
        ShowUnprintedInvoices(station.console,
                              station.files.ReadAll(kUnprintedInvoicesMarker, kLargestRunLine));
        return AbortBillRun(station);
    }
    CheckBooks(block, station.files);
    // The name contains the station code, so that two stations do not write over each other's
    // lists. The list must be complete before the hand-over, as the copy utility runs as a program
    // of its own.
    station.files.WriteAll(CopyListName(block.station.stationCode()), CopyList(block));
    ShowStepTitle(station.console, "STEP 1: CREATE TEMPORARY COPIES OF FILES");
    block.nextProgram = "BILLRUN";
    // This word is what makes the next start of BILLRUN take the extraction step; any other value
    // leads back to the copying.
    block.runState = RunState::CopiesMade;
    return station.HandOverTo("QLXCOPY2");
}

// The second pass

/// False when the operator wants to change the dates.
bool ProfitPeriodStands(Workstation& station, const BillingOptions& options) {
    const MonthAndYear cutoff = options.billThroughPeriod();
    // A profit period equal to the cutoff passes, and without the profit module the question is
    // never put.
    if (station.block.prInstalled == 0 || options.profitPeriod().period() >= cutoff.period()) return true;
    Console& console = station.console;
    console.SetColour(kInverse);
    console.PrintAt(
        12, 1,
        Concat("Warning: Profit Reporting date is prior to the cutoff date ", cutoff.shown(), Blanks(13)));
    console.PrintAt(13, 1, "         Press <ESC> to change the dates or <ENTER> to continue with billing.");
    const bool goOn = FlushAndWaitEscOrEnter(console) == key::Enter;
    ClearWorkArea(console);
    return goOn;
}

void ShowNoBillingRecords(Console& console) {
    console.Beep();
    ShowCentredMessage(console, 12, "  ***There are no media billing records to process.");
    ShowCentredMessage(console, 17, "     Press ESC to return to the menu.*** ");
    FlushAndWaitEscOrEnter(console);
}

void RemoveAllApprovals(const Files& files) {
    // Emptying the file and re-indexing it are steps of one commit, since an index left as it was
    // would still point to approvals that are gone.
    Commit{"removal of the approvals"}
        .Write(ApprovalFile().dataFile(), "", kLargestFileOf<ApprovalRecord>)
        .Reindex(ApprovalFile().name)
        .Run(files, CommitReindexer());
}

void ShowNothingToBill(Workstation& station) {
    Console& console = station.console;
    console.Beep();
    ShowCentredMessage(console, 12, "***There is nothing to Bill. Press ESC to return to menu.***");
    FlushAndWaitEscOrEnter(console);
    ShowCentredMessage(console, 14, "***Press Esc to remove any approved records or Enter to keep them.***");
    // Only Esc at this second prompt removes the approvals. The Esc that answered the first one
    // does not count, as a new key is awaited.
    if (FlushAndWaitEscOrEnter(console) == key::Esc) RemoveAllApprovals(station.files);
}

// Describes the sort in the common block, which is how the parameters reach the sort program. The
// input is the file of unsorted keys, which BILLPOST later opens as proof that this run was
// sorted, and the output is what its second commit installs as the invoice key file.
void SetSortParameters(CommonBlock& block) {
    block.utilityParameter = kUnsortedKeys;
    block.sortRecordLength = sizeof(InvoiceKeyRecord);
    block.sortKeyCount = 1;
    block.sortKeyPositions = ImageOf(Int16{1});
    block.sortKeyLength = InvoiceKeyRecord{}.sortKeyLength();
    block.sortOutputFile = kSortedKeys;
    // BILLPOST refuses to post while this is still set, so a sort that did not get to the end
    // cannot be mistaken for a finished one.
    block.sortPending = 1;
}

HandOver RunExtractionStep(Workstation& station, const BillingOptions& options, RunPosition& position) {
    CommonBlock& block = station.block;
    Store(block.workDate, ImageOf(options.invoiceDate));
    if (!ProfitPeriodStands(station, options)) return BackToOptions(station);
    // A sort is still marked as pending from before, so nothing is extracted, and the work files
    // stay as they are.
    if (block.sortPending != 0) return AbortDueToPreviousError(station);

    ShowStepTitle(station.console, "STEP 2: EXTRACT CHARGES TO BE BILLED FROM THE MASTER FILE");
    const ExtractionResult result = ExtractCharges(station, options, position);
    // Reset before the result is looked at, so that the aborts below leave it right as well.
    // BILLPOST chooses its own pass by this word and must find the first step here in order to
    // post.
    block.runState = RunState::FirstStep;
    ClearWorkArea(station.console);
    if (result == ExtractionResult::NoBillingRecords) ShowNoBillingRecords(station.console);
    if (result == ExtractionResult::NothingToBill) ShowNothingToBill(station);
    // Also catches the two results above: after their own message, the work files are deleted and
    // the general one follows.
    if (result != ExtractionResult::KeysWritten) return AbortBillRun(station);

    SetSortParameters(block);
    ShowStepTitle(station.console, "STEP 3: SORT  CHARGES INTO SEQUENCE FOR PRINTING INVOICES");
    block.nextProgram = "BILLPOST";
    return station.HandOverTo("QLXSORT2");
}

}  // namespace

// Both passes enter here and have their options checked again. The run state in the common block
// then selects the pass, and each step returns the program that is to follow.
HandOver BillRun(Workstation& station) {
    CommonBlock& block = station.block;
    block.runDate = station.clock.now().dateText();
    block.programName = "BILLRUN";
    block.screenTitle = "Ordax Media Billing";
    // Declared outside the try block so that the handler can still report how far the extraction
    // had come.
    RunPosition position;
    try {
        block.RequireSuite();
        HandleTable handles;
        handles.HandleTableExtension();
        const auto options = RecordFrom<BillingOptions>(block.reportOptions);
        ShowBillRunHeader(station);
        if (!OptionsStand(station.console, options)) return BackToOptions(station);
        ClearWorkArea(station.console);
        return block.runState == RunState::CopiesMade ? RunExtractionStep(station, options, position)
                                                      : RunCopyStep(station);
    } catch (const ProgramError& error) {
        const bool abort = ReportRunError(station, RunProgramName::BillRun, error, position);
        // An unfinished job is looked for only if the operator chose to abort. If there is one,
        // the work files are left alone, because its remaining steps may still need them.
        if (!abort || ShowUnfinishedJob(station.console, station.files, error.what()))
            return station.HandOverTo(kMenuProgram);
        return AbortBillRun(station);
    }
}

}  // namespace ordax
