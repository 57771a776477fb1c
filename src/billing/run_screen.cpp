/*
 * Draws the screens of a billing run, keeps the progress display and reports the error that stops
 * the run. ReportRunError first shows the short report, if ShortReportOf has one for the error,
 * and then the full report where it is called for. Each report waits for a key through
 * ShowReportAndWait, and the log-off key at either one skips what would follow and makes the
 * result false.
 */
#include "billing/run_screen.h"

#include "batch/batch_frame.h"
#include "common/print_image.h"

namespace ordax {
namespace {

constexpr int kReportRow = 23;
constexpr KeyCode kLogOffKey = CharacterKey('~');

struct ShortReport {
    std::string message;
    bool serious;  ///< BILLPOST follows it with the full report.
};

// Trouble inside an index is tested first, so it gets the message about recreating indexes
// whatever its error number. Nothing is returned for an error without a text of its own, and the
// caller then goes straight to the full report.
std::optional<ShortReport> ShortReportOf(const ProgramError& error, const CommonBlock& block) {
    const ErrorNumber number = error.number();
    if (error.insideIndex())
        return ShortReport{"                   FILE INDEXES MUST BE RECREATED.  Press <Esc>.", true};
    if (number == ErrFilesMustBeReindexed) return ShortReport{"Files must be reindexed.  Press Esc. ", true};
    const std::optional<std::string> text = block.fileErrorText(number);
    if (!text) return std::nullopt;
    return ShortReport{*text, number == ErrDeviceIo || number == ErrDiskFull || number == ErrDiskMedia};
}

/// `second` may take two rows. When they cannot hold `codes` too, all moves up to give those a row of their
/// own. False for the log-off key.
bool ShowReportAndWait(Console& console, const ProgramError& error, std::string_view first,
                       std::string_view second, std::string_view codes = "") {
    // On a screen of 80 columns, 150 characters in `second` and 20 in `codes` make 170, more than
    // the 160 of two rows, so the report starts in row 22 instead of 23.
    const bool fits = Length(second) + Length(codes) <= 2 * kScreenColumns;
    const int row = fits ? kReportRow : kReportRow - 1;
    ShowErrorDetail(console, error, row);
    ClearRows(console, row, kScreenRows);
    // Cut to one line, since a longer text would run on into the row where `second` is printed.
    console.PrintAt(row, 1, first.substr(0, Console::kLineWidth));
    console.PrintAt(row + 1, 1, second);
    if (!fits) console.Locate(kScreenRows, 1);
    console.Print(codes);
    const KeyCode answer = console.WaitFor({key::Esc, key::Enter, kLogOffKey});
    // Only the rows below 23 are cleared, so the first line of the report stays on the screen.
    ClearRows(console, kReportRow + 1, kScreenRows);
    return answer != kLogOffKey;
}

}  // namespace

void ShowBillRunHeader(Workstation& station) {
    const auto centred = [](std::string_view text) {
        return TitleLine{(kScreenColumns - Length(text)) / 2, text};
    };
    ShowTitleBox(station.console, centred(station.block.screenTitle),
                 centred("Bill Clients and Print Invoices"));
    station.console.PrintAt(3, 71, station.block.programName);
}

void ClearWorkArea(Console& console) { ClearRows(console, 5, 23); }

void ShowStepTitle(Console& console, std::string_view title) {
    ShowCentredMessage(console, 5, title, kInverse);
}

KeyCode FlushAndWaitEscOrEnter(Console& console) {
    console.ClearTypeAhead();
    return console.WaitEnterOrEsc();
}

Progress::Progress(Workstation& station, int total)
    : console_{station.console}, clock_{station.clock}, total_{total} {
    ShowProgressScreen();
}

void Progress::ShowProgressScreen() {
    startSecond_ = clock_.now().secondOfDay();
    ClearRows(console_, 12, 19);
    console_.PrintAt(12, 20, Concat("# of Records to Process ", RunningNumber(total_)));
    console_.PrintAt(14, 20, "Processing Record # ");
    console_.PrintAt(17, 20, "Est. to complete          Minutes  From  ");
}

void Progress::UpdateProgress() {
    // Calls beyond the total still count but no longer change the number shown.
    if (++done_ <= total_) console_.PrintAt(14, 41, RightJustify(std::to_string(done_), 8));
    // The estimate is worked out at record 10, for an early figure, and then at each fiftieth.
    if (done_ != 10 && done_ % 50 != 0) return;
    const DateTime now = clock_.now();
    // With 50 of 200 records done in 30 seconds, 150 are left at 0.6 seconds each, which is 90
    // seconds or 1.5 minutes. The cast keeps the fraction of a second.
    const double minutes =
        (total_ - done_) * (static_cast<double>(now.secondOfDay() - startSecond_) / done_) / 60;
    // The result is not positive when no record is left, when no full second has been counted, or
    // when midnight has put the second of the day below the start. The earlier estimate then
    // stays.
    if (minutes > 0) {
        console_.PrintAt(17, 37, FormatPrintImage("######.#", minutes));
        // Puts the hour on a twelve-hour clock, so 14 is shown as 2, and keeps the time text from
        // its third character on.
        console_.PrintAt(
            17, 60,
            FormatPrintImage("##", now.hour > 12 ? now.hour - 12 : now.hour) + now.timeText().substr(2));
    }
    console_.Refresh();
}

bool ReportRunError(Workstation& station, RunProgramName program, const ProgramError& error,
                    const RunPosition& position) {
    Console& console = station.console;
    const bool posting = program == RunProgramName::BillPost;
    // Damage is found as the files are opened, before `position` names any of them.
    const bool damage = error.recordsLost() || error.number() == ErrIndexDamaged;
    const std::string& file = damage ? error.file() : position.indexFile;
    const std::string where =
        Concat("File=", RunningNumber(position.slot), ' ', file, posting ? " last inv " : " last m ",
               RunningNumber(position.recordNumber), posting ? " " + position.reportText : "");
    console.Beep();

    bool abort = true;
    const std::optional<ShortReport> brief = ShortReportOf(error, station.block);
    if (brief) {
        abort = ShowReportAndWait(
            console, error, brief->message,
            Concat("Error #", RunningNumber(error.number()), " in", RunningNumber(error.place()),
                   "of program ", station.block.programName, ".  ", where));
    }
    // The full report comes when there was no short one, or after a serious one in BILLPOST. A
    // full disk thus gives two reports in BILLPOST but only the short one in BILLRUN.
    if (abort && (!brief || (posting && brief->serious))) {
        const std::string codes = Concat(" RC ", RunningNumber(position.indexStatus), " IORC ",
                                         RunningNumber(0), " OP ", RunningNumber(position.payablesOperation));
        abort =
            ShowReportAndWait(console, error, BasicErrorLine(error, station.block.programName),
                              Concat(kPlainSupportLine, posting ? "" : "  ", where), posting ? codes : "");
    }
    if (!abort) {
        console.Beep();
        // The text is also stored as the suite's menu message, so it outlasts this screen.
        PrintCentred(console, 20, station.block.suite.menuMessage = "**Log off of Ordax now!**");
    }
    return abort;
}

}  // namespace ordax
