// Numbers as the files and the screens hold them: decimal text, and the two-byte integers of index files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ordax {

/// The text read as a number. Blanks count nowhere ("-     5.00" is -5), reading stops at the first
/// character that cannot belong to a number, and a text that does not begin with one is 0.
double NumberValue(std::string_view text);
/// `NumberValue` rounded to a whole number.
int IntegerValue(std::string_view text);

/// The shortest decimal text of a number, without a leading blank.
std::string TrimNumber(double value);
/// A number as it stands in running text: a blank or the minus sign before it and a blank after it.
std::string RunningNumber(double value);
std::string ZeroFilled(int value, int width);

/// An amount in whole cents. Sums are tested for zero and sign in this form, never as doubles.
std::int64_t Cents(double amount);
/// The amount without the residue that adding doubles leaves.
double RoundToCents(double amount);
/// Adds `allowance` to the magnitude and cuts after the cents. A negative amount keeps its sign even
/// when nothing is left of it: "-0.00".
std::string CutToCents(double amount, double allowance);

/// Half of `value`; a half goes to the even neighbour.
int HalfToEven(int value);

/// A signed 16-bit integer, low byte first, at any alignment.
class Int16 {
public:
    Int16() = default;
    Int16(int value) : bytes_{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)} {}
    operator int() const { return static_cast<std::int16_t>(bytes_[0] | bytes_[1] << 8); }

private:
    std::array<std::uint8_t, 2> bytes_{};
};

/// Record numbers are 16-bit, so no data or index file holds more records than this.
inline constexpr int kMaxRecords = 32767;

/// The most bytes that a data or index file of records of `recordLength` bytes can hold. A larger one is
/// damage, and is never read.
constexpr std::uint64_t MostBytesOfRecords(std::size_t recordLength) {
    return std::uint64_t{kMaxRecords} * recordLength;
}

}  // namespace ordax
