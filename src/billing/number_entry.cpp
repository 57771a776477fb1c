/*
 * Edits a numeric field on the screen, one key at a time. EditScreenField draws the field and
 * waits for a key; NumberField then changes its text, or answers that the key is refused or ends
 * the editing. The text keeps its full length throughout, with blanks in the unfilled places, so
 * each redraw covers the whole field.
 */
#include "billing/number_entry.h"

namespace ordax {
namespace {

enum class KeyEffect { Taken, Refused, Finish };

class NumberField {
public:
    explicit NumberField(int length) : text_{Blanks(length)} {}

    int place() const { return static_cast<int>(place_); }

    std::string shown() const {
        std::string shown = text_;
        std::ranges::replace(shown, ' ', '_');
        return shown;
    }

    void CloseUp() {
        const std::size_t length = text_.size();
        // Blanks left inside the number by Ins or Backspace go, and the length is made up again at
        // the end: "1 2 " becomes "12  ".
        std::erase(text_, ' ');
        text_.resize(length, ' ');
    }

    const std::string& text() const { return text_; }

    KeyEffect Press(KeyCode pressed) {
        constexpr std::array kFinishing{key::Enter,    key::Tab, key::Esc,  key::F9,  key::F10,
                                        key::ShiftTab, key::Up,  key::Down, key::Home};
        // Left in the first place and Right in the last end the editing, so Edit can step the
        // unsigned place either way without a check of its own.
        const bool leaves =
            (pressed == key::Left && place_ == 0) || (pressed == key::Right && place_ + 1 >= text_.size());
        if (leaves || std::ranges::count(kFinishing, pressed) > 0) return KeyEffect::Finish;
        return (pressed.printable() ? Type(pressed.character()) : Edit(pressed)) ? KeyEffect::Taken
                                                                                 : KeyEffect::Refused;
    }

private:
    bool Type(char character) {
        const bool fits = IsDigits({&character, 1}) || character == '.' || (character == '-' && place_ == 0);
        if (!fits || place_ == text_.size()) return false;
        // A character typed in the first place starts the number afresh: 7 typed over 123 leaves 7
        // alone.
        if (place_ == 0) text_.assign(text_.size(), ' ');
        text_[place_++] = character;
        return true;
    }

    bool Edit(KeyCode pressed) {
        const bool inside = place_ < text_.size();
        if (pressed == key::Left) {
            --place_;
        } else if (pressed == key::Right) {
            ++place_;
        } else if (pressed == key::Backspace) {
            // In a full field the cursor is past the end, so the first Backspace only steps back
            // onto the last character and the second blanks it.
            if (inside) text_[place_] = ' ';
            if (place_ > 0) --place_;
        } else if (pressed == key::Ins && place_ + 1 < text_.size() && (place_ > 0 || text_[0] != '-')) {
            // The last character drops off to keep the length: in a field of four, "123 " opened
            // at place 1 becomes "1 23".
            text_.insert(place_, 1, ' ').pop_back();
        } else if (pressed == key::Del && inside) {
            text_.erase(place_, 1).push_back(' ');
        } else {
            return false;
        }
        return true;
    }

    std::string text_;
    std::size_t place_ = 0;  ///< From 0; one past the end when the field is full.
};

}  // namespace

std::optional<std::string> EditScreenField(Workstation& station, int length) {
    Console& console = station.console;
    const int row = console.row();
    const int column = console.column();
    NumberField field{length};
    KeyCode pressed;
    console.SetColour(station.block.inputColours());
    console.ShowCursor(true);
    for (KeyEffect effect = KeyEffect::Taken; effect != KeyEffect::Finish;) {
        console.PrintAt(row, column, field.shown());
        console.Locate(row, column + field.place());
        pressed = console.WaitKey();
        effect = field.Press(pressed);
        if (effect == KeyEffect::Refused) console.Beep();
    }
    field.CloseUp();
    console.PrintAt(row, column, field.shown());
    console.Locate(row, column);
    console.ShowCursor(false);
    console.SetColour(kNormal);
    // Enter in an untouched field returns blanks, not nothing.
    return pressed == key::Esc ? std::nullopt : std::optional{field.text()};
}

}  // namespace ordax
