// Print images: lines of literal characters and fields that are filled with values in order.
//
//     \    \       a text field as wide as it is written: left-aligned, cut or padded
//     #,###.##     a number field; a comma before the point groups the digits in threes
//     $$#,###.##   a money field: the dollar sign floats before the first digit
//
// A number too wide for its field is printed in full behind a "%". A number whose first character would
// come right after a digit is printed one place further on. Either moves the rest of the line along.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace ordax {

/// One value for a print image: a text or a number.
struct PrintValue {
    template <typename Value>
    explicit PrintValue(const Value& value) {
        if constexpr (std::is_arithmetic_v<Value>) {
            number = static_cast<double>(value);
        } else {
            text = value;
        }
    }

    std::string_view text;
    double number = 0;
};

/// When the values run out the text ends before the first empty field; when the image runs out it is
/// used again from its start.
std::string FillPrintImage(std::string_view image, std::span<const PrintValue> values);

template <typename... Values>
std::string FormatPrintImage(std::string_view image, const Values&... values) {
    const std::array<PrintValue, sizeof...(Values)> list{PrintValue{values}...};
    return FillPrintImage(image, list);
}

}  // namespace ordax
