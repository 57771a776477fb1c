// One search of the main file: the criteria typed into the form, and the walk from match to match.
#pragma once

#include "engine/entry_program.h"

namespace ordax {

enum class SearchDirection { FromFirst, StepForward, StepBackward, FromLast, FirstMatch };
enum class SearchResult { MatchFound, NoMoreMatches, SearchStopped };

/// The position of the record last read.
Bookmark SaveBookmark(EntryProgram& program);
/// Reads that record again. False when it is gone.
bool ReadByBookmark(EntryProgram& program, const Bookmark& bookmark);

class Search {
public:
    /// Asks for the criteria. Nothing when the operator leaves with Esc.
    static std::optional<Search> EnterSearchCriteria(EntryProgram& program, FieldEditor& editor);

    /// Reads on from the position until a record qualifies. Without criteria every record does.
    SearchResult ScanForMatch(SearchDirection direction, bool withoutCriteria = false);

    /// Reads the record next to the current one in the direction of browsing, and returns its place.
    std::optional<Bookmark> FindNeighbourRecord();
    /// Shows the record that follows on from one that was deleted or given another key. False when there
    /// is none.
    bool RepositionAfterChange(const std::optional<Bookmark>& neighbour);

private:
    explicit Search(EntryProgram& program);

    bool MatchCriteria() const;

    EntryProgram& program_;
    std::vector<std::pair<int, std::string>> criteria_;  ///< By field number.
    bool forward_ = true;
    bool withoutCriteria_ = false;
};

}  // namespace ordax
