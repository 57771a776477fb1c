// QLXDISPL: shows a report as it would have been printed, without the printer's control strings.
#include "common/code_page.h"
#include "records/selections.h"
#include "screen/entry_screen.h"
#include "suite/programs.h"

namespace ordax {
namespace {

constexpr int kRows = kCommandRow - kFirstFormRow;
constexpr int kSidewaysStep = 26;
/// A report of every record of a full file, at a page of 132 columns for each, is under 300 MB. One larger
/// than this is not one that a report wrote.
constexpr std::uint64_t kLargestReport = std::uint64_t{1024} * 1024 * 1024;

/// The lines of a report. A line that is only a form feed stands for a page break.
std::vector<std::string_view> ReportLines(std::string_view report, const CommonBlock& block) {
    // The printer strings are taken off before the text is cut up, for they may hold any byte.
    const std::string pageTop = block.pageSetupString + "\r\n";
    const std::string ending = Concat(block.printerResetString, kFormFeed, "\r\n");
    if (report.ends_with(ending)) report.remove_suffix(ending.size());

    std::vector<std::string_view> lines;
    lines.reserve(report.size() / 64);
    while (!report.empty()) {
        std::string_view line;
        if (TakePrefix(report, kFormFeed)) {
            line = kFormFeed;
            TakePrefix(report, "\r\n");
        } else if (!TakePrefix(report, pageTop)) {
            line = report.substr(0, report.find('\n'));
            line = line.substr(0, line.find(kFormFeed));
            report.remove_prefix(line.size());
            TakePrefix(report, "\n");
            if (line.ends_with('\r')) line.remove_suffix(1);
        }
        lines.push_back(line);
    }
    if (!lines.empty() && lines.back() == kFormFeed) lines.pop_back();
    return lines;
}

void ShowLines(const EntryScreen& screen, std::span<const std::string_view> lines, int top, int left) {
    const std::string pageBreak =
        Concat(Repeat(kSingleBox.horizontal, 34), " page break ", Repeat(kSingleBox.horizontal, 34));
    const int count = static_cast<int>(lines.size());
    for (int row = 0; row < kRows; ++row) {
        const std::string_view line = top + row < count ? lines[top + row] : "";
        if (line == kFormFeed) {
            screen.Show(kFirstFormRow + row, 1, pageBreak, screen.line());
        } else {
            screen.Show(kFirstFormRow + row, 1,
                        LeftJustify(Mid(line, left + 1, kScreenColumns), kScreenColumns));
        }
    }
    const std::string place =
        Concat(" Lines ", std::to_string(std::min(top + 1, count)), '-',
               std::to_string(std::min(top + kRows, count)), " of ", std::to_string(count), "   Columns ",
               std::to_string(left + 1), '-', std::to_string(left + kScreenColumns));
    screen.Show(kCommandRow, 1, LeftJustify(place, kScreenColumns), screen.header());
}

void View(Workstation& station, std::span<const std::string_view> lines) {
    const EntryScreen screen{station};
    screen.ClearScreenWithHeader();
    screen.ShowMessageLine(
        kPromptRow, "<\x18\x19\x1B\x1A>=Scroll   <PgUp>/<PgDn>=Page   <Home>/<End>=Top/Bottom   <Esc>=Close",
        screen.prompt());
    int widest = 0;
    for (const std::string_view line : lines) widest = std::max(widest, Length(line));
    const int lastLeft = std::max(widest - kScreenColumns, 0);
    const int tops = static_cast<int>(lines.size()) - kRows + 1;

    for (int top = 0, left = 0;;) {
        ShowLines(screen, lines, top, left);
        const KeyCode pressed = station.console.WaitKey();
        if (pressed == key::Esc) return;
        if (pressed == key::Left || pressed == key::Right) {
            left = std::clamp(left + (pressed == key::Left ? -kSidewaysStep : kSidewaysStep), 0, lastLeft);
        } else if (const std::optional<int> moved = MoveInList(pressed, top, tops, kRows)) {
            top = *moved;
        } else {
            station.console.Beep();
        }
    }
}

}  // namespace

HandOver ReportViewer(Workstation& station) {
    return RunUtility(station, kViewerProgram, [&] {
        const std::string report =
            station.files.ReadAll(ReportFileName(station.block.station.stationCode()), kLargestReport);
        View(station, ReportLines(report, station.block));
        return station.HandOverToNext();
    });
}

}  // namespace ordax
