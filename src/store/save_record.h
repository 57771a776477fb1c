// How a change of a charge and the entries that the station's log takes at its end with it become one unit.
//
// The writer marks the master's index and writes the save record `MBMASTER.SAV`, which holds all of the unit:
// the record before and after, and the entries. It writes it aside, flushes it and renames it into place, so
// that under its own name a record is always whole, and then flushes the directory. Only then does anything
// of the books change. It removes the record, and flushes that, once all is on the disk, and only then takes
// the mark away.
//
// Whoever finds the record completes the unit, but only over the books that it was written for: the master's
// record must hold the image from before the change or the one after it (or a mix of the two, as a write cut
// off by a power cut leaves it), and the log, from the size that the record gives, nothing, a piece of the
// entries or all of them. Until the save has written something, the master must also be the very file that
// it found, unchanged since. Anything else, a restored backup or later work, is refused and left as it is,
// and so is a record that is damaged. Each step of a completion can be repeated.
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

    std::string Text() const;
    /// Raises the error of a damaged record unless the text is one that a writer finished, for the master
    /// and a station's log, with numbers that fit them.
    static SaveRecord Parse(std::string_view text);
};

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
