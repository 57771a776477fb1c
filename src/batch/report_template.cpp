#include "batch/report_template.h"

namespace ordax {
namespace {

constexpr int kPageLength = 66;

}  // namespace

ReportTemplate::ReportTemplate(BatchFrame& frame, OutputDevice device, const ReportLayout& layout,
                               std::function<void()> printTitles)
    : block_{frame.block},
      layout_{layout},
      output_{frame.openOutput(device, layout.lineWidth)},
      printTitles_{std::move(printTitles)},
      lineCount_{kPageLength + 1} {}

int ReportTemplate::linesLeft() const { return kPageLength - layout_.bottomMargin - lineCount_; }

void ReportTemplate::StartReportPage() {
    if (headerPrinted()) {
        output_.eject(block_.formFeedString);
        if (layout_.ejectOnOwnLine) output_.printLine();
    }
    ++pageNumber_;
    lineCount_ = 0;
    printLines({block_.pageSetupString, " ", " "});
    if (!dataEnded_ || layout_.titlesAfterData) printTitles_();
}

bool ReportTemplate::makeRoom(int lines) {
    if (lines <= linesLeft()) return false;
    StartReportPage();
    return true;
}

void ReportTemplate::printAt(int column, std::string_view text) {
    output_.tab(column);
    output_.print(text);
}

void ReportTemplate::printLine(std::string_view text) {
    output_.printLine(text);
    ++lineCount_;
}

void ReportTemplate::printLineAt(int column, std::string_view text) {
    output_.tab(column);
    printLine(text);
}

void ReportTemplate::printLines(std::initializer_list<std::string_view> lines) {
    output_.printLines(lines);
    lineCount_ += static_cast<int>(lines.size());
}

void ReportTemplate::printUnlessBlank(int column, std::span<const Text<50>> texts) {
    for (const Text<50>& text : texts) {
        if (!text.blank()) printLineAt(column, text);
    }
}

void ReportTemplate::EndReport() { printLine(block_.printerResetString + block_.formFeedString); }

}  // namespace ordax
