// BILLPOST is started twice: by the sort, to post the charges and make the first commit, and by the
// re-index utility, to make the second.
//
// The two are one job. The commit record that is written before the first touches a live file lists all
// that remains of the run, so from that moment the run is completed whatever happens, if need be by the
// next program to be started.
#include "billing/billing_period.h"
#include "billing/posting.h"
#include "billing/programs.h"
#include "billing/run_files.h"
#include "index/index_file.h"
#include "platform/commit.h"
#include "platform/host_services.h"
#include "store/reindex.h"
#include "store/shared_files.h"

namespace ordax {
namespace {

constexpr std::string_view kJob = "billing run";

std::vector<std::string> FilesToReindex(const CommonBlock& block) {
    std::vector<std::string> names{ArChargeFile().name, ApprovalFile().name, GlSummaryFile().name,
                                   NewMasterFile().name};
    if (block.apInstalled != 0) names.push_back(ApCrossRefFile().name);
    return names;
}

Commit CommitBeforeReindex(const CommonBlock& block) {
    Commit commit{kJob, Concat("options ", block.reportOptions)};
    if (block.arInstalled != 0) {
        commit.Replace(kNewReceivables, ArChargeFile().dataFile(), kLargestFileOf<ArChargeRecord>)
            .Remove(kNewReceivablesIndex);
    }
    commit.Replace(kNewSummary, GlSummaryFile().dataFile(), kLargestFileOf<GlSummaryRecord>)
        .Remove(kNewSummaryIndex);
    if (block.apInstalled != 0)
        commit.Replace(kNewCrossReference, ApCrossRefFile().dataFile(), kLargestFileOf<ApCrossRefRecord>);
    return commit.Write(ApprovalFile().dataFile(), "", kLargestFileOf<ApprovalRecord>);
}

void FlagArMediaCharges(Commit& commit, const Files& files) {
    // Only the first record is the run's. The commit states all of the file, and its foresight holds the file
    // to its bound before anything is begun.
    std::string stored;
    if (files.Exists(kArControlFile)) {
        const File file = files.Open(kArControlFile, OpenMode::Read);
        stored.resize(std::min<std::uint64_t>(file.size(), sizeof(ArControlRecord)));
        file.Read(0, stored);
    }
    auto control = RecordFrom<ArControlRecord>(stored);
    control.mediaChargesPending = "1";
    // The other bytes are the receivables module's: they are written only to fill up a short record.
    if (stored.size() >= sizeof control) {
        commit.Patch(kArControlFile, OffsetIn(control, control.mediaChargesPending),
                     control.mediaChargesPending, kLargestFileOf<ArControlRecord>);
    } else {
        commit.Patch(kArControlFile, 0, ImageOf(control), kLargestFileOf<ArControlRecord>);
    }
}

Commit CommitAfterReindex(Workstation& station) {
    const CommonBlock& block = station.block;
    Commit commit{kJob};
    commit.Replace(kNewMaster, MasterFile().dataFile(), kLargestFileOf<BillingRecord>)
        .Replace(kNewMasterIndex, MasterFile().indexFile(), kLargestIndexFile)
        .Replace(kNewJournal, kJournalFile, kLargestFileOf<GlTransactionRecord>)
        .Replace(kSortedKeys, kInvoiceKeyFile, kLargestFileOf<InvoiceKeyRecord>)
        .Replace(kNewInvoiceCharges, kInvoiceChargeFile, kLargestFileOf<BillingRecord>);
    if (block.prInstalled != 0)
        commit.Replace(kNewProfitPostings, kProfitPostingFile, kLargestFileOf<ProfitPostingRecord>);

    const DateTime now = station.clock.now();
    commit
        .Write(kBillingRunInfoFile, BillingRunInfo(RecordFrom<BillingOptions>(block.reportOptions)),
               kLargestRunLine)
        .Write(kUnprintedInvoicesMarker, Concat(now.dateText(), " AT ", now.timeText(), "\r\n"),
               kLargestRunLine);
    if (block.arInstalled != 0) FlagArMediaCharges(commit, station.files);
    // The invoice numbers are handed out before the record is written.
    RestateNextInvoiceNumber(commit, station.files);
    return commit;
}

void CheckNetworkCommits(Workstation& station, const Commit& commit) {
    for (const std::string& name : commit.LiveFiles()) CheckNetworkCommit(station, name);
}

HandOver AbortUnableToSort(Workstation& station) {
    Console& console = station.console;
    ClearWorkArea(console);
    console.Beep();
    console.SetColour(kInverse);
    console.BlankRows(12, 17);
    console.Locate(12, 1);
    console.PrintLines({"     Unable to sort for billing due to the previous problem.  Correct",
                        "     the problem  and then select the menu option to ' Bill Clients",
                        "     and Print Invoices'.", " ",
                        "                  Press <ESC> to return to the menu."});
    console.WaitEnterOrEsc();
    DeletePostingWorkFiles(station.files);
    return station.HandOverTo(kMenuProgram);
}

HandOver RunPostingStep(Workstation& station, RunPosition& position) {
    CommonBlock& block = station.block;
    const Files& files = station.files;
    if (block.sortPending != 0) return AbortUnableToSort(station);
    files.Open(kUnsortedKeys, OpenMode::Read);  // Without it, this is not the run that has just been sorted.
    files.Remove(kUnsortedKeys);
    ShowStepTitle(station.console, "STEP 4: ASSIGN INVOICE NUMBERS AND ACCOUNT FOR CHARGES");

    const Commit first = CommitBeforeReindex(block);
    Commit rest = first;
    std::string reindexList;
    for (const std::string& name : FilesToReindex(block)) {
        // The list names the receivables even when they are off, but the run must not depend on them.
        if (name != ArChargeFile().name || block.arInstalled != 0) rest.Reindex(name);
        reindexList += name + "\r\n";
    }
    // A refusal now uses up no invoice numbers. The steps after the re-index are foreseen as they stand
    // before the posting, which changes none of the files that they name but ORPARM.DAT, and that in place.
    Commit{rest}.Then(CommitAfterReindex(station)).Foresee(files, CommitReindexer());
    PostInvoiceKeys(station, RecordFrom<BillingOptions>(block.reportOptions), position);

    block.runState = RunState::ReindexDone;
    block.utilityParameter = "BILLPOST." + block.station.stationCode();
    block.nextProgram = "BILLPOST";
    files.WriteAll(block.utilityParameter, reindexList);
    rest.Then(CommitAfterReindex(station)).Begin(files, CommitReindexer());
    first.Apply(files);
    CheckNetworkCommits(station, first);
    return station.HandOverTo("QLXREIDX");
}

HandOver FinishBillingRun(Workstation& station) {
    if (const std::optional<Commit> pending = Commit::Pending(station.files)) {
        ShowCentredMessage(station.console, 12, " Media Billing Master file successfully updated .",
                           Blinking(kInverse));
        // Exactly as the record has them, since whoever finds it after any of them holds them to it. The
        // re-index utility has carried out the steps before them.
        const Commit second = pending->AfterLastReindex();
        second.Finish(station.files);
        CheckNetworkCommits(station, second);
    } else if (!station.files.Exists(kUnprintedInvoicesMarker)) {
        station.block.suite.menuMessage = "There is no billing run to complete.";
        return station.HandOverTo(kMenuProgram);
    }
    station.block.runState = RunState::FirstStep;
    station.block.invoicePrintMode = InvoicePrintMode::NewInvoices;
    return station.HandOverTo("INVPRINT");
}

/// The run state is read as a number here. `ReindexDone` is none, and no other word may post a second time.
bool PostingIsDone(std::string_view runState) {
    constexpr int kNoNumber = 0;
    const int step = IntegerValue(runState);
    return step == kNoNumber || step == IntegerValue(RunState::SecondStep);
}

/// The support staff know a failed rename and a failed network check by these numbers.
void NameFailedFile(RunPosition& position, const ProgramError& error) {
    if (error.number() == ErrRenameFailed) position.reportText = error.file() + " in 8619 ";
    if (error.number() == ErrNetworkCommit) position.reportText = error.file() + " in 8700 ";
}

}  // namespace

HandOver BillPost(Workstation& station) {
    CommonBlock& block = station.block;
    block.runDate = station.clock.now().dateText();
    block.programName = "BILLPOST";
    RunPosition position;
    try {
        HandleTable handles;
        handles.HandleTableExtension();
        block.RequireSuite();
        ClearWorkArea(station.console);
        return PostingIsDone(block.runState) ? FinishBillingRun(station) : RunPostingStep(station, position);
    } catch (const ProgramError& error) {
        NameFailedFile(position, error);
        const bool abort = ReportRunError(station, RunProgramName::BillPost, error, position);
        if (!abort || ShowUnfinishedJob(station.console, station.files, error.what()))
            return station.HandOverTo(kMenuProgram);
        return AbortUnableToSort(station);
    }
}

}  // namespace ordax
