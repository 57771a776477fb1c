/*
 * Fills a picture of a line with values: backslashes mark text fields, number signs mark number
 * fields, and all else is copied. FillPrintImage walks the picture, asks the two width functions
 * whether a field begins at that point, and gives each field the next value in order. AppendNumber
 * sees the line built so far, because a number's spacing can depend on what stands before it.
 */
#include "common/print_image.h"

#include <cmath>

#include "common/text.h"

namespace ordax {
namespace {

/// The width of the text field that `image` begins with; 0 when it begins with none.
std::size_t TextFieldWidth(std::string_view image) {
    if (!image.starts_with('\\')) return 0;
    const std::size_t end = image.find_first_not_of(' ', 1);
    // Both backslashes count, so a pair with three blanks between is five wide. A backslash
    // without a partner is no field and is printed as it stands.
    return end != std::string_view::npos && image[end] == '\\' ? end + 1 : 0;
}

/// The width of the number or money field that `image` begins with; 0 when it begins with none.
std::size_t NumberFieldWidth(std::string_view image) {
    const std::size_t start = image.starts_with("$$#") ? 2 : 0;
    if (image[start] != '#') return 0;
    std::size_t width = 0;
    bool afterPoint = false;
    for (std::size_t i = start; i < image.size(); ++i) {
        if (image[i] == '#') {
            // The width reaches only to the last number sign, so a comma or point that ends a
            // sentence after the field stays literal text: "###." is three wide.
            width = i + 1;
        } else if (afterPoint || (image[i] != ',' && image[i] != '.')) {
            break;
        } else {
            afterPoint = image[i] == '.';
        }
    }
    return width;
}

void AppendNumber(std::string& line, std::string_view field, double value) {
    const std::size_t point = field.find('.');
    const std::size_t decimals = point == std::string_view::npos ? 0 : field.size() - point - 1;
    double scaled = std::abs(value);
    for (std::size_t i = 0; i < decimals; ++i) scaled *= 10;
    const long long units = std::llround(scaled);

    // Padding to one digit more than the decimals keeps a zero before the point: 5 units with two
    // decimals become "005" and then "0.05".
    std::string text = RightJustify(std::to_string(units), decimals + 1, '0');
    std::size_t wholeDigits = text.size() - decimals;
    if (decimals > 0) text.insert(wholeDigits, 1, '.');
    if (field.find(',') != std::string_view::npos) {
        // Works from the right, so the places still to come do not shift: 1234567 becomes 1234,567
        // and then 1,234,567.
        for (; wholeDigits > 3; wholeDigits -= 3) text.insert(wholeDigits - 3, 1, ',');
    }
    // The sign is judged after rounding, so a value that rounds to zero shows no minus. The two
    // dollar signs of a field print as one.
    const std::string sign = Concat(value < 0 && units != 0 ? "-" : "", field.starts_with('$') ? "$" : "");
    // The zero before the point is given up only if the field is too narrow: -0.5 in "#.##" prints
    // as "-.50".
    if (sign.size() + text.size() > field.size() && text.starts_with("0.")) text.erase(0, 1);

    const std::size_t needed = sign.size() + text.size();
    // Two amounts never run together: one that would start right after a digit moves the rest along.
    if (needed >= field.size() && !line.empty() && IsDigits(line.substr(line.size() - 1))) line += ' ';
    // A number too wide is printed in full after a percent sign, not cut: 12345 in "###" gives
    // "%12345".
    if (needed > field.size()) {
        line += '%';
    } else {
        line.append(field.size() - needed, ' ');
    }
    line.append(sign).append(text);
}

}  // namespace

std::string FillPrintImage(std::string_view image, std::span<const PrintValue> values) {
    std::string line;
    line.reserve(image.size());
    std::size_t used = 0;
    for (std::string_view rest = image; !rest.empty();) {
        const std::size_t textWidth = TextFieldWidth(rest);
        const std::size_t width = textWidth > 0 ? textWidth : NumberFieldWidth(rest);
        if (width == 0) {
            line += rest.front();
        } else if (used == values.size()) {
            // The line ends at the first field without a value, after the literal text before it.
            break;
        } else if (textWidth > 0) {
            const std::string_view text = values[used++].text.substr(0, width);
            line.append(text).append(width - text.size(), ' ');
        } else {
            AppendNumber(line, rest.substr(0, width), values[used++].number);
        }
        rest.remove_prefix(std::max<std::size_t>(width, 1));
        // Values left over start the picture again on the same line. A picture without fields uses
        // none, and the test of used keeps it from repeating for ever.
        if (rest.empty() && used > 0 && used < values.size()) rest = image;
    }
    return line;
}

}  // namespace ordax
