// Builds a whole index at once from the keys of a data file. Much quicker than adding them one by one.
#pragma once

#include <string>
#include <vector>

#include "index/index_file.h"
#include "platform/files.h"

namespace ordax {

class IndexBuilder {
public:
    explicit IndexBuilder(int keyLength) : header_{IndexHeader::forKeyLength(keyLength)} {}

    // One of these is called for each record of the data file, in file order.
    void addRecord(std::string_view key);
    void addEmptyRecord();

    /// Writes the index into an empty file. The lowest free record number will be handed out first.
    void writeTo(File& file) &&;

private:
    struct Entry {
        std::string_view key;
        int pointer;
    };

    std::vector<Entry> sortedEntries() const;
    /// Packs the entries into nodes and returns the entries of the level above.
    std::vector<Entry> writeLevel(const std::vector<Entry>& entries, NodeType type);
    void writeFreePages();
    /// Returns the record's number.
    int appendRecord(std::string_view record);

    IndexHeader header_;
    std::string keys_;
    std::vector<int> used_;
    std::vector<int> empty_;
    std::string image_;
};

}  // namespace ordax
