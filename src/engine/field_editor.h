// Takes the operator through the fields of a form, one at a time: input, the engine's checks, the
// program's check, and on to the field that the ending key chooses.
#pragma once

#include <functional>

#include "engine/form.h"
#include "screen/help.h"
#include "screen/line_editor.h"
#include "screen/lookup_window.h"

namespace ordax {

enum class HookResult { Accept, Refuse };

constexpr HookResult AcceptIf(bool good) { return good ? HookResult::Accept : HookResult::Refuse; }

/// A field whose input has passed the engine's checks and has been stored.
struct FieldExit {
    int field;
    ExitKey exitKey;
    bool changed;  ///< Its value differs from what it held when the cursor came into it.
};

/// What a program adds to the fields of its form.
class FormHooks {
public:
    virtual ~FormHooks() = default;

    /// The list that the look-up key opens in a field, if it has one.
    virtual std::optional<LookupList> HookSetLookupRange(int /*field*/) { return std::nullopt; }
    /// Shows the texts that belong to a field, such as the name beside a code.
    virtual void HookShowDescriptions(int /*field*/) {}
};

/// Shows every field of the current page with its descriptions.
void RedisplayFields(const Form& form, FormHooks& hooks);

struct EditRequest {
    std::string_view entryPrompt;
    /// Refusing keeps the cursor in the field, unless the key was one that goes back.
    std::function<HookResult(FieldExit)> validate;
    bool searchEntryActive = false;
};

enum class EditOutcome {
    Escaped,
    PassedLastField,
    Completed,  ///< With F9.
};

class FieldEditor {
public:
    FieldEditor(Workstation& station, Form& form, FormHooks& hooks);

    const HelpFile& help() const { return help_; }
    EditOutcome EditRecordFields(const EditRequest& request);

private:
    /// Which fields pass without input. A refusal ends all passing.
    struct Passing {
        bool recordCompleted = false;
        bool restOfPageSkipped = false;
        int skipToRow = 0;
        std::optional<DateTime> stampMoment;  ///< The parts of a stamp pass together, and share one moment.
    };

    void BringIntoView(int field, std::string_view prompt, Passing& passing);
    LineInput DispatchFieldType(int field, Passing& passing);
    LineInput EditFieldLine(int field);
    std::optional<std::string> HandleSpecialKey(int field, const LineInput& input);
    bool StoreAndCheck(int field, const LineInput& input, std::string_view entryValue,
                       const EditRequest& request);

    Workstation& station_;
    EntryScreen screen_;
    Form& form_;
    FormHooks& hooks_;
    HelpFile help_;
    std::vector<std::string> duplicateValues_;  ///< Of the last record whose input was completed.
};

}  // namespace ordax
