/*
 * Keeps the operator informed on the status row while a program prints, and turns failures into
 * questions or messages there. Building a frame puts the console in its starting state, and
 * GoOnPrinting then looks for a key without holding up the work. A printer error comes back
 * through the callback given to the output and may be retried, while ErrorTrap reports the other
 * errors. NetworkLock stands apart from the frame and holds its lock by its lifetime alone.
 */
#include "batch/batch_frame.h"

#include "common/code_page.h"
#include "screen/entry_screen.h"

namespace ordax {
namespace {

constexpr KeyCode kSuspendKey = CharacterKey('0');  // What F10 types.
constexpr std::chrono::milliseconds kPause{2088};   // 38 ticks of the PC's timer.

}  // namespace

std::string BasicErrorLine(const ProgramError& error, std::string_view programName) {
    return Concat("BASIC error #", RunningNumber(error.number()), " in line ", RunningNumber(error.place()),
                  " of program ", programName, '.');
}

// With the default row 23 the text goes on rows 21 and 22, which leaves 23 for the BASIC line and
// 24 for the status.
void ShowErrorDetail(Console& console, const ProgramError& error, int reportRow) {
    const auto lines = InTwoRows(error.what(), Console::kLineWidth);
    ClearRows(console, reportRow - 2, reportRow - 1);
    console.PrintAt(reportRow - 2, 1, lines[0]);
    console.PrintAt(reportRow - 1, 1, lines[1]);
}

// The frame keeps a mere reference to the wording, which must therefore outlive it.
BatchFrame::BatchFrame(Workstation& workstation, std::string_view programName, const BatchWording& wording,
                       FunctionKeys keys)
    : station{workstation}, block{workstation.block}, console{workstation.console}, wording_{wording} {
    block.programName = programName;
    console.SetColour(kNormal);
    console.ShowCursor(false);
    console.SetFunctionKeys(keys);
}

ReportOutput BatchFrame::OpenOutput(OutputDevice device, int width) {
    if (device == OutputDevice::ReportFile) block.nextProgram = kViewerProgram;
    // The callback holds this frame, so the output must not be used after the frame is gone.
    return {station, device, width, [this](const ProgramError& error) { return AskPrinterRetry(error); }};
}

void BatchFrame::ClearScreenWithTitle(TitleLine title, int nameColumn) {
    const EntryScreen screen{station};
    console.SetColour(kNormal);
    console.Clear();
    // A title at column 30 leaves 28 characters for the header text and a blank in column 29. The
    // padding gives the whole row the header colour, so the title and the name have to be drawn
    // after it.
    screen.Show(1, 1, LeftJustify(Mid(block.headerText, 1, title.column - 2), kScreenColumns),
                screen.header());
    screen.Show(1, title.column, title.text, screen.header());
    screen.Show(1, nameColumn, Concat(block.programName, ' ', block.station.stationCode()), screen.header());
    screen.Show(2, 1, Repeat(kDoubleBox.horizontal, kScreenColumns), screen.line());
    console.SetColour(kNormal);
}

void BatchFrame::ShowStatus(std::string_view text, int column) {
    ClearRow(console, kStatusRow);
    console.PrintAt(kStatusRow, column, text.substr(0, Console::kLineWidth));
}

void BatchFrame::ShowMessageAndWait(std::string_view text) {
    ShowStatus(text);
    console.WaitEnterOrEsc(OtherKeys::Beep);
}

void BatchFrame::ShowAndPause(std::string_view text) {
    ShowStatus(text);
    console.Pause(kPause);
}

// No waiting key also counts as going on. After a suspension `pressed` still holds the suspend
// key, so the result is true.
bool BatchFrame::GoOnPrinting() {
    const std::optional<KeyCode> pressed = console.PollKey();
    if (pressed == kSuspendKey) {
        ShowStatus(wording_.suspended, wording_.suspendedColumn);
        console.WaitFor({kSuspendKey});
        ShowPrintControlLine();
    }
    return pressed != key::Esc;
}

KeyCode BatchFrame::ShowErrorLine(std::string_view text) {
    console.Beep();
    ShowStatus(text);
    const KeyCode answer = console.WaitEnterOrEsc();
    ClearRow(console, kStatusRow);
    return answer;
}

bool BatchFrame::AskPrinterRetry(const ProgramError& error) {
    // The report overwrites rows that the program may have in use, so the screen is saved first
    // and put back whatever the answer is.
    const Screen before = console.screen();
    ShowErrorDetail(console, error);
    const bool retry = ShowErrorLine(wording_.printerMessage) == key::Enter;
    console.Restore(before);
    if (retry) ShowPrintControlLine();
    return retry;
}

void BatchFrame::ErrorTrap(const ProgramError& error) {
    if (error.isPrinterError()) return;
    ShowErrorDetail(console, error);
    const std::optional<std::string> message =
        error.insideIndex() ? block.indexDamagedText : block.fileErrorText(error.number());
    if (!message) {
        // ClearRow leaves the cursor at the start of row 23, where Print then writes.
        ClearRow(console, kStatusRow - 1);
        console.Print(BasicErrorLine(error, block.programName));
    }
    ShowErrorLine(message.value_or(std::string{wording_.supportLine}));
}

void BatchFrame::PrintingNotSuccessful(const std::function<void()>& clearScreen) {
    console.SetColour(kNormal);
    console.Clear();
    if (clearScreen) clearScreen();
    console.PrintAt(12, 1, "PRINTING NOT SUCCESSFUL.  PRESS ANY KEY TO RETURN TO THE MAIN MENU. ");
    console.WaitKey();
}

NetworkLock::NetworkLock(Workstation& station, std::string_view lockFileName) : locks_{station.locks} {
    // The name stays empty here, which tells the destructor that there is nothing to release.
    if (!station.block.station.networkFlag()) return;
    // The form in which the suite's other modules name this lock: a length byte, the path and a "1".
    const std::string name = Concat(station.block.dataPath, lockFileName, '1');
    lockName_ = Concat(static_cast<char>(name.size()), name);
    // When a constructor throws, the destructor does not run, so a refused lock is not released.
    if (!locks_.AcquireNamedLock(lockName_))
        throw ProgramError{ErrLockFailed, Concat(lockFileName, " cannot be locked.")};
}

NetworkLock::~NetworkLock() {
    if (!lockName_.empty()) locks_.ReleaseNamedLock(lockName_);
}

}  // namespace ordax
