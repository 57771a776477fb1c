// The 80 x 25 text screen and the keyboard.
//
// Programs draw into a buffer of cells. It goes to the terminal before every wait, and otherwise at
// most thirty times a second, so a counter that is rewritten for every record costs nothing.
// Every byte is drawn as its glyph. Text wraps at column 80; the screen never scrolls.
#pragma once

#include <deque>
#include <initializer_list>
#include <string_view>

#include "platform/clock.h"
#include "platform/terminal.h"

namespace ordax {

/// What F1 to F10 type.
enum class FunctionKeys {
    Plain,             ///< Nothing: they arrive as themselves.
    Digits,            ///< "1" to "9", and "0" for F10.
    NumbersWithEnter,  ///< "1" to "10", each followed by Enter.
};

enum class OtherKeys { Ignore, Beep };

class Console {
public:
    /// The width that the programs clear and draw boxes to.
    static constexpr int kLineWidth = 79;

    Console(Terminal& terminal, Clock& clock, const Screen& screen = {});

    const Screen& screen() const { return screen_; }
    void Restore(const Screen& screen) { screen_ = screen; }
    int row() const { return screen_.row; }
    int column() const { return screen_.column; }

    void SetColour(Colour colour) { screen_.colour = colour; }
    void ShowCursor(bool shown) { screen_.cursorShown = shown; }
    void Locate(int row, int column);
    /// Fills the screen in the current colours and puts the cursor at the top.
    void Clear();
    void Print(std::string_view text);
    void PrintAt(int row, int column, std::string_view text);
    void PrintLine(std::string_view text = "");
    void PrintLines(std::initializer_list<std::string_view> lines);
    /// Blanks columns 1 to 79 in the current colours.
    void BlankRow(int row);
    void BlankRows(int first, int last);

    void Flush();
    /// Flushes if the last flush is long enough ago.
    void Refresh();
    void Beep();
    /// A tone of half a clock tick, where the terminal can make one.
    void Click(int hertz);
    void Pause(std::chrono::milliseconds duration);

    void SetFunctionKeys(FunctionKeys functionKeys) { functionKeys_ = functionKeys; }
    KeyCode WaitKey();
    std::optional<KeyCode> WaitKey(std::chrono::milliseconds timeout);
    /// Waits for one of the keys and returns it.
    KeyCode WaitFor(std::initializer_list<KeyCode> wanted, OtherKeys others = OtherKeys::Ignore);
    KeyCode WaitEnterOrEsc(OtherKeys others = OtherKeys::Ignore) {
        return WaitFor({key::Enter, key::Esc}, others);
    }
    /// A key that is already waiting. Keeps the screen fresh during long work.
    std::optional<KeyCode> PollKey();
    /// True when Esc is among the waiting keys, which are then dropped. Otherwise they go on waiting.
    bool TakeEscape();
    /// Waits until `descriptor` can be read or has closed, or until Esc is pressed. True for Esc, which
    /// drops the waiting keys as `TakeEscape` does; other keys go on waiting.
    bool AwaitUnlessEscape(int descriptor);
    void ClearTypeAhead();

private:
    /// Adds a key to those waiting, as the function keys' setting has it typed.
    void Type(KeyCode pressed);
    std::optional<KeyCode> NextKey(std::optional<KeyCode> pressed);

    Terminal& terminal_;
    Clock& clock_;
    Screen screen_;
    std::chrono::milliseconds lastFlush_;
    FunctionKeys functionKeys_ = FunctionKeys::Plain;
    std::deque<KeyCode> typed_;  ///< Keys that have come and that the program has yet to read.
};

}  // namespace ordax
