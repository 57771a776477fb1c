// Searches, walks and changes one index file. The engine manages keys and record numbers only; its
// callers read and write the data file.
//
// Changes stay in memory until `IndexClose()`. An operation that would need record 32,768 of the index or
// of its data file raises error 61 and changes nothing. A damaged index raises error 247: no content of the
// file can make an operation crash or a walk go on for ever, and one larger than 32,767 records is damaged
// before any of it is read.
#pragma once

#include <optional>
#include <vector>

#include "index/index_file.h"
#include "platform/buffered_file.h"

namespace ordax {

enum class IndexStatus { IndexOk, IndexNotFound };

struct IndexResult {
    IndexStatus status = IndexStatus::IndexNotFound;
    int recordNumber = 0;  ///< Of the entry at the kept position; 0 for the sentinel.

    explicit operator bool() const { return status == IndexStatus::IndexOk; }
};

class IndexEngine {
public:
    /// A file that is missing, or holds no index yet, opens too: `holdsIndex()` is false, and any search
    /// raises error 247.
    static IndexEngine IndexOpen(const Files& files, std::string_view name,
                                 Buffering buffering = Buffering::Whole);
    /// Replaces any file of that name with an empty index.
    static IndexEngine IndexCreate(const Files& files, std::string_view name, int keyLength);
    /// Writes all changes to the file.
    void IndexClose();

    const std::string& name() const { return name_; }
    bool holdsIndex() const { return header_.has_value(); }
    const IndexHeader& header() const;
    /// The file must exist.
    BufferedFile& storage() { return file_.value(); }

    /// Goes to the first entry whose key is not below `key` padded with blanks. Found when they are equal.
    IndexResult IndexFind(std::string_view key);
    /// Goes to the first entry whose key, over the prefix's length, is not below it. Found when they are
    /// equal.
    IndexResult IndexFindPrefix(std::string_view prefix);
    IndexResult IndexFirst();
    IndexResult IndexLast();
    /// Not found at either end, where the position stays on the last or the first entry.
    IndexResult IndexNext();
    IndexResult IndexPrevious();
    /// Goes to the one entry that has this key and this record number, if there is one.
    bool Locate(std::string_view key, int recordNumber);
    /// The key at the kept position.
    std::string_view key() const { return leaf_->key(path_.back().entry); }

    // These leave no kept position. Equal keys are never refused.
    void IndexInsert(std::string_view key, int recordNumber);
    /// Inserts the key with a record number that it hands out, a freed one first, and returns that number.
    int IndexAdd(std::string_view key);
    /// As `IndexAdd`, but always the number after the last one handed out, for a file that keeps its order.
    int IndexAppend(std::string_view key);
    IndexStatus IndexDelete(std::string_view key, int recordNumber);
    /// Also frees the record number for reuse.
    IndexStatus IndexDeleteAndFree(std::string_view key, int recordNumber);

    /// Reads all of the index as it is now, and raises error 247 unless it keeps every rule of the format. No
    /// record number may be listed or free twice, or without having been handed out. Returns, for each number
    /// from 1 that has been, the key that it is listed under, if any. Those last until the index is changed.
    std::vector<std::string_view> Audit();

    ProgramError DamageError(int place = __builtin_LINE()) const;

private:
    struct PathStep {
        int node;
        int entry;
    };

    class Auditor;

    IndexEngine(std::string_view name, std::optional<BufferedFile> file);

    template <RecordLayout Record>
    Record ReadRecord(int number);
    template <RecordLayout Record>
    void WriteRecord(int number, const Record& record);
    void ReadIndexHeader();
    void WriteIndexHeader() { WriteRecord(1, *header_); }
    IndexNode ReadNode(int number);
    FreeNodeRecord ReadFreeNode(int number);
    FreeRecordPage ReadFreePage(int number);

    /// Extends the path from `node` down to a leaf, taking in each node the entry that `choose` names.
    template <typename Choose>
    void Descend(int node, Choose choose);
    IndexResult Position(bool found) const;
    bool Step(int direction);

    void RequireRoomToInsert();
    void RequireNodes(int needed);
    void InsertAtPath(std::string key, int pointer);
    void RemoveAtPath();
    int AllocateNode();
    int AllocDataRecord();
    int NextDataRecord();
    std::string Padded(std::string_view key) const { return LeftJustify(key, header().keyLength); }

    std::string name_;
    std::optional<BufferedFile> file_;
    std::optional<IndexHeader> header_;
    std::vector<PathStep> path_;     ///< From the root to the kept position.
    std::optional<IndexNode> leaf_;  ///< The node at the end of the path.
    int distance_ = 0;               ///< Entries walked since the last search.
};

}  // namespace ordax
