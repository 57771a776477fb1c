// How a keyed file is described on the disk: in the suite's dictionary, ORIDX.DAT, and in the part of an
// index header that belongs to the record manager.
#pragma once

#include <optional>

#include "records/keyed_files.h"

namespace ordax {

struct FileDictionary {
    Text<8> fileName;  ///< A "?" stands for the station code.
    Text<4> recordLength;
    Text<1> flag1;  ///< "Y" when no two records may have the same key.
    Text<25> description;
    Text<1> flag2;  ///< The digit that stands before every key; blank for none.
    /// For each key a count of segments, then that many pairs of start and length. A count of 0 ends it.
    std::array<Text<4>, 80> keyDefinition;
    Text<20> other;

    static FileDictionary Describing(const FileDefinition& file);
    std::vector<std::vector<KeySegment>> Keys() const;
    /// The file, with the first of its keys.
    FileDefinition Definition() const;
};
static_assert(sizeof(FileDictionary) == 379);

/// Record 1 of an index as the record manager sees it. Blanks from `WriteMark` on are sound.
struct ManagerHeader {
    /// Stands in `WriteMark` while a writer is changing the file.
    static constexpr std::string_view kBeingWritten = "BUSY";

    std::array<char, 5> engine1{};
    Int16 keyLength;
    std::array<char, 13> engine2{};
    std::array<char, 4> writeMark{};
    std::array<std::uint8_t, 4> changeCount{};  ///< Counts the changes of the index, low byte first.
    std::array<char, 21> unused1{};
    std::array<std::uint8_t, 2> openingSignature{};
    Int16 recordLength;
    std::uint8_t duplicatesAllowed = 0;
    /// For each key a count of segments, then for each segment its start (two bytes) and length (one).
    std::array<char, 199> keyDefinitions{};
    std::array<std::uint8_t, 2> closingSignature{};
    char unused2 = 0;

    /// The header to create a file from; nothing when the entry has no key or too many segments.
    static std::optional<ManagerHeader> ForNewFile(const FileDictionary& entry);
    /// The file as the header describes it; nothing when it holds no description.
    std::optional<FileDefinition> Definition(std::string_view name) const;

    bool holdsIndex() const { return engine1[0] != '\0'; }
    bool beingWritten() const { return ViewOf(writeMark) == kBeingWritten; }
    void BeginWrite();
    void EndWrite() { writeMark = {}; }

    /// The bytes that are the record manager's own, and where in the record they begin.
    std::string_view managerArea() const { return ImageOf(*this).substr(managerAreaOffset()); }
    std::size_t managerAreaOffset() const { return OffsetIn(*this, writeMark); }
};
static_assert(sizeof(ManagerHeader) == 256);

}  // namespace ordax
