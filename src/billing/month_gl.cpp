// MONTHGL: closes the month. The new interface file, the advanced period and the purge of the journal are
// one commit, so the month is posted once and the period advanced once, whatever happens.
#include "billing/billing_period.h"
#include "billing/journal.h"
#include "billing/programs.h"

namespace ordax {
namespace {

constexpr std::string_view kInterfaceFile = "glpost.dat";
constexpr std::string_view kLeftoverFile = "glpost.new";
/// Not the file above: the next close would take up the postings of one that never happened.
constexpr std::string_view kNewInterfaceFile = "glpost.wrk";
constexpr std::string_view kMonthClosed = "Media Billing month successfully closed.";

/// A posting with the fields that name the period.
GlPostingRecord PostingFor(const BillingPeriod& period) {
    const int month = period.billingMonth.integer();
    const int year = period.billingYear.integer();
    return {.journalSource = Text<4>{Concat("MB", period.billingMonth)},
            .postingDate = static_cast<double>(month * 10000 + DaysInMonth(month, year) * 100 + year % 100)};
}

/// The postings of other periods that wait in glpost.new. Any of this period are about to be posted again.
std::string LeftoverPostings(const Files& files, const GlPostingRecord& ofPeriod) {
    RecordFile<GlPostingRecord> leftovers{files, kLeftoverFile, OpenMode::UpdateOrCreate};
    std::string kept;
    for (int number = 1; number <= leftovers.count(); ++number) {
        const GlPostingRecord posting = leftovers.Read(number);
        if (IsAllZero(posting.journalSource)) break;
        if (ImageOf(posting.postingDate) != ImageOf(ofPeriod.postingDate)) kept += ImageOf(posting);
    }
    return kept;
}

/// For each account its credit total and then its debit total, unless that is zero.
std::string BuildGlInterface(const Files& files, GlPostingRecord posting) {
    JournalReader journal{files};
    std::optional<GlTransactionRecord> line = journal.Next();
    if (!line) throw ProgramError{ErrFileNotFound, Concat(kJournalKeyFile, " is missing or empty.")};
    std::string postings;
    while (line) {
        const Text<7> account = line->glAccount;
        double credits = 0;
        double debits = 0;
        for (; line && line->glAccount == account; line = journal.Next()) {
            credits -= line->creditAmount.number();
            debits += line->debitAmount.number();
        }
        posting.SetAccount(account);
        for (const double total : {credits, debits}) {
            posting.amount = RoundToCents(total);
            if (Cents(total) != 0) postings += ImageOf(posting);
        }
    }
    return postings;
}

void ClearLowerScreen(Console& console) { ClearRows(console, 6, 23); }

void ShowOutcome(Workstation& station, std::string_view message) {
    ClearLowerScreen(station.console);
    ShowCentredMessage(station.console, 12, station.block.suite.menuMessage = message);
}

void CloseMonthIntoLedger(Workstation& station) {
    const Files& files = station.files;
    const BillingPeriod period = ReadBillingPeriod(station);
    const GlPostingRecord ofPeriod = PostingFor(period);
    std::string postings = LeftoverPostings(files, ofPeriod);
    postings += BuildGlInterface(files, ofPeriod);
    files.WriteAll(kNewInterfaceFile, postings);
    Commit close = CloseBillingMonth(files, period)
                       .Replace(kNewInterfaceFile, kInterfaceFile, kLargestFileOf<GlPostingRecord>)
                       .Remove(kLeftoverFile)
                       .Remove(kJournalKeyFile)
                       .Remove(kJournalFile);
    close.Begin(files);
    FinishOnceTold(station, close, [&] { ShowOutcome(station, kMonthClosed); });
}

void AdvancePeriodOnly(Workstation& station, std::string_view outcome) {
    // Without a general ledger, MONTHEND has begun the commit by purging the journal.
    std::optional<Commit> begun = Commit::Pending(station.files);
    if (!begun) {
        begun = CloseBillingMonth(station.files, ReadBillingPeriod(station));
        begun->Begin(station.files);
    }
    FinishOnceTold(station, *begun, [&] { ShowOutcome(station, outcome); });
}

void ShowMonthCloseFailure(Console& console) {
    console.Beep();
    ClearLowerScreen(console);
    ShowCentredMessage(console, 12, "Due to previous problem month end closing has not occured !");
    ShowCentredMessage(console, 14, "Correct and retry. Press any key to continue.");
    console.WaitKey();
}

void HandleMonthCloseError(Workstation& station, const ProgramError& error) {
    ErrorNumber number = error.number();
    // Nothing is printed here, so a device that fails is the disk.
    if (error.isPrinterError()) number = number == ErrDeviceFault ? ErrDeviceIo : ErrDiskNotReady;
    const std::string other =
        Concat("Check BASIC Manual for Error #", RunningNumber(error.number()), "line",
               RunningNumber(error.place()), "Program ", station.block.programName, " - Press ENTER");
    ShowErrorDetail(station.console, error);
    ClearRow(station.console, kStatusRow);
    station.console.Print(station.block.fileErrorText(number).value_or(other));
    station.console.WaitEnterOrEsc(OtherKeys::Beep);
    ClearRow(station.console, kStatusRow);
}

void MonthGlMain(Workstation& station) {
    CommonBlock& block = station.block;
    ClearLowerScreen(station.console);
    if (block.runState == RunState::DateOnly || block.glInstalled == 0) {
        AdvancePeriodOnly(station, block.runState == RunState::DateOnly ? kDateUpdated : kMonthClosed);
        block.runState = RunState::SecondStep;
    } else if (block.sortPending != 0) {
        ShowMonthCloseFailure(station.console);
    } else {
        ShowCentredMessage(station.console, 12, "Building General Ledger interface file.");
        CloseMonthIntoLedger(station);
    }
}

}  // namespace

HandOver MonthGl(Workstation& station) {
    CommonBlock& block = station.block;
    if (!block.startedBySuite()) return HandOver::End();
    const DateTime today = station.clock.now();
    block.runDate = today.dateText();
    if (block.runState == RunState::TodayDate || block.workDate.empty())
        block.workDate = ImageOf(StoredDate::Of(today));
    block.programName = "MONTHGL";
    block.nextProgram = kMenuProgram;
    try {
        MonthGlMain(station);
    } catch (const ProgramError& error) {
        HandleMonthCloseError(station, error);
        if (!ShowUnfinishedJob(station.console, station.files, error.what()))
            ShowMonthCloseFailure(station.console);
    }
    return station.HandOverToNext();
}

}  // namespace ordax
