/*
 * Drawing changes only a buffer of cells, which `Flush()` hands to the terminal whole, noting the
 * time so that `Refresh()` can hold back a flush that comes too soon. The waits flush first, and
 * the polls only refresh. Keys from the terminal pass through `Type()` into one queue, where a
 * function key may become several characters, and `NextKey()` takes them out in order.
 */
#include "platform/console.h"

#include "common/text.h"

namespace ordax {
namespace {

// 1000 / 34 is about 29.4 flushes a second; 33 would allow 30.3, past the promised thirty.
constexpr std::chrono::milliseconds kFramePeriod{34};
constexpr std::chrono::milliseconds kHalfTick{27};

}  // namespace

Console::Console(Terminal& terminal, Clock& clock, const Screen& screen)
    : terminal_{terminal}, clock_{clock}, screen_{screen}, lastFlush_{clock.elapsed()} {}

void Console::Locate(int row, int column) {
    screen_.row = std::clamp(row, 1, kScreenRows);
    screen_.column = std::clamp(column, 1, kScreenColumns);
}

void Console::Clear() {
    for (auto& row : screen_.cells) row.fill({' ', screen_.colour});
    Locate(1, 1);
}

void Console::Print(std::string_view text) {
    for (const char glyph : text) {
        // The column may rest at 81 after a full row, and the wrap waits for the next glyph.
        // Exactly 80 glyphs from column 1 thus leave the row unchanged. On the last row the rest
        // of the text is dropped.
        if (screen_.column > kScreenColumns) {
            if (screen_.row == kScreenRows) return;
            Locate(screen_.row + 1, 1);
        }
        screen_.cells[screen_.row - 1][screen_.column - 1] = {glyph, screen_.colour};
        ++screen_.column;
    }
}

void Console::PrintAt(int row, int column, std::string_view text) {
    Locate(row, column);
    Print(text);
}

void Console::PrintLine(std::string_view text) {
    Print(text);
    // After a full row the column is 81 but the row has not moved, so this adds no blank line. On
    // row 25 `Locate()` clamps, and the next line overwrites this one.
    Locate(screen_.row + 1, 1);
}

void Console::PrintLines(std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines) PrintLine(line);
}

void Console::BlankRow(int row) { PrintAt(row, 1, Blanks(kLineWidth)); }

void Console::BlankRows(int first, int last) {
    for (int row = first; row <= last; ++row) BlankRow(row);
}

void Console::Flush() {
    terminal_.Show(screen_);
    lastFlush_ = clock_.elapsed();
}

void Console::Refresh() {
    if (clock_.elapsed() - lastFlush_ >= kFramePeriod) Flush();
}

void Console::Beep() { terminal_.Beep(); }

void Console::Click(int hertz) { terminal_.Tone(hertz, kHalfTick); }

void Console::Pause(std::chrono::milliseconds duration) {
    Flush();
    clock_.Sleep(duration);
}

KeyCode Console::WaitKey() {
    Flush();
    // The dereference relies on the terminal returning a key when it has no timeout; `Type()` then
    // queues at least one.
    return *NextKey(typed_.empty() ? terminal_.WaitKey(std::nullopt) : std::nullopt);
}

std::optional<KeyCode> Console::WaitKey(std::chrono::milliseconds timeout) {
    Flush();
    return NextKey(typed_.empty() ? terminal_.WaitKey(timeout) : std::nullopt);
}

KeyCode Console::WaitFor(std::initializer_list<KeyCode> wanted, OtherKeys others) {
    for (;;) {
        const KeyCode pressed = WaitKey();
        if (std::ranges::count(wanted, pressed) > 0) return pressed;
        if (others == OtherKeys::Beep) Beep();
    }
}

std::optional<KeyCode> Console::PollKey() {
    Refresh();
    return NextKey(typed_.empty() ? terminal_.PollKey() : std::nullopt);
}

bool Console::TakeEscape() {
    Refresh();
    while (const std::optional<KeyCode> pressed = terminal_.PollKey()) Type(*pressed);
    if (std::ranges::count(typed_, key::Esc) == 0) return false;
    typed_.clear();
    return true;
}

void Console::ClearTypeAhead() {
    typed_.clear();
    terminal_.DiscardKeys();
}

bool Console::AwaitUnlessEscape(int descriptor) {
    Flush();
    for (;;) {
        // Looks at the queue before waiting, since Esc may have been typed ahead, and again after
        // each key.
        if (std::ranges::count(typed_, key::Esc) > 0) {
            typed_.clear();
            return true;
        }
        const std::optional<KeyCode> pressed = terminal_.WaitKeyOr(descriptor);
        if (!pressed) return false;
        Type(*pressed);
    }
}

void Console::Type(KeyCode pressed) {
    const int number = pressed.extended ? pressed.code - FunctionKey(0).code : 0;
    if (functionKeys_ == FunctionKeys::Plain || number < 1 || number > 10) {
        typed_.push_back(pressed);
        return;
    }
    const bool digitOnly = functionKeys_ == FunctionKeys::Digits;
    // F10 gives 10 % 10, so "0", as a digit, and "1", "0", Enter as a number.
    for (const char character : digitOnly ? std::to_string(number % 10) : std::to_string(number) + '\r') {
        typed_.push_back(CharacterKey(character));
    }
}

std::optional<KeyCode> Console::NextKey(std::optional<KeyCode> pressed) {
    if (pressed) Type(*pressed);
    if (typed_.empty()) return std::nullopt;
    const KeyCode next = typed_.front();
    typed_.pop_front();
    return next;
}

}  // namespace ordax
