/*
 * Draws the plain screens and reads their short answers. The drawing functions leave the colour
 * they set in force, so the order of calls matters: text printed straight after ClearRows or
 * ClearRow comes out bright. ShowUnfinishedJob and AskPrintedWell are built from the smaller
 * functions and hold the program until the operator has answered, except that the former returns
 * at once when no job is unfinished.
 */
#include "batch/batch_screen.h"

#include "common/code_page.h"
#include "common/text.h"
#include "store/program.h"

namespace ordax {

// A text of 5 characters starts in column 75 / 2 = 37; PrintCentred puts it in 40 - 2 = 38.
void ShowCentredMessage(Console& console, int row, std::string_view text, Colour colour) {
    console.SetColour(colour);
    console.PrintAt(row, (kScreenColumns - Length(text)) / 2, text);
}

void PrintCentred(Console& console, int row, std::string_view text, Colour colour) {
    console.SetColour(colour);
    console.PrintAt(row, kScreenColumns / 2 - Length(text) / 2, text);
}

void ClearRows(Console& console, int first, int last) {
    console.SetColour(kNormal);
    for (int row = first; row <= last; ++row) console.PrintAt(row, 1, Blanks(kScreenColumns));
    console.SetColour(kBright);
}

void ClearRow(Console& console, int row) {
    ClearRows(console, row, row);
    console.Locate(row, 1);
}

bool ShowUnfinishedJob(Console& console, const Files& files, std::string_view cause) {
    const std::optional<std::string> unfinished = UnfinishedJob(files);
    if (!unfinished) return false;
    // Rows 1 to 4, where the title box stands, and row 24 are left as they are.
    ClearRows(console, 5, 23);
    console.Beep();
    ShowCentredMessage(console, 11, *unfinished);
    ShowCentredMessage(console, 12, cause.substr(0, Console::kLineWidth));
    ShowCentredMessage(console, 14, "Put right what it names, usually a full disk, and return to the menu,");
    ShowCentredMessage(console, 15, "which completes the job.  Do not run the job again, and do not delete");
    ShowCentredMessage(console, 16, "ORDAX.CMT or any working file.");
    ShowCentredMessage(console, 18, "Press any key to return to the menu.");
    // Keys typed before the message appeared are dropped, or one of them would dismiss it unread.
    console.ClearTypeAhead();
    console.WaitKey();
    return true;
}

void ShowTitleBox(Console& console, TitleLine first, TitleLine second) {
    console.SetColour(kNormal);
    console.ShowCursor(false);
    console.Clear();
    console.Print(kDoubleBox.Top(Console::kLineWidth));
    for (int row = 2; const TitleLine& line : {first, second}) {
        console.PrintAt(row, line.column, line.text);
        // The sides are drawn after the text and so overwrite a character that reaches the edge.
        for (const int side : {1, Console::kLineWidth})
            console.PrintAt(row, side, Concat(kDoubleBox.vertical));
        ++row;
    }
    console.Locate(4, 1);
    console.PrintLine(kDoubleBox.Bottom(Console::kLineWidth));
}

char ReadKeyboardLine(Console& console, char fill) {
    const int row = console.row();
    const int column = console.column();
    char typed = '\0';
    console.SetColour(kBright);
    console.ShowCursor(true);
    for (;;) {
        console.PrintAt(row, column, Concat(typed == '\0' ? fill : typed));
        // With no character yet, the cursor goes back on to the fill; otherwise it stays behind
        // the character.
        if (typed == '\0') console.Locate(row, column);
        const KeyCode pressed = console.WaitKey();
        if (pressed == key::Enter || pressed == key::Esc) {
            console.ShowCursor(false);
            console.Locate(row, column);
            return pressed == key::Enter ? UpperCase(typed) : '\0';
        }
        if (pressed == key::Backspace) {
            typed = '\0';
        } else if (pressed.printable() && typed == '\0') {
            // There is room for one character: a second one beeps until Backspace has removed the
            // first.
            typed = pressed.character();
        } else {
            console.Beep();
        }
    }
}

bool AskPrintedWell(Console& console, std::initializer_list<std::string_view> question) {
    for (;;) {
        console.Beep();
        console.SetColour(kBright);
        for (int row = 13; const std::string_view line : question) console.PrintAt(row++, 1, line);
        const char answer = ReadKeyboardLine(console);
        // Esc and an empty Enter both come back as 0, so they repeat the question just as a wrong
        // letter does.
        if (answer == 'Y' || answer == 'N') return answer == 'Y';
    }
}

}  // namespace ordax
