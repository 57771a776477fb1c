#include "common/text.h"

#include <cstring>

#include "common/keys.h"

namespace ordax {

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

bool IsAllZero(std::string_view text) { return text.find_first_not_of('\0') == std::string_view::npos; }

bool IsDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string_view TrimRight(std::string_view text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

std::string_view Trim(std::string_view text) {
    text = TrimRight(text);
    return text.empty() ? text : text.substr(text.find_first_not_of(' '));
}

char UpperCase(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

std::string UpperCase(std::string_view text) {
    std::string capitals{text};
    for (char& character : capitals) character = UpperCase(character);
    return capitals;
}

std::string Printable(std::string_view text) {
    std::string shown{text};
    for (char& character : shown) {
        if (!CharacterKey(character).printable()) character = '?';
    }
    return shown;
}

std::string_view Mid(std::string_view text, std::size_t position, std::size_t length) {
    return text.substr(std::min(position - 1, text.size()), length);
}

std::string Repeat(char character, int count) {
    std::string repeated(static_cast<std::size_t>(std::max(count, 0)), character);
    return repeated;
}

std::string Blanks(int count) { return Repeat(' ', count); }

int Length(std::string_view text) { return static_cast<int>(text.size()); }

std::string LeftJustify(std::string_view text, std::size_t width) {
    std::string justified{text};
    justified.resize(width, ' ');
    return justified;
}

std::string RightJustify(std::string_view text, std::size_t width, char fill) {
    std::string justified(width - std::min(width, text.size()), fill);
    justified += text;
    return justified;
}

bool TakePrefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    pieces.push_back(text);
    return pieces;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines = Split(text, '\n');
    if (lines.back().empty()) lines.pop_back();
    for (std::string_view& line : lines) {
        if (line.ends_with('\r')) line.remove_suffix(1);
    }
    return lines;
}

void Store(std::span<char> field, std::string_view text) {
    const std::size_t kept = std::min(field.size(), text.size());
    if (kept > 0) std::memmove(field.data(), text.data(), kept);  // The text may lie inside the field.
    std::ranges::fill(field.subspan(kept), ' ');
}

}  // namespace ordax
