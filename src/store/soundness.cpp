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
    if (header.beingWritten()) size -= size % file.recordLength;
    const int records = CountRecords(data.name(), size, file.recordLength);

    // The index of some other file, or rubbish, says nothing about this one.
    const auto index = RecordFrom<IndexHeader>(ImageOf(header));
    const bool ours = index.nodeLength == kIndexRecordLength && index.keyLength == file.keyLength();
    if (ours && records < index.lastDataRecord)
        throw ProgramError::RecordsLost(ErrPastEndOfFile, data.name(), "is shorter than its index says");

    if (header.beingWritten()) return IndexState::HalfWritten;
    if (!header.holdsIndex()) return IndexState::Missing;
    return ours && records > index.lastDataRecord ? IndexState::Behind : IndexState::Current;
}

void CheckIndex(const FileDefinition& file, std::string_view records, IndexEngine& index) {
    const std::size_t recordLength = file.recordLength;
    const std::size_t keyLength = file.keyLength();
    const std::size_t count = records.size() / recordLength;
    const IndexHeader& header = index.header();
    if (header.keyLength != file.keyLength() || header.lastDataRecord > static_cast<int>(count))
        throw index.DamageError();

    // The keys are put in the order of their records, so that those can be read in one pass.
    std::string keys(count * keyLength, '\0');
    std::vector<bool> listed(count);
    index.Audit([&](std::string_view key, int recordNumber) {
        key.copy(&keys[(recordNumber - 1) * keyLength], keyLength);
        listed[recordNumber - 1] = true;
    });
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view record = records.substr(i * recordLength, recordLength);
        const std::string_view key = std::string_view{keys}.substr(i * keyLength, keyLength);
        const bool agrees = IsAllZero(record) ? !listed[i] : listed[i] && file.IsListedAs(record, key);
        if (!agrees) throw index.DamageError();
    }
}

}  // namespace ordax
