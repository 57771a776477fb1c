/*
 * Rebuilds a key file as a draft while holding the data file exclusively. AddAllKeys walks the
 * data in record order and lets the index number the entries as it goes, which is what ties an
 * entry to its record. PurgeKeyEntries then takes out the entries of the empty records.
 */
#include "batch/key_file_rebuild.h"

#include "index/index_engine.h"

namespace ordax {
namespace {

bool PurgeKeyEntries(IndexEngine& index, std::string_view key) {
    // Many empty records share one key, so each turn removes the entry found until none is left.
    while (const IndexResult entry = index.IndexFind(key)) {
        if (index.IndexDeleteAndFree(key, entry.recordNumber) != IndexStatus::IndexOk) return false;
    }
    return true;
}

/// Empty records are added too, so that the numbers handed out keep in step with the records.
void AddAllKeys(BatchFrame& frame, const KeyFileRebuild& rebuild, const File& data, IndexEngine& index) {
    int counter = 0;
    ClearRow(frame.console, kStatusRow);
    ScanRecords(data, rebuild.recordLength, [&](int, std::string_view image) {
        // The count shown leaves empty records out: if record 1 is empty and record 2 is not, the
        // screen says 1 while the index is at number 2.
        if (!IsAllZero(image)) {
            if (++counter == 1) frame.console.PrintAt(kStatusRow, 31, rebuild.caption);
            frame.console.PrintAt(kStatusRow, 50, RunningNumber(counter));
            frame.console.Refresh();
        }
        index.IndexAdd(rebuild.keyOf(image));
    });
}

}  // namespace

bool RebuildKeyFile(BatchFrame& frame, const KeyFileRebuild& rebuild) {
    const Files& files = frame.station.files;
    const std::string emptyKey = rebuild.keyOf(std::string(rebuild.recordLength, '\0'));
    bool purged = false;
    {
        const File data = files.Open(rebuild.dataFile, OpenMode::Update);
        const FileLock lock{data, Access::Exclusive};
        files.BuildAtomically(rebuild.keyFile, [&](const std::string& draft) {
            IndexEngine index = IndexEngine::IndexCreate(files, draft, Length(emptyKey));
            AddAllKeys(frame, rebuild, data, index);
            // This must follow the adding, since a number freed earlier could be handed out again
            // and put later keys out of step.
            purged = PurgeKeyEntries(index, emptyKey);
            index.IndexClose();
        });
    }
    // The lock has been released by now, so other stations do not wait for the operator's key.
    if (!purged) frame.ShowMessageAndWait(frame.block.indexCleanupErrorText);
    return purged;
}

}  // namespace ordax
