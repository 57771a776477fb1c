// Between code page 437, which the files and the screen use, and the Unicode of the host.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ordax {

/// The glyph of a byte, in UTF-8. Control codes have glyphs too, so none of them reaches a terminal.
std::string_view GlyphOf(char byte);

/// Nothing when the text holds a control character or one that the code page lacks.
std::optional<std::string> FromUtf8(std::string_view utf8);
/// Takes the first character, with its continuation bytes, off a UTF-8 text.
constexpr std::string_view TakeCharacter(std::string_view& utf8) {
    std::size_t length = 1;
    while (length < utf8.size() && (utf8[length] & 0xC0) == 0x80) ++length;
    const std::string_view character = utf8.substr(0, length);
    utf8.remove_prefix(length);
    return character;
}

/// Of one character; nothing when its bytes are not UTF-8.
std::optional<char32_t> CodePointOf(std::string_view character);

/// Typographic quotes, dashes and no-break spaces become their ASCII twins.
std::string WithPlainPunctuation(std::string_view utf8);

/// Some editors begin a UTF-8 file with that mark.
std::string_view WithoutByteOrderMark(std::string_view utf8);

/// The pieces that boxes are drawn with.
struct BoxGlyphs {
    char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;

    std::string Top(int width) const;
    std::string Bottom(int width) const;
};

inline constexpr BoxGlyphs kSingleBox{'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
inline constexpr BoxGlyphs kDoubleBox{'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};

}  // namespace ordax
