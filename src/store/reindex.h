// The data file is the truth; its index can always be derived from it and the file dictionary.
//
// A rebuild keeps the record numbers and frees those of empty records. The old index is replaced only by a
// complete one. The caller keeps writers away from the data file.
#pragma once

#include <string_view>

#include "platform/commit.h"
#include "records/file_dictionary.h"

namespace ordax {

/// The dictionary's entry for a base name. Raises error 244 when there is no usable one.
FileDefinition ReadFileDefinition(const Files& files, std::string_view baseName);

/// As the file's own index describes it, or else the dictionary. Raises error 244 unless its records have
/// `recordLength` bytes.
FileDefinition DescribeFile(const Files& files, std::string_view baseName, std::size_t recordLength);

/// Refuses a file that has lost records, and leaves its index alone. For the master, completes first a save
/// that a writer left.
void RebuildIndex(const Files& files, const FileDefinition& file);
/// The rest of `RebuildIndex`, for a file whose sizes have been checked and of which no save is left. `data`
/// is its data file.
void RebuildCheckedIndex(const Files& files, const FileDefinition& file, File& data);

/// For a data file that a job has just replaced, and of which the old index therefore says nothing. Passes
/// over one that does not exist.
void IndexNewFile(const Files& files, std::string_view baseName);

/// Carries out the re-index steps of a commit, with `IndexNewFile`.
Reindexer CommitReindexer();

}  // namespace ordax
