#include "store/record_manager.h"

#include <utility>

#include "store/reindex.h"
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
auto RecordManager::whileLocked(Access access, Operation operation) {
    if (access == Access::Shared) {
        if (frozenData_) return operation();
        const FileLock lock{data_, Access::Shared};
        if (catchUp()) return operation();
    }
    const FileLock lock{data_, Access::Exclusive};
    if (data_.superseded()) {
        throw ProgramError{ErrDeviceIo,
                           data_.name() + " has been replaced while it was open.  Nothing was written."}
            .About(data_.name());
    }
    if (index_ && index_->storage().file().superseded()) index_.reset();
    if (!catchUp()) {
        RebuildIndex(files_, definition_);
        files_.syncDirectory();
        openIndex();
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
    whileLocked(Access::Shared, [] {});  // Opens the index, and mends it if need be.
}

void RecordManager::create(const Files& files, std::string_view baseName, const ManagerHeader& image) {
    const std::optional<FileDefinition> file = image.definition(baseName);
    if (!file || !file->usable())
        throw ProgramError{ErrDictionaryEntry, Concat(baseName, " has no usable key.")};
    files.buildAtomically(file->indexFile(), [&](const std::string& draft) {
        IndexEngine index = IndexEngine::IndexCreate(files, draft, file->keyLength());
        index.storage().write(image.managerAreaOffset(), image.managerArea());
        index.IndexClose();
    });
    // The data file comes last: it is what says that the file exists.
    files.open(file->dataFile(), OpenMode::Replace);
    files.syncDirectory();
}

// Keeping up with other workstations

/// Brings our view of the index up to date. False when the index must be rebuilt first.
bool RecordManager::catchUp() {
    ManagerHeader header;
    if (index_) index_->storage().file().read(0, BytesOf(header));
    if (!index_ || ImageOf(header) != ImageOf(seenHeader_)) {
        index_.reset();
        header = ReadManagerHeader(files_, definition_.indexFile());
    }
    if (CheckSizes(definition_, data_, header) != IndexState::Current) return false;
    if (!index_) openIndex();
    return true;
}

void RecordManager::openIndex() {
    indexAtCurrent_ = false;
    IndexEngine index = IndexEngine::IndexOpen(files_, definition_.indexFile(), Buffering::Sparse);
    if (index.header().keyLength != definition_.keyLength()) throw index.damaged();
    index.storage().read(0, BytesOf(seenHeader_));
    index_ = std::move(index);
}

// Operations

RecordStatus RecordManager::PerformRecordOp(RecordCall& call, std::span<char> record) {
    const std::string_view image = ViewOf(record);
    switch (call.recordOp) {
        case AddRecord: return whileLocked(Access::Exclusive, [&] { return add(image); });
        case RewriteRecord: return whileLocked(Access::Exclusive, [&] { return rewrite(image); });
        case DeleteRecord: return whileLocked(Access::Exclusive, [&] { return erase(); });
        case ReturnToPosition:
            return whileLocked(Access::Shared, [&] { return returnTo(call.position, record); });
        case SavePosition: call.position = current_ ? current_->position : Bookmark{}; return StatusOk;
        case StartSearch: call.searchKey = searchKeyOf(image); return StatusOk;
        case ComputeKey: call.currentKey = definition_.keyOf(image); return StatusOk;
        default: return whileLocked(Access::Shared, [&] { return read(call, record); });
    }
}

void RecordManager::forEach(std::string_view prefix,
                            const std::function<void(std::string_view image)>& visit) {
    whileLocked(Access::Shared, [&] {
        indexAtCurrent_ = false;
        const std::string start = Concat(definition_.keyNumber, prefix);
        for (IndexResult at = index_->IndexFindPrefix(start); at && index_->key().starts_with(start);
             at = index_->IndexNext()) {
            visit(listed(at.recordNumber));
        }
    });
}

void RecordManager::freeze() {
    frozenData_ = whileLocked(Access::Shared, [this] {
        index_->storage().loadAll();
        return files_.readAll(data_.name());
    });
    CheckIndex(definition_, *frozenData_, *index_);
}

// Reading

RecordStatus RecordManager::read(const RecordCall& call, std::span<char> record) {
    IndexResult found;
    switch (call.recordOp) {
        case ReadByKey: found = index_->IndexFind(definition_.keyOf(ViewOf(record))); break;
        case ReadKeyAtLeast:
            found = index_->IndexFind(definition_.keyOf(ViewOf(record)));
            if (found.recordNumber > 0) found.status = IndexStatus::IndexOk;
            break;
        case ReadFirstMatch: found = index_->IndexFindPrefix(call.searchKey); break;
        case ReadFirst: found = index_->IndexFirst(); break;
        case ReadLast: found = index_->IndexLast(); break;
        default: found = step(call.recordOp); break;
    }
    indexAtCurrent_ = static_cast<bool>(found);
    if (!found) return StatusNotFound;
    current_ = {{found.recordNumber, std::string{index_->key()}}, listed(found.recordNumber)};
    Store(record, current_->image);
    return StatusOk;
}

IndexResult RecordManager::step(RecordOp direction) {
    const bool forward = direction == ReadNext;
    if (!current_) return forward ? index_->IndexFirst() : index_->IndexLast();
    if (!indexAtCurrent_ && !index_->locate(current_->position.recordKey, current_->position.recordNumber)) {
        // The record is gone, so a search for its key stops at the one after it.
        const int following = index_->IndexFind(current_->position.recordKey).recordNumber;
        if (forward) return {following > 0 ? IndexStatus::IndexOk : IndexStatus::IndexNotFound, following};
    }
    return forward ? index_->IndexNext() : index_->IndexPrevious();
}

RecordStatus RecordManager::returnTo(const Bookmark& position, std::span<char> record) {
    indexAtCurrent_ = index_->locate(position.recordKey, position.recordNumber);
    if (!indexAtCurrent_) return StatusNotFound;
    current_ = {position, listed(position.recordNumber)};
    Store(record, current_->image);
    return StatusOk;
}

std::string RecordManager::stored(int recordNumber) const {
    std::string image(definition_.recordLength, '\0');
    const std::size_t offset = (recordNumber - 1) * image.size();
    if (frozenData_) {
        Mid(*frozenData_, offset + 1, image.size()).copy(image.data(), image.size());
    } else {
        data_.read(offset, image);
    }
    return image;
}

/// The record at the index's position, which must be the one that the index takes it for.
std::string RecordManager::listed(int recordNumber) const {
    std::string image = stored(recordNumber);
    if (!definition_.IsListedAs(image, index_->key())) throw index_->damaged();
    return image;
}

/// A criterion matches anywhere in its field, so only one that fills the field fixes that part of the key.
std::string RecordManager::searchKeyOf(std::string_view criteria) const {
    std::string key = definition_.keyNumber;
    for (const KeySegment& segment : definition_.segments) {
        const std::string_view criterion = Mid(criteria, segment.start, segment.length);
        if (criterion.ends_with(' ')) break;
        key += criterion;
    }
    return key;
}

// Writing

RecordStatus RecordManager::add(std::string_view image) {
    const std::string key = definition_.keyOf(image);
    if (keyIsTaken(key)) return DuplicateKey;
    const int recordNumber = index_->IndexAdd(key);
    const bool reused = std::cmp_less_equal(recordNumber, data_.size() / definition_.recordLength);
    if (reused && !IsAllZero(stored(recordNumber))) throw index_->damaged();
    store(recordNumber, image);
    current_ = {{recordNumber, key}, std::string{image}};
    return StatusOk;
}

RecordStatus RecordManager::rewrite(std::string_view image) {
    if (!current_) return StatusNotFound;
    const auto [recordNumber, oldKey] = current_->position;
    if (stored(recordNumber) != current_->image) return ChangedByOtherUser;
    const std::string key = definition_.keyOf(image);
    if (key != oldKey) {
        if (keyIsTaken(key)) return DuplicateKey;
        if (index_->IndexDelete(oldKey, recordNumber) != IndexStatus::IndexOk) throw index_->damaged();
        index_->IndexInsert(key, recordNumber);
    }
    store(recordNumber, image);
    current_ = {{recordNumber, key}, std::string{image}};
    return StatusOk;
}

RecordStatus RecordManager::erase() {
    if (!current_) return StatusNotFound;
    const auto& [recordNumber, key] = current_->position;
    if (stored(recordNumber) != current_->image) return ChangedByOtherUser;
    if (index_->IndexDeleteAndFree(key, recordNumber) != IndexStatus::IndexOk) throw index_->damaged();
    store(recordNumber, Repeat('\0', definition_.recordLength));
    return StatusOk;
}

bool RecordManager::keyIsTaken(std::string_view key) {
    indexAtCurrent_ = false;
    return definition_.uniqueKeys && index_->IndexFind(key);
}

/// Puts a record, and the changes of the index that are waiting in memory, on the disk.
void RecordManager::store(int recordNumber, std::string_view image) {
    indexAtCurrent_ = false;
    BufferedFile& changes = index_->storage();
    File& index = changes.file();
    const std::uint64_t offset = static_cast<std::uint64_t>(recordNumber - 1) * image.size();
    const std::string oldImage = stored(recordNumber);
    const std::uint64_t oldDataSize = data_.size();
    const std::uint64_t oldIndexSize = index.size();
    ManagerHeader header = seenHeader_;
    header.beginWrite();
    changes.write(header.managerAreaOffset(), header.managerArea());

    bool indexTouched = false;
    try {
        writeMark(header);
        index.sync();
        // All that can fill the disk comes before the first change to the tree.
        index.reserve(changes.size());
        data_.write(offset, image);
        data_.sync();
        indexTouched = true;
        changes.flush();
        index.sync();
        // Not flushed: should this be lost, the index is only rebuilt once more than it need be.
        header.endWrite();
        writeMark(header);
    } catch (const ProgramError&) {
        if (indexTouched) {
            // The mark stays, but the header must not count a record that is about to be taken back.
            header.beginWrite();
            index.write(0, ImageOf(header));
            index.sync();
        }
        if (offset < oldDataSize && stored(recordNumber) != oldImage) data_.write(offset, oldImage);
        if (data_.size() != oldDataSize) data_.truncate(oldDataSize);
        if (!indexTouched) {
            if (index.size() != oldIndexSize) index.truncate(oldIndexSize);
            writeMark(seenHeader_);
        }
        throw;
    }
}

void RecordManager::writeMark(const ManagerHeader& header) {
    index_->storage().file().write(header.managerAreaOffset(), header.managerArea());
}

}  // namespace ordax
