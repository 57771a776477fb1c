/*
 * Sets up a test's data directory and reads it back, using the suite's own functions for a new
 * directory, the sample agency, imports and keyed files. The methods are const although they
 * change the disk, since what they change lies in the files and not in the object.
 */
#include "support/office.h"

#include "suite/data_directory.h"
#include "suite/import.h"
#include "suite/settings.h"

namespace ordax::test {

Office::Office(Contents contents) {
    if (contents == Contents::Fresh) InitDataDirectory(files_, Agency::Unnamed());
    if (contents == Contents::Sample) InitSampleAgency(files_, kNow);
}

void Office::Set(std::string_view key, std::string_view value) const {
    // Writes the old text back with the new line behind it. That text must end with a line end, or
    // the key would run on from the last line.
    Write(kSettingsFile, Concat(Read(kSettingsFile), key, " = ", value, '\n'));
}

int Office::Import(std::string_view kind, std::string_view csv) const {
    // The kind must be one that ImportKinds() lists, because the entry found is used at once.
    return std::ranges::find(ImportKinds(), kind, &ImportKind::name)->load(files_, csv);
}

void Office::Fill(std::string_view baseName, std::string_view images) const {
    WriteKeyedFile(files_, baseName, images);
}

std::map<std::string, std::string> Office::Snapshot(std::string_view suffix) const {
    std::map<std::string, std::string> contents;
    for (const std::string& name : files_.List()) {
        // The name is put in capitals for the comparison only, so `suffix` must be in capitals,
        // and the result keeps the name as it is on the disk.
        if (name != kPrintFolder && UpperCase(name).ends_with(suffix)) contents[name] = Read(name);
    }
    return contents;
}

std::vector<std::string> Office::PrintJobs() const {
    const Files folder{path(kPrintFolder) + '/'};
    std::vector<std::string> jobs;
    for (const std::string& name : folder.List()) jobs.push_back(folder.ReadAll(name, kLargestFile));
    return jobs;
}

std::vector<std::string> LinesOf(std::string_view printed) {
    std::vector<std::string> lines;
    for (const std::string_view line : SplitLines(printed)) lines.emplace_back(TrimRight(line));
    return lines;
}

int ErrorOf(const std::function<void()>& action) {
    try {
        action();
        return 0;
    } catch (const ProgramError& error) {
        // Only a ProgramError becomes a number; other exceptions pass on to the caller.
        return error.number();
    }
}

}  // namespace ordax::test
