// The states in which a power cut can leave a data directory, built from a trace of the calls that the real
// programs made to it.
//
// A job is run once under a tracer (`Traced`), from a directory whose every file is on the disk. From the
// directory as the job found it and the trace, `PowerCuts` follows each file's content as flushed and the
// writes and truncations since, and the directory's names as flushed and the creations, renames and
// removals since. A cut after any call may keep, lose or tear at a 512-byte boundary each write since its
// file's last flush, and undo each change of a name since the directory's last flush. Of all those
// combinations it builds the ones that a cut makes likely, and that have caught faults:
//
//   - everything kept, as a kill leaves it; everything lost; all the writes lost and the names kept, and
//     the other way round;
//   - each write, truncation or change of a name lost alone, and each change of a name undone with every
//     write lost;
//   - the first changes of names kept and the rest undone, as a journal commits them in order;
//   - all that was written to one file lost, and everything else kept; or kept, and everything else lost:
//     an index ahead of its data, and its data ahead of the index;
//   - each write of more than one sector torn, at up to eight of its boundaries, either part kept; and each
//     such tear with everything written to the file's index or data file lost (files of one name before
//     the dot).
//
// Only files in the directory itself count; its folders (such as print/) are left out. The trace is read
// strictly: a call on the directory that this model does not know, such as a plain `write` or a shared
// writable mapping of one of its files, raises an error rather than leaving a state out.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ordax::test {

/// The files of a data directory, by name.
using DirectoryState = std::map<std::string, std::shared_ptr<const std::string>>;

/// The files directly in a folder; the one as the `Office` snapshot gives it.
DirectoryState StateOf(const std::string& folder);
/// Gives the folder exactly these files, each with the permissions of the one of its name in `like`, and
/// the folders of `like`, empty.
void WriteState(const std::string& folder, const DirectoryState& state, const std::string& like);

/// The command that starts the menu on the data directory, traced into `traceFile`; with `arguments`, the
/// command of `ordax` that they name instead, such as an import.
std::vector<std::string> Traced(const std::string& dataPath, const std::string& traceFile,
                                const std::vector<std::string>& arguments = {});

/// A change that the job made to the directory, as the trace shows it.
struct TracedCall {
    enum class Kind { Create, Write, Truncate, Flush, FlushDirectory, Rename, Remove };
    Kind kind;
    std::string name;  ///< The file; of a rename, its new name. Empty for the directory.
    std::string from;  ///< Of a rename, the old name.
    std::uint64_t offset = 0;
    std::uint64_t length = 0;

    std::string text() const;
};

/// One state that a cut can leave.
struct CutState {
    int call = 0;      ///< The number of calls made before the cut: it comes after `calls()[call - 1]`.
    std::string what;  ///< What the cut kept, lost and tore.
    DirectoryState files;
};

class PowerCuts {
public:
    /// `before` is the directory as the job found it, all flushed; `trace` what the tracer of `Traced` wrote.
    PowerCuts(DirectoryState before, std::string_view trace, const std::string& dataPath);

    /// Every call that changed or flushed something in the directory, in order.
    const std::vector<TracedCall>& calls() const { return calls_; }
    /// The state that a kill leaves after the first `calls` calls: everything kept.
    DirectoryState Killed(int calls) const;
    /// Every state that a cut after one of the calls can leave, each once: the first cut that leaves it.
    /// `also` tells a state apart from another of the same files, for callers that expect different things
    /// at different cuts.
    std::vector<CutState> States(const std::function<std::string(const CutState&)>& also = {}) const;

private:
    struct Model;
    std::vector<TracedCall> calls_;
    std::shared_ptr<const Model> model_;
};

}  // namespace ordax::test
