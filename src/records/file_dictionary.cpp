/*
 * Translates the description of a keyed file between three forms: the `FileDefinition` that the
 * programs use, a `FileDictionary` entry of four-character numbers, and the binary `ManagerHeader`
 * of an index. A definition becomes an entry, and an entry becomes the header for a new index; the
 * two `Definition` methods lead back. An entry may hold several keys, but both ways back keep only
 * the first.
 */
#include "records/file_dictionary.h"

namespace ordax {
namespace {

constexpr std::array<std::uint8_t, 2> kOpeningSignature{176, 1};
constexpr std::array<std::uint8_t, 2> kClosingSignature{2, 253};
constexpr std::size_t kRoomForKeys = 195;  // Nothing may reach position 250 of the header.

struct StoredSegment {
    Int16 start;
    std::uint8_t length = 0;
};

Text<4> DictionaryNumber(int value) { return Text<4>{RightJustify(std::to_string(value), 4)}; }

}  // namespace

FileDictionary FileDictionary::Describing(const FileDefinition& file) {
    FileDictionary entry;
    entry.fileName = file.name;
    entry.recordLength = DictionaryNumber(file.recordLength);
    entry.flag1 = file.uniqueKeys ? "Y" : "N";
    entry.description = file.description;
    entry.flag2 = file.keyNumber;
    // With each cell set to 0 first, the cell after the last pair already ends the list. One
    // segment with start 1 and length 4 gives 1, 1, 4, 0.
    entry.keyDefinition.fill(DictionaryNumber(0));
    std::size_t next = 0;
    entry.keyDefinition.at(next++) = DictionaryNumber(static_cast<int>(file.segments.size()));
    for (const KeySegment& segment : file.segments) {
        entry.keyDefinition.at(next++) = DictionaryNumber(segment.start);
        entry.keyDefinition.at(next++) = DictionaryNumber(segment.length);
    }
    return entry;
}

std::vector<std::vector<KeySegment>> FileDictionary::Keys() const {
    std::size_t next = 0;
    // Past the last cell this yields 0, so the loop below ends even when all 80 cells are in use.
    const auto take = [&] { return next < keyDefinition.size() ? keyDefinition[next++].integer() : 0; };
    std::vector<std::vector<KeySegment>> keys;
    for (int count = take(); count > 0; count = take()) {
        // Items in braces are evaluated from left to right, so the start is taken before the
        // length.
        for (KeySegment& segment : keys.emplace_back(count)) segment = {take(), take()};
    }
    return keys;
}

FileDefinition FileDictionary::Definition() const {
    const auto allKeys = Keys();
    return {std::string{Trim(fileName)},
            std::string{Trim(description)},
            recordLength.integer(),
            IsDigits(flag2) ? flag2.str() : "",
            allKeys.empty() ? std::vector<KeySegment>{} : allKeys.front(),
            flag1.letter() == 'Y'};
}

std::optional<ManagerHeader> ManagerHeader::ForNewFile(const FileDictionary& entry) {
    std::string keys;
    int longestKey = 0;
    for (const std::vector<KeySegment>& key : entry.Keys()) {
        // A key takes one byte for its count and three for each segment: 16 bytes for five
        // segments.
        keys += static_cast<char>(key.size());
        int length = 0;
        for (const KeySegment& segment : key) {
            keys += ImageOf(StoredSegment{segment.start, static_cast<std::uint8_t>(segment.length)});
            length += segment.length;
        }
        longestKey = std::max(longestKey, length);
    }
    if (longestKey == 0 || keys.size() > kRoomForKeys) return std::nullopt;

    ManagerHeader header;
    header.keyLength = longestKey + 1;  // Room for the key number.
    header.openingSignature = kOpeningSignature;
    header.recordLength = entry.recordLength.integer();
    header.duplicatesAllowed = entry.flag1.letter() == 'Y' ? 0 : 1;
    keys.copy(header.keyDefinitions.data(), keys.size());
    header.closingSignature = kClosingSignature;
    return header;
}

std::optional<FileDefinition> ManagerHeader::Definition(std::string_view name) const {
    if (openingSignature != kOpeningSignature || closingSignature != kClosingSignature) return std::nullopt;
    FileDefinition file{std::string{name}, "", recordLength, "0", {}, duplicatesAllowed == 0};
    for (int i = 0; i < keyDefinitions[0]; ++i) {
        // Positions count from 1 and the first byte is the count, so segments begin at 2, 5, 8 and
        // so on.
        const std::size_t position = 2 + i * sizeof(StoredSegment);
        const auto segment =
            RecordFrom<StoredSegment>(Mid(ViewOf(keyDefinitions), position, sizeof(StoredSegment)));
        file.segments.push_back({segment.start, segment.length});
    }
    return file;
}

void ManagerHeader::BeginWrite() {
    Store(writeMark, kBeingWritten);
    // Adds one with carry: 255, 0, 0, 0 becomes 0, 1, 0, 0. After four bytes of 255 the count
    // starts again at 0.
    for (std::uint8_t& digit : changeCount) {
        if (++digit != 0) break;
    }
}

}  // namespace ordax
