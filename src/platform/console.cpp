#include "platform/console.h"

#include "common/text.h"

namespace ordax {
namespace {

constexpr std::chrono::milliseconds kFramePeriod{34};
constexpr std::chrono::milliseconds kHalfTick{27};

}  // namespace

Console::Console(Terminal& terminal, Clock& clock, const Screen& screen)
    : terminal_{terminal}, clock_{clock}, screen_{screen}, lastFlush_{clock.elapsed()} {}

void Console::locate(int row, int column) {
    screen_.row = std::clamp(row, 1, kScreenRows);
    screen_.column = std::clamp(column, 1, kScreenColumns);
}

void Console::clear() {
    for (auto& row : screen_.cells) row.fill({' ', screen_.colour});
    locate(1, 1);
}

void Console::print(std::string_view text) {
    for (const char glyph : text) {
        if (screen_.column > kScreenColumns) {
            if (screen_.row == kScreenRows) return;
            locate(screen_.row + 1, 1);
        }
        screen_.cells[screen_.row - 1][screen_.column - 1] = {glyph, screen_.colour};
        ++screen_.column;
    }
}

void Console::printAt(int row, int column, std::string_view text) {
    locate(row, column);
    print(text);
}

void Console::printLine(std::string_view text) {
    print(text);
    locate(screen_.row + 1, 1);
}

void Console::printLines(std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines) printLine(line);
}

void Console::blankRow(int row) { printAt(row, 1, Blanks(kLineWidth)); }

void Console::blankRows(int first, int last) {
    for (int row = first; row <= last; ++row) blankRow(row);
}

void Console::flush() {
    terminal_.show(screen_);
    lastFlush_ = clock_.elapsed();
}

void Console::refresh() {
    if (clock_.elapsed() - lastFlush_ >= kFramePeriod) flush();
}

void Console::beep() { terminal_.beep(); }

void Console::click(int hertz) { terminal_.tone(hertz, kHalfTick); }

void Console::pause(std::chrono::milliseconds duration) {
    flush();
    clock_.sleep(duration);
}

KeyCode Console::waitKey() {
    flush();
    return *nextKey(typed_.empty() ? terminal_.waitKey(std::nullopt) : std::nullopt);
}

std::optional<KeyCode> Console::waitKey(std::chrono::milliseconds timeout) {
    flush();
    return nextKey(typed_.empty() ? terminal_.waitKey(timeout) : std::nullopt);
}

KeyCode Console::waitFor(std::initializer_list<KeyCode> wanted, OtherKeys others) {
    for (;;) {
        const KeyCode pressed = waitKey();
        if (std::ranges::count(wanted, pressed) > 0) return pressed;
        if (others == OtherKeys::Beep) beep();
    }
}

std::optional<KeyCode> Console::pollKey() {
    refresh();
    return nextKey(typed_.empty() ? terminal_.pollKey() : std::nullopt);
}

bool Console::takeEscape() {
    refresh();
    while (const std::optional<KeyCode> pressed = terminal_.pollKey()) typed_.push_back(*pressed);
    if (std::ranges::count(typed_, key::Esc) == 0) return false;
    typed_.clear();
    return true;
}

void Console::ClearTypeAhead() {
    typed_.clear();
    terminal_.discardKeys();
}

std::optional<KeyCode> Console::nextKey(std::optional<KeyCode> pressed) {
    if (pressed) {
        const int number = pressed->extended ? pressed->code - FunctionKey(0).code : 0;
        if (functionKeys_ == FunctionKeys::Plain || number < 1 || number > 10) return pressed;
        const bool digitOnly = functionKeys_ == FunctionKeys::Digits;
        for (const char character : digitOnly ? std::to_string(number % 10) : std::to_string(number) + '\r') {
            typed_.push_back(CharacterKey(character));
        }
    }
    if (typed_.empty()) return std::nullopt;
    const KeyCode next = typed_.front();
    typed_.pop_front();
    return next;
}

}  // namespace ordax
