#include "extension/line_editor.h"

namespace ordax {
namespace {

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

/// The text being edited and the cursor in it.
class EditBuffer {
public:
    EditBuffer(std::string_view text, int length) : text_{LeftJustify(text, length)} {}

    const std::string& text() const { return text_; }
    int cursor() const { return static_cast<int>(std::min(position_, text_.size() - 1)); }
    bool untouched() const { return untouched_; }

    /// False when there is no room.
    bool type(char character) {
        if (untouched_) text_.assign(text_.size(), ' ');
        untouched_ = false;
        if (position_ == text_.size() || (inserting_ && text_.back() != ' ')) return false;
        if (inserting_) text_.insert(position_, 1, ' ').pop_back();
        text_[position_++] = character;
        return true;
    }

    /// False for a key that does not edit.
    bool edit(KeyCode pressed) {
        if (pressed == key::Left) {
            position_ -= position_ > 0 ? 1 : 0;
        } else if (pressed == key::Right) {
            position_ += position_ + 1 < text_.size() ? 1 : 0;
        } else if (pressed == key::Home) {
            position_ = 0;
        } else if (pressed == key::End) {
            position_ = TrimRight(text_).size();
        } else if (pressed == key::Ins) {
            inserting_ = !inserting_;
        } else if (pressed == key::Del) {
            erase(cursor());
        } else if (pressed == key::Backspace) {
            if (position_ > 0) erase(--position_);
        } else {
            return false;
        }
        untouched_ = false;
        return true;
    }

private:
    void erase(std::size_t position) { text_.erase(position, 1).push_back(' '); }

    std::string text_;
    std::size_t position_ = 0;  ///< One past the end when the field has been filled.
    bool untouched_ = true;
    bool inserting_ = false;
};

std::optional<LineInput> EndOfInput(KeyCode pressed, const EditBuffer& buffer, const InputLine& line,
                                    const StationString& station) {
    const std::string text{TrimRight(buffer.text())};
    for (const auto& [exitPress, exitKey] : kExitKeys) {
        if (pressed == exitPress) return LineInput{text, ExitCode::ExitNormal, exitKey};
    }
    if (pressed == key::Esc) return LineInput{text, ExitCode::ExitEscape};
    if (pressed == key::F10) return LineInput{text, ExitCode::ExitDuplicate};
    const bool special = station.isListKey(pressed) || station.isUtilityKey(pressed) ||
                         (pressed == key::Help && buffer.untouched());
    if (special && !line.answerMode)
        return LineInput{text, ExitCode::ExitSpecialKey, ExitKey::NextField, pressed};
    return std::nullopt;
}

}  // namespace

LineInput EditInputLine(Workstation& station, const InputLine& line, std::string_view text) {
    Console& console = station.console;
    const Colour colour = console.screen().colour;
    EditBuffer buffer{text, line.length};
    std::optional<LineInput> input;
    console.setColour(station.block.inputColours());
    const bool onScreen = line.row > 0;
    console.showCursor(onScreen);
    while (!input) {
        if (onScreen)
            console.printAt(line.row, line.column, line.hidden ? Blanks(line.length) : buffer.text());
        console.locate(line.row, line.column + buffer.cursor());
        const KeyCode pressed = console.waitKey();
        input = EndOfInput(pressed, buffer, line, station.block.station);
        if (input) break;
        const char character = line.upperCase ? UpperCase(pressed.character()) : pressed.character();
        if (!(pressed.printable() ? buffer.type(character) : buffer.edit(pressed))) console.beep();
    }
    console.showCursor(false);
    console.setColour(colour);
    return *input;
}

}  // namespace ordax
