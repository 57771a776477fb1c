/*
 * Runs a list from the check of its ranges to the choice of the program that follows. ListMain
 * prints only if no range has a fault; PrintReport then opens the output, starts the first page
 * and lets Walk read, filter and print through the derived list's overrides. Those print through
 * PrintLines and MakeRoom, which share the line count that decides when a page is full. The stop
 * flag and the page number outlive the printing, because DecideNextProgram goes by them.
 */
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

HandOver ListReport::Run() {
    return frame.Run([this] { return ListMain(); }, [this](int errors) { return FatalErrorExit(errors); });
}

HandOver ListReport::ListMain() {
    CommonBlock& block = frame.block;
    block.nextProgram = block.menuProgram;
    block.screenTitle = definition_.screenTitle;
    block.runState = RunState::SecondStep;
    frame.screen.ClearScreenWithHeader();
    if (SelectionFault().empty()) {
        PrintReport();
    } else {
        ShowCentred(SelectionFault(), frame.screen.field());
        frame.station.console.Beep();
        frame.screen.Show(15, 21, "Press any key to make another selection.");
        block.suite.messageOnScreen = 1;
    }
    return DecideNextProgram();
}

/// That of the last range which has one.
std::string_view ListReport::SelectionFault() const {
    std::string_view fault;
    for (const Range& each : definition_.ranges) {
        if (!each.fault().empty()) fault = each.fault();
    }
    return fault;
}

void ListReport::ShowCentred(std::string_view text, Colour colour) const {
    frame.screen.Show(13, CentredColumn(Length(text)), text, colour);
}

void ListReport::PrintReport() {
    const bool installed = OpenReportFiles();
    frame.keyPrompt = kPrintingPrompt;
    frame.resumePrompt = kResumePrintingPrompt;
    NumberedOutput output =
        frame.OpenReportOutput(toReportFile() ? OutputDevice::ReportFile : OutputDevice::Printer, kLineWidth);
    // Points into a local of this function, so the printing calls, and the overrides that use
    // them, work only until it returns.
    output_ = &output.lines;
    started_ = frame.station.clock.now();
    StartPage();
    frame.ShowKeyPrompt();
    ShowCentred(definition_.banner, Blinking(frame.screen.field()));

    // Without installed files Walk is not called. The page and its headings are out by now, so an
    // empty report still has them above its one line.
    if (installed && Walk() > 0) {
        PrintFinalTotals();
    } else {
        PrintLine("***** THERE ARE NO RECORDS TO PRINT ***** ");
    }
    PrintTerminatedNotice();
    output_->PrintLine(frame.block.printerResetString + frame.block.formFeedString);
    output_->Close();
}

int ListReport::Walk() {
    const bool everything = noSelection();
    int recordsPrinted = 0;
    for (RecordOp op = RecordOp::ReadKeyAtLeast; Read(op); op = RecordOp::ReadNext) {
        // Asked before the ranges are tested, so that the operator can also stop a long stretch of
        // records that do not match. The record just read is then not printed.
        reportStopped_ = frame.CheckKeyboard(TypeAhead::Dropped);
        if (reportStopped_) break;
        if (!everything && !MatchesRanges()) continue;
        ++recordsPrinted;
        PrintRecord();
    }
    return recordsPrinted;
}

void ListReport::PrintLines(std::initializer_list<std::string_view> lines) {
    output_->PrintLines(lines);
    lineCount_ += static_cast<int>(lines.size());
}

void ListReport::MakeRoom(int lines) {
    // With 51 lines on the page, 9 more make 60 and still fit; with 52 they would make 61 and go
    // to a new page. After a stop, the final totals can still get here, and the notice then ends
    // the old page as well.
    if (lineCount_ + lines <= kPageLength) return;
    PrintTerminatedNotice();
    StartPage();
}

void ListReport::StartPage() {
    if (pageNumber_ > 0) output_->Eject(frame.block.formFeedString);
    lineCount_ = 0;
    PrintLine(frame.block.pageSetupString);
    PrintHeadings(started_.reportDate(), started_.hourMinute(), ++pageNumber_);
}

void ListReport::PrintTerminatedNotice() {
    if (reportStopped_) output_->Print("*****  PRINTING TERMINATED BY THE OPERATOR *****");
}

HandOver ListReport::DecideNextProgram() {
    CommonBlock& block = frame.block;
    const Workstation& station = frame.station;
    if (block.sortPending != 0) {
        ClearUtilityParameters(block);
        return station.HandOverToNext();
    }
    // A faulty range or a stopped report leads back to the options, ahead of the test for a full
    // printed list, which goes to the menu.
    if (!SelectionFault().empty() || reportStopped_) return station.HandOverTo(kOptionsProgram);
    if (!toReportFile() && noSelection()) {
        ClearUtilityParameters(block);
        return station.HandOverTo(block.menuProgram);
    }
    block.nextProgram = kOptionsProgram;
    // Before the first page the report file, if there is one, is an earlier report's.
    return station.HandOverTo(toReportFile() && pageNumber_ > 0 ? kViewerProgram : kOptionsProgram);
}

/// Each further error on the way out makes for a shorter way.
HandOver ListReport::FatalErrorExit(int errorExitCount) {
    if (errorExitCount == 1) return DecideNextProgram();
    if (errorExitCount == 2) return frame.station.HandOverTo(kMenuProgram);
    return HandOver::End("*** CANNOT RECOVER FROM ERRORS.  RETURNING TO DOS. ***");
}

}  // namespace ordax
