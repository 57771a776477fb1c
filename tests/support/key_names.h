// Keys written as text: "12<Enter><F9>".
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ordax::test {

/// For each key, the bytes that a terminal sends; none for "<Wait>".
inline std::vector<std::string> TerminalBytesOf(std::string_view keys) {
    // clang-format off
    static const std::map<std::string_view, std::string_view> named{
        {"<Enter>", "\r"},     {"<Esc>", "\x1b"},     {"<Tab>", "\t"},       {"<ShiftTab>", "\x1b[Z"},
        {"<Up>", "\x1b[A"},    {"<Down>", "\x1b[B"},  {"<Right>", "\x1b[C"}, {"<Left>", "\x1b[D"},
        {"<Home>", "\x1b[H"},  {"<End>", "\x1b[F"},   {"<PgUp>", "\x1b[5~"}, {"<PgDn>", "\x1b[6~"},
        {"<Ins>", "\x1b[2~"},  {"<Del>", "\x1b[3~"},  {"<Backspace>", "\x7f"}, {"<CtrlDown>", "\x1b[1;5B"},
        {"<F1>", "\x1bOP"},    {"<F2>", "\x1bOQ"},    {"<F3>", "\x1bOR"},    {"<F4>", "\x1bOS"},
        {"<F5>", "\x1b[15~"},  {"<F6>", "\x1b[17~"},  {"<F7>", "\x1b[18~"},  {"<F8>", "\x1b[19~"},
        {"<F9>", "\x1b[20~"},  {"<F10>", "\x1b[21~"}, {"<F12>", "\x1b[24~"}, {"<Wait>", ""},
    };
    // clang-format on
    std::vector<std::string> sent;
    // Each turn removes at least one character, so the loop ends.
    while (!keys.empty()) {
        // Tries the text up to the next '>' as a name. Without a '>', find gives npos, and adding
        // 1 wraps it to 0, so the candidate is empty and not in the table.
        const auto name = named.find(keys.substr(0, keys.find('>') + 1));
        // A text that is no name gives up just its first character. In "1<F4>" the whole is not
        // found, so "1" goes alone and "<F4>" is found on the next turn. A misspelt name is thus
        // sent letter by letter.
        sent.emplace_back(name != named.end() ? name->second : keys.substr(0, 1));
        keys.remove_prefix(name != named.end() ? name->first.size() : 1);
    }
    return sent;
}

}  // namespace ordax::test
