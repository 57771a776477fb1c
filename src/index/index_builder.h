// Builds a whole index at once from the keys of a data file. Much quicker than adding them one by one.
#pragma once

#include <string>
#include <vector>

#include "index/index_file.h"
#include "platform/files.h"

namespace ordax {

class IndexBuilder {
public:
    explicit IndexBuilder(int keyLength) : header_{IndexHeader::ForKeyLength(keyLength)} {}

    // One of these is called for each record of the data file, in file order.
    void AddRecord(std::string_view key);
    void AddEmptyRecord();

    /// Writes the index into an empty file. The lowest free record number will be handed out first.
    void WriteTo(File& file) &&;

private:
    struct Entry {
        std::string_view key;
        int pointer;
    };

    std::vector<Entry> SortedEntries() const;
    /// Packs the entries into nodes and returns the entries of the level above.
    std::vector<Entry> WriteLevel(const std::vector<Entry>& entries, NodeType type);
    void WriteFreePages();
    /// Returns the record's number.
    int AppendRecord(std::string_view record);

    IndexHeader header_;
    std::string keys_;
    std::vector<int> used_;
    std::vector<int> empty_;
    std::string image_;
};

}  // namespace ordax
