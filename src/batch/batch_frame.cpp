#include "batch/batch_frame.h"

#include "common/code_page.h"
#include "screen/entry_screen.h"

namespace ordax {
namespace {

constexpr KeyCode kSuspendKey = CharacterKey('0');  // What F10 types.
constexpr std::chrono::milliseconds kPause{2088};

}  // namespace

std::string BasicErrorLine(const ProgramError& error, std::string_view programName) {
    return Concat("BASIC error #", RunningNumber(error.number()), " in line ", RunningNumber(error.place()),
                  " of program ", programName, '.');
}

void ShowErrorDetail(Console& console, const ProgramError& error, int reportRow) {
    const auto lines = InTwoRows(error.what(), Console::kLineWidth);
    ClearRows(console, reportRow - 2, reportRow - 1);
    console.printAt(reportRow - 2, 1, lines[0]);
    console.printAt(reportRow - 1, 1, lines[1]);
}

BatchFrame::BatchFrame(Workstation& workstation, std::string_view programName, const BatchWording& wording,
                       FunctionKeys keys)
    : station{workstation}, block{workstation.block}, console{workstation.console}, wording_{wording} {
    block.programName = programName;
    console.setColour(kNormal);
    console.showCursor(false);
    console.setFunctionKeys(keys);
}

ReportOutput BatchFrame::openOutput(OutputDevice device, int width) {
    if (device == OutputDevice::ReportFile) block.nextProgram = kViewerProgram;
    return {station, device, width, [this](const ProgramError& error) { return askPrinterRetry(error); }};
}

void BatchFrame::ClearScreenWithTitle(TitleLine title, int nameColumn) {
    const EntryScreen screen{station};
    console.setColour(kNormal);
    console.clear();
    screen.show(1, 1, LeftJustify(Mid(block.headerText, 1, title.column - 2), kScreenColumns),
                screen.header());
    screen.show(1, title.column, title.text, screen.header());
    screen.show(1, nameColumn, Concat(block.programName, ' ', block.station.stationCode()), screen.header());
    screen.show(2, 1, Repeat(kDoubleBox.horizontal, kScreenColumns), screen.line());
    console.setColour(kNormal);
}

void BatchFrame::showStatus(std::string_view text, int column) {
    ClearRow(console, kStatusRow);
    console.printAt(kStatusRow, column, text.substr(0, Console::kLineWidth));
}

void BatchFrame::ShowMessageAndWait(std::string_view text) {
    showStatus(text);
    console.waitEnterOrEsc(OtherKeys::Beep);
}

void BatchFrame::showAndPause(std::string_view text) {
    showStatus(text);
    console.pause(kPause);
}

bool BatchFrame::goOnPrinting() {
    const std::optional<KeyCode> pressed = console.pollKey();
    if (pressed == kSuspendKey) {
        showStatus(wording_.suspended, wording_.suspendedColumn);
        console.waitFor({kSuspendKey});
        ShowPrintControlLine();
    }
    return pressed != key::Esc;
}

KeyCode BatchFrame::ShowErrorLine(std::string_view text) {
    console.beep();
    showStatus(text);
    const KeyCode answer = console.waitEnterOrEsc();
    ClearRow(console, kStatusRow);
    return answer;
}

bool BatchFrame::askPrinterRetry(const ProgramError& error) {
    const Screen before = console.screen();
    ShowErrorDetail(console, error);
    const bool retry = ShowErrorLine(wording_.printerMessage) == key::Enter;
    console.restore(before);
    if (retry) ShowPrintControlLine();
    return retry;
}

void BatchFrame::ErrorTrap(const ProgramError& error) {
    if (error.isPrinterError()) return;
    ShowErrorDetail(console, error);
    const std::optional<std::string> message =
        error.insideIndex() ? block.indexDamagedText : block.fileErrorText(error.number());
    if (!message) {
        ClearRow(console, kStatusRow - 1);
        console.print(BasicErrorLine(error, block.programName));
    }
    ShowErrorLine(message.value_or(std::string{wording_.supportLine}));
}

void BatchFrame::PrintingNotSuccessful(const std::function<void()>& clearScreen) {
    console.setColour(kNormal);
    console.clear();
    if (clearScreen) clearScreen();
    console.printAt(12, 1, "PRINTING NOT SUCCESSFUL.  PRESS ANY KEY TO RETURN TO THE MAIN MENU. ");
    console.waitKey();
}

NetworkLock::NetworkLock(Workstation& station, std::string_view lockFileName) : locks_{station.locks} {
    if (!station.block.station.networkFlag()) return;
    const std::string name = Concat(station.block.dataPath, lockFileName, '1');
    lockName_ = Concat(static_cast<char>(name.size()), name);
    if (!locks_.AcquireNamedLock(lockName_))
        throw ProgramError{ErrLockFailed, Concat(lockFileName, " cannot be locked.")};
}

NetworkLock::~NetworkLock() {
    if (!lockName_.empty()) locks_.ReleaseNamedLock(lockName_);
}

}  // namespace ordax
