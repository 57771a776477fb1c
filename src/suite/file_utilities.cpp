// The three utilities that work on files. They leave the screen as their caller has drawn it.
#include <exception>
#include <set>

#include "common/csv.h"
#include "records/selections.h"
#include "screen/entry_screen.h"
#include "screen/error_window.h"
#include "store/program.h"
#include "store/reindex.h"
#include "suite/programs.h"

namespace ordax {
namespace {

/// A list names the few files of one job, a line each: a dozen at most, of some 40 characters.
constexpr std::uint64_t kLargestList = std::uint64_t{64} * 1024;

/// The rows of a list file, each of which must have `items` items and begin with `names` bare names.
std::vector<CsvRow> ReadList(const Files& files, std::string_view listName, std::size_t items,
                             std::size_t names) {
    try {
        std::vector<CsvRow> rows = ParseCsv(files.ReadAll(listName, kLargestList));
        for (const CsvRow& row : rows) {
            if (row.items.size() != items ||
                !std::ranges::all_of(std::span{row.items}.first(names), IsBareName)) {
                throw LineError{row.line, "expected bare file names"};
            }
        }
        return rows;
    } catch (const LineError& error) {
        throw ProgramError{ErrBadFileName, Concat(listName, ", ", error.what())};
    }
}

void SortAsRequested(const CommonBlock& block, const Files& files) {
    const std::size_t length = std::max(block.sortRecordLength, 0);
    const std::string input = files.ReadAll(block.utilityParameter, MostBytesOfRecords(length));
    if (length == 0 || input.size() % length != 0 ||
        block.sortKeyCount * 2 != Length(block.sortKeyPositions)) {
        throw ProgramError{ErrIllegalValue,
                           Concat(block.utilityParameter, " does not fit the sort request.")};
    }
    std::vector<std::string_view> records;
    for (std::size_t offset = 0; offset < input.size(); offset += length)
        records.push_back(Mid(input, offset + 1, length));

    // Stable sorts from the last key segment to the first.
    for (int segment = block.sortKeyCount - 1; segment >= 0; --segment) {
        const int start = RecordFrom<Int16>(Mid(block.sortKeyPositions, 2 * segment + 1, 2));
        std::ranges::stable_sort(
            records, {}, [&](std::string_view record) { return Mid(record, start, block.sortKeyLength); });
    }
    std::string output;
    output.reserve(input.size());
    for (const std::string_view record : records) output += record;
    files.WriteAll(block.sortOutputFile, output);
}

void RebuildByDictionary(const Files& files, std::string_view baseName) {
    RebuildIndex(files, ReadFileDefinition(files, baseName));
}

bool IsOfModuleSwitchedOff(const CommonBlock& block, std::string_view baseName) {
    const std::array<std::pair<std::string_view, int>, 4> owners{
        {{ArChargeFile().name, block.arInstalled},
         {ApCrossRefFile().name, block.apInstalled},
         {GlAccountFile().name, block.glInstalled},
         {ProfCategoryFile().name, block.prInstalled}}};
    return std::ranges::count(owners, std::pair{baseName, 0}) > 0;
}

/// The permanent files, but for those of a module that is not in use and has none, and every station's log.
std::vector<std::string> EveryKeyedFile(const CommonBlock& block, const Files& files) {
    std::vector<std::string> baseNames;
    for (const FileDefinition& file : PermanentFiles()) {
        if (!IsOfModuleSwitchedOff(block, file.name) || files.Exists(file.dataFile()))
            baseNames.push_back(file.name);
    }
    for (const std::string& name : files.List()) {
        const std::string capitals = UpperCase(name);
        if (IsAuditLogName(capitals) && capitals.ends_with(".DAT"))
            baseNames.push_back(capitals.substr(0, capitals.size() - 4));
    }
    return baseNames;
}

/// One file's trouble does not keep the others from being mended. Returns the message for the menu.
std::string RebuildEveryIndex(const CommonBlock& block, const Files& files) {
    std::set<std::string> lost;
    std::exception_ptr firstFailure;
    for (const std::string& baseName : EveryKeyedFile(block, files)) {
        try {
            RebuildByDictionary(files, baseName);
        } catch (const ProgramError& error) {
            if (error.recordsLost()) {
                lost.insert(error.file());
            } else if (!firstFailure) {
                firstFailure = std::current_exception();
            }
        }
    }
    if (firstFailure) std::rethrow_exception(firstFailure);
    if (lost.empty()) return "Indexes rebuilt.";
    std::string names;
    for (const std::string& name : lost) names += Concat(names.empty() ? "" : ", ", name);
    // Without the whole dictionary there is no telling how the other files are keyed.
    return Concat("Restore a backup: records are lost from ", names, '.',
                  lost.contains(DictionaryFile().dataFile()) ? "" : "  The other files have new indexes.");
}

void RebuildListedIndex(const CommonBlock& block, const Files& files, std::string_view baseName) {
    if (IsOfModuleSwitchedOff(block, baseName)) {
        try {
            RebuildByDictionary(files, baseName);
        } catch (const ProgramError&) {
            // The job has not touched this file, and must not be stopped by it.
        }
    } else if (Commit::IsPending(files)) {
        IndexNewFile(files, baseName);
    } else if (files.Exists(Concat(baseName, ".DAT"))) {
        RebuildByDictionary(files, baseName);
    }
}

}  // namespace

HandOver RunUtility(Workstation& station, std::string_view name, const std::function<HandOver()>& work) {
    try {
        station.block.RequireSuite();
        return work();
    } catch (const ProgramError& failure) {
        station.block.programName = name;
        const std::optional<std::string> unfinished = UnfinishedJob(station.files);
        const ProgramError error =
            unfinished
                ? ProgramError{failure.number(), Concat(*unfinished, ' ', failure.what()), failure.place()}
                : failure;
        station.block.suite.menuMessage = Concat(unfinished ? "" : Concat(name, " failed. "), error.what());
        ShowErrorReport(station, error);
        return station.block.startedBySuite() ? station.HandOverTo(kMenuProgram) : HandOver::End();
    }
}

HandOver CopyFiles(Workstation& station) {
    return RunUtility(station, "QLXCOPY2", [&] {
        const Files& files = station.files;
        const std::string listName = CopyListName(station.block.station.stationCode());
        for (const CsvRow& row : ReadList(files, listName, 3, 2)) {
            // The third item is the length of the file's records, which bounds what it can hold.
            const std::string& length = row.items[2];
            if (!IsDigits(length) || IntegerValue(length) < 1) {
                throw ProgramError{ErrBadFileName, Concat(listName, ", line ", std::to_string(row.line),
                                                          ": expected a record length")};
            }
            if (files.Exists(row.items[0])) {
                files.Copy(row.items[0], row.items[1], MostBytesOfRecords(IntegerValue(length)));
            } else {
                files.Open(row.items[1], OpenMode::Replace);
            }
        }
        return station.HandOverToNext();
    });
}

HandOver SortFile(Workstation& station) {
    return RunUtility(station, "QLXSORT2", [&] {
        try {
            SortAsRequested(station.block, station.files);
            station.block.sortPending = 0;
        } catch (const ProgramError& error) {
            // The next program finds the sort still pending, and explains; this row stays below its words.
            EntryScreen{station}.ShowMessageLine(kCommandRow, Concat("The sort failed. ", error.what()),
                                                 kBright);
            station.block.sortPending = 1;
        }
        return station.HandOverToNext();
    });
}

HandOver RebuildIndexes(Workstation& station) {
    return RunUtility(station, "QLXREIDX", [&] {
        const Files& files = station.files;
        const std::string& listName = station.block.utilityParameter;
        if (listName.empty()) {
            station.block.suite.menuMessage = RebuildEveryIndex(station.block, files);
        } else {
            for (const CsvRow& row : ReadList(files, listName, 1, 1))
                RebuildListedIndex(station.block, files, row.items[0]);
        }
        files.SyncDirectory();
        return station.HandOverToNext();
    });
}

}  // namespace ordax
