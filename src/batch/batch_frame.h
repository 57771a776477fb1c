// The frame around the work of INVPRINT, MONTHEND, WSHEETPR, RECONPR and AUDITPR: the status row, the keys
// that suspend and stop printing, the printer retry and the error trap. The programs differ in wording only.
#pragma once

#include "batch/batch_screen.h"
#include "batch/report_output.h"

namespace ordax {

inline constexpr int kStatusRow = 24;

struct BatchWording {
    std::string_view controlLine;
    int suspendedColumn = 1;
    std::string_view suspended;
    std::string_view printerMessage;
    std::string_view supportLine;
};

inline constexpr std::string_view kPrinterMessage =
    "    Problem with printer.  Press <ENTER> to retry or <Esc> for the menu";
inline constexpr std::string_view kPlainPrinterMessage =
    "        Problem with printer.  Press ENTER to retry or ESC for the menu";
inline constexpr std::string_view kSupportLine =
    "Record this screen and call Ordax Support.  Press <Esc> for the menu.";
inline constexpr std::string_view kPlainSupportLine =
    "Record this screen and call Ordax Support.  Press ESC for the menu.";

/// The first line of the report of an error that has no message of its own.
std::string BasicErrorLine(const ProgramError& error, std::string_view programName);
/// Shows, on the two rows above the report, the error's own words: they name the file or the value concerned.
void ShowErrorDetail(Console& console, const ProgramError& error, int reportRow = kStatusRow - 1);

/// The output that the device letter of a selection chooses: "D"isplay and "S"creen are the same.
constexpr OutputDevice DeviceOf(char letter) {
    return letter == 'D' || letter == 'S' ? OutputDevice::ReportFile : OutputDevice::Printer;
}

class BatchFrame {
public:
    /// Names the program in the block and sets the function keys for as long as the frame lives.
    BatchFrame(Workstation& workstation, std::string_view programName, const BatchWording& wording,
               FunctionKeys keys);
    BatchFrame(const BatchFrame&) = delete;
    BatchFrame& operator=(const BatchFrame&) = delete;
    ~BatchFrame() { console.SetFunctionKeys(FunctionKeys::Plain); }

    Workstation& station;
    CommonBlock& block;
    Console& console;

    /// For the report file, the viewer becomes the next program.
    ReportOutput OpenOutput(OutputDevice device, int width);

    /// Clears the screen and shows the title on row 1, with the program's name and station on its right.
    void ClearScreenWithTitle(TitleLine title, int nameColumn);
    void ShowStatus(std::string_view text, int column = 1);
    /// Until Enter or Esc.
    void ShowMessageAndWait(std::string_view text);
    /// Shows the text for about two seconds.
    void ShowAndPause(std::string_view text);
    void ShowPrintControlLine() { ShowStatus(wording_.controlLine); }

    /// Reads one waiting key; F10 suspends until it is pressed again. False when the key is Esc.
    bool GoOnPrinting();

    /// Tells the operator of the error and waits. A printer error has been told of already.
    void ErrorTrap(const ProgramError& error);
    /// Waits for a key, on a screen that `clearScreen` has prepared; by default a blank one.
    void PrintingNotSuccessful(const std::function<void()>& clearScreen = {});
    /// Shows the message for a failed operation; returns the key that ended the wait.
    KeyCode ShowErrorLine(std::string_view text);

private:
    bool AskPrinterRetry(const ProgramError& error);

    const BatchWording& wording_;
};

/// Holds the named lock of one data file while it lives, on a network station only.
/// Raises error 249 when the lock is refused.
class NetworkLock {
public:
    NetworkLock(Workstation& station, std::string_view lockFileName);
    NetworkLock(const NetworkLock&) = delete;
    NetworkLock& operator=(const NetworkLock&) = delete;
    ~NetworkLock();

private:
    Locks& locks_;
    std::string lockName_;
};

}  // namespace ordax
