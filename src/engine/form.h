// A screen form: fixed lines, and fields that lie over the bytes of a record. Reading the record fills the
// form, and what is typed into the form is the record.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen/entry_screen.h"

namespace ordax {

enum class FieldType {
    TextField,
    NumericField,
    DateMonth,
    DateDay,
    DateYear,
    ProtectedField,  ///< Takes no input and keeps its value.
    StampMonth,      ///< The stamps take no input; they are set whenever the input passes them.
    StampDay,
    StampYear,
    StampHour,
    StampMinute,
};

constexpr bool TakesInput(FieldType type) { return type < FieldType::ProtectedField; }
constexpr bool IsStamp(FieldType type) { return type > FieldType::ProtectedField; }
constexpr bool IsDatePart(FieldType type) {
    return type >= FieldType::DateMonth && type <= FieldType::DateYear;
}

enum FieldFlags : unsigned {
    kOptional = 0,
    kRequired = 1,
    kUpperCase = 2,
    kRightJustify = 4,
    kZeroFill = 8 | kRightJustify,
    kCode = kUpperCase | kZeroFill,  ///< As in "0012".
};

/// A window on one field of a record.
class FieldValue {
public:
    template <std::size_t Width>
    FieldValue(Text<Width>& field) : bytes_{field.bytes()} {}

    std::string_view text() const { return ViewOf(bytes_); }
    void Set(std::string_view text) const { Store(bytes_, text); }
    int length() const { return static_cast<int>(bytes_.size()); }
    bool blank() const { return IsBlank(text()); }
    double number() const { return NumberValue(text()); }

private:
    std::span<char> bytes_;
};

/// The default of a date part that stands for today's month, day or year.
inline constexpr const char* kToday = "??";

struct FieldDefinition {
    FieldValue value;
    FieldType type = FieldType::TextField;
    int row = 0;  ///< 0: the field is never shown.
    int column = 0;
    unsigned flags = kOptional;
    /// Negative: as many as are typed, or else this many. Not 0 in a text field: the input is hidden.
    int decimals = 0;
    std::string defaultValue{};
    std::string minValue{};
    std::string maxValue{};       ///< Empty: no bounds at all for a number, no upper bound for a text.
    std::string allowedValues{};  ///< Values of the field's length, one after the other. Empty: any.
    int page = 0;

    bool has(unsigned flag) const { return (flags & flag) == flag; }
    void SetRequired(bool required) { flags = required ? flags | kRequired : flags & ~kRequired; }
    bool hidden() const { return type == FieldType::TextField && decimals != 0; }
};

/// Ends one page of a form's lines and begins the next.
inline constexpr std::string_view kEndOfPage = "$$EOS";

struct FormDefinition {
    std::string title;
    std::vector<std::string> lines;  ///< From row 3.
    std::vector<FieldDefinition> fields;
};

/// A form at work. Fields are numbered from 1; their types and required marks may be changed.
class Form {
public:
    explicit Form(Workstation& station) : station_{station} {}

    /// Works out today's defaults and, on a day-first station, puts each day before its month.
    void LoadFormDefinition(FormDefinition definition);

    int fieldCount() const { return static_cast<int>(definition_.fields.size()); }
    FieldDefinition& operator[](int field) { return definition_.fields.at(field - 1); }
    const FieldDefinition& operator[](int field) const { return definition_.fields.at(field - 1); }
    /// False also when there is no such field.
    bool isType(int field, FieldType type) const;
    /// The field numbers in the order in which the input visits them.
    std::vector<int> InputOrder() const;

    /// The next input of the record begins with this field, rather than the first, once.
    void ResumeInputAt(int field) { resumeField_ = field; }
    std::optional<int> TakeResumeField() { return std::exchange(resumeField_, std::nullopt); }

    int currentPage() const { return currentPage_; }
    void SetPage(int page) { currentPage_ = page; }
    /// Moves by one page, round from the last to the first and back.
    void TurnPage(int direction);

    void PaintFormPage() const;
    void DisplayField(int field) const;

private:
    /// Whether the field is a month that this station enters after the day which follows it.
    bool yieldsToDay(int field) const;

    Workstation& station_;
    FormDefinition definition_;
    int currentPage_ = 0;
    std::optional<int> resumeField_;
};

}  // namespace ordax
