// WSHEETPR: the walk through the media types of the selection.
#include "batch/key_file_rebuild.h"
#include "platform/host_services.h"
#include "reports/programs.h"
#include "reports/worksheet.h"

namespace ordax {
namespace {

constexpr BatchWording kWording{"     Press <F10> to suspend printing - Press <Esc> to discontinue printing.",
                                25, "Press <F10> to continue printing", kPrinterMessage, kSupportLine};

void ShowTitleScreen(BatchFrame& frame) {
    frame.ClearScreenWithTitle({26, "Print Media Billing Worksheets"}, 69);
}

/// `highest` is the end of a range whose start is blank.
bool InRange(std::string_view value, std::string_view from, std::string_view to, char highest) {
    // With a blank start, `to` is not looked at and the upper limit is `highest` repeated over the
    // length of the value. With a start, a blank `to` stands for the start itself, so "12" alone
    // picks just "12".
    if (IsBlank(from)) return value >= from && value <= Repeat(highest, Length(value));
    return value >= from && value <= (IsBlank(to) ? from : to);
}

bool MatchWorksheetRanges(const MediaTypeRecord& type, const WorksheetSelection& selection) {
    // Characters compare as unsigned, so 0xFF is the highest there is, while 'Z' keeps a media
    // type that begins with a small letter out of a range without a start.
    return InRange(type.accountExecutive, selection.acctExecFrom, selection.acctExecTo, '\xFF') &&
           InRange(type.clientCode, selection.clientFrom, selection.clientTo, '\xFF') &&
           InRange(type.mediaType, selection.mediaTypeFrom, selection.mediaTypeTo, 'Z');
}

bool RebuildMediaTypeIndex(BatchFrame& frame) {
    const FileDefinition& file = MediaTypeFile();
    ShowTitleScreen(frame);
    const NetworkLock lock{frame.station, file.dataFile()};
    const auto keyOf = [&](std::string_view image) { return UpperCase(file.KeyOf(image)); };
    return RebuildKeyFile(
        frame, {file.dataFile(), sizeof(MediaTypeRecord), file.indexFile(), keyOf, "Building Key Number "});
}

template <RecordLayout Record>
std::string FindName(Workstation& station, KeyedFile<Record>& file, std::string_view key,
                     std::string_view notFound) {
    const NetworkLock lock{station, file.data().name()};
    const std::optional<Record> record = file.Find(key);
    return record ? record->name.str() : LeftJustify(notFound, sizeof(Record::name));
}

// Takes the first step and the later ones, as the caller passes IndexFirst or IndexNext. One lock
// spans the step in the index and the read of the record it found, and is released before the
// worksheet is printed. An empty result ends the walk.
std::optional<MediaTypeRecord> StepMediaTypes(Workstation& station, KeyedFile<MediaTypeRecord>& types,
                                              IndexResult (IndexEngine::*step)()) {
    const NetworkLock lock{station, types.data().name()};
    const IndexResult entry = std::invoke(step, types.index());
    return entry ? std::optional{types.Read(entry)} : std::nullopt;
}

void PrintWorksheets(BatchFrame& frame) {
    Workstation& station = frame.station;
    const Files& files = station.files;
    const auto selection = RecordFrom<WorksheetSelection>(frame.block.reportOptions);
    KeyedFile<ClientRecord> clients{files, ClientFile()};
    KeyedFile<EmployeeRecord> employees{files, EmployeeFile()};
    ChargeWalk charges{files};
    ClearRows(frame.console, kStatusRow - 1, kScreenRows);

    const IndexState typeIndex = CheckRecords(files, MediaTypeFile());
    // An empty file ends the run before RebuildMediaTypeIndex is tried and before the output is
    // opened; WorksheetPrint then goes on to ExitToNextProgram as after a printed report.
    if (files.Open(MediaTypeFile().dataFile(), OpenMode::Read).size() == 0) return;
    if (typeIndex == IndexState::Missing && !RebuildMediaTypeIndex(frame)) return;
    KeyedFile<MediaTypeRecord> types{files, MediaTypeFile()};

    WorksheetPages pages{frame, selection, charges};
    frame.ShowPrintControlLine();
    bool stopped = false;
    try {
        for (auto type = StepMediaTypes(station, types, &IndexEngine::IndexFirst); type;
             type = StepMediaTypes(station, types, &IndexEngine::IndexNext)) {
            // Asked before the ranges are tried, so that the keys also work during a long run of
            // media types that are passed over.
            pages.CheckWorksheetKeys();
            // The ranges are tried first, so Start runs just for a type inside them. It must come
            // before PrintMediaTypeWorksheet, which expects the walk at the first charge.
            if (!MatchWorksheetRanges(*type, selection) || !charges.Start(*type)) continue;
            pages.PrintMediaTypeWorksheet(
                *type, FindName(station, clients, ClientKey(type->clientCode), "Not in Client File"),
                FindName(station, employees, type->accountExecutive, "Not in Employee File"));
        }
    } catch (const WorksheetsStopped&) {
        stopped = true;
    }
    // Reached after Esc as well, since that exception ends above; a ProgramError skips it and goes
    // to the handler in WorksheetPrint.
    pages.EndWorksheetReport(stopped);
}

void MarkOptionsUsed(CommonBlock& block) {
    // Puts one character in front, which moves the options along by one place. They must therefore
    // be read with RecordFrom before this call, as ExitToNextProgram does.
    block.reportOptions.insert(0, 1, kOptionsUsed);
    block.runState = RunState::SecondStep;
}

/// An operator who has printed a part of the worksheets probably wants another part.
HandOver ExitToNextProgram(BatchFrame& frame) {
    CommonBlock& block = frame.block;
    ClearRows(frame.console, kStatusRow - 1, kStatusRow);
    const bool printedAPart = RecordFrom<WorksheetSelection>(block.reportOptions).narrowed();
    MarkOptionsUsed(block);
    // Without the viewer, a part leads to the options program and a full run to `nextProgram`. The
    // viewer goes first where it is named, with the options program left as the next one in both
    // cases.
    if (block.nextProgram != kViewerProgram)
        return frame.station.HandOverTo(printedAPart ? kOptionsProgram : block.nextProgram);
    block.nextProgram = kOptionsProgram;
    return frame.station.HandOverTo(kViewerProgram);
}

}  // namespace

HandOver WorksheetPrint(Workstation& station) {
    if (!station.block.startedBySuite()) return station.RunMenuStart();
    BatchFrame frame{station, "WSHEETPR", kWording, FunctionKeys::Digits};
    station.block.nextProgram = kMenuProgram;
    try {
        HandleTable handles;
        if (handles.HandleTableExtension() != HandleTable::Done)
            throw ProgramError{ErrHandleTable, "The limit on open files is too low."};
        PrintWorksheets(frame);
        return ExitToNextProgram(frame);
    } catch (const ProgramError& error) {
        station.block.nextProgram = kMenuProgram;
        frame.ErrorTrap(error);
        frame.PrintingNotSuccessful([&] { ShowTitleScreen(frame); });
        MarkOptionsUsed(station.block);
        return station.HandOverToNext();
    }
}

}  // namespace ordax
