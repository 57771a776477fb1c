/*
 * Checks a data file against its index while a lock keeps the two from changing. The three entry
 * points differ in how much they read under that lock: the sizes alone, or all records and the
 * whole index as well. All pass through InOneMoment, which repairs a half-written index before the
 * work begins.
 */
#include "store/keyed_file.h"

#include "platform/locks.h"
#include "store/reindex.h"

namespace ordax {
namespace {

/// Does `work` while writers wait, once the sizes have been checked.
template <typename Work>
auto InOneMoment(const Files& files, const FileDefinition& file, const File& data, std::string_view indexName,
                 Work work) {
    const auto check = [&] { return CheckSizes(file, data, ReadManagerHeader(files, indexName)); };
    {
        // The inner block releases this lock before the exclusive one is asked for.
        const FileLock lock{data, Access::Shared};
        if (const IndexState state = check(); state != IndexState::HalfWritten) return work(state);
    }
    const FileLock lock{data, Access::Exclusive};
    // Asked again, because another workstation may have rebuilt the index between the two locks.
    if (check() == IndexState::HalfWritten) {
        RebuildIndex(files, file);
        files.SyncDirectory();
    }
    return work(check());
}

}  // namespace

IndexState CheckRecords(const Files& files, const FileDefinition& file) {
    const File data = OpenRecords(files, file.dataFile(), OpenMode::Update);
    return InOneMoment(files, file, data, file.indexFile(), [](IndexState state) { return state; });
}

void CheckKeyedFile(const Files& files, const FileDefinition& file) {
    BufferedFile data{OpenRecords(files, file.dataFile(), OpenMode::Update), Buffering::Mapped};
    LoadChecked(files, file, data, file.indexFile());
}

IndexEngine LoadChecked(const Files& files, const FileDefinition& file, BufferedFile& data,
                        std::string_view indexName) {
    // Index and records are loaded under the same lock, so that CheckIndex compares one state of
    // both.
    return InOneMoment(files, file, data.file(), indexName, [&](IndexState) {
        IndexEngine index = IndexEngine::IndexOpen(files, indexName, data.buffering());
        CheckIndex(file, data.LoadAll(), index);
        return index;
    });
}

}  // namespace ordax
