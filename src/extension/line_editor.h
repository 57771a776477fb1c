// The editor of one input field.
//
// The first character typed on entering a field replaces its content; after a cursor key, typing
// overwrites in place. A full field does not end the input by itself. Only characters 32 to 126 are
// taken, because the master-file verification removes any charge that holds another.
#pragma once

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

LineInput EditInputLine(Workstation& station, const InputLine& line, std::string_view text);

}  // namespace ordax
