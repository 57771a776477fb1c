#include "store/save_record.h"

#include <charconv>
#include <limits>
#include <sstream>
#include <utility>

#include "common/checksum.h"
#include "common/station_string.h"
#include "platform/locks.h"
#include "records/keyed_files.h"
#include "store/program.h"
#include "store/reindex.h"
#include "store/soundness.h"

namespace ordax {
namespace {

constexpr std::string_view kFirstLine = "ORDAX SAVE 3\n";
/// Of a writer that wrote the master's record before the entries: read as it was written.
constexpr std::string_view kMasterFirstLine = "ORDAX SAVE 2\n";
constexpr std::string_view kEarlierFirstLine = "ORDAX SAVE 1\n";
/// The last line, "SUM" and the checksum of all that comes before it.
constexpr std::string_view kSumWord = "SUM ";
constexpr std::size_t kSumLineLength = kSumWord.size() + 16 + 1;
constexpr std::string_view kAnySave = "save";

ProgramError Damaged() {
    return ProgramError{ErrIllegalValue, Concat("The save record ", kSaveRecord, " is damaged.")}.About(
        kSaveRecord);
}

ProgramError OfAnEarlierVersion() {
    return ProgramError{
        ErrIllegalValue,
        Concat("The save record ", kSaveRecord,
               " is of an earlier version of the programs.  Once the books are checked, it can be "
               "deleted.")}
        .About(kSaveRecord);
}

ProgramError Foreign() {
    return ProgramError{ErrIllegalValue,
                        Concat("The save record ", kSaveRecord,
                               " does not belong to these books.  Once they are checked, it can be deleted.")}
        .About(kSaveRecord);
}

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

    /// False unless the word is a number from `least` to `most`.
    bool Read(std::size_t i, std::uint64_t& number, std::uint64_t least, std::uint64_t most) const {
        const std::string& digits = word(i);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        return error == std::errc{} && end == digits.data() + digits.size() && number >= least &&
               number <= most;
    }

private:
    std::string_view text_;
    std::vector<std::string> words_;
};

/// A station's log, named as the programs name it.
bool IsStationLog(std::string_view baseName) {
    const std::string stem = AuditLogName("");
    return baseName.starts_with(stem) && IsStationCode(baseName.substr(stem.size())) &&
           baseName == UpperCase(baseName);
}

/// How much of the master was on the disk before the save began, which its writes cannot have lost: up to
/// its record, or for a change or a delete, all of that too.
std::uint64_t HeldBefore(const SaveRecord& save) {
    return save.offset() + (IsAllZero(save.before) ? 0 : save.after.size());
}

/// Each byte is the one from before or the one from after: a write that a power cut stopped part of the way
/// through leaves some sectors of each.
bool HoldsEither(std::string_view found, std::string_view before, std::string_view after) {
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i] != before[i] && found[i] != after[i]) return false;
    }
    return true;
}

/// Whether some byte is one that only a write of `written` over `was` can have put there. Zeros never are:
/// a file that never held the save reads so too, past its end or where a record is free.
bool HoldsAWriteOf(std::string_view found, std::string_view was, std::string_view written) {
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i] == written[i] && written[i] != was[i] && written[i] != '\0') return true;
    }
    return false;
}

/// The files of a unit, open and held against other writers, and what they hold of it. The indexes are
/// never asked: a power cut can leave one ahead of its data, and completing rebuilds both.
class Unit {
public:
    Unit(const Files& files, const FileDefinition& master, const SaveRecord& save)
        : files_{files},
          master_{master},
          save_{save},
          data_{OpenRecords(files, master.dataFile(), OpenMode::Update)},
          logDefinition_{DescribeFile(files, save.companion, AuditLogPattern().recordLength)} {
        if (files_.Exists(logDefinition_.dataFile())) {
            log_.emplace(OpenRecords(files_, logDefinition_.dataFile(), OpenMode::Update));
            logLock_.emplace(*log_, Access::Exclusive);
        }
        found_.masterSize = data_.size();
        found_.logSize = log_ ? log_->size() : 0;
        // A file grown past what its format allows is damage, named before the save is judged: completed,
        // the save would write to it and rebuild the other file's index first.
        if (found_.masterSize > MostBytesOfRecords(static_cast<std::size_t>(master_.recordLength)))
            throw FileTooLargeError(master_.dataFile());
        if (found_.logSize > MostBytesOfRecords(static_cast<std::size_t>(logDefinition_.recordLength)))
            throw FileTooLargeError(logDefinition_.dataFile());
        found_.masterRecord = std::string(save_.after.size(), '\0');
        data_.Read(Offset(), found_.masterRecord);
        found_.master = data_.identity();
        if (found_.logSize >= save_.companionSize) {
            found_.logTail =
                std::string(std::min(found_.logSize - save_.companionSize, save_.entries.size() + 1), '\0');
            if (log_) log_->Read(save_.companionSize, found_.logTail);
        }
    }

    SaveState state() const { return StateOf(save_, found_); }

    /// Raises the error of lost records for a file that is shorter than the save found it, if its own index
    /// says that records are lost: that is damage, which only a backup mends, and not other books. No power
    /// cut during the save shortens what was on the disk before it.
    void NameLostRecords() const {
        if (found_.masterSize < HeldBefore(save_))
            CheckSizes(master_, data_, ReadManagerHeader(files_, master_.indexFile()));
        if (log_ && found_.logSize < save_.companionSize)
            CheckSizes(logDefinition_, *log_, ReadManagerHeader(files_, logDefinition_.indexFile()));
    }

    /// Carries out what remains, and rebuilds both indexes, each of which is on the disk before the record
    /// goes. The entries first, as the writer does: until they are all on the disk, the master as the save
    /// leaves it may be no sign that it has begun. Each is written whole and flushed, however much of it the
    /// files already show: what a dead writer wrote and never flushed, or flushed and was told had failed,
    /// can still be lost with the host.
    void Complete() {
        if (!log_) {
            log_.emplace(files_.Open(logDefinition_.dataFile(), OpenMode::UpdateOrCreate));
            logLock_.emplace(*log_, Access::Exclusive);
        }
        log_->Write(save_.companionSize, save_.entries);
        log_->Sync();
        data_.Write(Offset(), save_.after);
        data_.Sync();
        // Both files were judged before anything was written, and the entries only made the log longer.
        RebuildCheckedIndex(files_, logDefinition_, *log_);
        files_.SyncDirectory();
        RebuildCheckedIndex(files_, master_, data_);
        files_.SyncDirectory();
        files_.Remove(kSaveRecord);
        try {
            files_.SyncDirectory();
        } catch (const ProgramError&) {
            // The save is complete. Should the removal be lost, the record finds it so, and only goes.
        }
    }

private:
    std::uint64_t Offset() const { return save_.offset(); }

    const Files& files_;
    const FileDefinition& master_;
    const SaveRecord& save_;
    File data_;
    const FileDefinition logDefinition_;
    std::optional<File> log_;
    std::optional<FileLock> logLock_;
    FoundBooks found_;
};

/// Does `work`, whose failures leave the save to be completed later.
template <typename Work>
auto UntilLeft(std::string_view job, Work work) {
    try {
        return work();
    } catch (const ProgramError& error) {
        throw CannotBeCompletedYet(error, job);
    }
}

}  // namespace

std::string SaveRecord::Text() const {
    const std::string text = Concat(
        entriesFirst ? kFirstLine : kMasterFirstLine, "JOB ", job, '\n',  //
        "FILE ", MasterFile().name, ' ', std::to_string(after.size()), ' ', std::to_string(recordNumber),
        '\n', "FOUND ", std::to_string(master.inode), ' ', std::to_string(master.changed), '\n',  //
        "ENTRIES ", companion, ' ', std::to_string(AuditLogPattern().recordLength), ' ',
        std::to_string(companionSize), ' ', std::to_string(entries.size()), '\n',  //
        before, after, entries);
    return Concat(text, kSumWord, ChecksumText(ChecksumOf(text)), '\n');
}

SaveRecord SaveRecord::Parse(std::string_view text) {
    // First what a torn or changed record cannot pass, then what a forged one might still get wrong.
    if (text.starts_with(kEarlierFirstLine)) throw OfAnEarlierVersion();
    if (text.size() < kFirstLine.size() + kSumLineLength || !text.ends_with('\n')) throw Damaged();
    const std::string_view sumLine = text.substr(text.size() - kSumLineLength);
    const std::string_view body = text.substr(0, text.size() - kSumLineLength);
    const std::optional<std::uint64_t> sum = ChecksumFromText(sumLine.substr(kSumWord.size(), 16));
    if (!sumLine.starts_with(kSumWord) || !sum || *sum != ChecksumOf(body)) throw Damaged();
    SaveRecord save;
    save.entriesFirst = body.starts_with(kFirstLine);
    if (!save.entriesFirst && !body.starts_with(kMasterFirstLine)) throw Damaged();
    static_assert(kFirstLine.size() == kMasterFirstLine.size());

    const FileDefinition& master = MasterFile();
    const auto recordLength = static_cast<std::uint64_t>(master.recordLength);
    const auto entryLength = static_cast<std::uint64_t>(AuditLogPattern().recordLength);
    constexpr std::uint64_t kMost = kMaxRecords;
    Lines lines{body.substr(kFirstLine.size())};
    std::uint64_t length = 0, number = 0, logLength = 0, entryBytes = 0;
    if (!lines.Next("JOB") || lines.size() == 0) throw Damaged();
    for (std::size_t i = 0; i < lines.size(); ++i)
        save.job += Concat(i == 0 ? "" : " ", Printable(lines.word(i)));
    if (!lines.Next("FILE") || lines.size() != 3 || lines.word(0) != master.name ||
        !lines.Read(1, length, recordLength, recordLength) || !lines.Read(2, number, 1, kMost))
        throw Damaged();
    save.recordNumber = static_cast<int>(number);
    constexpr std::uint64_t kAny = std::numeric_limits<std::uint64_t>::max();
    if (!lines.Next("FOUND") || lines.size() != 2 || !lines.Read(0, save.master.inode, 0, kAny) ||
        !lines.Read(1, save.master.changed, 0, kAny))
        throw Damaged();
    if (!lines.Next("ENTRIES") || lines.size() != 4 || !IsStationLog(lines.word(0)) ||
        !lines.Read(1, logLength, entryLength, entryLength) ||
        !lines.Read(2, save.companionSize, 0, kMost * entryLength) || save.companionSize % entryLength != 0 ||
        !lines.Read(3, entryBytes, entryLength, kMost * entryLength) || entryBytes % entryLength != 0)
        throw Damaged();
    save.companion = lines.word(0);
    const std::string_view bytes = lines.rest();
    if (bytes.size() != 2 * recordLength + entryBytes) throw Damaged();
    save.before = bytes.substr(0, recordLength);
    save.after = bytes.substr(recordLength, recordLength);
    save.entries = bytes.substr(2 * recordLength);
    return save;
}

std::uint64_t SaveRecord::offset() const {
    return static_cast<std::uint64_t>(recordNumber - 1) * after.size();
}

SaveState StateOf(const SaveRecord& save, const FoundBooks& found) {
    using enum SaveState;
    const std::string_view record = found.masterRecord;
    const std::string_view tail = found.logTail;
    const std::string_view entries = save.entries;
    // What was on the disk before the save began, its writes cannot have lost.
    if (found.logSize < save.companionSize || found.masterSize < HeldBefore(save)) return NotTheseBooks;
    if (tail.size() > entries.size()) {
        // The save was completed, and the log has gone on since. Only a master as the save left it tells
        // that nothing has changed the record after it.
        return tail.starts_with(entries) && record == save.after ? CompleteWithTheLogGoneOn : NotTheseBooks;
    }
    // What the save has not yet written of its entries reads as zeros past the old end of the log.
    if (!HoldsEither(tail, Repeat('\0', tail.size()), entries) ||
        !HoldsEither(record, save.before, save.after))
        return NotTheseBooks;
    if (tail == entries && record == save.after) return Complete;
    // The master changes only once the entries are all on the disk. Before that, a record as after is the
    // charge as these books held it, not a write of the save.
    if (save.entriesFirst && tail != entries && record != save.before) return NotTheseBooks;
    if (HoldsAWriteOf(tail, Repeat('\0', tail.size()), entries) ||
        HoldsAWriteOf(record, save.before, save.after))
        return PartWritten;
    // Before the save wrote anything, nothing but the master as it found it is the master it was written
    // for: a backup copied over it, or work done since at another station, can leave the charge as it was.
    return found.master == save.master ? NotBegun : NotTheseBooks;
}

bool IsCompleted(SaveState state) { return state != SaveState::NotTheseBooks; }

bool IsSavePending(const Files& files) { return files.Exists(kSaveRecord) || files.Exists(kSaveRecordDraft); }

std::optional<std::string> CompleteSave(const Files& files, const FileDefinition& master) {
    // A draft is of a save whose writer died before anything of the books changed.
    files.RemoveQuietly(kSaveRecordDraft);
    const std::optional<std::string> text = UntilLeft(kAnySave, [&] {
        return files.ReadIfThere(kSaveRecord, (kMaxRecords + 4) * AuditLogPattern().recordLength);
    });
    if (!text) return std::nullopt;  // Its writer has finished meanwhile.
    const SaveRecord save = SaveRecord::Parse(*text);
    std::optional<Unit> unit;
    UntilLeft(save.job, [&] { unit.emplace(files, master, save); });
    if (!IsCompleted(unit->state())) {
        UntilLeft(save.job, [&] { unit->NameLostRecords(); });
        throw Foreign();
    }
    UntilLeft(save.job, [&] { unit->Complete(); });
    return save.job;
}

std::optional<std::string> CompleteSaves(const Files& files) {
    if (!IsSavePending(files)) return std::nullopt;
    const FileDefinition& master = MasterFile();
    const File data =
        UntilLeft(kAnySave, [&] { return OpenRecords(files, master.dataFile(), OpenMode::Update); });
    const FileLock lock{data, Access::Exclusive};
    const FileDefinition file =
        UntilLeft(kAnySave, [&] { return DescribeFile(files, master.name, master.recordLength); });
    return CompleteSave(files, file);
}

}  // namespace ordax
