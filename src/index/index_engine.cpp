#include "index/index_engine.h"

#include <cstdlib>

namespace ordax {
namespace {

constexpr std::size_t kMaxDepth = 50;

std::uint64_t OffsetOf(int record) { return static_cast<std::uint64_t>(record - 1) * kIndexRecordLength; }

}  // namespace

IndexEngine::IndexEngine(std::string_view name, std::optional<BufferedFile> file)
    : name_{name}, file_{std::move(file)} {}

IndexEngine IndexEngine::IndexOpen(const Files& files, std::string_view name, Buffering buffering) {
    if (!files.Exists(name)) return {name, std::nullopt};
    IndexEngine index{name, BufferedFile{files.Open(name, OpenMode::Update), buffering}};
    index.ReadIndexHeader();
    return index;
}

IndexEngine IndexEngine::IndexCreate(const Files& files, std::string_view name, int keyLength) {
    IndexEngine index{name, BufferedFile{files.Open(name, OpenMode::Replace)}};
    IndexHeaderRecord first;
    first.header = index.header_.emplace(IndexHeader::ForKeyLength(keyLength));
    IndexNode root{NodeType::LeafNode, keyLength};
    root.Append(SentinelKey(keyLength), 0);
    index.WriteRecord(1, first);
    index.WriteRecord(first.header.rootNode, root.record());
    return index;
}

void IndexEngine::IndexClose() {
    if (file_) file_->Flush();
}

const IndexHeader& IndexEngine::header() const {
    if (!header_)
        throw ProgramError{ErrIndexDamaged, Concat("The index ", name_, " is missing.")}.About(name_);
    return *header_;
}

ProgramError IndexEngine::DamageError(int place) const {
    return ProgramError{ErrIndexDamaged, Concat("The index ", name_, " is damaged or out of date."), place}
        .About(name_);
}

// Records

template <RecordLayout Record>
Record IndexEngine::ReadRecord(int number) {
    Record record;
    try {
        file_->Read(OffsetOf(number), BytesOf(record));
    } catch (ProgramError& error) {
        error.MarkInsideIndex();
        throw;
    }
    return record;
}

template <RecordLayout Record>
void IndexEngine::WriteRecord(int number, const Record& record) {
    file_->Write(OffsetOf(number), ImageOf(record));
}

void IndexEngine::ReadIndexHeader() {
    // An audit reads all of it.
    if (file_->size() > kLargestIndexFile) throw DamageError();
    const auto header = ReadRecord<IndexHeader>(1);
    if (header.recordType == NodeType{}) return;
    if (!header.plausible(file_->size() / kIndexRecordLength)) throw DamageError();
    header_ = header;
}

IndexNode IndexEngine::ReadNode(int number) {
    if (number < 2 || number > header().lastNode) throw DamageError();
    const auto record = ReadRecord<IndexNodeRecord>(number);
    const bool inTree = record.nodeType == NodeType::LeafNode || record.nodeType == NodeType::InnerNode;
    if (!inTree || record.usedLength <= 0 || record.usedLength > header_->entryAreaLength ||
        record.usedLength % header_->entryLength() != 0) {
        throw DamageError();
    }
    return {record, header_->keyLength};
}

FreeNodeRecord IndexEngine::ReadFreeNode(int number) {
    if (number < 2 || number > header_->lastNode) throw DamageError();
    const auto record = ReadRecord<FreeNodeRecord>(number);
    if (record.nodeType != NodeType::FreeNode) throw DamageError();
    return record;
}

FreeRecordPage IndexEngine::ReadFreePage(int number) {
    if (number < 2 || number > header_->lastNode) throw DamageError();
    const auto page = ReadRecord<FreeRecordPage>(number);
    if (page.nodeType != NodeType::FreePage || page.count < 1 || page.count > header_->numbersPerPage()) {
        throw DamageError();
    }
    return page;
}

// Searching and walking

template <typename Choose>
void IndexEngine::Descend(int node, Choose choose) {
    for (;;) {
        const IndexNode& current = leaf_.emplace(ReadNode(node));
        const int entry = choose(current);
        if (entry == current.count() || path_.size() == kMaxDepth) throw DamageError();
        path_.push_back({node, entry});
        if (current.isLeaf()) return;
        node = current.pointer(entry);
    }
}

IndexResult IndexEngine::Position(bool found) const {
    const int recordNumber = leaf_->pointer(path_.back().entry);
    if (recordNumber < 0 || (recordNumber == 0 && key() != SentinelKey(header_->keyLength)))
        throw DamageError();
    return {found && recordNumber > 0 ? IndexStatus::IndexOk : IndexStatus::IndexNotFound, recordNumber};
}

IndexResult IndexEngine::IndexFind(std::string_view key) { return IndexFindPrefix(Padded(key)); }

IndexResult IndexEngine::IndexFindPrefix(std::string_view prefix) {
    path_.clear();
    distance_ = 0;
    Descend(header().rootNode, [prefix](const IndexNode& node) { return node.FirstNotBelow(prefix); });
    return Position(key().starts_with(prefix));
}

IndexResult IndexEngine::IndexFirst() { return IndexFindPrefix(""); }

IndexResult IndexEngine::IndexLast() {
    path_.clear();
    distance_ = 0;
    Descend(header().rootNode, [](const IndexNode& node) { return node.count() - 1; });
    return Position(Step(-1));
}

IndexResult IndexEngine::IndexNext() {
    if (path_.empty()) return {};
    if (!Position(true)) return Position(false);
    if (!Step(+1)) throw DamageError();  // The sentinel is missing.
    if (const IndexResult next = Position(true)) return next;
    Step(-1);
    return Position(false);
}

IndexResult IndexEngine::IndexPrevious() { return path_.empty() ? IndexResult{} : Position(Step(-1)); }

/// Moves the position by one entry, to the sentinel if that is next. False when there is no such entry.
bool IndexEngine::Step(int direction) {
    const auto hasNeighbour = [direction](const IndexNode& node, const PathStep& at) {
        return at.entry + direction >= 0 && at.entry + direction < node.count();
    };
    std::size_t level = path_.size() - 1;
    std::optional<IndexNode> inner;  // Where the way turns down again, if it leaves the leaf.
    while (!hasNeighbour(inner ? *inner : *leaf_, path_[level])) {
        if (level == 0) return false;
        inner = ReadNode(path_[--level].node);
    }
    path_.resize(level + 1);
    path_.back().entry += direction;
    if (inner) {
        Descend(inner->pointer(path_.back().entry),
                [direction](const IndexNode& child) { return direction > 0 ? 0 : child.count() - 1; });
    }
    // Nodes that share a child would lead a walk through more entries than the file can hold.
    distance_ += direction;
    if (std::abs(distance_) > header_->lastNode * header_->entriesPerNode()) throw DamageError();
    return true;
}

bool IndexEngine::Locate(std::string_view key, int recordNumber) {
    const std::string wanted = Padded(key);
    for (IndexResult at = IndexFind(wanted); at && this->key() == wanted; at = IndexNext()) {
        if (at.recordNumber == recordNumber) return true;
    }
    return false;
}

// Auditing

class IndexEngine::Auditor {
public:
    explicit Auditor(IndexEngine& index)
        : index_{index},
          met_(index.header().lastDataRecord),
          keys_(met_.size()),
          image_{index.storage().LoadAll()} {}

    std::vector<std::string_view> Run() && {
        Walk(index_.header_->rootNode, 1);
        Require(ended_ && lastKey_ == SentinelKey(index_.header_->keyLength));
        WalkFreeLists();
        return std::move(keys_);
    }

private:
    void WalkFreeLists() {
        const IndexHeader& header = *index_.header_;
        for (int next = header.freeRecordPage; next != 0;) {
            const FreeRecordPage page = index_.ReadFreePage(next);
            for (const int number : std::span{page.numbers}.first(page.count)) Meet(number);
            next = page.nextPage;
        }
        for (int next = header.freeNode, length = 0; next != 0; next = index_.ReadFreeNode(next).nextFreeNode)
            Require(++length < header.lastNode);
    }

    void Walk(int number, std::size_t depth) {
        const IndexNode node = index_.ReadNode(number);
        if (node.isLeaf() && leafDepth_ == 0) leafDepth_ = depth;
        Require(node.isLeaf() == (depth == leafDepth_) && depth <= kMaxDepth);
        for (int entry = 0; entry < node.count(); ++entry) {
            const std::string_view key =
                image_.substr(OffsetOf(number) + node.keyOffset(entry), node.key(entry).size());
            const int pointer = node.pointer(entry);
            if (node.isLeaf()) {
                Require(!ended_ && key >= std::exchange(lastKey_, key));
                ended_ = pointer == 0;
                if (!ended_) keys_[Meet(pointer)] = key;
            } else {
                Walk(pointer, depth + 1);
                Require(key == lastKey_);
            }
        }
    }

    /// Returns the record's place in `keys_`.
    std::size_t Meet(int recordNumber) {
        Require(recordNumber >= 1 && recordNumber <= std::ssize(met_) && !met_[recordNumber - 1]);
        met_[recordNumber - 1] = true;
        return recordNumber - 1;
    }

    void Require(bool rule, int place = __builtin_LINE()) const {
        if (!rule) throw index_.DamageError(place);
    }

    IndexEngine& index_;
    std::vector<bool> met_;
    std::vector<std::string_view> keys_;
    std::string_view image_;
    std::string_view lastKey_;  ///< Of the leaves so far.
    std::size_t leafDepth_ = 0;
    bool ended_ = false;  ///< The entry that points to no record has been passed.
};

std::vector<std::string_view> IndexEngine::Audit() { return Auditor{*this}.Run(); }

// Changing

void IndexEngine::IndexInsert(std::string_view key, int recordNumber) {
    IndexFind(key);
    RequireRoomToInsert();
    InsertAtPath(Padded(key), recordNumber);
}

int IndexEngine::IndexAdd(std::string_view key) {
    IndexFind(key);
    RequireRoomToInsert();
    const int recordNumber = AllocDataRecord();
    InsertAtPath(Padded(key), recordNumber);
    return recordNumber;
}

int IndexEngine::IndexAppend(std::string_view key) {
    IndexFind(key);
    RequireRoomToInsert();
    const int recordNumber = NextDataRecord();
    InsertAtPath(Padded(key), recordNumber);
    return recordNumber;
}

IndexStatus IndexEngine::IndexDelete(std::string_view key, int recordNumber) {
    if (!Locate(key, recordNumber)) return IndexStatus::IndexNotFound;
    RemoveAtPath();
    return IndexStatus::IndexOk;
}

IndexStatus IndexEngine::IndexDeleteAndFree(std::string_view key, int recordNumber) {
    if (!Locate(key, recordNumber)) return IndexStatus::IndexNotFound;
    const bool needsPage = header_->freeRecordPage == 0 ||
                           ReadFreePage(header_->freeRecordPage).count == header_->numbersPerPage();
    if (needsPage && leaf_->count() > 1)
        RequireNodes(1);  // A leaf that empties gives its record to the page.
    RemoveAtPath();

    FreeRecordPage page =
        needsPage ? FreeRecordPage::Before(header_->freeRecordPage) : ReadFreePage(header_->freeRecordPage);
    if (needsPage) header_->freeRecordPage = AllocateNode();
    page.numbers.at(page.count) = recordNumber;
    page.count = page.count + 1;
    WriteRecord(header_->freeRecordPage, page);
    WriteIndexHeader();
    return IndexStatus::IndexOk;
}

/// Each full node at the end of the path splits, and a root that splits needs a new root too.
void IndexEngine::RequireRoomToInsert() {
    int splits = 0;
    for (auto at = path_.rbegin();
         at != path_.rend() && ReadNode(at->node).count() == header_->entriesPerNode(); ++at) {
        ++splits;
    }
    RequireNodes(splits == std::ssize(path_) ? splits + 1 : splits);
}

void IndexEngine::RequireNodes(int needed) {
    needed -= kMaxRecords - header_->lastNode;
    for (int free = header_->freeNode; needed > 0 && free != 0; --needed)
        free = ReadFreeNode(free).nextFreeNode;
    if (needed > 0) throw FileFullError(name_);
}

void IndexEngine::InsertAtPath(std::string key, int pointer) {
    const int half = header_->splitLength / header_->entryLength();
    bool placed = false;
    for (; !placed && !path_.empty(); path_.pop_back()) {
        const PathStep at = path_.back();
        IndexNode node = ReadNode(at.node);
        placed = node.count() < header_->entriesPerNode();
        if (placed) {
            node.Insert(at.entry, key, pointer);
        } else {
            // The lower half moves out, so the parent's entry for this node stays true.
            IndexNode lower = node.SplitOff(half);
            if (at.entry < half) {
                lower.Insert(at.entry, key, pointer);
            } else {
                node.Insert(at.entry - half, key, pointer);
            }
            key = lower.lastKey();
            pointer = AllocateNode();
            WriteRecord(pointer, lower.record());
        }
        WriteRecord(at.node, node.record());
    }
    if (!placed) {
        IndexNode root{NodeType::InnerNode, header_->keyLength};
        root.Append(key, pointer);
        root.Append(SentinelKey(header_->keyLength), header_->rootNode);
        header_->rootNode = AllocateNode();
        WriteRecord(header_->rootNode, root.record());
    }
    path_.clear();
    WriteIndexHeader();
}

void IndexEngine::RemoveAtPath() {
    std::optional<std::string> newLastKey;  // Of the child below; nothing while entries are being removed.
    for (; !path_.empty(); path_.pop_back()) {
        const PathStep at = path_.back();
        IndexNode node = ReadNode(at.node);
        const bool wasLast = at.entry == node.count() - 1;
        if (newLastKey) {
            node.SetKey(at.entry, *newLastKey);
        } else {
            node.Erase(at.entry);
        }
        if (node.count() == 0) {
            WriteRecord(at.node, FreeNodeRecord{NodeType::FreeNode, header_->freeNode, {}});
            header_->freeNode = at.node;
            continue;
        }
        WriteRecord(at.node, node.record());
        if (!wasLast) break;
        newLastKey = node.lastKey();
    }
    if (path_.empty()) throw DamageError();  // The root ends with the sentinel, which is never removed.
    path_.clear();
    WriteIndexHeader();
}

int IndexEngine::AllocateNode() {
    const int free = header_->freeNode;
    if (free == 0) return header_->lastNode = header_->lastNode + 1;
    header_->freeNode = ReadFreeNode(free).nextFreeNode;
    return free;
}

int IndexEngine::AllocDataRecord() {
    if (header_->freeRecordPage == 0) return NextDataRecord();
    FreeRecordPage page = ReadFreePage(header_->freeRecordPage);
    page.count = page.count - 1;
    const int recordNumber = page.numbers.at(page.count);
    if (recordNumber < 1) throw DamageError();
    if (page.count > 0) {
        WriteRecord(header_->freeRecordPage, page);
    } else {
        header_->freeRecordPage = page.nextPage;
    }
    return recordNumber;
}

int IndexEngine::NextDataRecord() {
    if (header_->lastDataRecord == kMaxRecords) throw FileFullError(name_.substr(0, name_.find('.')));
    return header_->lastDataRecord = header_->lastDataRecord + 1;
}

}  // namespace ordax
