#include "common/code_page.h"

#include "common/text.h"

namespace ordax {
namespace {

constexpr std::string_view kGlyphsInOrder =
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~⌂"
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    "áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ";

/// Takes the first character, with its continuation bytes, off a UTF-8 text.
constexpr std::string_view TakeCharacter(std::string_view& utf8) {
    std::size_t length = 1;
    while (length < utf8.size() && (utf8[length] & 0xC0) == 0x80) ++length;
    const std::string_view character = utf8.substr(0, length);
    utf8.remove_prefix(length);
    return character;
}

constexpr std::array<std::string_view, 256> kGlyphs = [] {
    std::array<std::string_view, 256> glyphs;
    std::string_view rest = kGlyphsInOrder;
    for (std::string_view& glyph : glyphs) glyph = TakeCharacter(rest);
    return glyphs;
}();

}  // namespace

std::string_view GlyphOf(char byte) { return kGlyphs[static_cast<unsigned char>(byte)]; }

std::optional<std::string> FromUtf8(std::string_view utf8) {
    std::string text;
    while (!utf8.empty()) {
        const auto* const glyph = std::find(kGlyphs.begin() + ' ', kGlyphs.end(), TakeCharacter(utf8));
        if (glyph == kGlyphs.end()) return std::nullopt;
        text += static_cast<char>(glyph - kGlyphs.begin());
    }
    return text;
}

std::string_view WithoutByteOrderMark(std::string_view utf8) {
    TakePrefix(utf8, "\xEF\xBB\xBF");
    return utf8;
}

std::string BoxGlyphs::top(int width) const {
    return Concat(topLeft, Repeat(horizontal, width - 2), topRight);
}

std::string BoxGlyphs::bottom(int width) const {
    return Concat(bottomLeft, Repeat(horizontal, width - 2), bottomRight);
}

}  // namespace ordax
