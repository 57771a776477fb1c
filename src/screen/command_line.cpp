/*
 * Turns a menu text with options in braces into plain text plus the place of each option, then
 * draws it and moves the highlight, which wraps round at both ends.
 */
#include "screen/command_line.h"

namespace ordax {

CommandLine::CommandLine(std::string_view menuText) {
    for (const char character : menuText) {
        if (character == '{') {
            options_.push_back({text_.size(), 0});
        } else if (character == '}') {
            options_.back().length = text_.size() - options_.back().offset;
            letters_ += UpperCase(text_[options_.back().offset]);
        } else {
            text_ += character;
        }
    }
}

void CommandLine::ShowCommandLine(const EntryScreen& screen) const {
    screen.ShowMessageLine(kCommandRow, text_, screen.prompt());
    const Option& option = options_[highlight_];
    screen.Show(kCommandRow, CentredColumn(Length(text_)) + static_cast<int>(option.offset),
                text_.substr(option.offset, option.length), kInverse);
}

bool CommandLine::MoveCommandHighlight(KeyCode pressed) {
    const int count = static_cast<int>(options_.size());
    const bool on = pressed == key::Tab || pressed == key::Space || pressed == key::Right;
    const bool back = pressed == key::Backspace || pressed == key::Left || pressed == key::ShiftTab;
    // Going back adds count - 1 instead of taking 1 away, so the remainder cannot be negative: of
    // 3 options, back from 0 gives (0 + 2) % 3 = 2.
    if (on || back) highlight_ = (highlight_ + (on ? 1 : count - 1)) % count;
    return on || back;
}

}  // namespace ordax
