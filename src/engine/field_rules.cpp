/*
 * Judges what was typed into a field and picks the field that comes next, leaving the form itself
 * unchanged. ValidateFieldInput first settles fields without input and blank input, then sends
 * date parts to ValidateDateInput and the rest to ValidateFormattedValue, which shapes the value
 * before testing it against the allowed values and the range. ComputeNextField walks the order
 * that Form::InputOrder gives.
 */
#include "engine/field_rules.h"

#include <cstdlib>

#include "screen/field_values.h"

namespace ordax {
namespace {

using enum FieldType;

// A date is taken to lie in consecutive fields: month, day, year. If these are 4, 5 and 6,
// checking 6 reads the month from 4 and the day from 5. A neighbour of another type, or outside
// the form, counts as 0, as does the part being checked.
CheckedInput ValidateDateInput(const Form& form, int field, std::string_view input, DateOrder order) {
    const auto valueIf = [&](int other, FieldType type) {
        return form.isType(other, type) ? IntegerValue(form[other].value.text()) : 0;
    };
    DatePart part = DatePart::Year;
    MonthAndDay date{valueIf(field - 2, DateMonth), valueIf(field - 1, DateDay)};
    if (form[field].type == DateMonth) {
        part = DatePart::Month;
        date = {0, valueIf(field + 1, DateDay)};
    } else if (form[field].type == DateDay) {
        part = DatePart::Day;
        date = {valueIf(field - 1, DateMonth), 0};
    }
    const auto value = ValidateDatePart(part, input, IntegerValue(form[field].minValue), date, order);
    return {value.has_value(), value.value_or(std::string{input})};
}

// With decimals of -2 and a length of 6, "1.5" gives 1 and "1.234" gives 3, but the 5 decimals of
// "1.23456" are not below 6 - 1, so it gives 2.
int TakeDecimalsFromInput(const FieldDefinition& field, std::string_view input) {
    const std::size_t point = input.find('.');
    if (field.decimals >= 0 || point == std::string_view::npos) return std::abs(field.decimals);
    const int typed = Length(TrimRight(input.substr(point + 1)));
    return typed < field.value.length() - 1 ? typed : std::abs(field.decimals);
}

// Steps by the value's length: "CHG" is found in "ADDCHG" at 3, while "DDC" is not found.
bool IsAllowed(std::string_view value, std::string_view allowedValues) {
    for (std::size_t at = 0; at < allowedValues.size(); at += value.size()) {
        if (allowedValues.substr(at, value.size()) == value) return true;
    }
    return allowedValues.empty();
}

// Texts compare character by character, so "9" lies above "10". Numbers compare by value.
bool IsInRange(const FieldDefinition& field, std::string_view value) {
    if (field.type == TextField)
        return value >= field.minValue && (field.maxValue.empty() || value <= field.maxValue);
    const double number = NumberValue(value);
    return field.maxValue.empty() ||
           (number >= NumberValue(field.minValue) && number <= NumberValue(field.maxValue));
}

}  // namespace

CheckedInput ValidateFormattedValue(const FieldDefinition& field, std::string_view input) {
    const ValueShape shape{field.type != TextField, field.value.length(), TakeDecimalsFromInput(field, input),
                           field.has(kRightJustify), field.has(kZeroFill)};
    const std::optional<std::string> value = NormaliseFieldValue(input, shape);
    if (!value) return {false, std::string{input}};
    return {IsAllowed(*value, field.allowedValues) && IsInRange(field, *value), *value};
}

CheckedInput ValidateFieldInput(const Form& form, int field, std::string_view input, bool searchEntryActive,
                                DateOrder order) {
    const FieldDefinition& definition = form[field];
    if (!TakesInput(definition.type)) return {true, std::string{input}};
    if (IsBlank(input)) return {searchEntryActive || !definition.has(kRequired), ""};
    if (IsDatePart(definition.type) && !searchEntryActive)
        return ValidateDateInput(form, field, input, order);
    return ValidateFormattedValue(definition, input);
}

int ComputeNextField(const Form& form, int field, ExitKey exitKey) {
    const std::vector<int> order = form.InputOrder();
    const auto here = std::ranges::find(order, field);
    if (exitKey == ExitKey::PageUp) {
        const int page = std::max(form[field].page - 1, 0);
        // When no earlier field of that page takes input, the search stops at `here` and the
        // cursor stays. This relies on `field` being in the order.
        return *std::find_if(order.begin(), here, [&](int other) {
            return form[other].page == page && TakesInput(form[other].type);
        });
    }
    if (GoesBack(exitKey)) {
        const auto earlier = std::find_if(std::make_reverse_iterator(here), order.rend(),
                                          [&](int other) { return TakesInput(form[other].type); });
        return earlier == order.rend() ? field : *earlier;
    }
    return here + 1 == order.end() ? form.fieldCount() + 1 : here[1];
}

std::string StampValue(FieldType type, const DateTime& now) {
    switch (type) {
        case StampMonth: return now.mm();
        case StampDay: return now.dd();
        case StampYear: return now.yy();
        case StampHour: return ZeroFilled(now.hour, 2);
        default: return ZeroFilled(now.minute, 2);
    }
}

}  // namespace ordax
