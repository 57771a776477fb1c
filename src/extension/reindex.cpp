#include "extension/reindex.h"

#include "index/index_builder.h"

namespace ordax {

FileDefinition ReadFileDefinition(const Files& files, std::string_view baseName) {
    const FileDefinition& dictionary = DictionaryFile();
    if (UpperCase(baseName) == dictionary.name) return dictionary;

    const std::string wanted = IsAuditLogName(baseName) ? AuditLogPattern().name : UpperCase(baseName);
    FileDefinition file;
    ScanRecords(files.open(dictionary.dataFile(), OpenMode::Read), dictionary.recordLength,
                [&](int, std::string_view image) {
                    const auto entry = RecordFrom<FileDictionary>(image);
                    if (TrimRight(entry.fileName) == wanted) file = entry.definition();
                });
    if (!file.usable()) {
        throw ProgramError{ErrDictionaryEntry,
                           Concat(dictionary.dataFile(), " has no usable entry for ", wanted, '.')};
    }
    file.name = baseName;
    return file;
}

void RebuildIndex(const Files& files, const FileDefinition& file) {
    IndexBuilder builder{file.keyLength()};
    ScanRecords(files.open(file.dataFile(), OpenMode::Read), file.recordLength,
                [&](int, std::string_view image) {
                    if (IsAllZero(image)) {
                        builder.addEmptyRecord();
                    } else {
                        builder.addRecord(file.keyOf(image));
                    }
                });

    files.buildAtomically(file.indexFile(), [&](const std::string& draft) {
        File index = files.open(draft, OpenMode::Replace);
        std::move(builder).writeTo(index);
    });
}

void ReindexFile(const Files& files, std::string_view baseName) {
    if (files.exists(Concat(baseName, ".DAT"))) RebuildIndex(files, ReadFileDefinition(files, baseName));
}

ManagerHeader ReadManagerHeader(const Files& files, std::string_view indexName) {
    ManagerHeader header;
    if (files.exists(indexName)) files.open(indexName, OpenMode::Read).read(0, BytesOf(header));
    return header;
}

}  // namespace ordax
