// A file of fixed-length records, numbered from 1. Writes are buffered until `flush()`.
// A piece of a record at the end of the file is not counted, and the next append writes over it.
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
        : file_{files.open(name, mode), buffering} {}

    const std::string& name() const { return file_.name(); }
    BufferedFile& storage() { return file_; }

    int count() const {
        if (file_.size() / sizeof(Record) > kMaxRecords) throw FileFullError(name());
        return static_cast<int>(file_.size() / sizeof(Record));
    }

    Record read(int number) {
        if (number < 1 || number > count()) {
            throw ProgramError{ErrPastEndOfFile,
                               Concat(name(), " has no record ", std::to_string(number), '.')};
        }
        std::array<char, sizeof(Record)> bytes;
        file_.read(offsetOf(number), bytes);
        return std::bit_cast<Record>(bytes);
    }

    void write(int number, const Record& record) {
        if (number > kMaxRecords) throw FileFullError(name());
        file_.write(offsetOf(number), ImageOf(record));
    }

    /// Returns the record's number.
    int append(const Record& record) {
        const int number = count() + 1;
        write(number, record);
        return number;
    }

    void flush() { file_.flush(); }

    /// Flushes, and returns when the records are on the disk.
    void sync() {
        flush();
        file_.file().sync();
    }

private:
    static std::uint64_t offsetOf(int number) {
        return static_cast<std::uint64_t>(number - 1) * sizeof(Record);
    }

    BufferedFile file_;
};

}  // namespace ordax
