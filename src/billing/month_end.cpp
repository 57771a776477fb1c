// MONTHEND: prints the journal and, once the operator says that it printed well, has the month closed.
#include "batch/key_file_rebuild.h"
#include "billing/billing_period.h"
#include "billing/journal.h"
#include "billing/programs.h"
#include "common/code_page.h"

namespace ordax {
namespace {

constexpr BatchWording kWording{
    .controlLine = "       Press F10 to Suspend Printing - Press ESC to Discontinue Printing",
    .suspended = "                       Press F10 to Continue Printing",
    .printerMessage = kPlainPrinterMessage,
    .supportLine = kPlainSupportLine};

void ClearLowerScreen(Console& console) { ClearRows(console, 6, kStatusRow); }

void DrawStatusRule(Console& console) {
    console.SetColour(kNormal);
    console.PrintAt(22, 1, Repeat(kDoubleBox.horizontal, Console::kLineWidth));
}

// The runs of blanks in the long texts make them wrap between words at column 80.

/// True when the operator wants to go on.
bool ShowMonthEndIntro(Console& console) {
    ShowTitleBox(console, {29, "ORDAX MEDIA BILLING SYSTEM"}, {37, "End of Month"});
    console.PrintLines({
        "",
        "   You have selected the 'End of Month' Menu option.  This option prints           a journal of the media billed in the current month.  Once the journal",
        "   is printed, a new journal is started for the next month's billing.",
        "",
        "   Please be sure that this is what you want to do.                                Press ENTER to continue or ESC to return to the menu.",
    });
    console.Beep();
    const bool goOn = console.WaitEnterOrEsc() == key::Enter;
    ClearLowerScreen(console);
    return goOn;
}

bool AskJournalPrinted(Console& console) {
    return AskPrintedWell(
        console,
        {"      Media Billing General Ledger Journal has been printed.  If it looks ok          I will purge the file.  Did the report print ok? (Y/N) "});
}

// Reached when the operator answers that the report did not print well. The paragraph about the
// transfer appears only if a general ledger is installed.
void ShowJournalNotPrinted(BatchFrame& frame) {
    Console& console = frame.console;
    console.Locate(10, 1);
    console.PrintLines(
        {"    Due to the previous problem,the Media Billing General Ledger                    journal has not been completely printed.",
         ""});
    if (frame.block.glInstalled != 0) {
        console.PrintLines(
            {"    The media billing totals have not been transferred to the General               Ledger System.",
             ""});
    }
    console.PrintLines({"    After the problem is fixed, be sure to select End of Month again.", "",
                        "                         Press ESC to continue"});
    console.Beep();
    console.WaitFor({key::Esc});
}

void OfferToAdvanceTheMonth(BatchFrame& frame) {
    Console& console = frame.console;
    console.Beep();
    ShowCentredMessage(console, 12, "There are no General Ledger records to process. Can't continue.");
    ShowCentredMessage(console, 14, "Press ESC to return to menu, or ENTER to update Media Billing date.");
    // Esc leaves before the run state or any file is touched, so the billing period stays as it
    // is.
    if (console.WaitEnterOrEsc() == key::Esc) return;
    // Marks that only the date moves on this path, as there is no journal to purge or hand on.
    frame.block.runState = RunState::DateOnly;
    Commit advance = CloseBillingMonth(frame.station.files, ReadBillingPeriod(frame.station));
    advance.Begin(frame.station.files);
    FinishOnceTold(frame.station, advance, [&] {
        ClearLowerScreen(console);
        // The assignment inside the call also leaves the text in the suite's block as the menu
        // message.
        ShowCentredMessage(console, 12, frame.block.suite.menuMessage = kDateUpdated);
    });
}

// The key file sets the order in which JournalReader walks the journal. PrintJournal totals at
// each change of account, so a different key here would change where the totals fall.
bool BuildJournalKeyFile(BatchFrame& frame) {
    const auto keyOf = [](std::string_view image) {
        return JournalKey(RecordFrom<GlTransactionRecord>(image));
    };
    return RebuildKeyFile(frame, {std::string{kJournalFile}, sizeof(GlTransactionRecord),
                                  std::string{kJournalKeyFile}, keyOf, "Sorting  Record  # "});
}

/// Without a general ledger nobody needs the journal any more. Its purge begins the commit that MONTHGL
/// completes by advancing the period, so that the one never happens without the other.
void PurgeJournalFiles(Workstation& station) {
    const Commit purge = Commit{"purge of the journal"}.Remove(kJournalFile).Remove(kJournalKeyFile);
    // One commit covers both the new period and the purge, and it is begun before a file is
    // removed. In the other order, a stop in between could lose the journal with no commit begun
    // to advance the period.
    CloseBillingMonth(station.files, ReadBillingPeriod(station)).Then(purge).Begin(station.files);
    // Applies the purge alone. The period still has its old value when this returns.
    purge.Apply(station.files);
}

/// True when the month is to be closed.
bool PrintAndConfirmJournal(BatchFrame& frame) {
    const Files& files = frame.station.files;
    DrawStatusRule(frame.console);
    const BillingPeriod period = ReadControlRecord(files).billingPeriod;
    // Opening with create makes a missing journal count as an empty one instead of failing. The
    // file object is a temporary, gone before the key file is built from the same journal.
    if (RecordFile<GlTransactionRecord>{files, kJournalFile, OpenMode::UpdateOrCreate}.count() == 0) {
        OfferToAdvanceTheMonth(frame);
        return false;
    }
    // Nothing is printed without a fresh key file. After a stop with Esc the operator is not asked
    // whether the report printed well, and the month stays open.
    if (!BuildJournalKeyFile(frame) || !PrintJournal(frame, period)) return false;
    ClearLowerScreen(frame.console);
    const bool printedWell = AskJournalPrinted(frame.console);
    ClearLowerScreen(frame.console);
    // The journal itself is kept after a "no", so End of Month can be selected again and print it
    // anew.
    if (!printedWell) ShowJournalNotPrinted(frame);
    return printedWell;
}

// The way back to the menu once printing may have begun. Only the key file goes, which the next
// run rebuilds from the journal.
HandOver MonthEndExit(Workstation& station) {
    station.files.RemoveQuietly(kJournalKeyFile);
    // Set again here because an error can arrive after MONTHGL was already named as the next
    // program.
    station.block.nextProgram = kMenuProgram;
    return station.HandOverToNext();
}

}  // namespace

HandOver MonthEnd(Workstation& station) {
    CommonBlock& block = station.block;
    if (!block.startedBySuite()) return station.RunMenuStart();
    BatchFrame frame{station, "MONTHEND", kWording, FunctionKeys::NumbersWithEnter};
    // The default for leaving early; only a confirmed journal replaces it with MONTHGL.
    block.nextProgram = kMenuProgram;
    block.workDate = station.clock.now().dateText();
    if (block.formFeedString == " ") block.formFeedString = kFormFeed;
    block.pageSetupString = block.printerResetString = " ";
    try {
        // Leaves without MonthEndExit, since no key file has been built yet.
        if (!ShowMonthEndIntro(station.console)) return station.HandOverToNext();
        if (!PrintAndConfirmJournal(frame)) return MonthEndExit(station);
        // With a general ledger installed, the journal and its key file are both still there when
        // MONTHGL takes over. Without one, they are purged here under the commit that MONTHGL
        // completes.
        if (block.glInstalled == 0) PurgeJournalFiles(station);
        block.nextProgram = "MONTHGL";
        return station.HandOverToNext();
    } catch (const ProgramError& error) {
        frame.ErrorTrap(error);
        // An error in the purge lands here too, after a good printing. The message about printing
        // is therefore shown only when ShowUnfinishedJob returns false.
        if (!ShowUnfinishedJob(station.console, station.files, error.what())) frame.PrintingNotSuccessful();
        return MonthEndExit(station);
    }
}

}  // namespace ordax
