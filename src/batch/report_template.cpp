/*
 * Divides a report into pages by counting the lines that it sends to its output. Callers ask
 * MakeRoom before a group of lines, and if the group does not fit, StartReportPage ejects the page
 * and begins the next. Print and PrintAt count nothing, so a line built with them has to be ended
 * by one of the methods that do.
 */
#include "batch/report_template.h"

namespace ordax {
namespace {

constexpr int kPageLength = 66;

}  // namespace

ReportTemplate::ReportTemplate(BatchFrame& frame, OutputDevice device, const ReportLayout& layout,
                               std::function<void()> printTitles)
    : block_{frame.block},
      layout_{layout},
      output_{frame.OpenOutput(device, layout.lineWidth)},
      printTitles_{std::move(printTitles)},
      lineCount_{kPageLength + 1} {}

// The count starts at 67, so the first MakeRoom begins page 1. With a margin of 6 and 50 lines
// printed, 10 are left: MakeRoom(10) stays on the page and MakeRoom(11) starts another.
int ReportTemplate::linesLeft() const { return kPageLength - layout_.bottomMargin - lineCount_; }

void ReportTemplate::StartReportPage() {
    if (headerPrinted()) {
        output_.Eject(block_.formFeedString);
        if (layout_.ejectOnOwnLine) output_.PrintLine();
    }
    // Number and count are set before anything is printed, since the titles may show the one and
    // the setup lines already add to the other.
    ++pageNumber_;
    lineCount_ = 0;
    PrintLines({block_.pageSetupString, " ", " "});
    if (!dataEnded_ || layout_.titlesAfterData) printTitles_();
}

bool ReportTemplate::MakeRoom(int lines) {
    if (lines <= linesLeft()) return false;
    StartReportPage();
    return true;
}

void ReportTemplate::PrintAt(int column, std::string_view text) {
    output_.Tab(column);
    output_.Print(text);
}

void ReportTemplate::PrintLine(std::string_view text) {
    output_.PrintLine(text);
    ++lineCount_;
}

void ReportTemplate::PrintLineAt(int column, std::string_view text) {
    output_.Tab(column);
    PrintLine(text);
}

void ReportTemplate::PrintLines(std::initializer_list<std::string_view> lines) {
    output_.PrintLines(lines);
    lineCount_ += static_cast<int>(lines.size());
}

void ReportTemplate::PrintUnlessBlank(int column, std::span<const Text<50>> texts) {
    for (const Text<50>& text : texts) {
        if (!text.blank()) PrintLineAt(column, text);
    }
}

void ReportTemplate::EndReport() { PrintLine(block_.printerResetString + block_.formFeedString); }

}  // namespace ordax
