#include "batch/batch_screen.h"

#include "common/code_page.h"
#include "common/text.h"

namespace ordax {

void ShowCentredMessage(Console& console, int row, std::string_view text, Colour colour) {
    console.setColour(colour);
    console.printAt(row, (kScreenColumns - Length(text)) / 2, text);
}

void PrintCentred(Console& console, int row, std::string_view text, Colour colour) {
    console.setColour(colour);
    console.printAt(row, kScreenColumns / 2 - Length(text) / 2, text);
}

void ClearRows(Console& console, int first, int last) {
    console.setColour(kNormal);
    for (int row = first; row <= last; ++row) console.printAt(row, 1, Blanks(kScreenColumns));
    console.setColour(kBright);
}

void ClearRow(Console& console, int row) {
    ClearRows(console, row, row);
    console.locate(row, 1);
}

void ShowTitleBox(Console& console, TitleLine first, TitleLine second) {
    console.setColour(kNormal);
    console.showCursor(false);
    console.clear();
    console.print(kDoubleBox.top(Console::kLineWidth));
    for (int row = 2; const TitleLine& line : {first, second}) {
        console.printAt(row, line.column, line.text);
        for (const int side : {1, Console::kLineWidth})
            console.printAt(row, side, Concat(kDoubleBox.vertical));
        ++row;
    }
    console.locate(4, 1);
    console.printLine(kDoubleBox.bottom(Console::kLineWidth));
}

char ReadKeyboardLine(Console& console, char fill) {
    const int row = console.row();
    const int column = console.column();
    char typed = '\0';
    console.setColour(kBright);
    console.showCursor(true);
    for (;;) {
        console.printAt(row, column, Concat(typed == '\0' ? fill : typed));
        if (typed == '\0') console.locate(row, column);
        const KeyCode pressed = console.waitKey();
        if (pressed == key::Enter || pressed == key::Esc) {
            console.showCursor(false);
            console.locate(row, column);
            return pressed == key::Enter ? UpperCase(typed) : '\0';
        }
        if (pressed == key::Backspace) {
            typed = '\0';
        } else if (pressed.printable() && typed == '\0') {
            typed = pressed.character();
        } else {
            console.beep();
        }
    }
}

bool AskPrintedWell(Console& console, std::initializer_list<std::string_view> question) {
    for (;;) {
        console.beep();
        console.setColour(kBright);
        for (int row = 13; const std::string_view line : question) console.printAt(row++, 1, line);
        const char answer = ReadKeyboardLine(console);
        if (answer == 'Y' || answer == 'N') return answer == 'Y';
    }
}

}  // namespace ordax
