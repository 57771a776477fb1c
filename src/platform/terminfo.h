// The control sequences of the terminal that TERM names.
#pragma once

#include <string>

#include "common/colour.h"

namespace ordax {

class Terminfo {
public:
    /// Raises `std::runtime_error` for a terminal that is unknown or cannot place its cursor.
    Terminfo();
    Terminfo(const Terminfo&) = delete;
    Terminfo& operator=(const Terminfo&) = delete;
    ~Terminfo();

    /// Switches to a screen of our own, on which writing the last cell does not scroll, and has the
    /// Alt keys sent as sequences.
    std::string Enter() const;
    /// Undoes `Enter` and all that was set since.
    std::string Leave() const;
    std::string Clear() const;
    std::string Cursor(bool shown) const;
    /// Rows and columns count from 0.
    std::string MoveTo(int row, int column) const;
    std::string Colours(Colour colour) const;

private:
    int colourCount_;
    std::string moveTo_, plain_, bold_, blink_, reverse_, foreground_, background_, showCursor_, hideCursor_;
};

}  // namespace ordax
