// A file of fixed-length records, numbered from 1. Writes are buffered until `Flush()`.
// A file that is missing, ends inside a record or lacks a record that is asked for is lost records.
#pragma once

#include <bit>

#include "common/text.h"
#include "platform/buffered_file.h"

namespace ordax {

template <RecordLayout Record>
class RecordFile {
public:
    RecordFile(const Files& files, std::string_view name, OpenMode mode = OpenMode::Update,
               Buffering buffering = Buffering::Whole)
        : file_{OpenRecords(files, name, mode), buffering} {}

    const std::string& name() const { return file_.name(); }
    BufferedFile& storage() { return file_; }

    int count() const { return CountRecords(name(), file_.size(), sizeof(Record)); }

    Record Read(int number) {
        if (number < 1 || number > count()) {
            throw ProgramError::RecordsLost(ErrPastEndOfFile, name(),
                                            "has no record " + std::to_string(number));
        }
        std::array<char, sizeof(Record)> bytes;
        file_.Read(offsetOf(number), bytes);
        return std::bit_cast<Record>(bytes);
    }

    /// A hint that the record is the next to be read.
    void Prefetch(int number) const { file_.Prefetch(offsetOf(number), sizeof(Record)); }

    void Write(int number, const Record& record) {
        if (number > kMaxRecords) throw FileFullError(name());
        file_.Write(offsetOf(number), ImageOf(record));
    }

    /// Returns the record's number.
    int Append(const Record& record) {
        const int number = count() + 1;
        Write(number, record);
        return number;
    }

    void Flush() { file_.Flush(); }

    /// Flushes, and returns when the records are on the disk.
    void Sync() {
        Flush();
        file_.file().Sync();
    }

private:
    static std::uint64_t offsetOf(int number) {
        return static_cast<std::uint64_t>(number - 1) * sizeof(Record);
    }

    BufferedFile file_;
};

}  // namespace ordax
