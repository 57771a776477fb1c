#include "store/record_manager.h"

#include <utility>

#include "store/program.h"
#include "store/reindex.h"
#include "store/save_record.h"
#include "store/soundness.h"

namespace ordax {

using enum RecordOp;
using enum RecordStatus;

std::string RecordCall::Describe(const ProgramError& error) const {
    // An operation can fail for another file's fault, and not every error comes from an operation.
    const bool another = !error.file().empty() && !error.file().starts_with(fileName + '.');
    return Concat("File ", another ? error.file() : fileName, "  Operation ",
                  std::to_string(static_cast<int>(recordOp)), "  Status ",
                  std::to_string(static_cast<int>(recordStatus)), '/', std::to_string(ioStatus));
}

template <typename Operation>
auto RecordManager::WhileLocked(Access access, Operation operation) {
    if (access == Access::Shared) {
        if (frozenData_) return operation();
        const FileLock lock{data_, Access::Shared};
        if (CatchUp()) return operation();
    }
    const FileLock lock{data_, Access::Exclusive};
    if (data_.IsSuperseded()) {
        throw ProgramError{ErrDeviceIo,
                           data_.name() + " has been replaced while it was open.  Nothing was written."}
            .About(data_.name());
    }
    if (index_ && index_->storage().file().IsSuperseded()) index_.reset();
    if (!CatchUp()) {
        RebuildIndex(files_, definition_);
        files_.SyncDirectory();
        OpenIndex();
    }
    try {
        return operation();
    } catch (const ProgramError&) {
        index_.reset();  // With whatever it holds of a change that was not made.
        throw;
    }
}

RecordManager::RecordManager(const Files& files, std::string_view baseName, std::size_t recordLength)
    : files_{files},
      data_{OpenRecords(files, Concat(baseName, ".DAT"), OpenMode::Update)},
      definition_{DescribeFile(files, baseName, recordLength)} {
    WhileLocked(Access::Shared, [] {});  // Opens the index, and mends it if need be.
}

void RecordManager::Create(const Files& files, std::string_view baseName, const ManagerHeader& image) {
    const std::optional<FileDefinition> file = image.Definition(baseName);
    if (!file || !file->usable())
        throw ProgramError{ErrDictionaryEntry, Concat(baseName, " has no usable key.")};
    files.BuildAtomically(file->indexFile(), [&](const std::string& draft) {
        IndexEngine index = IndexEngine::IndexCreate(files, draft, file->keyLength());
        index.storage().Write(image.managerAreaOffset(), image.managerArea());
        index.IndexClose();
    });
    // The data file comes last: it is what says that the file exists.
    files.Open(file->dataFile(), OpenMode::Replace);
    files.SyncDirectory();
}

// Keeping up with other workstations

/// Brings our view of the index up to date. False when the index must be rebuilt first.
bool RecordManager::CatchUp() {
    ManagerHeader header;
    if (index_) index_->storage().file().Read(0, BytesOf(header));
    if (!index_ || ImageOf(header) != ImageOf(seenHeader_)) {
        index_.reset();
        header = ReadManagerHeader(files_, definition_.indexFile());
    }
    if (CheckSizes(definition_, data_, header) != IndexState::Current) return false;
    if (!index_) OpenIndex();
    return true;
}

void RecordManager::OpenIndex() {
    inMemory_ = {};  // The data file may have changed its size.
    indexAtCurrent_ = false;
    IndexEngine index = IndexEngine::IndexOpen(files_, definition_.indexFile(), Buffering::Sparse);
    if (index.header().keyLength != definition_.keyLength()) throw index.DamageError();
    index.storage().Read(0, BytesOf(seenHeader_));
    index_ = std::move(index);
}

// Operations

RecordStatus RecordManager::PerformRecordOp(RecordCall& call, std::span<char> record) {
    const std::string_view image = ViewOf(record);
    switch (call.recordOp) {
        case AddRecord:
        case RewriteRecord:
        case DeleteRecord:
            return WhileLocked(Access::Exclusive, [&] {
                Change change = Prepare(call.recordOp, image);
                if (change.status != StatusOk) return change.status;
                StoreRecord(change.recordNumber, change.image);
                if (change.current) current_ = std::move(change.current);
                return change.status;
            });
        case ReturnToPosition:
            return WhileLocked(Access::Shared, [&] { return ReturnTo(call.position, record); });
        case ReadNext:
        case ReadPrevious: return WhileLocked(Access::Shared, [&] { return ReadOn(call, record); });
        case SavePosition: call.position = current_ ? current_->position : Bookmark{}; return StatusOk;
        case StartSearch: call.searchKey = SearchKeyOf(image); return StatusOk;
        case ComputeKey: call.currentKey = definition_.KeyOf(image); return StatusOk;
        case ReadByKey:
        case ReadKeyAtLeast:
        case ReadFirstMatch:
        case ReadFirst:
        case ReadLast: return WhileLocked(Access::Shared, [&] { return Read(call, record); });
        default:
            // Opening, closing and creating are the access block's; any other number is a caller's fault.
            throw ProgramError{ErrFileOperation,
                               Concat(data_.name(), ": operation ",
                                      std::to_string(static_cast<int>(call.recordOp)), " is not supported.")}
                .About(data_.name());
    }
}

void RecordManager::ForEach(std::string_view prefix,
                            const std::function<void(std::string_view image)>& visit) {
    WhileLocked(Access::Shared, [&] {
        indexAtCurrent_ = false;
        const std::string start = Concat(definition_.keyNumber, prefix);
        for (IndexResult at = index_->IndexFindPrefix(start); at && index_->key().starts_with(start);
             at = index_->IndexNext()) {
            visit(Listed(at.recordNumber));
        }
    });
}

void RecordManager::Freeze() {
    frozenData_ = WhileLocked(Access::Shared, [this] {
        std::string records = files_.ReadAll(data_.name(), MostBytesOfRecords(definition_.recordLength));
        CheckIndex(definition_, records, *index_);
        return records;
    });
    inMemory_ = *frozenData_;
}

// Reading

RecordStatus RecordManager::Read(const RecordCall& call, std::span<char> record) {
    IndexResult found;
    switch (call.recordOp) {
        case ReadByKey: found = index_->IndexFind(definition_.KeyOf(ViewOf(record))); break;
        case ReadKeyAtLeast:
            found = index_->IndexFind(definition_.KeyOf(ViewOf(record)));
            if (found.recordNumber > 0) found.status = IndexStatus::IndexOk;
            break;
        case ReadFirstMatch: found = index_->IndexFindPrefix(call.searchKey); break;
        case ReadFirst: found = index_->IndexFirst(); break;
        case ReadLast: found = index_->IndexLast(); break;
        default: found = Step(call.recordOp); break;
    }
    indexAtCurrent_ = static_cast<bool>(found);
    if (!found) return StatusNotFound;
    current_ = {{found.recordNumber, std::string{index_->key()}}, Listed(found.recordNumber)};
    Store(record, current_->image);
    return StatusOk;
}

RecordStatus RecordManager::ReadOn(const RecordCall& call, std::span<char> record) {
    RecordStatus status = Read(call, record);
    while (status == StatusOk && call.passOver && call.passOver()) {
        if (inMemory_.empty() && (mapping_ = data_.Map())) inMemory_ = {mapping_.get(), data_.size()};
        status = Read(call, record);
    }
    return status;
}

IndexResult RecordManager::Step(RecordOp direction) {
    const bool forward = direction == ReadNext;
    if (!current_) return forward ? index_->IndexFirst() : index_->IndexLast();
    if (!indexAtCurrent_ && !index_->Locate(current_->position.recordKey, current_->position.recordNumber)) {
        // The record is gone, so a search for its key stops at the one after it.
        const int following = index_->IndexFind(current_->position.recordKey).recordNumber;
        if (forward) return {following > 0 ? IndexStatus::IndexOk : IndexStatus::IndexNotFound, following};
    }
    return forward ? index_->IndexNext() : index_->IndexPrevious();
}

RecordStatus RecordManager::ReturnTo(const Bookmark& position, std::span<char> record) {
    indexAtCurrent_ = index_->Locate(position.recordKey, position.recordNumber);
    if (!indexAtCurrent_) return StatusNotFound;
    current_ = {position, Listed(position.recordNumber)};
    Store(record, current_->image);
    return StatusOk;
}

std::string RecordManager::Stored(int recordNumber) const {
    std::string image(definition_.recordLength, '\0');
    const std::size_t offset = (recordNumber - 1) * image.size();
    if (offset + image.size() <= inMemory_.size()) {
        inMemory_.copy(image.data(), image.size(), offset);
    } else {
        data_.Read(offset, image);
    }
    return image;
}

/// The record at the index's position, which must be the one that the index takes it for.
std::string RecordManager::Listed(int recordNumber) const {
    std::string image = Stored(recordNumber);
    if (!definition_.IsListedAs(image, index_->key())) throw index_->DamageError();
    return image;
}

/// A criterion matches anywhere in its field, so only one that fills the field fixes that part of the key.
std::string RecordManager::SearchKeyOf(std::string_view criteria) const {
    std::string key = definition_.keyNumber;
    for (const KeySegment& segment : definition_.segments) {
        const std::string_view criterion = Mid(criteria, segment.start, segment.length);
        if (criterion.ends_with(' ')) break;
        key += criterion;
    }
    return key;
}

// Writing

RecordStatus RecordManager::PerformWithEntries(RecordCall& call, std::span<char> record,
                                               const Entries& entries) {
    if (!IsChange(call.recordOp)) return PerformRecordOp(call, record);
    return WhileLocked(Access::Exclusive, [&] {
        Change change = Prepare(call.recordOp, ViewOf(record));
        if (change.status != StatusOk) return change.status;
        RecordManager& log = entries.file;
        log.WhileLocked(Access::Exclusive, [&] {
            log.PrepareAppend(entries.records);
            std::string appended;
            for (const std::string& entry : entries.records) appended += entry;
            StoreWithEntries(change, log, appended, entries.job);
        });
        if (change.current) current_ = std::move(change.current);
        return change.status;
    });
}

RecordManager::Change RecordManager::Prepare(RecordOp op, std::string_view image) {
    if (op == AddRecord) return Add(image);
    if (op == RewriteRecord) return Rewrite(image);
    return Erase();
}

RecordManager::Change RecordManager::Add(std::string_view image) {
    const std::string key = definition_.KeyOf(image);
    if (KeyIsTaken(key)) return {DuplicateKey};
    const int recordNumber = index_->IndexAdd(key);
    const bool reused = std::cmp_less_equal(recordNumber, data_.size() / definition_.recordLength);
    if (reused && !IsAllZero(Stored(recordNumber))) throw index_->DamageError();
    return {StatusOk, recordNumber, std::string{image}, Current{{recordNumber, key}, std::string{image}}};
}

RecordManager::Change RecordManager::Rewrite(std::string_view image) {
    if (!current_) return {StatusNotFound};
    const auto [recordNumber, oldKey] = current_->position;
    if (Stored(recordNumber) != current_->image) return {ChangedByOtherUser};
    const std::string key = definition_.KeyOf(image);
    if (key != oldKey) {
        if (KeyIsTaken(key)) return {DuplicateKey};
        if (index_->IndexDelete(oldKey, recordNumber) != IndexStatus::IndexOk) throw index_->DamageError();
        index_->IndexInsert(key, recordNumber);
    }
    return {StatusOk, recordNumber, std::string{image}, Current{{recordNumber, key}, std::string{image}}};
}

RecordManager::Change RecordManager::Erase() {
    if (!current_) return {StatusNotFound};
    const auto& [recordNumber, key] = current_->position;
    if (Stored(recordNumber) != current_->image) return {ChangedByOtherUser};
    if (index_->IndexDeleteAndFree(key, recordNumber) != IndexStatus::IndexOk) throw index_->DamageError();
    return {StatusOk, recordNumber, Repeat('\0', definition_.recordLength), std::nullopt};
}

/// Lists the records at the end of the file, in memory.
void RecordManager::PrepareAppend(std::span<const std::string> records) {
    indexAtCurrent_ = false;
    int first = 0;
    for (const std::string& image : records) {
        const std::string key = definition_.KeyOf(image);
        if (KeyIsTaken(key))
            throw ProgramError{ErrIndexDamaged,
                               Concat("The index ", definition_.indexFile(), " refuses the entry.")}
                .About(definition_.indexFile());
        const int recordNumber = index_->IndexAppend(key);
        if (first == 0) first = recordNumber;
    }
    if (OffsetOf(first) != data_.size()) throw index_->DamageError();
}

bool RecordManager::KeyIsTaken(std::string_view key) {
    indexAtCurrent_ = false;
    return definition_.uniqueKeys && index_->IndexFind(key);
}

std::uint64_t RecordManager::OffsetOf(int recordNumber) const {
    return static_cast<std::uint64_t>(recordNumber - 1) * definition_.recordLength;
}

ManagerHeader RecordManager::MarkedHeader() {
    ManagerHeader header = seenHeader_;
    header.BeginWrite();
    index_->storage().Write(header.managerAreaOffset(), header.managerArea());
    return header;
}

/// Puts a record, and the changes of the index that are waiting in memory, on the disk.
void RecordManager::StoreRecord(int recordNumber, std::string_view image) {
    indexAtCurrent_ = false;
    BufferedFile& changes = index_->storage();
    File& index = changes.file();
    const std::uint64_t offset = OffsetOf(recordNumber);
    const std::string oldImage = Stored(recordNumber);
    const std::uint64_t oldDataSize = data_.size();
    const std::uint64_t oldIndexSize = index.size();
    ManagerHeader header = MarkedHeader();

    bool indexTouched = false;
    try {
        WriteMark(header);
        index.Sync();
        // All that can fill the disk comes before the first change to the tree.
        index.Reserve(changes.size());
        data_.Write(offset, image);
        data_.Sync();
        indexTouched = true;
        changes.Flush();
        index.Sync();
        // Not flushed: should this be lost, the index is only rebuilt once more than it need be.
        header.EndWrite();
        WriteMark(header);
    } catch (const ProgramError&) {
        if (indexTouched) {
            // The mark stays, but the header must not count a record that is about to be taken back.
            header.BeginWrite();
            index.Write(0, ImageOf(header));
            index.Sync();
        }
        if (offset < oldDataSize && Stored(recordNumber) != oldImage) data_.Write(offset, oldImage);
        if (data_.size() != oldDataSize) data_.Truncate(oldDataSize);
        if (!indexTouched) {
            if (index.size() != oldIndexSize) index.Truncate(oldIndexSize);
            WriteMark(seenHeader_);
        }
        throw;
    }
}

/// As `StoreRecord`, with the entries that the log has listed at its end in memory. Whoever finds the save
/// record without its writer completes the unit from it, so from then on nothing is taken back.
void RecordManager::StoreWithEntries(const Change& change, RecordManager& log, std::string_view entries,
                                     std::string_view job) {
    indexAtCurrent_ = false;
    BufferedFile& changes = index_->storage();
    BufferedFile& logChanges = log.index_->storage();
    const std::uint64_t oldIndexSize = changes.file().size();
    const std::uint64_t oldLogIndexSize = logChanges.file().size();
    const std::uint64_t logOffset = log.data_.size();
    ManagerHeader header = MarkedHeader();
    ManagerHeader logHeader = log.MarkedHeader();
    SaveRecord save{.job = std::string{job},
                    .recordNumber = change.recordNumber,
                    .before = Stored(change.recordNumber),
                    .after = change.image,
                    .companion = log.definition_.name,
                    .companionSize = logOffset,
                    .entries = std::string{entries}};

    // Up to the save record, a failure leaves the files as they were.
    bool placed = false;
    try {
        // All that can fill the disk comes first, as the data files' writes are the save record's to repeat.
        changes.file().Reserve(changes.size());
        logChanges.file().Reserve(logChanges.size());
        data_.Claim(OffsetOf(change.recordNumber) + change.image.size());
        log.data_.Claim(logOffset + entries.size());
        WriteMark(header);
        save.master = data_.identity();  // Once nothing more is done to it before the record.
        File draft = files_.Open(kSaveRecordDraft, OpenMode::Replace);
        draft.Write(0, save.Text());
        draft.Sync();
        files_.Rename(kSaveRecordDraft, kSaveRecord);
        placed = true;
        files_.SyncDirectory();  // Or a host that goes down could keep the writes and lose the record.
    } catch (const ProgramError& error) {
        // Under its own name the record may be on the disk whatever a flush says, and whoever finds it
        // completes the save. So it stays, and the operator is told that the save is still to be completed:
        // a removal that could not be flushed would leave a save that the screen promises and nobody makes.
        if (placed || files_.Exists(kSaveRecord)) throw CannotBeCompletedYet(error, job);
        files_.RemoveQuietly(kSaveRecordDraft);
        if (changes.file().size() != oldIndexSize) changes.file().Truncate(oldIndexSize);
        if (logChanges.file().size() != oldLogIndexSize) logChanges.file().Truncate(oldLogIndexSize);
        WriteMark(seenHeader_);
        throw;
    }

    try {
        log.WriteMark(logHeader);
        // The entries are on the disk before the master changes: a master's record as the save leaves it can
        // be zeros, or the same as before, and only the entries then tell that the save has begun.
        log.data_.Write(logOffset, entries);
        log.data_.Sync();
        data_.Write(OffsetOf(change.recordNumber), change.image);
        data_.Sync();
        changes.Flush();
        logChanges.Flush();
        for (File* file : {&changes.file(), &logChanges.file()}) file->Sync();
        files_.Remove(kSaveRecord);
    } catch (const ProgramError& error) {
        throw CannotBeCompletedYet(error, job);
    }
    // The save is made. Should the removal be lost all the same, the record finds the save complete, and only
    // goes; should a mark stay, the index is only rebuilt once more than it need be. Not flushed, as in
    // `StoreRecord`.
    SyncDirectoryQuietly();
    try {
        header.EndWrite();
        WriteMark(header);
        logHeader.EndWrite();
        log.WriteMark(logHeader);
    } catch (const ProgramError&) {
        index_.reset();
        log.index_.reset();
    }
}

bool RecordManager::SyncDirectoryQuietly() const {
    try {
        files_.SyncDirectory();
        return true;
    } catch (const ProgramError&) {
        return false;
    }
}

void RecordManager::WriteMark(const ManagerHeader& header) {
    index_->storage().file().Write(header.managerAreaOffset(), header.managerArea());
}

}  // namespace ordax
