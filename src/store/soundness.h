// The one check of a keyed file, on which every reader and every rebuild acts. It has three verdicts:
//
//   sound         The check returns.
//   index wrong   Error 247. Rebuilding the index mends it.
//   records lost  An error whose `recordsLost()` is true: the data file is missing, is shorter than its index
//                 says, or ends inside a record. The index is the only evidence, and must not be rebuilt.
//
// The caller keeps writers away from the file.
#pragma once

#include <string_view>

#include "index/index_engine.h"
#include "records/file_dictionary.h"

namespace ordax {

/// What the header of an index shows, beside a data file that has all its records.
enum class IndexState {
    Current,
    Missing,
    Behind,       ///< The data file has records that the index has not heard of.
    HalfWritten,  ///< It has the mark of a writer that died. So a last piece of a record is no loss.
};

/// All zeros when there is no index.
ManagerHeader ReadManagerHeader(const Files& files, std::string_view indexName);

/// The cheap half of the check, which finds lost records.
IndexState CheckSizes(const FileDefinition& file, const File& data, const ManagerHeader& header);

/// The other half: the tree keeps its rules and lists each of the `Records` once, under that record's key.
/// The index is in memory afterwards, as it was at this moment.
void CheckIndex(const FileDefinition& file, std::string_view records, IndexEngine& index);

}  // namespace ordax
