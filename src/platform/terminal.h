// The seam between the console's cells and whatever shows them and supplies the keys.
#pragma once

#include <array>
#include <chrono>
#include <optional>

#include "common/colour.h"
#include "common/keys.h"

namespace ordax {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

struct Cell {
    char glyph = ' ';
    Colour colour;

    bool operator==(const Cell&) const = default;
};

/// All that is on the screen. Rows and columns count from 1.
struct Screen {
    std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells;
    int row = 1;
    int column = 1;
    bool cursorShown = false;
    Colour colour;  ///< Of what is printed next.

    bool operator==(const Screen&) const = default;
};

class Terminal {
public:
    virtual ~Terminal() = default;

    virtual void Show(const Screen& screen) = 0;
    /// Waits for a key; with a timeout, no longer than that.
    virtual std::optional<KeyCode> WaitKey(std::optional<std::chrono::milliseconds> timeout) = 0;
    /// Waits for a key, or until `descriptor` can be read or has closed. Nothing only for the descriptor.
    virtual std::optional<KeyCode> WaitKeyOr(int descriptor) = 0;
    /// A key that is already waiting. Cheap enough to call for every record.
    virtual std::optional<KeyCode> PollKey() = 0;
    virtual void DiscardKeys() = 0;
    virtual void Beep() = 0;
    virtual void Tone(int hertz, std::chrono::milliseconds duration) = 0;
};

}  // namespace ordax
