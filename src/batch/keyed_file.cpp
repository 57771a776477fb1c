/*
 * Loads a data file and its index into memory under one lock, so that the two agree. The usual
 * case needs a shared lock; if the index is marked as being written, that lock is given up and an
 * exclusive one taken for the rebuild.
 */
#include "batch/keyed_file.h"

#include "extension/reindex.h"
#include "platform/locks.h"

namespace ordax {
namespace {

IndexEngine Load(const Files& files, const FileDefinition& file, BufferedFile& data) {
    data.loadAll();
    IndexEngine index = OpenIndexOf(files, file, file.indexFile());
    if (index.holdsIndex()) index.storage().loadAll();
    return index;
}

}  // namespace

IndexEngine LoadWithIndex(const Files& files, const FileDefinition& file, BufferedFile& data) {
    const auto halfChanged = [&] { return ReadManagerHeader(files, file.indexFile()).beingWritten(); };
    {
        const FileLock lock{data.file(), Access::Shared};
        if (!halfChanged()) return Load(files, file, data);
    }
    const FileLock lock{data.file(), Access::Exclusive};
    // Asked again because another station may have rebuilt the index between the two locks.
    if (halfChanged()) RebuildIndex(files, file);
    return Load(files, file, data);
}

IndexEngine OpenIndexOf(const Files& files, const FileDefinition& file, std::string_view indexName) {
    IndexEngine index = IndexEngine::IndexOpen(files, indexName);
    // The key length is compared only when there is an index to compare.
    if (index.holdsIndex() && index.header().keyLength != file.keyLength()) throw index.damaged();
    return index;
}

}  // namespace ordax
