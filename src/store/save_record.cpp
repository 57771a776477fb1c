#include "store/save_record.h"

#include <charconv>
#include <sstream>
#include <utility>

#include "platform/locks.h"
#include "records/keyed_files.h"
#include "store/program.h"
#include "store/reindex.h"
#include "store/soundness.h"

namespace ordax {
namespace {

constexpr std::string_view kFirstLine = "ORDAX SAVE 1\n";
constexpr std::string_view kLastLine = "END\n";

/// Reads the next line as words, and the numbers among them.
class Lines {
public:
    explicit Lines(std::string_view text) : text_{text} {}

    bool Next(std::string_view keyword) {
        const std::size_t end = text_.find('\n');
        if (end == std::string_view::npos) return false;
        std::istringstream line{std::string{text_.substr(0, end)}};
        text_.remove_prefix(end + 1);
        std::string word;
        words_.clear();
        if (!(line >> word) || word != keyword) return false;
        while (line >> word) words_.push_back(word);
        return true;
    }

    std::string_view rest() const { return text_; }
    std::size_t size() const { return words_.size(); }
    const std::string& word(std::size_t i) const { return words_.at(i); }

    template <typename Number>
    bool Read(std::size_t i, Number& number) const {
        const std::string& digits = word(i);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        return error == std::errc{} && end == digits.data() + digits.size();
    }

private:
    std::string_view text_;
    std::vector<std::string> words_;
};

bool IsLive(const SaveRecord& save, const FileDefinition& file, const Files& files) {
    if (save.recordLength != static_cast<std::size_t>(file.recordLength)) return false;
    // A save changes a record of the file, or adds the one after the last.
    const std::uint64_t records =
        OpenRecords(files, file.dataFile(), OpenMode::Read).size() / save.recordLength;
    if (std::cmp_greater(save.recordNumber, records + 1)) return false;
    // The writer's mark may not have reached the disk before the host went down. Any change since would have
    // counted past it.
    const std::uint32_t count = ChangeCountOf(ReadManagerHeader(files, file.indexFile()));
    return count == save.changeCount || count + 1 == save.changeCount;
}

void AddEntries(const Files& files, const SaveRecord& save) {
    File log = OpenRecords(files, Concat(save.companion, ".DAT"), OpenMode::UpdateOrCreate);
    const FileLock lock{log, Access::Exclusive};
    if (log.size() < save.companionSize)
        throw ProgramError::RecordsLost(ErrPastEndOfFile, log.name(), "is shorter than its save record says");
    log.Truncate(save.companionSize);  // Of any piece of an entry.
    log.Write(save.companionSize, save.entries);
    log.Sync();
    RebuildIndex(files, DescribeFile(files, save.companion, save.companionRecordLength));
}

}  // namespace

std::string SaveRecord::Text() const {
    return Concat(kFirstLine, "JOB ", job, '\n',  //
                  "FILE ", file, ' ', std::to_string(recordLength), ' ', std::to_string(recordNumber), ' ',
                  std::to_string(changeCount), '\n',  //
                  "ENTRIES ", companion, ' ', std::to_string(companionRecordLength), ' ',
                  std::to_string(companionSize), ' ', std::to_string(entries.size()), '\n',  //
                  image, entries, kLastLine);
}

std::optional<SaveRecord> SaveRecord::Parse(std::string_view text) {
    if (!text.starts_with(kFirstLine) || !text.ends_with(kLastLine)) return std::nullopt;
    Lines lines{text.substr(kFirstLine.size())};
    SaveRecord save;
    std::size_t entryBytes = 0;
    if (!lines.Next("JOB")) return std::nullopt;
    for (std::size_t i = 0; i < lines.size(); ++i) save.job += (i == 0 ? "" : " ") + lines.word(i);
    if (!lines.Next("FILE") || lines.size() != 4 || !lines.Read(1, save.recordLength) ||
        !lines.Read(2, save.recordNumber) || !lines.Read(3, save.changeCount) || save.recordNumber < 1)
        return std::nullopt;
    save.file = lines.word(0);
    if (!lines.Next("ENTRIES") || lines.size() != 4 || !lines.Read(1, save.companionRecordLength) ||
        !lines.Read(2, save.companionSize) || !lines.Read(3, entryBytes))
        return std::nullopt;
    save.companion = lines.word(0);
    const std::string_view bytes = lines.rest().substr(0, lines.rest().size() - kLastLine.size());
    if (!IsBareName(save.file) || !IsBareName(save.companion) ||
        bytes.size() != save.recordLength + entryBytes)
        return std::nullopt;
    save.image = bytes.substr(0, save.recordLength);
    save.entries = bytes.substr(save.recordLength);
    return save;
}

std::uint32_t ChangeCountOf(const ManagerHeader& header) {
    std::uint32_t count = 0;
    for (auto digit = header.changeCount.rbegin(); digit != header.changeCount.rend(); ++digit)
        count = count << 8 | *digit;
    return count;
}

ProgramError SaveLeft(const ProgramError& error, std::string_view job) {
    return ProgramError{error.number(), Concat(CannotBeCompletedYet(job), ' ', error.what()), error.place()}
        .About(error.file());
}

bool IsSavePending(const Files& files) { return files.Exists(SaveRecord::NameFor(MasterFile().name)); }

std::optional<std::string> CompleteSave(const Files& files, const FileDefinition& file) {
    const std::string name = SaveRecord::NameFor(file.name);
    if (!files.Exists(name)) return std::nullopt;
    // A record that its writer did not finish, or one of a save that was completed, has nothing to add.
    std::optional<SaveRecord> save = SaveRecord::Parse(files.ReadAll(name));
    if (save && !IsLive(*save, file, files)) save.reset();
    if (save) {
        File data = OpenRecords(files, file.dataFile(), OpenMode::Update);
        data.Write(static_cast<std::uint64_t>(save->recordNumber - 1) * save->recordLength, save->image);
        data.Sync();
        AddEntries(files, *save);
    }
    files.Remove(name);
    files.SyncDirectory();
    if (!save) return std::nullopt;
    return save->job;
}

std::optional<std::string> CompleteSaves(const Files& files) {
    if (!IsSavePending(files)) return std::nullopt;
    const FileDefinition& master = MasterFile();
    // Read first only to name the job, should it fail: the record itself is read once its writer, if it was
    // at work, is done.
    const std::optional<SaveRecord> save = SaveRecord::Parse(files.ReadAll(SaveRecord::NameFor(master.name)));
    try {
        const File data = OpenRecords(files, master.dataFile(), OpenMode::Update);
        const FileLock lock{data, Access::Exclusive};
        const FileDefinition file = DescribeFile(files, master.name, master.recordLength);
        std::optional<std::string> job = CompleteSave(files, file);
        if (job) RebuildIndex(files, file);
        return job;
    } catch (const ProgramError& error) {
        throw SaveLeft(error, save ? save->job : "save");
    }
}

}  // namespace ordax
