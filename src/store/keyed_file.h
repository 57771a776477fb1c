// A data file with its index, as the batch programs use them: directly, in memory, and checked in full.
//
// A live file is looked at in one moment, when no other workstation is writing it. An index that a dying
// writer left half changed is rebuilt first; a missing one is not.
#pragma once

#include <optional>
#include <string>

#include "platform/record_file.h"
#include "store/soundness.h"

namespace ordax {

/// Only the half of the check that finds lost records.
IndexState CheckRecords(const Files& files, const FileDefinition& file);

/// The whole check, for a file that the job reads without its index, or will need later.
void CheckKeyedFile(const Files& files, const FileDefinition& file);

/// Reads all of `data` and of its index, and checks them.
IndexEngine LoadChecked(const Files& files, const FileDefinition& file, BufferedFile& data,
                        std::string_view indexName);

/// Exists only if the file is sound. Changes of the index stay in memory: it is rebuilt once the data file
/// is live.
template <RecordLayout Record>
class KeyedFile {
public:
    /// The live file as it is at this moment.
    KeyedFile(const Files& files, const KeyedFileOf<Record>& file, Buffering buffering = Buffering::Whole)
        : KeyedFile{files, file, file.dataFile(), file.indexFile(), buffering} {}

    /// A working copy, of a file that has been checked.
    KeyedFile(const Files& files, const KeyedFileOf<Record>& file, std::string_view dataName,
              std::string_view indexName, Buffering buffering = Buffering::Whole)
        : file_{file},
          data_{files, dataName, OpenMode::Update, buffering},
          index_{LoadChecked(files, file, data_.storage(), indexName)} {}

    RecordFile<Record>& data() { return data_; }
    IndexEngine& index() { return index_; }

    /// The record that an index entry leads to.
    Record Read(const IndexResult& entry) { return data_.Read(entry.recordNumber); }

    std::optional<Record> Find(std::string_view key) {
        if (key != foundKey_) {
            const IndexResult entry = index_.IndexFind(key);
            if (!entry) return std::nullopt;
            foundKey_ = key;
            foundNumber_ = entry.recordNumber;
        }
        return data_.Read(foundNumber_);
    }

    /// Writes over the record that was found last.
    void Rewrite(const Record& record) { data_.Write(foundNumber_, record); }

    void Add(const Record& record) { data_.Write(index_.IndexAdd(file_.Key(record)), record); }

private:
    const KeyedFileOf<Record>& file_;
    RecordFile<Record> data_;
    IndexEngine index_;
    std::optional<std::string> foundKey_;
    int foundNumber_ = 0;
};

}  // namespace ordax
