// Keyed access to a data file that other workstations are using too.
//
// Each operation is atomic between processes and sees all that others have done before it. An add,
// rewrite or delete is on the disk when it returns; one that fails leaves the file and its index as they
// were. While the two are being changed the index carries a mark, and whoever finds that mark without its
// writer rebuilds the index from the data file, as does whoever finds no index at all.
// Lost records stop every operation. Of the index, only what an operation reads is checked.
#pragma once

#include <functional>
#include <optional>

#include "index/index_engine.h"
#include "platform/locks.h"
#include "records/file_dictionary.h"

namespace ordax {

enum class RecordOp {
    ResetManager = -1,
    OpenFile = 0,
    CloseFile = 1,
    AddRecord = 2,
    RewriteRecord = 3,
    DeleteRecord = 4,
    ReadByKey = 5,
    ReadNext = 6,
    ReadPrevious = 7,
    ReadKeyAtLeast = 9,
    ReadFirst = 12,
    ReadLast = 13,
    CreateFile = 14,
    SavePosition = 22,
    ReturnToPosition = 23,
    StartSearch = 26,
    ComputeKey = 27,
    ReadFirstMatch = 28,  ///< The first record whose key begins with the search key.
};

enum class RecordStatus {
    StatusOk = 0,
    StatusNotFound = 1,  ///< No such key, or no further record.
    DuplicateKey = 5,
    ChangedByOtherUser = 80,  ///< The stored record is no longer the one that was read.
};

/// The position of one record.
struct Bookmark {
    int recordNumber = 0;
    std::string recordKey;
};

/// The arguments and results of an operation, besides the record. A program has one set, so that its
/// error window can show what it was doing.
struct RecordCall {
    std::string fileName;
    RecordOp recordOp = RecordOp::ResetManager;
    RecordStatus recordStatus = RecordStatus::StatusOk;
    int ioStatus = 0;        ///< The number of the error that the operation raised.
    Bookmark position;       ///< Out of `SavePosition`, into `ReturnToPosition`.
    std::string searchKey;   ///< Out of `StartSearch`: how the key of every matching record begins.
    std::string currentKey;  ///< Out of `ComputeKey`.
    /// If set, `ReadNext` and `ReadPrevious` read on under one lock for as long as this passes over the
    /// record that they have just read. Writers wait meanwhile.
    std::function<bool()> passOver;

    /// The file, the operation and its status, in the words of the error window.
    std::string Describe(const ProgramError& error) const;
};

/// An add, rewrite or delete.
constexpr bool IsChange(RecordOp op) {
    return op == RecordOp::AddRecord || op == RecordOp::RewriteRecord || op == RecordOp::DeleteRecord;
}

class RecordManager;

/// Records that another keyed file takes at its end together with a change of this one.
struct Entries {
    RecordManager& file;
    std::vector<std::string> records;
    std::string job;  ///< What the operator is told, should the unit have to be completed by someone else.
};

/// One open keyed file, with a position of its own.
class RecordManager {
public:
    /// Raises error 53 when there is no data file, and 244 unless its records have `recordLength` bytes.
    RecordManager(const Files& files, std::string_view baseName, std::size_t recordLength);

    /// Makes an empty data file and index, as described by the header image.
    static void Create(const Files& files, std::string_view baseName, const ManagerHeader& image);

    /// Reads into `record`, writes it, or takes its key. A read that finds nothing leaves it alone.
    RecordStatus PerformRecordOp(RecordCall& call, std::span<char> record);
    /// An add, rewrite or delete, and the entries, as one unit: after any death or full disk, whoever next
    /// opens either file finds the change with all of its entries, or neither. A failure before the save
    /// record is on the disk changes nothing; one after it leaves the unit to whoever finds the record, and
    /// says so.
    RecordStatus PerformWithEntries(RecordCall& call, std::span<char> record, const Entries& entries);

    /// Gives `visit` each record whose key begins with `prefix`, in key order. The position stays.
    void ForEach(std::string_view prefix, const std::function<void(std::string_view image)>& visit);
    /// For a program that only reads: from now on it sees the file as it is at this moment, from memory.
    /// The file is checked in full.
    void Freeze();

private:
    struct Current {
        Bookmark position;
        std::string image;  ///< As it was read or written.
    };

    template <typename Operation>
    auto WhileLocked(Access access, Operation operation);
    bool CatchUp();
    void OpenIndex();

    RecordStatus Read(const RecordCall& call, std::span<char> record);
    RecordStatus ReadOn(const RecordCall& call, std::span<char> record);
    IndexResult Step(RecordOp direction);
    RecordStatus ReturnTo(const Bookmark& position, std::span<char> record);
    std::string Stored(int recordNumber) const;
    std::string Listed(int recordNumber) const;
    std::string SearchKeyOf(std::string_view criteria) const;

    /// An add, rewrite or delete whose index changes wait in memory.
    struct Change {
        RecordStatus status = RecordStatus::StatusOk;
        int recordNumber = 0;
        std::string image;
        std::optional<Current> current;  ///< The position afterwards; none for a delete.
    };

    Change Prepare(RecordOp op, std::string_view image);
    Change Add(std::string_view image);
    Change Rewrite(std::string_view image);
    Change Erase();
    /// Raises error 247 when a file of unique keys has one of them already.
    void PrepareAppend(std::span<const std::string> records);
    bool KeyIsTaken(std::string_view key);
    void StoreRecord(int recordNumber, std::string_view image);
    void StoreWithEntries(const Change& change, RecordManager& log, std::string_view entries,
                          std::string_view job);
    std::uint64_t OffsetOf(int recordNumber) const;
    bool SyncDirectoryQuietly() const;
    /// The header with the mark, as the index nodes that wait in memory have it too.
    ManagerHeader MarkedHeader();
    void WriteMark(const ManagerHeader& header);

    const Files& files_;
    File data_;
    FileDefinition definition_;
    std::optional<IndexEngine> index_;
    ManagerHeader seenHeader_;  ///< While the index has this header, nobody has changed it.
    std::optional<Current> current_;
    bool indexAtCurrent_ = false;
    std::optional<std::string> frozenData_;
    std::shared_ptr<const char> mapping_;  ///< Of the data file, once a search has had to pass over records.
    std::string_view inMemory_;  ///< The records in one of those two, which can be had without reading.
};

}  // namespace ordax
