/*
 * Edits one field in a buffer that keeps the length of the field throughout, padded with blanks.
 * Edit redraws the text, waits for a key and offers it first to EndOfInput; a key that does not
 * end the input goes to Type or ApplyEditingKey, and a refusal by either sounds the beep. The
 * state stays in the object, so a caller can open a window on a special key and call Edit again.
 */
#include "screen/line_editor.h"

namespace ordax {
namespace {

// The size must match the entries: a spare one would hold an empty KeyCode that leads to
// NextField.
constexpr std::array<std::pair<KeyCode, ExitKey>, 9> kExitKeys{{
    {key::Enter, ExitKey::NextField},
    {key::Tab, ExitKey::NextField},
    {key::Down, ExitKey::NextField},
    {key::Up, ExitKey::BackwardMove},
    {key::ShiftTab, ExitKey::PreviousField},
    {key::F9, ExitKey::CompleteRecord},
    {key::PgDn, ExitKey::PageDown},
    {key::PgUp, ExitKey::PageUp},
    {key::CtrlDown, ExitKey::NextRow},
}};

}  // namespace

LineEditor::LineEditor(Workstation& station, const InputLine& line, std::string_view text)
    : station_{station}, line_{line}, text_{LeftJustify(text, line.length)} {}

LineInput LineEditor::Edit() {
    Console& console = station_.console;
    // Kept so that the caller's colour can be put back when the input ends.
    const Colour colour = console.screen().colour;
    std::optional<LineInput> input;
    console.SetColour(station_.block.inputColours());
    const bool onScreen = line_.row > 0;
    console.ShowCursor(onScreen);
    while (!input) {
        if (onScreen) console.PrintAt(line_.row, line_.column, line_.hidden ? Blanks(line_.length) : text_);
        console.Locate(line_.row, line_.column + cursor());
        const KeyCode pressed = console.WaitKey();
        input = EndOfInput(pressed);
        if (input) break;
        const char character = line_.upperCase ? UpperCase(pressed.character()) : pressed.character();
        if (!(pressed.printable() ? Type(character) : ApplyEditingKey(pressed))) console.Beep();
    }
    console.ShowCursor(false);
    console.SetColour(colour);
    return *input;
}

bool LineEditor::Type(char character) {
    if (untouched_) text_.assign(text_.size(), ' ');
    untouched_ = false;
    // Inserting pushes the last character out, so it is refused unless that one is a blank. In a
    // field of four, X typed at the second place of "AB  " gives "AXB ".
    if (position_ == text_.size() || (inserting_ && text_.back() != ' ')) return false;
    if (inserting_) text_.insert(position_, 1, ' ').pop_back();
    text_[position_++] = character;
    return true;
}

bool LineEditor::ApplyEditingKey(KeyCode pressed) {
    if (pressed == key::Left) {
        position_ -= position_ > 0 ? 1 : 0;
    } else if (pressed == key::Right) {
        position_ += position_ + 1 < text_.size() ? 1 : 0;
    } else if (pressed == key::Home) {
        position_ = 0;
    } else if (pressed == key::End) {
        // In a full field this is one past the end, where Type refuses more.
        position_ = TrimRight(text_).size();
    } else if (pressed == key::Ins) {
        inserting_ = !inserting_;
    } else if (pressed == key::Del) {
        // The position may be one past the end; cursor() holds it to the last character, so Erase
        // stays within the text.
        Erase(cursor());
    } else if (pressed == key::Backspace) {
        if (position_ > 0) Erase(--position_);
    } else {
        return false;
    }
    // Even a key that moved nothing counts: from now on typing no longer clears the field.
    untouched_ = false;
    return true;
}

std::optional<LineInput> LineEditor::EndOfInput(KeyCode pressed) const {
    const std::string text{TrimRight(text_)};
    for (const auto& [exitPress, exitKey] : kExitKeys) {
        if (pressed == exitPress) return LineInput{text, ExitCode::ExitNormal, exitKey};
    }
    if (pressed == key::Esc) return LineInput{text, ExitCode::ExitEscape};
    if (pressed == key::F10) return LineInput{text, ExitCode::ExitDuplicate};
    const StationString& keys = station_.block.station;
    // The help key works only before the first edit; after that it is treated like an ordinary
    // key.
    const bool special =
        keys.isListKey(pressed) || keys.isUtilityKey(pressed) || (pressed == key::Help && untouched_);
    if (special && !line_.answerMode)
        return LineInput{text, ExitCode::ExitSpecialKey, ExitKey::NextField, pressed};
    return std::nullopt;
}

}  // namespace ordax
