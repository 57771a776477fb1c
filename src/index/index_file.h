// The bytes of an index file: a B-tree of 256-byte records that maps keys to the record numbers of a data
// file, and hands out those numbers. Record 1 is the header; byte 1 of every record tells its kind.
//
// The rules of the tree:
//  - All leaves are equally deep. Within a node the keys ascend; of equal keys the newest stands first.
//  - An inner entry's key is the last key of the child it points to.
//  - The right-most node of every level ends with the sentinel, a key of bytes 255.
//  - Nodes are never merged. One that loses its last entry goes onto the free-node chain.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/text.h"

namespace ordax {

inline constexpr int kIndexRecordLength = 256;
/// A larger index is damaged, and is never read.
inline constexpr std::uint64_t kLargestIndexFile = MostBytesOfRecords(kIndexRecordLength);

enum class NodeType : char {
    HeaderRecord = 'C',
    LeafNode = 'D',
    InnerNode = 'I',
    FreeNode = 'U',
    FreePage = 'P'
};

/// The beginning of record 1. The rest of that record belongs to the record manager.
struct IndexHeader {
    NodeType recordType = NodeType::HeaderRecord;
    Int16 rootNode = 2;
    Int16 nodeLength = kIndexRecordLength;
    Int16 keyLength;
    Int16 entryAreaLength;
    Int16 splitLength;
    Int16 lastDataRecord;
    Int16 freeRecordPage;
    Int16 lastNode = 2;
    Int16 freeNode;

    /// The header of a new index.
    static IndexHeader ForKeyLength(int keyLength);

    int entryLength() const { return keyLength + 2; }
    int entriesPerNode() const { return entryAreaLength / entryLength(); }
    int numbersPerPage() const { return (entryAreaLength - 2) / 2; }
    /// Whether this can be the header of a file of `Records` records.
    bool plausible(std::uint64_t records) const;
};
static_assert(sizeof(IndexHeader) == 19);

/// All of record 1, as a new index has it.
struct IndexHeaderRecord {
    IndexHeader header;
    char closeMarker = '\0';
    Text<236> managerArea;
};
static_assert(sizeof(IndexHeaderRecord) == kIndexRecordLength);

struct IndexNodeRecord {
    NodeType nodeType = NodeType::LeafNode;
    Int16 usedLength;
    Text<253> entries;  ///< Each a key followed by a record number.
};
static_assert(sizeof(IndexNodeRecord) == kIndexRecordLength);

struct FreeNodeRecord {
    NodeType nodeType = NodeType::FreeNode;
    Int16 nextFreeNode;
    Text<253> rest;
};
static_assert(sizeof(FreeNodeRecord) == kIndexRecordLength);

/// Data-record numbers that have been freed. The last one listed is handed out first.
struct FreeRecordPage {
    NodeType nodeType = NodeType::FreePage;
    Int16 nextPage;
    Int16 count;
    std::array<Int16, 125> numbers;
    Text<1> rest;

    /// An empty page, its list blank, in front of `nextPage`.
    static FreeRecordPage Before(int nextPage);
};
static_assert(sizeof(FreeRecordPage) == kIndexRecordLength);

std::string SentinelKey(int keyLength);

/// A leaf or an inner node, seen as its entries, which count from 0.
class IndexNode {
public:
    IndexNode(const IndexNodeRecord& record, int keyLength) : record_{record}, keyLength_{keyLength} {}
    /// A node without entries.
    IndexNode(NodeType type, int keyLength) : IndexNode{IndexNodeRecord{type, 0, {}}, keyLength} {}

    const IndexNodeRecord& record() const { return record_; }
    bool isLeaf() const { return record_.nodeType == NodeType::LeafNode; }
    int count() const { return record_.usedLength / entryLength(); }
    std::string_view key(int entry) const {
        return record_.entries.view().substr(offsetOf(entry), keyLength_);
    }
    std::string_view lastKey() const { return key(count() - 1); }
    /// Where the key lies in the node's record.
    int keyOffset(int entry) const { return kIndexRecordLength - Length(record_.entries) + offsetOf(entry); }
    int pointer(int entry) const;

    /// The first entry whose key, over the length of `wanted`, is not below it; `count()` if there is none.
    int FirstNotBelow(std::string_view wanted) const;

    void SetKey(int entry, std::string_view key);
    void Insert(int entry, std::string_view key, int pointer);
    void Append(std::string_view key, int pointer) { Insert(count(), key, pointer); }
    void Erase(int entry);
    /// Moves the first `entries` entries into a new node.
    IndexNode SplitOff(int entries);

private:
    int entryLength() const { return keyLength_ + 2; }
    int offsetOf(int entry) const { return entry * entryLength(); }
    /// Puts `bytes` in the place of `length` bytes of the entries in use.
    void Splice(int offset, int length, std::string_view bytes);

    IndexNodeRecord record_;
    int keyLength_;
};

}  // namespace ordax
