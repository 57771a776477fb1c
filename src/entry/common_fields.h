// Fields that several forms have.
#pragma once

#include "engine/form.h"

namespace ordax {

inline FieldDefinition Choice(FieldValue value, int row, int column, const char* letters,
                              unsigned flags = kOptional) {
    return {
        .value = value, .row = row, .column = column, .flags = flags | kUpperCase, .allowedValues = letters};
}

// The defaults of a media type.

inline FieldDefinition DefaultPercent(FieldValue value, int row, int column) {
    return {value, FieldType::NumericField, row, column, kZeroFill, 2, "", "0", "99.99"};
}

inline FieldDefinition DefaultAccount(FieldValue value, int row, int column) {
    return {value, FieldType::NumericField, row, column, kZeroFill, 2, "", "0", "9998.99"};
}

inline FieldDefinition DefaultCategory(FieldValue value, int row, int column, const char* highest = "499") {
    return {value, FieldType::NumericField, row, column, kZeroFill, 0, "", "001", highest};
}

/// "Markup & amount are" means something only with Gross billing; otherwise it is blank and protected.
inline void SwitchPresentationField(Form& form, int field, bool gross) {
    form[field].type = gross ? FieldType::TextField : FieldType::ProtectedField;
    form[field].SetRequired(gross);
    if (!gross) form[field].value.Set("");
    form.DisplayField(field);
}

}  // namespace ordax
