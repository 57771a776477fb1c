/*
 * Reads decimal text into numbers and writes numbers back as text, with the rounding of money in
 * between. NumberValue and TrimNumber do the basic work, and the other text functions add
 * rounding, blanks or padding to it.
 */
#include "common/numbers.h"

#include <charconv>
#include <cmath>

#include "common/text.h"

namespace ordax {

double NumberValue(std::string_view text) {
    // The digits and the power of ten are both exact, so the one division rounds correctly.
    double digits = 0;
    // Grows tenfold with each digit after the point: "12.50" is read as 1250 divided by 100.
    double divisor = 1;
    bool started = false;
    bool negative = false;
    bool afterPoint = false;
    for (const char character : text) {
        if (character == ' ') continue;
        if (character >= '0' && character <= '9') {
            digits = digits * 10 + (character - '0');
            if (afterPoint) divisor *= 10;
        } else if (character == '.' && !afterPoint) {
            afterPoint = true;
        } else if ((character == '-' || character == '+') && !started) {
            negative = character == '-';
        } else {
            break;
        }
        started = true;
    }
    // A zero is never negated, so "-0" does not give a negative zero.
    return (negative && digits != 0 ? -digits : digits) / divisor;
}

int IntegerValue(std::string_view text) {
    constexpr double kLimit = 1e9;
    // The clamp keeps the result within an int however long the text is.
    return static_cast<int>(std::lrint(std::clamp(NumberValue(text), -kLimit, kLimit)));
}

std::string TrimNumber(double value) {
    std::array<char, 400> buffer;  // Holds any double written out in full.
    // Negative zero compares equal to 0 and is replaced, or it would be written as "-0".
    const double unsignedZero = value == 0 ? 0 : value;
    char* const end = std::to_chars(buffer.begin(), buffer.end(), unsignedZero, std::chars_format::fixed).ptr;
    return {buffer.data(), end};
}

std::string RunningNumber(double value) { return Concat(value < 0 ? "" : " ", TrimNumber(value), ' '); }

std::string ZeroFilled(int value, int width) { return RightJustify(std::to_string(value), width, '0'); }

// A half cent goes away from zero: 0.125 gives 13 and -0.125 gives -13.
std::int64_t Cents(double amount) { return std::llround(amount * 100); }

double RoundToCents(double amount) { return static_cast<double>(Cents(amount)) / 100; }

std::string CutToCents(double amount, double allowance) {
    const double raised = std::abs(amount) + allowance;
    const double whole = std::floor(raised);
    // The whole part is taken off first, so only the fraction is scaled and the cast cuts it to 0
    // to 99: 2.5 with an allowance of 0.25 gives "2.75".
    const int cents = static_cast<int>(100 * (raised - whole));
    return Concat(amount < 0 ? "-" : "", TrimNumber(whole), '.', ZeroFilled(cents, 2));
}

// In the default rounding mode 5 gives 2 and 7 gives 4.
int HalfToEven(int value) { return static_cast<int>(std::lrint(value / 2.0)); }

}  // namespace ordax
