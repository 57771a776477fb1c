// The plain screens of the batch and print programs: a title box, centred lines and one-key answers.
#pragma once

#include "platform/console.h"
#include "platform/files.h"

namespace ordax {

/// Prints from column (80 - length) / 2, rounded down.
void ShowCentredMessage(Console& console, int row, std::string_view text, Colour colour = kBright);
/// Prints from column 40 - length / 2, which is one further right for a text of odd length.
void PrintCentred(Console& console, int row, std::string_view text, Colour colour = kBright);

/// Blanks the rows in the normal colours, and leaves the bright ones set.
void ClearRows(Console& console, int first, int last);
/// Likewise, and leaves the cursor at the start of the row.
void ClearRow(Console& console, int row);

struct TitleLine {
    int column;
    std::string_view text;
};

/// Clears the screen and draws the double box of rows 1 to 4 around two lines.
void ShowTitleBox(Console& console, TitleLine first, TitleLine second);

/// Reads one character and Enter at the cursor, where `fill` shows while there is none. Returns the
/// character in capitals; 0 for an empty answer and for Esc.
char ReadKeyboardLine(Console& console, char fill = '_');
/// The last screen of a failed job. When the job has passed its point of no return, this says that it cannot
/// be completed yet, with `cause`, and waits for a key; false, with nothing shown, while it has not.
bool ShowUnfinishedJob(Console& console, const Files& files, std::string_view cause);

/// Beeps and shows the question from row 13, until it is answered with Y or N. True for Y.
bool AskPrintedWell(Console& console, std::initializer_list<std::string_view> question);

}  // namespace ordax
