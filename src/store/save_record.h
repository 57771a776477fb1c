// How a change of a charge and the entries that the station's log takes at its end with it become one unit.
//
// The writer marks the master's index and writes the save record `MBMASTER.SAV`, which holds all of the unit:
// the record before and after, and the entries. It writes it aside, flushes it and renames it into place, so
// that under its own name a record is always whole, and then flushes the directory. Only then does anything
// of the books change: the entries first, flushed, and then the master's record. It removes the record, and
// flushes that, once all is on the disk, and only then takes the mark away.
//
// Whoever finds the record completes the unit, but only over the books that it was written for, judged by
// the record alone (see `SaveState`). Anything else, a restored backup or later work, is refused and left
// as it is, and so is a record that is damaged. Each step of a completion can be repeated.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/files.h"
#include "records/file_dictionary.h"

namespace ordax {

inline constexpr std::string_view kSaveRecord = "MBMASTER.SAV";

struct SaveRecord {
    std::string job;  ///< What the operator is told was completed: "save of a charge".
    int recordNumber = 0;
    FileIdentity master;              ///< The master's data file as the save found it.
    std::string before;               ///< The master's record as it was: all zeros for an add.
    std::string after;                ///< As it is to be: all zeros for a delete.
    std::string companion;            ///< The base name of the station's log, which takes the entries.
    std::uint64_t companionSize = 0;  ///< Its size before the entries.
    std::string entries;              ///< Their records, one after the other.
    /// The writer puts the entries on the disk before it changes the master's record. The writers of
    /// earlier builds wrote the master's record first, and flushed both at once.
    bool entriesFirst = true;

    std::string Text() const;
    /// Where its record begins in the master's data file.
    std::uint64_t offset() const;
    /// Raises the error of a damaged record unless the text is one that a writer finished, for the master
    /// and a station's log, with numbers that fit them.
    static SaveRecord Parse(std::string_view text);
};

/// What the books hold of a left save, as a completion finds them beside its record. The writer puts the
/// record on the disk, then the entries, flushed, then the master's record; a power cut may keep, lose or
/// tear at 512 bytes any write since a file's last flush, so the log may hold from the size that the record
/// gives nothing, a piece or all of the entries, and an add's master may end before its record. A save
/// counts as begun only on a byte that it alone can have written: zeros, or the end of a file, are no such
/// sign, and nor is the master's record as after while the entries are not all there, as a backup taken
/// when the charge was last so holds it.
///
/// Each state is named by what the master's record and the log past the size that the record gives hold:
// clang-format off
/// | state                      | a completion                                              |
/// |----------------------------|-----------------------------------------------------------|
/// | `NotBegun`                 | carries out all of the save                               |
/// | `PartWritten`              | carries out the rest                                      |
/// | `Complete`                 | rebuilds the indexes, and removes the record              |
/// | `CompleteWithTheLogGoneOn` | as for `Complete`                                         |
/// | `NotTheseBooks`            | refuses the books, naming the record, and changes nothing |
// clang-format on
enum class SaveState {
    /// As before, and nothing of the entries but zeros; the master the very file that the save found,
    /// unchanged since. Completed.
    NotBegun,
    /// Each byte of the record as before or after, each of the entries written or zero, and some byte that
    /// only the save can have written. Until the entries are all there, the record is as before (unless the
    /// record is of a writer that wrote the master first). Completed.
    PartWritten,
    /// The record as after, and the entries, which end the log. The indexes are rebuilt, and the record goes.
    Complete,
    /// As `Complete`, and the log has taken more entries since. As for `Complete`.
    CompleteWithTheLogGoneOn,
    /// Anything else: a restored backup, later work, another agency's books, either file shorter than the
    /// save found it. Refused, naming the record; nothing is changed.
    NotTheseBooks,
};

/// The books as a completion finds them. The indexes are not among them: a power cut can leave an index that
/// counts records which never reached its data file.
struct FoundBooks {
    std::uint64_t masterSize = 0;
    std::string masterRecord;  ///< At the save's record, with zeros for what lies past the end.
    FileIdentity master;
    std::uint64_t logSize = 0;  ///< Nothing for a missing log.
    std::string logTail;        ///< From the size that the record gives, up to one byte past the entries.
};

SaveState StateOf(const SaveRecord& save, const FoundBooks& found);
/// Whether a completion takes books in that state.
bool IsCompleted(SaveState state);

/// Where the record is written before it is renamed into place.
inline constexpr std::string_view kSaveRecordDraft = "MBMASTER.SAV.TMP";

/// Whether a save record, or a draft of one, lies in the data directory.
bool IsSavePending(const Files& files);

/// Completes the save that a writer of the master left, if there is one, and rebuilds the indexes of the
/// master and the log. Returns its job. The caller keeps writers away from the master, whose definition
/// `master` is. A record that is damaged or that does not belong to these books is refused with an error that
/// names it, and nothing is changed; any other failure raises the error in the words of a job that
/// cannot be completed yet.
std::optional<std::string> CompleteSave(const Files& files, const FileDefinition& master);

/// `CompleteSave`, while writers of the master wait.
std::optional<std::string> CompleteSaves(const Files& files);

}  // namespace ordax
