#include "platform/key_decoder.h"

#include "common/text.h"

namespace ordax {
namespace {

struct Decoded {
    KeyCode key;
    std::size_t length;
};

struct Sequence {
    std::string_view afterEscape;
    KeyCode key;
};

// Alt-1 to Alt-0 are F1 to F10, because desktops take F1 and F10 for themselves.
// clang-format off
constexpr Sequence kSequences[] = {
    {"[A", key::Up},      {"[B", key::Down},    {"[C", key::Right},   {"[D", key::Left},
    {"OA", key::Up},      {"OB", key::Down},    {"OC", key::Right},   {"OD", key::Left},
    {"[H", key::Home},    {"OH", key::Home},    {"[1~", key::Home},   {"[7~", key::Home},
    {"[F", key::End},     {"OF", key::End},     {"[4~", key::End},    {"[8~", key::End},
    {"[2~", key::Ins},    {"[3~", key::Del},    {"[5~", key::PgUp},   {"[6~", key::PgDn},
    {"[Z", key::ShiftTab}, {"\t", key::ShiftTab}, {"OM", key::Enter}, {"[1;5B", key::CtrlDown},
    {"OP", key::F1},      {"OQ", key::F2},      {"OR", key::F3},      {"OS", key::F4},
    {"[11~", key::F1},    {"[12~", key::F2},    {"[13~", key::F3},    {"[14~", key::F4},
    {"[[A", key::F1},     {"[[B", key::F2},     {"[[C", key::F3},     {"[[D", key::F4},
    {"[[E", key::F5},     {"[15~", key::F5},    {"[17~", key::F6},    {"[18~", key::F7},
    {"[19~", key::F8},    {"[20~", key::F9},    {"[21~", key::F10},   {"[24~", key::F12},
    {"1", key::F1},       {"2", key::F2},       {"3", key::F3},       {"4", key::F4},
    {"5", key::F5},       {"6", key::F6},       {"7", key::F7},       {"8", key::F8},
    {"9", key::F9},       {"0", key::F10},
    {"l", key::AltL},     {"L", key::AltL},     {"c", key::AltC},     {"C", key::AltC},
};
// clang-format on

/// `rest` follows an escape byte. Nothing when it is only the beginning of a sequence.
std::optional<Decoded> DecodeEscape(std::string_view rest) {
    for (const Sequence& sequence : kSequences) {
        if (rest.starts_with(sequence.afterEscape))
            return Decoded{sequence.key, 1 + sequence.afterEscape.size()};
    }
    if (rest.empty() || rest == "[[") return std::nullopt;
    if (rest[0] != '[' && rest[0] != 'O') return Decoded{key::Esc, 1};
    // A sequence that we do not know is swallowed whole, so that none of it is typed into a field.
    const std::size_t last = rest.find_first_not_of("0123456789;:<=>?", 1);
    if (last == std::string_view::npos) return std::nullopt;
    return Decoded{key::Unknown, rest[last] >= ' ' ? last + 2 : last + 1};
}

/// A character outside ASCII is one key, however many bytes it has. No field takes it.
std::optional<Decoded> DecodeWide(std::string_view input) {
    const auto lead = static_cast<unsigned char>(input[0]);
    const std::size_t expected = 1 + (lead >= 0xC0 ? 1 : 0) + (lead >= 0xE0 ? 1 : 0) + (lead >= 0xF0 ? 1 : 0);
    std::size_t length = 1;
    for (; length < expected; ++length) {
        if (length == input.size()) return std::nullopt;
        if ((input[length] & 0xC0) != 0x80) break;
    }
    return Decoded{CharacterKey(input[0]), length};
}

std::optional<Decoded> Decode(std::string_view input) {
    if (input[0] == '\x1b') return DecodeEscape(input.substr(1));
    if ((input[0] & 0x80) != 0) return DecodeWide(input);
    if (input[0] == '\x7f') return Decoded{key::Backspace, 1};
    if (input[0] == '\n') return Decoded{key::Enter, 1};
    return Decoded{CharacterKey(input[0]), 1};
}

}  // namespace

std::optional<KeyCode> TakeKey(std::string& input, bool moreMayFollow) {
    if (input.empty()) return std::nullopt;
    const std::optional<Decoded> decoded = Decode(input);
    if (!decoded && moreMayFollow) return std::nullopt;
    const Decoded taken = decoded.value_or(Decoded{CharacterKey(input[0]), 1});
    input.erase(0, taken.length);
    return taken.key;
}

}  // namespace ordax
