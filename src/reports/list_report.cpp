#include "reports/list_report.h"

namespace ordax {
namespace {

constexpr int kPageLength = 60;
constexpr int kLineWidth = 154;

void ClearUtilityParameters(CommonBlock& block) {
    block.utilityParameter.clear();
    block.sortOutputFile.clear();
}

}  // namespace

HandOver ListReport::run() {
    return frame.run([this] { return listMain(); }, [this](int errors) { return FatalErrorExit(errors); });
}

HandOver ListReport::listMain() {
    CommonBlock& block = frame.block;
    block.nextProgram = block.menuProgram;
    block.screenTitle = definition_.screenTitle;
    block.runState = RunState::SecondStep;
    frame.screen.ClearScreenWithHeader();
    if (selectionFault().empty()) {
        printReport();
    } else {
        showCentred(selectionFault(), frame.screen.field());
        frame.station.console.beep();
        frame.screen.show(15, 21, "Press any key to make another selection.");
        block.suite.messageOnScreen = 1;
    }
    return DecideNextProgram();
}

/// That of the last range which has one.
std::string_view ListReport::selectionFault() const {
    std::string_view fault;
    for (const Range& each : definition_.ranges) {
        if (!each.fault().empty()) fault = each.fault();
    }
    return fault;
}

void ListReport::showCentred(std::string_view text, Colour colour) const {
    frame.screen.show(13, CentredColumn(Length(text)), text, colour);
}

void ListReport::printReport() {
    const bool installed = OpenReportFiles();
    frame.keyPrompt = kPrintingPrompt;
    frame.resumePrompt = kResumePrintingPrompt;
    NumberedOutput output =
        frame.OpenReportOutput(toReportFile() ? OutputDevice::ReportFile : OutputDevice::Printer, kLineWidth);
    output_ = &output.lines;
    started_ = frame.station.clock.now();
    startPage();
    frame.ShowKeyPrompt();
    showCentred(definition_.banner, Blinking(frame.screen.field()));

    if (installed && walk() > 0) {
        printFinalTotals();
    } else {
        printLine("***** THERE ARE NO RECORDS TO PRINT ***** ");
    }
    PrintTerminatedNotice();
    output_->printLine(frame.block.printerResetString + frame.block.formFeedString);
    output_->close();
}

int ListReport::walk() {
    const bool everything = noSelection();
    int recordsPrinted = 0;
    for (RecordOp op = RecordOp::ReadKeyAtLeast; read(op); op = RecordOp::ReadNext) {
        reportStopped_ = frame.CheckKeyboard(TypeAhead::Dropped);
        if (reportStopped_) break;
        if (!everything && !matchesRanges()) continue;
        ++recordsPrinted;
        printRecord();
    }
    return recordsPrinted;
}

void ListReport::printLines(std::initializer_list<std::string_view> lines) {
    output_->printLines(lines);
    lineCount_ += static_cast<int>(lines.size());
}

void ListReport::makeRoom(int lines) {
    if (lineCount_ + lines <= kPageLength) return;
    PrintTerminatedNotice();
    startPage();
}

void ListReport::startPage() {
    if (pageNumber_ > 0) output_->eject(frame.block.formFeedString);
    lineCount_ = 0;
    printLine(frame.block.pageSetupString);
    printHeadings(started_.reportDate(), started_.hourMinute(), ++pageNumber_);
}

void ListReport::PrintTerminatedNotice() {
    if (reportStopped_) output_->print("*****  PRINTING TERMINATED BY THE OPERATOR *****");
}

HandOver ListReport::DecideNextProgram() {
    CommonBlock& block = frame.block;
    const Workstation& station = frame.station;
    if (block.sortPending != 0) {
        ClearUtilityParameters(block);
        return station.handOverToNext();
    }
    if (!selectionFault().empty() || reportStopped_) return station.handOver(kOptionsProgram);
    if (!toReportFile() && noSelection()) {
        ClearUtilityParameters(block);
        return station.handOver(block.menuProgram);
    }
    block.nextProgram = kOptionsProgram;
    // Before the first page the report file, if there is one, is an earlier report's.
    return station.handOver(toReportFile() && pageNumber_ > 0 ? kViewerProgram : kOptionsProgram);
}

HandOver ListReport::FatalErrorExit(int errorExitCount) {
    if (errorExitCount == 1) return DecideNextProgram();
    if (errorExitCount == 2) return frame.station.handOver(kMenuProgram);
    return HandOver::end("*** CANNOT RECOVER FROM ERRORS.  RETURNING TO DOS. ***");
}

}  // namespace ordax
