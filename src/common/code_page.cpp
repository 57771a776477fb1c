/*
 * Translates both ways through one table in which a glyph's place is its byte: a byte indexes the
 * table, and a glyph is searched for in it. UTF-8 text is taken apart by TakeCharacter, which
 * shortens the view it is given, so the loops here end once that view is empty.
 */
#include "common/code_page.h"

#include <bit>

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

// Filled at compile time from the string above, one character for each place. A glyph added or
// dropped there would shift the byte of all that follow it.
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
        // Starting at the blank leaves out the glyphs of the control codes, so a text with ♥ gives
        // nothing although the table holds it.
        const auto* const glyph = std::find(kGlyphs.begin() + ' ', kGlyphs.end(), TakeCharacter(utf8));
        if (glyph == kGlyphs.end()) return std::nullopt;
        text += static_cast<char>(glyph - kGlyphs.begin());
    }
    return text;
}

std::optional<char32_t> CodePointOf(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    // No leading ones mean ASCII, two to four give the character's length, and a single one marks
    // a continuation byte, which cannot lead. The caller must not pass an empty character.
    const std::size_t leadingOnes = std::countl_one(lead);
    if (leadingOnes == 1 || leadingOnes > 4 || character.size() != std::max<std::size_t>(leadingOnes, 1))
        return std::nullopt;
    // The shift binds before the mask: for the bytes E2 80 99 the mask is 0F, which leaves 2, and
    // the six bits of each further byte make it 2019 hexadecimal.
    char32_t point = lead & 0x7F >> leadingOnes;
    for (const char byte : character.substr(1)) point = point << 6 | (byte & 0x3F);
    return point;
}

std::string WithPlainPunctuation(std::string_view utf8) {
    constexpr std::pair<std::u32string_view, char> kTwins[]{
        {U"‘’‚‛′", '\''}, {U"“”„‟″", '"'}, {U"‐‑‒–—―−", '-'}, {U"\u00A0\u2007\u202F", ' '}};
    std::string plain;
    while (!utf8.empty()) {
        std::string_view character = TakeCharacter(utf8);
        // Malformed bytes count as 0, which has no twin, so they are copied unchanged.
        const char32_t point = CodePointOf(character).value_or(0);
        for (const auto& [typographic, twin] : kTwins) {
            if (typographic.find(point) != std::u32string_view::npos) character = {&twin, 1};
        }
        plain += character;
    }
    return plain;
}

std::string_view WithoutByteOrderMark(std::string_view utf8) {
    TakePrefix(utf8, "\xEF\xBB\xBF");
    return utf8;
}

std::string BoxGlyphs::Top(int width) const {
    // The width includes both corners: 10 gives eight horizontal pieces.
    return Concat(topLeft, Repeat(horizontal, width - 2), topRight);
}

std::string BoxGlyphs::Bottom(int width) const {
    return Concat(bottomLeft, Repeat(horizontal, width - 2), bottomRight);
}

}  // namespace ordax
