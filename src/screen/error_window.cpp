/*
 * Tells the operator about a ProgramError, in a window of its own or, on the way out of a program,
 * in the message lines of the entry screen. The report gathers all its text first, because the
 * number of lines sets the height of the window. The question on the way out turns one key into
 * the caller's choice between another try and the end.
 */
#include "screen/error_window.h"

#include "screen/entry_screen.h"

namespace ordax {
namespace {

constexpr Colour kErrorColours{15, 4};  // Fixed, since a program started alone has no others.
constexpr int kWidth = 70;

std::string_view Advice(const ProgramError& error) {
    switch (error.number()) {
        case ErrDiskFull: return "The disk or the file is full.";
        case ErrIndexDamaged: return "Choose Rebuild Indexes in the menu.";
        default: return "";
    }
}

}  // namespace

void ShowErrorReport(Workstation& station, const ProgramError& error, std::string_view lastOperation) {
    const CommonBlock& block = station.block;
    std::vector<std::string> lines{
        Concat("Error ", std::to_string(error.number()), " at line ", std::to_string(error.place()),
               block.programName.empty() ? "" : " of ", block.programName),
        ""};
    for (std::string& line : WrapText(error.what(), kWidth)) lines.push_back(std::move(line));
    if (!Advice(error).empty()) lines.emplace_back(Advice(error));
    // Outside the suite even a known operation is left out, and the station code with it.
    if (!lastOperation.empty() && block.startedBySuite())
        lines.insert(lines.end(), {"", Concat(lastOperation, "  Station ", block.station.stationCode())});

    const int rows = static_cast<int>(lines.size());
    const Window window{station.console, rows, kWidth, kErrorColours, "Error", "Press any key to continue."};
    for (int row = 0; row < rows; ++row) window.SetLine(row, lines[row]);
    station.console.Beep();
    // Keys typed before the error would otherwise answer WaitKey at once and end the report
    // unread.
    station.console.ClearTypeAhead();
    station.console.WaitKey();
}

bool HandleShutdownError(Workstation& station, const ProgramError& error) {
    const EntryScreen screen{station};
    screen.ShowBottomMessage("Press <Esc> to end, or any other key to try again.");
    screen.ShowMessageLine(kCommandRow, error.what(), screen.warning());
    return station.console.WaitKey() != key::Esc;
}

}  // namespace ordax
