// The editor of one input field.
//
// The first character typed on entering a field replaces its content; after a cursor key, typing
// overwrites in place. A full field does not end the input by itself. Only characters 32 to 126 are
// taken, because the master-file verification removes any charge that holds another.
#pragma once

#include <algorithm>
#include <optional>
#include <string>

#include "platform/workstation.h"

namespace ordax {

enum class ExitCode {
    ExitNormal,  ///< `exitKey` tells where to go.
    ExitEscape,
    ExitDuplicate,   ///< F10: take the value that the field had in the last record.
    ExitSpecialKey,  ///< The help, look-up or pop-up key; `specialKey` tells which.
};

enum class ExitKey { NextField, BackwardMove, PreviousField, CompleteRecord, PageDown, PageUp, NextRow };

/// Up or Shift-Tab.
constexpr bool GoesBack(ExitKey exitKey) {
    return exitKey == ExitKey::BackwardMove || exitKey == ExitKey::PreviousField;
}

struct InputLine {
    int row = 1;  ///< 0: the input is not on the screen.
    int column = 1;
    int length = 1;
    bool upperCase = false;
    bool hidden = false;
    bool answerMode = false;  ///< The answer to a question: there are no special keys.
};

struct LineInput {
    std::string text;  ///< Without trailing blanks.
    ExitCode exitCode = ExitCode::ExitNormal;
    ExitKey exitKey = ExitKey::NextField;
    KeyCode specialKey{};
};

/// Text, cursor and insert mode last as long as the editor, so that a window in between costs nothing.
class LineEditor {
public:
    LineEditor(Workstation& station, const InputLine& line, std::string_view text);

    /// Takes keys until one ends the input. May be called again to go on.
    LineInput Edit();

private:
    /// False when there is no room.
    bool Type(char character);
    /// False for a key that does not edit.
    bool ApplyEditingKey(KeyCode pressed);
    void Erase(std::size_t position) { text_.erase(position, 1).push_back(' '); }
    std::optional<LineInput> EndOfInput(KeyCode pressed) const;
    int cursor() const { return static_cast<int>(std::min(position_, text_.size() - 1)); }

    Workstation& station_;
    InputLine line_;
    std::string text_;
    std::size_t position_ = 0;  ///< One past the end when the field has been filled.
    bool untouched_ = true;
    bool inserting_ = false;
};

inline LineInput EditInputLine(Workstation& station, const InputLine& line, std::string_view text) {
    return LineEditor{station, line, text}.Edit();
}

}  // namespace ordax
