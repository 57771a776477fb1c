// The data file is the truth; its index can always be derived from it and the file dictionary.
#pragma once

#include "platform/files.h"
#include "records/file_dictionary.h"

namespace ordax {

/// The dictionary's entry for a base name. Raises error 244 when there is no usable one.
FileDefinition ReadFileDefinition(const Files& files, std::string_view baseName);

/// Keeps the record numbers and frees those of empty records. The old index is replaced only by a
/// complete one. The caller keeps writers away from the data file.
void RebuildIndex(const Files& files, const FileDefinition& file);

/// `RebuildIndex` by the dictionary. Passes over a data file that does not exist.
void ReindexFile(const Files& files, std::string_view baseName);

/// All zeros when there is no index.
ManagerHeader ReadManagerHeader(const Files& files, std::string_view indexName);

}  // namespace ordax
