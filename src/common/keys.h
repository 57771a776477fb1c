// Key presses, as the PC keyboard names them.
#pragma once

#include <cstdint>

namespace ordax {

/// An ordinary key, which is its character, or an extended key, which is its scan code.
struct KeyCode {
    bool extended = false;
    std::uint8_t code = 0;

    /// The character typed; 0 for an extended key.
    constexpr char character() const { return extended ? '\0' : static_cast<char>(code); }
    constexpr bool printable() const { return !extended && code >= ' ' && code <= '~'; }
    bool operator==(const KeyCode&) const = default;
};

constexpr KeyCode CharacterKey(char character) { return {false, static_cast<std::uint8_t>(character)}; }
constexpr KeyCode ExtendedKey(int scanCode) { return {true, static_cast<std::uint8_t>(scanCode)}; }
/// F1 to F10.
constexpr KeyCode FunctionKey(int number) { return ExtendedKey(58 + number); }

namespace key {
inline constexpr KeyCode Backspace = CharacterKey('\b'), Tab = CharacterKey('\t'), Enter = CharacterKey('\r'),
                         Esc = CharacterKey('\x1b'), Space = CharacterKey(' '), Help = CharacterKey('?');
inline constexpr KeyCode F1 = FunctionKey(1), F2 = FunctionKey(2), F3 = FunctionKey(3), F4 = FunctionKey(4),
                         F5 = FunctionKey(5), F6 = FunctionKey(6), F7 = FunctionKey(7), F8 = FunctionKey(8),
                         F9 = FunctionKey(9), F10 = FunctionKey(10), F12 = ExtendedKey(134);
inline constexpr KeyCode Home = ExtendedKey(71), Up = ExtendedKey(72), PgUp = ExtendedKey(73),
                         Left = ExtendedKey(75), Right = ExtendedKey(77), End = ExtendedKey(79),
                         Down = ExtendedKey(80), PgDn = ExtendedKey(81), Ins = ExtendedKey(82),
                         Del = ExtendedKey(83);
inline constexpr KeyCode ShiftTab = ExtendedKey(15), AltL = ExtendedKey(38), AltC = ExtendedKey(46),
                         CtrlDown = ExtendedKey(145);
/// Stands for every key that has no meaning to any program.
inline constexpr KeyCode Unknown = ExtendedKey(0);
}  // namespace key

}  // namespace ordax
