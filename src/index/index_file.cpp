/*
 * Works out and checks the header of an index, and edits a node's entries in place. The layout
 * follows from the key length alone, so a header from a file is compared with one made afresh.
 * Changes to a node's entries go through `Splice`, which keeps `usedLength` in step.
 */
#include "index/index_file.h"

namespace ordax {
namespace {

constexpr int kEntryRoom = sizeof(IndexNodeRecord::entries);
constexpr int kLongestKey = kEntryRoom / 2 - 2;  // A node that cannot hold two entries cannot split.

}  // namespace

// For a key of 10 bytes an entry takes 12: 21 fit in the 253 bytes, so the area is 252 and the
// split length 10 * 12 = 120.
IndexHeader IndexHeader::ForKeyLength(int keyLength) {
    IndexHeader header;
    header.keyLength = keyLength;
    const int entries = kEntryRoom / header.entryLength();
    header.entryAreaLength = entries * header.entryLength();
    header.splitLength = entries / 2 * header.entryLength();
    return header;
}

bool IndexHeader::plausible(std::uint64_t records) const {
    if (recordType != NodeType::HeaderRecord || keyLength < 1 || keyLength > kLongestKey) return false;
    // The range check must come first: a key length of -2 would make `ForKeyLength` divide by
    // zero.
    const IndexHeader fresh = ForKeyLength(keyLength);
    const auto isNode = [this](int number) { return number >= 2 && number <= lastNode; };
    return nodeLength == fresh.nodeLength && entryAreaLength == fresh.entryAreaLength &&
           splitLength == fresh.splitLength && lastDataRecord >= 0 && isNode(rootNode) &&
           static_cast<std::uint64_t>(lastNode) <= records &&
           (freeRecordPage == 0 || isNode(freeRecordPage)) && (freeNode == 0 || isNode(freeNode));
}

FreeRecordPage FreeRecordPage::Before(int nextPage) {
    auto page = RecordFrom<FreeRecordPage>("");
    page.nodeType = NodeType::FreePage;
    page.nextPage = nextPage;
    page.count = 0;
    return page;
}

std::string SentinelKey(int keyLength) { return Repeat('\xFF', keyLength); }

int IndexNode::pointer(int entry) const {
    return RecordFrom<Int16>(record_.entries.view().substr(offsetOf(entry) + keyLength_, sizeof(Int16)));
}

// Bytes compare as unsigned, so no key stands above the sentinel.
int IndexNode::FirstNotBelow(std::string_view wanted) const {
    const int entries = count();
    int entry = 0;
    while (entry < entries && key(entry).substr(0, wanted.size()) < wanted) ++entry;
    return entry;
}

void IndexNode::SetKey(int entry, std::string_view key) { Splice(offsetOf(entry), keyLength_, key); }

void IndexNode::Insert(int entry, std::string_view key, int pointer) {
    Splice(offsetOf(entry), 0, key);
    Splice(offsetOf(entry) + keyLength_, 0, ImageOf(Int16{pointer}));
}

void IndexNode::Erase(int entry) { Splice(offsetOf(entry), entryLength(), ""); }

// This node keeps the later entries and with them its last key, so a parent's key for it stays
// true.
IndexNode IndexNode::SplitOff(int entries) {
    IndexNode first{record_.nodeType, keyLength_};
    first.Splice(0, 0, record_.entries.view().substr(0, offsetOf(entries)));
    Splice(0, offsetOf(entries), "");
    return first;
}

void IndexNode::Splice(int offset, int length, std::string_view bytes) {
    const std::string_view tail =
        record_.entries.view().substr(offset + length, record_.usedLength - offset - length);
    // The tail moves first, or longer `bytes` would overwrite it: putting 10 bytes in at offset 12
    // of 24 used moves 12 bytes to offset 22.
    Store(record_.entries.bytes().subspan(offset + bytes.size()), tail);
    bytes.copy(&record_.entries.bytes()[offset], bytes.size());
    record_.usedLength = record_.usedLength - length + Length(bytes);
}

}  // namespace ordax
