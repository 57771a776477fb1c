// Checking what was typed into a field, and shaping it into the form in which it is stored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/dates.h"

namespace ordax {

struct ValueShape {
    bool numeric = false;
    int length = 0;
    int decimals = 0;
    bool rightJustify = false;
    bool zeroFill = false;
};

/// The value in exactly the field's length. Nothing when it is no number, or does not fit without losing a
/// digit: a value is never rounded or cut.
std::optional<std::string> NormaliseFieldValue(std::string_view input, const ValueShape& shape);

enum class DatePart { Month, Day, Year };

/// The month and day that stand in the other fields of a date; 0 where there is none.
struct MonthAndDay {
    int month = 0;
    int day = 0;
};

/// The part as two digits; nothing when it is below `minimum` or makes the date impossible. A part is
/// checked only against those that the operator enters before it, since the others are about to change.
std::optional<std::string> ValidateDatePart(DatePart part, std::string_view input, int minimum,
                                            MonthAndDay date, DateOrder order);

}  // namespace ordax
