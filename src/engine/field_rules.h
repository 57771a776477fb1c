// The engine's own rules for a form's fields: what each accepts, and which comes next.
#pragma once

#include "engine/form.h"
#include "screen/line_editor.h"

namespace ordax {

struct CheckedInput {
    bool accepted = false;
    std::string value;  ///< Shaped for the field as far as that was possible.
};

/// Checks a text or a number that is not blank against the field's shape, range and allowed values.
CheckedInput ValidateFormattedValue(const FieldDefinition& field, std::string_view input);

/// For search criteria no field is required, and a date part is a plain number.
CheckedInput ValidateFieldInput(const Form& form, int field, std::string_view input, bool searchEntryActive,
                                DateOrder order);

/// A number above the field count when the input has passed the last field. Going back passes over the
/// fields that take no input, and stays put at the first.
int ComputeNextField(const Form& form, int field, ExitKey exitKey);

/// What a stamp field holds at this moment.
std::string StampValue(FieldType type, const DateTime& now);

}  // namespace ordax
