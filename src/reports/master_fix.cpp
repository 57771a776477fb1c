// MASTFIX is started three times: by the menu, which it only passes on to the options program; by that, to
// check and replace the master; and by the re-index utility, to offer a listing of what is left.
#include "batch/batch_screen.h"
#include "common/print_image.h"
#include "reports/programs.h"
#include "reports/verification.h"

namespace ordax {
namespace {

constexpr std::string_view kProgramName = "MASTFIX";

// HandOffToReindex writes this file and OfferMasterListing removes it in a later start of the
// program, so both have to arrive at the same name. The station code keeps the stations' files
// apart.
std::string ReindexListName(const CommonBlock& block) {
    return Concat(kProgramName, '.', block.station.stationCode());
}

/// Reads answers at the cursor until one is among `choices`.
char ReadChoiceKey(Console& console, std::string_view choices) {
    for (;;) {
        const char answer = ReadKeyboardLine(console, ' ');
        if (choices.find(answer) != std::string_view::npos) return answer;
        console.Beep();
    }
}

void ShowOptionScreen(ReportFrame& frame, std::initializer_list<std::string_view> lines) {
    Console& console = frame.station.console;
    frame.screen.ClearScreenWithHeader();
    console.SetColour(kBright);
    console.Locate(7, 1);
    console.PrintLines({"     Media Billing master file utility program.", ""});
    for (const std::string_view line : lines) console.PrintLines({line, ""});
}

// True for "1" and false for "2", so the choice that switches an option on has to be the first in
// the text.
bool ChoosesFirst(ReportFrame& frame, std::initializer_list<std::string_view> lines) {
    ShowOptionScreen(frame, lines);
    frame.station.console.Print("           Choice ? ");
    return ReadChoiceKey(frame.station.console, "12") == '1';
}

/// Nothing when the operator thinks better of it.
std::optional<VerificationOptions> ChooseVerificationOptions(ReportFrame& frame) {
    Console& console = frame.station.console;
    VerificationOptions options;
    options.printBadRecords =
        ChoosesFirst(frame, {" **WARNING!  DO NOT CONTINUE UNLESS INSTRUCTED TO DO SO BY Ordax Staff.** ",
                             "               First options",
                             "  1.  Remove bad records from master file and PRINT out bad records.",
                             "  2.  Remove bad records from master file and NOT print them."});
    options.verifyAllFields = ChoosesFirst(
        frame, {"               Second options", "  1. Look for invalid records and verify all fields.",
                "  2. Look for invalid records and verify only media type."});

    // The choices are shown once more, because nothing has been touched yet and this is the last
    // point at which the operator can turn back.
    ShowOptionScreen(
        frame,
        {"    Your program options are : ",
         options.printBadRecords ? "           Remove bad records and print out bad records."
                                 : "           Remove bad records but don't print out bad records.",
         options.verifyAllFields ? "           Verify all fields." : "           Verify media type only."});
    if (options.printBadRecords)
        console.PrintLines({"                         Turn on your printer now.", ""});
    console.PrintLines({"                  Do not stop this operation once you start.", "",
                        "  Press the <Enter> key to begin or press the <Esc> key to return to the menu."});
    // Keys typed ahead on the earlier screens are dropped, so that a leftover <Enter> cannot start
    // the operation before this screen has been read.
    console.ClearTypeAhead();
    const bool proceed = frame.screen.WaitEnterOrEsc() == key::Enter;
    frame.screen.ClearEntryScreen();
    return proceed ? std::optional{options} : std::nullopt;
}

/// True when the master has been replaced.
bool RunVerification(ReportFrame& frame) {
    const std::optional<VerificationOptions> options = ChooseVerificationOptions(frame);
    if (!options) return false;
    // The result picks the messages below and is also what the caller goes by: true leads to the
    // re-index, false to the menu. The prompts and VerificationMain have to agree on that.
    const bool completed = ValidateMasterFile(frame, *options);
    frame.screen.ClearScreenWithHeader();
    frame.screen.ShowMessageLine(
        6, completed ? "File verification successfully completed." : "File verification aborted.");
    frame.screen.ShowMessageLine(20, completed ? "Press any key to reindex the Media Billing master."
                                               : "Press any key to return to the Ordax menu.");
    frame.station.console.WaitKey();
    return completed;
}

// Leaves the master's name in a list file and the name of that file in the block for QLXREIDX. The
// next program and the run state are set for the way back: started again with ReindexDone, this
// program offers the listing and does not verify a second time.
HandOver HandOffToReindex(Workstation& station) {
    CommonBlock& block = station.block;
    block.utilityParameter = ReindexListName(block);
    station.files.WriteAll(block.utilityParameter, MasterFile().name + "\r\n");
    block.nextProgram = kProgramName;
    block.runState = RunState::ReindexDone;
    return station.HandOverTo("QLXREIDX");
}

void PrintMasterListingHeader(ReportOutput& output, const CommonBlock& block, const DateTime& started,
                              int page) {
    // The first page needs no eject; each later one is ejected before the printer is reset and the
    // headings are printed.
    if (page > 1) output.Eject(block.formFeedString);
    output.PrintLine(block.printerResetString);
    output.PrintLine(
        FormatPrintImage(R"(  \      \  \   \       MEDIA BILLING MASTER FILE LIST     Page ###)",
                         StoredDate::Of(started).shown(DateOrder::MonthFirst), started.hourMinute(), page));
    output.PrintLines({"", "", "", "  Client      Media Type       Contract Number     ",
                       "  ------     ------------      ------------------  "});
}

void PrintMasterListing(ReportFrame& frame) {
    constexpr int kRecordsPerPage = 50;
    frame.screen.ClearScreenWithHeader();
    frame.screen.ShowMessageLine(6, "Printing the Media Billing master file list");
    auto master = BillingAccess<BillingRecord>(frame.station, frame.call, MasterFile().name);
    master.OpenFrozen();
    frame.keyPrompt = kPrintingPrompt;
    frame.resumePrompt = kResumeProcessingPrompt;
    NumberedOutput output = frame.OpenReportOutput(OutputDevice::Printer, kVerificationLineWidth);
    frame.screen.ShowBottomMessage(frame.keyPrompt);

    const DateTime started = frame.station.clock.now();
    // Refers to the access block's own record, so each successful read below changes what it
    // shows.
    const BillingRecord& charge = master.record;
    PrintMasterListingHeader(output.lines, frame.block, started, 1);
    // The first header is already out, so a master that is not installed or has no records gives a
    // page with headings only.
    bool more = master.installed() && master.Succeeds(RecordOp::ReadFirst);
    for (int printed = 0; more && !frame.CheckKeyboard(TypeAhead::Kept);
         ++printed, more = master.Succeeds(RecordOp::ReadNext)) {
        // After 50 records the next one has printed == 50 and opens page 50 / 50 + 1 = 2; after
        // 100 it is page 3. Zero is left out because page 1 has its header already.
        if (printed > 0 && printed % kRecordsPerPage == 0)
            PrintMasterListingHeader(output.lines, frame.block, started, printed / kRecordsPerPage + 1);
        output.lines.PrintLine(FormatPrintImage(R"(   \  \      \          \      \                \)",
                                                charge.clientCode, charge.mediaType, charge.contractNumber));
    }
    // Reached after a stop by the operator too, so the last page is ejected and the printer reset
    // in either case.
    output.lines.Eject(frame.block.formFeedString);
    output.lines.Print(frame.block.printerResetString);
    output.lines.Close();
}

void OfferMasterListing(ReportFrame& frame) {
    Console& console = frame.station.console;
    // The list file has served its purpose once the re-index is done, and goes whether or not a
    // listing is wanted.
    frame.station.files.RemoveQuietly(ReindexListName(frame.block));
    console.SetColour(kBright);
    console.PrintAt(12, 10, " Do you want to print your master ? (Y/N) ");
    if (ReadChoiceKey(console, "YN") == 'Y') PrintMasterListing(frame);
}

HandOver ExitVerification(Workstation& station) {
    station.block.nextProgram = station.block.menuProgram;
    return station.HandOverToNext();
}

// The run state tells the starts apart. Any state but FirstStep and ReindexDone is taken for the
// menu's start: it becomes FirstStep, and control goes to the options program. FirstStep runs the
// verification, and a completed one goes on to the re-index, which sets ReindexDone. A
// verification that was declined or aborted ends at the menu.
HandOver VerificationMain(ReportFrame& frame) {
    CommonBlock& block = frame.block;
    // With its own name as the next program, a hand-over to the options program carries the way
    // back here. ExitVerification puts the menu there instead.
    block.programName = block.nextProgram = kProgramName;
    block.screenTitle = "Media Billing File Verification";
    frame.screen.ClearScreenWithHeader();
    if (block.runState == RunState::ReindexDone) {
        OfferMasterListing(frame);
    } else if (block.runState != RunState::FirstStep) {
        // The codes by which the suite knows this request. Our QLXROPTS goes by the program's name.
        block.station.SetCode(StationString::OptionsRequest1, 2);
        block.station.SetCode(StationString::OptionsRequest2, 4);
        block.runState = RunState::FirstStep;
        return frame.station.HandOverTo(kOptionsProgram);
    } else if (RunVerification(frame)) {
        return HandOffToReindex(frame.station);
    }
    return ExitVerification(frame.station);
}

}  // namespace

// The error count is ignored: an error at any step, whatever its number, leads to the same exit to
// the menu.
HandOver MasterFix(Workstation& station) {
    ReportFrame frame{station};
    return frame.Run([&] { return VerificationMain(frame); }, [&](int) { return ExitVerification(station); });
}

}  // namespace ordax
