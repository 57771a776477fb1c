// A data file with its index, as the batch programs use them: directly, and in memory.
#pragma once

#include "index/index_engine.h"
#include "platform/record_file.h"
#include "records/keyed_files.h"

namespace ordax {

/// Reads all of a live file and its index at one moment, when no other workstation is writing them. An
/// index that a dying writer left half changed is rebuilt first; a missing one is not.
IndexEngine LoadWithIndex(const Files& files, const FileDefinition& file, BufferedFile& data);

/// Raises error 247 when the index has keys of another length than the file's.
IndexEngine OpenIndexOf(const Files& files, const FileDefinition& file, std::string_view indexName);

/// An index that disagrees with its data file raises error 247, so that no wrong record is ever used or
/// written over. Changes of the index stay in memory: it is rebuilt once the data file is live.
template <RecordLayout Record>
class KeyedFile {
public:
    /// The live file as it is at this moment.
    KeyedFile(const Files& files, const KeyedFileOf<Record>& file, Buffering buffering = Buffering::Whole)
        : file_{file},
          data_{files, file.dataFile(), OpenMode::Update, buffering},
          index_{LoadWithIndex(files, file, data_.storage())} {}

    /// A working copy.
    KeyedFile(const Files& files, const KeyedFileOf<Record>& file, std::string_view dataName,
              std::string_view indexName)
        : file_{file}, data_{files, dataName}, index_{OpenIndexOf(files, file, indexName)} {}

    RecordFile<Record>& data() { return data_; }
    IndexEngine& index() { return index_; }

    /// The record that an index entry leads to.
    Record read(const IndexResult& entry) {
        if (entry.recordNumber > data_.count()) throw index_.damaged();
        return data_.read(entry.recordNumber);
    }

    std::optional<Record> find(std::string_view key) {
        if (key == foundKey_) return data_.read(foundNumber_);
        const IndexResult entry = index_.IndexFind(key);
        if (!entry) return std::nullopt;
        const Record record = read(entry);
        if (!SameKey(file_.key(record), key)) throw index_.damaged();
        foundKey_ = key;
        foundNumber_ = entry.recordNumber;
        return record;
    }

    /// Writes over the record that was found last.
    void rewrite(const Record& record) { data_.write(foundNumber_, record); }

    void add(const Record& record) {
        const int number = index_.IndexAdd(file_.key(record));
        const bool free =
            number > data_.count() ? number == data_.count() + 1 : IsAllZero(ImageOf(data_.read(number)));
        if (!free) throw index_.damaged();
        data_.write(number, record);
    }

private:
    const KeyedFileOf<Record>& file_;
    RecordFile<Record> data_;
    IndexEngine index_;
    std::optional<std::string> foundKey_;
    int foundNumber_ = 0;
};

}  // namespace ordax
