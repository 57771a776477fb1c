// ORDMENU: where every job starts and to which every program returns.
#include <utility>

#include "platform/commit.h"
#include "platform/record_file.h"
#include "records/keyed_files.h"
#include "screen/entry_screen.h"
#include "store/invoice_run.h"
#include "store/program.h"
#include "store/save_record.h"
#include "store/soundness.h"
#include "suite/programs.h"
#include "suite/settings.h"

namespace ordax {
namespace {

/// kChangesTheBooks: a job that asks its options first, and then needs the books to itself. The menu refuses
/// it, as the job would, when they cannot be written here: before its options, not once they are filled in.
enum EntryFlags { kDirect = 0, kAsksOptions = 1, kNeedsLedgerNumbers = 2, kChangesTheBooks = 4 };

struct MenuEntry {
    char key;
    std::string_view label;
    std::string_view program;
    int flags = kDirect;
};

constexpr std::array<MenuEntry, 16> kEntries{{
    {'1', "Billing Records", "CHGENTRY"},
    {'2', "Media Types", "TYPENTRY"},
    {'3', "Media Types Approved for Billing", "APRENTRY"},
    {'4', "Invoice Format", "FORMENTR"},
    {'5', "Media Type Defaults", "CTLENTRY"},
    {'6', "General Ledger Numbers and Period", "GLNENTRY"},
    {'B', "Bill Clients and Print Invoices", "BILLRUN",
     kAsksOptions | kNeedsLedgerNumbers | kChangesTheBooks},
    {'R', "Reprint Last Invoices", "INVPRINT"},
    {'W', "Billing Worksheets", "WSHEETPR", kAsksOptions},
    {'C', "Reconciliation Report", "RECONPR", kAsksOptions},
    {'V', "Data Entry Verification List", "AUDITPR", kAsksOptions},
    {'M', "Master File List", "MASTLIST", kAsksOptions},
    {'T', "Media Type List", "TYPELIST", kAsksOptions},
    {'F', "Verify Master File", "MASTFIX"},
    {'I', "Rebuild Indexes", "QLXREIDX"},
    {'E', "End of Month", "MONTHEND", kNeedsLedgerNumbers},
}};

constexpr const char* kLedgerNumbersFirst =
    "Store the receivables account and the billing period first: choose entry 6.";

constexpr int kEntryCount = kEntries.size();
constexpr int kEntriesPerColumn = kEntryCount / 2;

std::optional<int> EntryWithKey(char key) {
    const auto* const found = std::ranges::find(kEntries, UpperCase(key), &MenuEntry::key);
    return found == kEntries.end() ? std::nullopt : std::optional{static_cast<int>(found - kEntries.begin())};
}

/// How the books stand. What cannot be read counts as not set: the menu must come up whatever is wrong.
struct BooksState {
    ControlRecord control;
    bool invoicesWaiting = false;
    std::string problem;

    explicit BooksState(const Files& files) {
        try {
            invoicesWaiting = files.Exists(kUnprintedInvoicesMarker);
            RecordFile<ControlRecord> file{files, ControlFile().dataFile(), OpenMode::Read};
            CheckSizes(ControlFile(), file.storage().file(),
                       ReadManagerHeader(files, ControlFile().indexFile()));
            if (file.count() > 0) control = file.Read(ControlRecord::kRecordNumber);
        } catch (const ProgramError& error) {
            problem = error.what();
        }
        try {
            invoicesWaiting = InvoicesWaiting(files);
        } catch (const ProgramError&) {
            // The marker stands: the reprint, or the billing run, names what keeps it from being judged.
        }
    }

    bool periodStored() const { return !control.billingPeriod.billingMonth.blank(); }
};

void ShowMenuMessage(const EntryScreen& screen, std::string_view message) {
    const auto lines = InTwoRows(message, kScreenColumns);
    screen.ShowMessageLine(kMessageRow - 1, lines[0], kBright);
    screen.ShowMessageLine(kMessageRow, lines[1], kBright);
}

void ShowMenu(Workstation& station, int chosen, std::string_view message) {
    const EntryScreen screen{station};
    const BooksState books{station.files};
    screen.ClearScreenWithHeader();
    screen.ShowMessageLine(4, station.block.headerText, kBright);
    screen.ShowMessageLine(
        5, Concat("Billing period ", books.periodStored() ? books.control.billingPeriod.shown() : "not set"));
    for (int index = 0; const MenuEntry& entry : kEntries) {
        const int row = 8 + index % kEntriesPerColumn;
        const int column = index < kEntriesPerColumn ? 4 : 45;
        screen.Show(row, column, Concat(' ', entry.key, ' '), index == chosen ? kInverse : screen.prompt());
        screen.Show(row, column + 3, Concat(' ', entry.label, ' '),
                    index == chosen ? kInverse : screen.normal());
        ++index;
    }
    if (books.invoicesWaiting) {
        screen.ShowMessageLine(18, " Invoices are waiting to be printed: choose R. ", screen.warning());
    } else {
        screen.ShowMessageLine(18, "All invoices have been printed.");
    }
    ShowMenuMessage(screen, message.empty() ? books.problem : message);
    screen.ShowMessageLine(kPromptRow, "Press a key, or choose with the arrows and <Enter>.   <Esc>=Leave",
                           screen.prompt());
}

/// What the last program left for the operator to read, and where its print job went.
std::string TakeMessage(SuiteMembers& suite) {
    const std::string message = std::exchange(suite.menuMessage, "");
    const std::string job = std::exchange(suite.lastPrintJob, "");
    return job.empty() ? message : Concat(message, message.empty() ? "" : "  ", "Printed to ", job);
}

/// False when a job is left that cannot be completed yet.
bool FinishWhatWasInterrupted(Workstation& station) {
    bool finished = true;
    try {
        if (const std::optional<std::string> news = FinishInterruptedJob(station)) {
            station.block.suite.menuMessage = *news;
            station.console.ClearTypeAhead();
        }
    } catch (const ProgramError& error) {
        station.block.suite.menuMessage = error.what();
        // A record that is refused is no job that will be completed: once it is deleted, keys start entries.
        finished = !error.jobLeft();
    }
    static_cast<void>(station.locks.Take(Access::None));  // Letting go is never refused.
    return finished;
}

/// Raises an error whose words say why the entry cannot be started.
HandOver Start(Workstation& station, const MenuEntry& entry) {
    const BooksState books{station.files};
    if ((entry.flags & kNeedsLedgerNumbers) != 0 &&
        (books.control.arGlAccount.blank() || !books.periodStored())) {
        throw ProgramError{ErrIllegalValue, books.problem.empty() ? kLedgerNumbersFirst : books.problem};
    }
    if ((entry.flags & kChangesTheBooks) != 0) RequireWritableBooks(station.files, Access::Exclusive);
    HandOver next = station.HandOverTo(entry.program);
    if ((entry.flags & kAsksOptions) != 0) next = station.HandOverTo(kOptionsProgram);
    station.block.programName = entry.program;
    station.block.screenTitle = "Ordax Media Billing";
    station.block.suite.menuKey = entry.key;
    return next;
}

int MoveChoice(int chosen, KeyCode pressed) {
    int distance = 0;
    if (pressed == key::Down || pressed == key::Tab) distance = 1;
    if (pressed == key::Up || pressed == key::ShiftTab) distance = kEntryCount - 1;
    if (pressed == key::Left || pressed == key::Right) distance = kEntriesPerColumn;
    return (chosen + distance) % kEntryCount;
}

}  // namespace

HandOver Menu(Workstation& station) {
    CommonBlock& block = station.block;
    ResetCommonBlock(block);
    block.screenTitle = "Media Billing Menu";
    station.console.ShowCursor(false);
    bool jobLeft = !FinishWhatWasInterrupted(station);

    std::string message = TakeMessage(block.suite);
    int chosen = EntryWithKey(block.suite.menuKey[0]).value_or(0);
    for (;;) {
        ShowMenu(station, chosen, message);
        const KeyCode pressed = station.console.WaitKey();
        if (pressed == key::Esc) return HandOver::End();
        const std::optional<int> started = pressed == key::Enter ? chosen : EntryWithKey(pressed.character());
        if (!started) {
            const int moved = MoveChoice(chosen, pressed);
            if (moved == chosen) station.console.Beep();
            chosen = moved;
            continue;
        }
        chosen = *started;
        try {
            if (std::exchange(jobLeft, false) && !Commit::IsPending(station.files) &&
                !IsSavePending(station.files)) {
                // The operator was told to try again, and must first hear that there is no need.
                station.console.ClearTypeAhead();
                message = "The interrupted job has been completed at another workstation.";
                continue;
            }
            return Start(station, kEntries.at(chosen));
        } catch (const ProgramError& refusal) {
            station.console.Beep();
            message = refusal.what();
        }
    }
}

}  // namespace ordax
