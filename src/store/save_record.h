// How a change of one keyed file and the records that another takes at its end with it become one unit,
// as a charge and its entries in the station's log do.
//
// The writer marks the first file's index, and then writes and flushes the save record `<file>.SAV`, which
// holds all of the unit, before anything else reaches the disk. It removes the record once all is on the
// disk, and only then takes the mark away. Whoever finds the mark without its writer rebuilds the index, and
// `RebuildIndex` first completes the save: each of its steps can be repeated. Every program also completes
// the saves that it finds as it takes the books, before it reads either file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/files.h"
#include "records/file_dictionary.h"

namespace ordax {

struct SaveRecord {
    std::string job;   ///< What the operator is told was completed: "save of a charge".
    std::string file;  ///< The base name of the file whose record changes.
    std::size_t recordLength = 0;
    int recordNumber = 0;
    /// The change count of the file's index while its writer's mark is on it. A save that was completed and
    /// then overtaken by other changes has a lower one.
    std::uint32_t changeCount = 0;
    std::string image;      ///< The record as it is to be: all zeros for a delete.
    std::string companion;  ///< The base name of the file that takes the entries.
    std::size_t companionRecordLength = 0;
    std::uint64_t companionSize = 0;  ///< Its size before the entries.
    std::string entries;              ///< Their records, one after the other.

    static std::string NameFor(std::string_view baseName) { return Concat(baseName, ".SAV"); }
    std::string Text() const;
    /// Nothing for a record that its writer did not finish.
    static std::optional<SaveRecord> Parse(std::string_view text);
};

std::uint32_t ChangeCountOf(const ManagerHeader& header);

/// The error of a save whose record is on the disk, so that whoever finds the record will complete it.
ProgramError SaveLeft(const ProgramError& error, std::string_view job);

/// Whether a save record lies in the data directory. Only the master's changes take entries with them, so
/// its record is the one there can be; any other file that ends in .SAV is not ours.
bool IsSavePending(const Files& files);

/// Completes the save of `file` that a writer left, if there is one, and removes its record. Returns the
/// job. The caller keeps writers away from the file.
std::optional<std::string> CompleteSave(const Files& files, const FileDefinition& file);

/// Completes the save left in the data directory, while writers of the master wait. Returns its job, if
/// one was completed. Raises `SaveLeft` errors.
std::optional<std::string> CompleteSaves(const Files& files);

}  // namespace ordax
