// The sixteen colours of the PC text screen.
#pragma once

#include <cstdint>

namespace ordax {

/// A foreground and a background colour, 0 to 15. Adding `kBlink` to the foreground makes it blink.
struct Colour {
    std::uint8_t fore = 7;
    std::uint8_t back = 0;

    bool operator==(const Colour&) const = default;
};

inline constexpr int kBlink = 16;

constexpr Colour MakeColour(int fore, int back) {
    return {static_cast<std::uint8_t>(fore), static_cast<std::uint8_t>(back)};
}
constexpr Colour Blinking(Colour colour) { return MakeColour(colour.fore | kBlink, colour.back); }

inline constexpr Colour kNormal{7, 0};
inline constexpr Colour kBright{15, 0};
inline constexpr Colour kInverse{0, 15};

}  // namespace ordax
