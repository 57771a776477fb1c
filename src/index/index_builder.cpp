#include "index/index_builder.h"

namespace ordax {

void IndexBuilder::AddRecord(std::string_view key) {
    header_.lastDataRecord = header_.lastDataRecord + 1;
    used_.push_back(header_.lastDataRecord);
    keys_ += key;
}

void IndexBuilder::AddEmptyRecord() {
    header_.lastDataRecord = header_.lastDataRecord + 1;
    empty_.push_back(header_.lastDataRecord);
}

void IndexBuilder::WriteTo(File& file) && {
    const std::string sentinel = SentinelKey(header_.keyLength);
    std::vector<Entry> entries = SortedEntries();
    entries.push_back({sentinel, 0});

    image_.reserve((entries.size() / (header_.entriesPerNode() - 1) + 16) * kIndexRecordLength);
    AppendRecord(ImageOf(IndexHeaderRecord{}));
    entries = WriteLevel(entries, NodeType::LeafNode);
    while (entries.size() > 1) entries = WriteLevel(entries, NodeType::InnerNode);
    header_.rootNode = entries.front().pointer;
    WriteFreePages();

    if (image_.size() / kIndexRecordLength > kMaxRecords) throw FileFullError(file.name());
    image_.replace(0, sizeof header_, ImageOf(header_));
    file.Write(0, image_);
}

std::vector<IndexBuilder::Entry> IndexBuilder::SortedEntries() const {
    const std::size_t keyLength = header_.keyLength;
    std::vector<Entry> entries;
    entries.reserve(used_.size() + 1);
    for (const int number : used_) {
        entries.push_back({std::string_view{keys_}.substr(entries.size() * keyLength, keyLength), number});
    }
    const auto before = [](const Entry& left, const Entry& right) {
        const int order = left.key.compare(right.key);
        return order != 0 ? order < 0 : left.pointer > right.pointer;
    };
    // A master that a billing run has just written is in order already.
    if (!std::ranges::is_sorted(entries, before)) std::ranges::sort(entries, before);
    return entries;
}

std::vector<IndexBuilder::Entry> IndexBuilder::WriteLevel(const std::vector<Entry>& entries, NodeType type) {
    std::vector<Entry> above;
    IndexNode node{type, header_.keyLength};
    for (const Entry& entry : entries) {
        node.Append(entry.key, entry.pointer);
        if (node.count() == header_.entriesPerNode() || &entry == &entries.back()) {
            above.push_back({entry.key, AppendRecord(ImageOf(node.record()))});
            node = {type, header_.keyLength};
        }
    }
    return above;
}

void IndexBuilder::WriteFreePages() {
    while (!empty_.empty()) {
        FreeRecordPage page = FreeRecordPage::Before(header_.freeRecordPage);
        for (; !empty_.empty() && page.count < header_.numbersPerPage(); empty_.pop_back()) {
            page.numbers.at(page.count) = empty_.back();
            page.count = page.count + 1;
        }
        header_.freeRecordPage = AppendRecord(ImageOf(page));
    }
}

int IndexBuilder::AppendRecord(std::string_view record) {
    image_ += record;
    return header_.lastNode = Length(image_) / kIndexRecordLength;
}

}  // namespace ordax
