// A data directory that lives as long as one test, and the ways to look into it.
#pragma once

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "records/keyed_files.h"
#include "support/temporary_folder.h"

namespace ordax::test {

/// Where the clock of every test stands: 5 March 2026, 14:07:09.
inline constexpr DateTime kNow{2026, 3, 5, 14, 7, 9};

enum class Contents {
    Nothing,  ///< An empty directory.
    Fresh,    ///< As "ordax init" leaves it.
    Sample,   ///< The agency of sample/, with its first charges due in March 2026.
};

class Office {
public:
    explicit Office(Contents contents = Contents::Sample);

    const Files& files() const { return files_; }
    std::string path(std::string_view name = "") const { return Concat(files_.dataPath(), name); }

    /// Adds a line to ORDAX.INI, for operators who start after this.
    void Set(std::string_view key, std::string_view value) const;
    /// As "ordax import". Returns the count that it would print.
    int Import(std::string_view kind, std::string_view csv) const;

    /// A file of more than a GiB, which no books of a test hold, fails the test rather than fill the memory.
    std::string Read(std::string_view name) const { return files_.ReadAll(name, kLargestFile); }
    void Write(std::string_view name, std::string_view content) const { files_.WriteAll(name, content); }

    /// Every record of a file, the empty ones too.
    template <RecordLayout Record>
    std::vector<Record> Records(std::string_view name) const {
        std::vector<Record> all;
        ScanRecords(files_.Open(name, OpenMode::Read), sizeof(Record),
                    [&](int, std::string_view image) { all.push_back(RecordFrom<Record>(image)); });
        return all;
    }

    template <RecordLayout Record>
    std::vector<Record> Records(const KeyedFileOf<Record>& file) const {
        return Records<Record>(file.dataFile());
    }

    /// Gives a keyed file exactly these records, and a new index.
    template <RecordLayout Record>
    void Fill(const KeyedFileOf<Record>& file, const std::vector<Record>& all) const {
        Fill(file.name, Images(all));
    }

    template <RecordLayout Record>
    static std::string Images(const std::vector<Record>& all) {
        std::string images;
        for (const Record& record : all) images += ImageOf(record);
        return images;
    }

    ControlRecord Control() const { return Records(ControlFile()).at(0); }
    InvoiceFormat Format() const { return Records<InvoiceFormat>(ControlFile().dataFile()).at(1); }
    void Store(const ControlRecord& control) const {
        Fill(ControlFile().name, Concat(ImageOf(control), ImageOf(Format())));
    }
    void Store(const InvoiceFormat& format) const {
        Fill(ControlFile().name, Concat(ImageOf(Control()), ImageOf(format)));
    }

    /// The content of every file whose name ends in `suffix`, by name.
    std::map<std::string, std::string> Snapshot(std::string_view suffix = ".DAT") const;
    /// The content of each print job so far, oldest first.
    std::vector<std::string> PrintJobs() const;

private:
    static constexpr std::uint64_t kLargestFile = std::uint64_t{1} << 30;

    void Fill(std::string_view baseName, std::string_view images) const;

    TemporaryFolder folder_;
    Files files_{folder_.path()};
};

/// The lines of a print job or a report file, without their trailing blanks.
std::vector<std::string> LinesOf(std::string_view printed);

/// The bytes of a record from `first` to `last`, counted from 1.
template <RecordLayout Record>
std::string BytesAt(const Record& record, std::size_t first, std::size_t last) {
    return std::string{Mid(ImageOf(record), first, last - first + 1)};
}

/// The number of the error that `action` raises; 0 when it raises none.
int ErrorOf(const std::function<void()>& action);

}  // namespace ordax::test
