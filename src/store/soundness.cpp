/*
 * Judges a keyed file in two steps. The sizes come first: the length of the data file is held
 * against the last record that the index header claims. Then the tree's keys are compared with the
 * records one by one, by record position.
 */
#include "store/soundness.h"

#include <vector>

namespace ordax {

ManagerHeader ReadManagerHeader(const Files& files, std::string_view indexName) {
    ManagerHeader header;
    if (files.Exists(indexName)) files.Open(indexName, OpenMode::Read).Read(0, BytesOf(header));
    return header;
}

IndexState CheckSizes(const FileDefinition& file, const File& data, const ManagerHeader& header) {
    std::uint64_t size = data.size();
    // With records of 100 bytes, a marked file of 250 bytes counts as 200, which is two records.
    if (header.beingWritten()) size -= size % file.recordLength;
    const int records = CountRecords(data.name(), size, file.recordLength);

    // The index of some other file, or rubbish, says nothing about this one.
    const auto index = RecordFrom<IndexHeader>(ImageOf(header));
    const bool ours = index.nodeLength == kIndexRecordLength && index.keyLength == file.keyLength();
    // Tested before the half-written verdict, so that a dead writer's mark cannot hide lost
    // records.
    if (ours && records < index.lastDataRecord)
        throw ProgramError::RecordsLost(ErrPastEndOfFile, data.name(), "is shorter than its index says");

    if (header.beingWritten()) return IndexState::HalfWritten;
    if (!header.holdsIndex()) return IndexState::Missing;
    return ours && records > index.lastDataRecord ? IndexState::Behind : IndexState::Current;
}

void CheckIndex(const FileDefinition& file, std::string_view records, IndexEngine& index) {
    const std::size_t length = file.recordLength;
    std::vector<std::string_view> keys = index.Audit();
    // Surplus keys must be caught here, because the resize below would cut them off unseen.
    if (index.header().keyLength != file.keyLength() || keys.size() * length > records.size())
        throw index.DamageError();
    // Records beyond the last listed one get an empty key, and so pass only if they are all zeros.
    keys.resize(records.size() / length);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string_view record = records.substr(i * length, length);
        const bool agrees =
            keys[i].empty() ? IsAllZero(record) : !IsAllZero(record) && file.IsListedAs(record, keys[i]);
        if (!agrees) throw index.DamageError();
    }
}

}  // namespace ordax
