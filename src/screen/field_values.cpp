/*
 * Turns typed text into the fixed form in which it is stored, or into nothing when it does not
 * qualify. Numbers are first brought to one spelling, and only then measured and justified, so the
 * length test sees the sign, the point and the padded decimals. Parts of a date are judged one at
 * a time, against what has been entered before them.
 */
#include "screen/field_values.h"

#include "common/text.h"

namespace ordax {
namespace {

std::optional<std::string> NormaliseNumber(std::string_view text, const ValueShape& shape) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    const std::size_t point = std::min(text.find('.'), text.size());
    std::string_view whole = text.substr(0, point);
    std::string fraction{Mid(text, point + 2, text.size())};
    // Zero filling would put its zeros before the sign, as in 00-5.
    if (!IsDigits(Concat(whole, fraction)) || (negative && shape.zeroFill)) return std::nullopt;
    // Surplus decimals may only be zeros: with two decimals 12.500 becomes 12.50, but 12.505 is
    // refused.
    if (fraction.find_first_not_of('0', shape.decimals) != std::string::npos) return std::nullopt;

    fraction.resize(shape.decimals, '0');
    while (whole.starts_with('0')) whole.remove_prefix(1);
    return Concat(negative ? "-" : "", whole.empty() ? "0" : whole, fraction.empty() ? "" : ".", fraction);
}

}  // namespace

std::optional<std::string> NormaliseFieldValue(std::string_view input, const ValueShape& shape) {
    std::optional<std::string> value{shape.rightJustify ? Trim(input) : TrimRight(input)};
    if (shape.numeric) value = NormaliseNumber(Trim(input), shape);
    if (!value || Length(*value) > shape.length) return std::nullopt;
    if (shape.zeroFill) return RightJustify(*value, shape.length, '0');
    return shape.rightJustify ? RightJustify(*value, shape.length) : LeftJustify(*value, shape.length);
}

std::optional<std::string> ValidateDatePart(DatePart part, std::string_view input, int minimum,
                                            MonthAndDay date, DateOrder order) {
    constexpr int kAnyLeapYear = 4;
    if (!IsDigits(Trim(input))) return std::nullopt;
    const int value = IntegerValue(input);
    const bool dayFirst = order == DateOrder::DayFirst;
    // With the day first, month 4 is refused after day 31; with the month first, the old day
    // becomes 0 and cannot object.
    if (part == DatePart::Month) date = {value, dayFirst ? date.day : 0};
    if (part == DatePart::Day) date = {dayFirst ? 0 : date.month, value};

    const bool monthKnown = date.month >= 1 && date.month <= 12;
    // Before the year is typed 29 February must pass; year 23 then refuses it.
    const int lastDay =
        monthKnown ? DaysInMonth(date.month, part == DatePart::Year ? value : kAnyLeapYear) : 31;
    const bool inRange = part == DatePart::Month ? monthKnown : part == DatePart::Year || value >= 1;
    if (!inRange || value < minimum || value > 99 || date.day > lastDay) return std::nullopt;
    return ZeroFilled(value, 2);
}

}  // namespace ordax
