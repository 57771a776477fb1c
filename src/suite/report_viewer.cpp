// QLXDISPL: shows a report as it would have been printed, without the printer's control strings.
#include "common/code_page.h"
#include "extension/entry_screen.h"
#include "records/selections.h"
#include "suite/programs.h"

namespace ordax {
namespace {

constexpr int kRows = kCommandRow - kFirstFormRow;
constexpr int kSidewaysStep = 26;

/// The lines of a report. A line that is only a form feed stands for a page break.
std::vector<std::string_view> ReportLines(std::string_view report, const CommonBlock& block) {
    std::vector<std::string_view> lines;
    lines.reserve(report.size() / 64);
    const auto add = [&](std::string_view line) {
        lines.push_back(line == block.pageSetupString ? "" : line);
    };
    for (std::string_view line : SplitLines(report)) {
        const std::size_t formFeed = line.find(kFormFeed);
        if (formFeed == std::string_view::npos) {
            add(line);
            continue;
        }
        std::string_view before = line.substr(0, formFeed);
        if (before.ends_with(block.printerResetString)) before.remove_suffix(block.printerResetString.size());
        if (!IsBlank(before)) add(before);
        lines.push_back(kFormFeed);
        if (formFeed + 1 < line.size()) add(line.substr(formFeed + 1));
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
            screen.show(kFirstFormRow + row, 1, pageBreak, screen.line());
        } else {
            screen.show(kFirstFormRow + row, 1,
                        LeftJustify(Mid(line, left + 1, kScreenColumns), kScreenColumns));
        }
    }
    const std::string place =
        Concat(" Lines ", std::to_string(std::min(top + 1, count)), '-',
               std::to_string(std::min(top + kRows, count)), " of ", std::to_string(count), "   Columns ",
               std::to_string(left + 1), '-', std::to_string(left + kScreenColumns));
    screen.show(kCommandRow, 1, LeftJustify(place, kScreenColumns), screen.header());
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
        const KeyCode pressed = station.console.waitKey();
        if (pressed == key::Esc) return;
        if (pressed == key::Left || pressed == key::Right) {
            left = std::clamp(left + (pressed == key::Left ? -kSidewaysStep : kSidewaysStep), 0, lastLeft);
        } else if (const std::optional<int> moved = MoveInList(pressed, top, tops, kRows)) {
            top = *moved;
        } else {
            station.console.beep();
        }
    }
}

}  // namespace

HandOver ReportViewer(Workstation& station) {
    return RunUtility(station, kViewerProgram, [&] {
        const std::string report = station.files.readAll(ReportFileName(station.block.station.stationCode()));
        View(station, ReportLines(report, station.block));
        return station.handOverToNext();
    });
}

}  // namespace ordax
