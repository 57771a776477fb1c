/*
 * Derives a file's index from its data file alone, in one pass over the records, once a definition
 * has told their length and key. A rebuild first compares sizes with the old index, then completes
 * a left save if the file is the master, cuts off a torn last record, and builds. A commit takes a
 * shorter path that never reads the old index.
 */
#include "store/reindex.h"

#include <utility>

#include "index/index_builder.h"
#include "records/keyed_files.h"
#include "store/save_record.h"
#include "store/soundness.h"

namespace ordax {
namespace {

void BuildIndex(const Files& files, const FileDefinition& file, const File& data) {
    IndexBuilder builder{file.keyLength()};
    ScanRecords(data, file.recordLength, [&](int, std::string_view image) {
        if (IsAllZero(image)) {
            // The builder is given no record numbers, so it must hear of every record in file
            // order. Were an empty record 2 skipped, the key of record 3 would be taken for the
            // second.
            builder.AddEmptyRecord();
        } else {
            builder.AddRecord(file.KeyOf(image));
        }
    });
    files.BuildAtomically(file.indexFile(), [&](const std::string& draft) {
        File index = files.Open(draft, OpenMode::Replace);
        std::move(builder).WriteTo(index);
    });
}

}  // namespace

FileDefinition ReadFileDefinition(const Files& files, std::string_view baseName) {
    const FileDefinition& dictionary = DictionaryFile();
    if (UpperCase(baseName) == dictionary.name) return dictionary;

    const std::string wanted = IsAuditLogName(baseName) ? AuditLogPattern().name : UpperCase(baseName);
    FileDefinition file;
    const File entries = OpenRecords(files, dictionary.dataFile(), OpenMode::Read);
    ScanRecords(entries, dictionary.recordLength, [&](int, std::string_view image) {
        const auto entry = RecordFrom<FileDictionary>(image);
        // The scan runs on to the end, so of two entries with the same name the later one counts.
        if (TrimRight(entry.fileName) == wanted) file = entry.Definition();
    });
    if (!file.usable()) {
        // An entry may be missing because the dictionary itself has lost records, and that error
        // is then the one to raise.
        CheckSizes(dictionary, entries, ReadManagerHeader(files, dictionary.indexFile()));
        throw ProgramError{ErrDictionaryEntry,
                           Concat(dictionary.dataFile(), " has no usable entry for ", wanted, '.')}
            .About(entries.name());
    }
    // Station logs share the pattern's entry. Without the caller's name, the file names derived
    // from the definition would be the pattern's.
    file.name = baseName;
    return file;
}

FileDefinition DescribeFile(const Files& files, std::string_view baseName, std::size_t recordLength) {
    const auto fits = [&](const FileDefinition& file) {
        return file.usable() && std::cmp_equal(file.recordLength, recordLength);
    };
    const auto described = ReadManagerHeader(files, Concat(baseName, ".IDX")).Definition(baseName);
    // An index that describes another length is passed over, not refused; only the dictionary's
    // answer can fail the check below.
    FileDefinition file = described && fits(*described) ? *described : ReadFileDefinition(files, baseName);
    if (!fits(file)) {
        throw ProgramError{ErrDictionaryEntry, Concat("The records of ", file.dataFile(),
                                                      " are described with the wrong length.")};
    }
    return file;
}

void RebuildIndex(const Files& files, const FileDefinition& file) {
    File data = OpenRecords(files, file.dataFile(), OpenMode::Update);
    // This must precede any rebuild, since a new index would count only the records still there
    // and hide the loss.
    CheckSizes(file, data, ReadManagerHeader(files, file.indexFile()));
    // Only the master's changes take entries with them, so only its save record can be left. Completing it
    // rebuilds the index too.
    if (UpperCase(file.name) == MasterFile().name && CompleteSave(files, file)) return;
    RebuildCheckedIndex(files, file, data);
}

void RebuildCheckedIndex(const Files& files, const FileDefinition& file, File& data) {
    // An add that died was never reported done. Its piece must be gone before the mark that excuses it.
    if (const std::uint64_t piece = data.size() % file.recordLength; piece != 0) {
        // With records of 128 bytes, a file of 1000 has a piece of 104 and is cut to 896, seven
        // whole records.
        data.Truncate(data.size() - piece);
        data.Sync();
    }
    BuildIndex(files, file, data);
}

void IndexNewFile(const Files& files, std::string_view baseName) {
    const std::string name = Concat(baseName, ".DAT");
    if (files.Exists(name))
        BuildIndex(files, ReadFileDefinition(files, baseName), files.Open(name, OpenMode::Read));
}

Reindexer CommitReindexer() {
    const auto foresee = [](const Files& files, std::string_view baseName, std::uint64_t size) {
        const FileDefinition file = ReadFileDefinition(files, baseName);
        // Works from the given size without opening the data file, and the count itself is
        // dropped.
        CountRecords(file.dataFile(), size, file.recordLength);
    };
    return {foresee, IndexNewFile};
}

}  // namespace ordax
