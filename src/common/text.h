// Fixed-width text, of which every record is made, and the text functions that all programs share.
// All text is code page 437, one byte a character, and compares by character code.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/numbers.h"

namespace ordax {

/// True for an empty text and for one of blanks only.
bool IsBlank(std::string_view text);
/// True when every byte is zero, as in a deleted record.
bool IsAllZero(std::string_view text);
/// True when the text is not empty and holds only the digits 0-9.
bool IsDigits(std::string_view text);

std::string_view TrimRight(std::string_view text);
std::string_view Trim(std::string_view text);
char UpperCase(char character);
std::string UpperCase(std::string_view text);

/// With "?" for all but ASCII's printable characters: what a file holds must not control a terminal.
std::string Printable(std::string_view text);

/// `length` characters from the 1-based `position`, or as many of them as the text has.
std::string_view Mid(std::string_view text, std::size_t position, std::size_t length);
std::string Repeat(char character, int count);
std::string Blanks(int count);
int Length(std::string_view text);
/// The text in exactly `width` characters: cut, or padded with blanks on the right.
std::string LeftJustify(std::string_view text, std::size_t width);
/// The text padded on the left to `width`. A longer text is never cut.
std::string RightJustify(std::string_view text, std::size_t width, char fill = ' ');

/// Takes `prefix` off the front of `text`. False when the text does not begin with it.
bool TakePrefix(std::string_view& text, std::string_view prefix);
/// The pieces between the separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator);
/// The lines of a text file, without their LF or CR LF.
std::vector<std::string_view> SplitLines(std::string_view text);

/// Puts `text` into `field`: left-justified, cut or padded with blanks.
void Store(std::span<char> field, std::string_view text);

/// Joins texts and characters.
template <typename... Pieces>
std::string Concat(const Pieces&... pieces) {
    std::string joined;
    ((joined += pieces), ...);
    return joined;
}

/// A field of exactly `Width` characters, blank until it is assigned. Assigning pads or cuts.
template <std::size_t Width>
class Text {
public:
    Text() { characters_.fill(' '); }
    explicit Text(std::string_view text) { Store(characters_, text); }

    Text& operator=(std::string_view text) {
        Store(characters_, text);
        return *this;
    }

    operator std::string_view() const { return view(); }
    std::string_view view() const { return {characters_.data(), Width}; }
    std::string str() const { return std::string{view()}; }
    std::span<char> bytes() { return characters_; }
    static constexpr std::size_t size() { return Width; }

    bool blank() const { return IsBlank(view()); }
    double number() const { return NumberValue(view()); }
    int integer() const { return IntegerValue(view()); }
    char letter() const { return characters_[0]; }

    bool operator==(const Text&) const = default;

private:
    std::array<char, Width> characters_;
};

/// A struct that is nothing but its bytes on disk.
template <typename Record>
concept RecordLayout = std::is_trivially_copyable_v<Record> && alignof(Record) == 1;

/// The most bytes that a file of these records can hold.
template <RecordLayout Record>
inline constexpr std::uint64_t kLargestFileOf = MostBytesOfRecords(sizeof(Record));

template <RecordLayout Record>
std::span<char> BytesOf(Record& record) {
    return {reinterpret_cast<char*>(&record), sizeof(Record)};
}

template <RecordLayout Record>
std::string_view ImageOf(const Record& record) {
    return {reinterpret_cast<const char*>(&record), sizeof(Record)};
}

/// The record whose bytes are `image`.
template <RecordLayout Record>
Record RecordFrom(std::string_view image) {
    Record record;
    Store(BytesOf(record), image);
    return record;
}

inline std::string_view ViewOf(std::span<const char> bytes) { return {bytes.data(), bytes.size()}; }

}  // namespace ordax
