#include "engine/search.h"

namespace ordax {
namespace {

using enum RecordOp;
using enum SearchDirection;

/// A short scan never looks at the keyboard, so that keys typed ahead keep their meaning.
constexpr int kRecordsBetweenKeyChecks = 64;

RecordOp SelectSearchStep(SearchDirection direction) {
    switch (direction) {
        case FromFirst: return ReadFirst;
        case StepForward: return ReadNext;
        case StepBackward: return ReadPrevious;
        case FromLast: return ReadLast;
        default: return ReadFirstMatch;
    }
}

}  // namespace

Bookmark SaveBookmark(EntryProgram& program) {
    program.HookAccessMainFile(SavePosition);
    return program.call.position;
}

bool ReadByBookmark(EntryProgram& program, const Bookmark& bookmark) {
    program.call.position = bookmark;
    return program.Succeeds(ReturnToPosition);
}

std::optional<Search> Search::EnterSearchCriteria(EntryProgram& program, FieldEditor& editor) {
    for (int field = 1; field <= program.form.fieldCount(); ++field) program.form[field].value.Set("");
    if (program.HookBeforeSearch() == HookResult::Refuse) return std::nullopt;
    const EditRequest request{"Enter search info & press <F9>.", nullptr, true};
    if (editor.EditRecordFields(request) == EditOutcome::Escaped) return std::nullopt;

    Search search{program};
    program.HookAccessMainFile(StartSearch);
    program.HookSearchStarted();
    return search;
}

Search::Search(EntryProgram& program) : program_{program} {
    for (int field = 1; field <= program.form.fieldCount(); ++field) {
        // The stamps have just been set to this moment, which nobody meant to search for.
        const FieldDefinition& typed = program.form[field];
        if (TakesInput(typed.type) && !typed.value.blank())
            criteria_.emplace_back(field, UpperCase(TrimRight(typed.value.text())));
    }
}

SearchResult Search::ScanForMatch(SearchDirection direction, bool withoutCriteria) {
    program_.screen.ShowMessageLine(kCommandRow, "Now searching.  Press <Esc> to stop searching.",
                                    program_.screen.prompt());
    forward_ = direction != StepBackward && direction != FromLast;
    withoutCriteria_ = withoutCriteria;
    RecordCall& call = program_.call;
    int sinceKeyCheck = 0;
    for (;; ++sinceKeyCheck) {
        if (sinceKeyCheck >= kRecordsBetweenKeyChecks) {
            if (program_.station.console.TakeEscape()) return SearchResult::SearchStopped;
            sinceKeyCheck = 0;
        }
        call.passOver = [&] {
            return !withoutCriteria && !MatchCriteria() && ++sinceKeyCheck < kRecordsBetweenKeyChecks;
        };
        const bool found = program_.Succeeds(SelectSearchStep(direction));
        call.passOver = nullptr;
        if (!found) return SearchResult::NoMoreMatches;
        direction = forward_ ? StepForward : StepBackward;

        program_.HookAccessMainFile(ComputeKey);
        if (!withoutCriteria && !call.currentKey.starts_with(call.searchKey))
            return SearchResult::NoMoreMatches;
        if ((withoutCriteria || MatchCriteria()) && program_.HookCheckSearchMatch() == HookResult::Accept) {
            return SearchResult::MatchFound;
        }
    }
}

bool Search::MatchCriteria() const {
    return std::ranges::all_of(criteria_, [this](const auto& criterion) {
        return UpperCase(program_.form[criterion.first].value.text()).find(criterion.second) !=
               std::string::npos;
    });
}

std::optional<Bookmark> Search::FindNeighbourRecord() {
    if (!program_.Succeeds(forward_ ? ReadNext : ReadPrevious)) return std::nullopt;
    return SaveBookmark(program_);
}

bool Search::RepositionAfterChange(const std::optional<Bookmark>& neighbour) {
    SearchDirection direction = forward_ ? FromLast : FromFirst;
    if (neighbour) {
        if (!ReadByBookmark(program_, *neighbour)) return false;
        // One step back, so that the scan's first candidate is the neighbour itself.
        if (forward_) {
            direction = program_.Succeeds(ReadPrevious) ? StepForward : FromFirst;
        } else {
            direction = program_.Succeeds(ReadNext) ? StepBackward : FromLast;
        }
    }
    return ScanForMatch(direction, withoutCriteria_) == SearchResult::MatchFound;
}

}  // namespace ordax
