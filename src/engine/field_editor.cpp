#include "engine/field_editor.h"

#include "engine/field_rules.h"
#include "screen/calculator.h"

namespace ordax {

using enum FieldType;

void RedisplayFields(const Form& form, FormHooks& hooks) {
    for (int field = 1; field <= form.fieldCount(); ++field) {
        if (form[field].page != form.currentPage()) continue;
        form.DisplayField(field);
        hooks.HookShowDescriptions(field);
    }
}

FieldEditor::FieldEditor(Workstation& station, Form& form, FormHooks& hooks)
    : station_{station},
      screen_{station},
      form_{form},
      hooks_{hooks},
      help_{station},
      duplicateValues_(form.fieldCount()) {}

EditOutcome FieldEditor::EditRecordFields(const EditRequest& request) {
    screen_.ShowMessageLine(kCommandRow, request.entryPrompt, screen_.prompt());
    Passing passing;
    std::optional<std::string> entryValue;  // What the field held when the cursor came into it.
    for (int field = form_.TakeResumeField().value_or(form_.InputOrder().front());
         field <= form_.fieldCount();) {
        if (!entryValue) entryValue = form_[field].value.text();
        BringIntoView(field, request.entryPrompt, passing);
        const LineInput input = DispatchFieldType(field, passing);
        if (input.exitCode == ExitCode::ExitEscape) return EditOutcome::Escaped;
        if (input.exitKey == ExitKey::CompleteRecord) passing.recordCompleted = true;
        if (input.exitKey == ExitKey::PageDown) passing.restOfPageSkipped = true;
        if (input.exitKey == ExitKey::NextRow) passing.skipToRow = form_[field].row;

        const bool accepted = StoreAndCheck(field, input, *entryValue, request);
        if (!accepted) passing = {};
        if (accepted || GoesBack(input.exitKey) || input.exitKey == ExitKey::PageUp) {
            field = ComputeNextField(form_, field, input.exitKey);
            entryValue.reset();
        }
        if (passing.recordCompleted && request.searchEntryActive) break;
    }
    for (int field = 1; field <= form_.fieldCount(); ++field)
        duplicateValues_[field - 1] = form_[field].value.text();
    screen_.ClearRow(kPromptRow);
    return passing.recordCompleted ? EditOutcome::Completed : EditOutcome::PassedLastField;
}

void FieldEditor::BringIntoView(int field, std::string_view prompt, Passing& passing) {
    if (form_[field].page != form_.currentPage()) {
        form_.SetPage(form_[field].page);
        form_.PaintFormPage();
        RedisplayFields(form_, hooks_);
        screen_.ShowMessageLine(kCommandRow, prompt, screen_.prompt());
        passing = {passing.recordCompleted};
    }
    if (form_[field].row > passing.skipToRow) passing.skipToRow = 0;
}

LineInput FieldEditor::DispatchFieldType(int field, Passing& passing) {
    const FieldDefinition& definition = form_[field];
    if (IsStamp(definition.type)) {
        if (!passing.stampMoment) passing.stampMoment = station_.clock.now();
        return {StampValue(definition.type, *passing.stampMoment)};
    }
    const bool skipped = field != form_.fieldCount() && (passing.restOfPageSkipped || passing.skipToRow != 0);
    if (definition.type == ProtectedField || passing.recordCompleted || skipped) {
        return {std::string{definition.value.text()}};
    }

    passing = {};
    help_.ShowFieldHint(field);
    LineInput input = EditFieldLine(field);
    if (input.exitCode == ExitCode::ExitDuplicate) input.text = duplicateValues_[field - 1];
    if (input.exitCode == ExitCode::ExitEscape) form_.DisplayField(field);
    return input;
}

LineInput FieldEditor::EditFieldLine(int field) {
    const FieldDefinition& definition = form_[field];
    const InputLine line{definition.row, definition.column, definition.value.length(),
                         definition.has(kUpperCase), definition.hidden()};
    LineEditor editor{station_, line, definition.value.text()};
    for (;;) {
        LineInput input = editor.Edit();
        if (input.exitCode != ExitCode::ExitSpecialKey) return input;
        const std::optional<std::string> chosen = HandleSpecialKey(field, input);
        if (chosen && Length(*chosen) <= line.length) return {*chosen};
        if (chosen) station_.console.Beep();
    }
}

/// Returns the value that the operator chose in the window, if any.
std::optional<std::string> FieldEditor::HandleSpecialKey(int field, const LineInput& input) {
    const StationString& keys = station_.block.station;
    if (keys.isUtilityKey(input.specialKey)) return RunPopupUtility(station_, input.text);
    if (!keys.isListKey(input.specialKey)) {
        help_.RunHelpWindow(field);
    } else if (const std::optional<LookupList> list = hooks_.HookSetLookupRange(field)) {
        return RunLookupWindow(station_, *list, input.text);
    } else {
        station_.console.Beep();
    }
    return std::nullopt;
}

/// The input is stored even when it is refused, so that nothing typed is lost.
bool FieldEditor::StoreAndCheck(int field, const LineInput& input, std::string_view entryValue,
                                const EditRequest& request) {
    const auto check = [&](std::string_view text) {
        return ValidateFieldInput(form_, field, text, request.searchEntryActive,
                                  station_.block.station.dateOrder());
    };
    const CheckedInput checked = check(input.text);
    // Shaped alike before they are compared: "07.50" that becomes " 7.50" is no change.
    const bool changed = TrimRight(checked.value) != TrimRight(check(entryValue).value);
    form_[field].value.Set(checked.value);
    form_.DisplayField(field);
    const bool accepted =
        checked.accepted &&
        (!request.validate || request.validate({field, input.exitKey, changed}) == HookResult::Accept);
    form_.DisplayField(field);

    const bool blankDayOrYear = !checked.accepted && checked.value.empty() &&
                                (form_.isType(field, DateDay) || form_.isType(field, DateYear));
    if (!accepted && !blankDayOrYear) station_.console.Beep();
    return accepted;
}

}  // namespace ordax
