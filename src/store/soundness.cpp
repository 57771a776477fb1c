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
    const std::size_t length = file.recordLength;
    const auto record = [&](std::size_t number) { return Mid(records, (number - 1) * length + 1, length); };
    const std::size_t count = records.size() / length;
    if (index.header().keyLength != file.keyLength() ||
        count < static_cast<std::size_t>(index.header().lastDataRecord))
        throw index.DamageError();

    std::vector<bool> listed(count + 1);
    index.Audit([&](std::string_view key, int number) {
        if (IsAllZero(record(number)) || !file.IsListedAs(record(number), key)) throw index.DamageError();
        listed[number] = true;
    });
    // This covers the free numbers too, none of which is listed.
    for (std::size_t number = 1; number <= count; ++number) {
        if (!listed[number] && !IsAllZero(record(number))) throw index.DamageError();
    }
}

}  // namespace ordax
