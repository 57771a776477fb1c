// A line of commands on row 24, one of them highlighted.
#pragma once

#include <string>
#include <vector>

#include "screen/entry_screen.h"

namespace ordax {

class CommandLine {
public:
    /// The options stand in braces: "<F1>={Add}   <F4>={Search}". The first is highlighted.
    explicit CommandLine(std::string_view menuText);

    /// From 0.
    int highlight() const { return highlight_; }
    /// The first letter of each option, in capitals.
    const std::string& letters() const { return letters_; }

    void ShowCommandLine(const EntryScreen& screen) const;
    /// Tab, Space and Right move on; Backspace and Left move back. False for any other key.
    bool MoveCommandHighlight(KeyCode pressed);

private:
    struct Option {
        std::size_t offset;
        std::size_t length;
    };

    std::string text_;
    std::string letters_;
    std::vector<Option> options_;
    int highlight_ = 0;
};

}  // namespace ordax
