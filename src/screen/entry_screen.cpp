/*
 * Draws what the data-entry screens share and breaks long texts into lines. EntryScreen prints its
 * text through Show, which sets a colour and then returns to the normal one, so its callers need
 * not reset it. Window prints straight to the console in its own colours. MoveInList draws nothing
 * and just works out a new position in a list.
 */
#include "screen/entry_screen.h"

#include "common/code_page.h"

namespace ordax {

std::vector<std::string> WrapText(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    while (text.size() > width) {
        // The search includes the position just past the line, so a word that ends exactly at
        // `width` stays whole: "Press any key" at width 5 gives "Press", "any" and "key". A blank
        // at 0 would give an empty line, so the text is then cut at `width`.
        const std::size_t blank = text.rfind(' ', width);
        const std::size_t length = blank == std::string_view::npos || blank == 0 ? width : blank;
        lines.emplace_back(text.substr(0, length));
        text = Trim(text.substr(length));
    }
    lines.emplace_back(text);
    return lines;
}

std::array<std::string, 2> InTwoRows(std::string_view text, std::size_t width) {
    const std::vector<std::string> lines = WrapText(text, width);
    if (lines.size() == 1) return {"", lines[0]};
    return {lines[0], lines[1]};
}

void EntryScreen::Show(int row, int column, std::string_view text, Colour colour) const {
    console_.SetColour(colour);
    // Cuts the text at the right edge of the screen. A centred text wider than the screen gets a
    // column below 1, which counts as 1 here.
    console_.PrintAt(row, column, text.substr(0, kScreenColumns - std::max(column, 1) + 1));
    console_.SetColour(normal());
}

void EntryScreen::ClearEntryScreen() const {
    console_.SetColour(normal());
    console_.Clear();
}

void EntryScreen::ClearScreenWithHeader() const {
    ClearEntryScreen();
    DrawHeaderRows();
    console_.Locate(kFirstFormRow, 1);
}

// A terminal of 24 rows does not show row 1, so all that matters is on row 2.
void EntryScreen::DrawHeaderRows() const {
    constexpr std::string_view kProduct = "Ordax Media Billing ";
    Show(1, 1, Concat(' ', LeftJustify(block_.headerText, kScreenColumns - 1 - kProduct.size()), kProduct),
         header());

    const Colour border = MakeColour(block_.station.code(StationString::HeaderBorderColor), header().back);
    Show(2, 1, Repeat(kDoubleBox.horizontal, kScreenColumns), border);
    const std::string title = Concat(' ', block_.screenTitle, ' ');
    Show(2, CentredColumn(Length(title)), title, header());
    if (block_.startedBySuite())
        Show(2, 67, Concat(" Station ", block_.station.stationCode(), ' '), header());
}

void EntryScreen::ClearBottomRows() const {
    ClearRow(kCommandRow);
    ClearRow(kPromptRow);
}

void EntryScreen::ShowMessageLine(int row, std::string_view text, Colour colour) const {
    ClearRow(row);
    Show(row, CentredColumn(Length(text)), text, colour);
}

void EntryScreen::ShowBottomMessage(std::string_view text) const {
    ClearBottomRows();
    ShowMessageLine(kPromptRow, text, warning());
}

KeyCode EntryScreen::ShowBottomMessageAndWait(std::string_view text) const {
    ShowBottomMessage(text);
    // Keys pressed before the message was on the screen must not answer it.
    console_.ClearTypeAhead();
    const KeyCode answer = WaitEnterOrEsc();
    ClearBottomRows();
    return answer;
}

// The screen is copied before the frame is drawn, since the destructor puts this copy back. A
// border and a blank on each side make up the columns + 4, and screenRow(rows) is the bottom
// border, one below the last inside row.
Window::Window(Console& console, int rows, int columns, Colour colour, std::string_view title,
               std::string_view footer)
    : console_{console},
      covered_{console.screen()},
      top_{(kScreenRows - rows) / 2 + 1},
      left_{CentredColumn(columns + 4)},
      columns_{columns},
      colour_{colour} {
    console_.ShowCursor(false);
    console_.SetColour(colour_);
    console_.PrintAt(top_, left_, kSingleBox.Top(columns + 4));
    console_.PrintAt(screenRow(rows), left_, kSingleBox.Bottom(columns + 4));
    for (int row = 0; row < rows; ++row) {
        console_.PrintAt(screenRow(row), left_,
                         Concat(kSingleBox.vertical, Blanks(columns + 2), kSingleBox.vertical));
    }
    console_.PrintAt(top_, CentredColumn(Length(title) + 2), Concat(' ', title, ' '));
    console_.PrintAt(screenRow(rows), CentredColumn(Length(footer) + 2), Concat(' ', footer, ' '));
}

void Window::SetLine(int row, std::string_view text, bool highlighted) const {
    console_.SetColour(highlighted ? kInverse : colour_);
    // Padding to the full inside width wipes out what a longer text left on the row.
    console_.PrintAt(screenRow(row), screenColumn(), LeftJustify(text, columns_));
}

std::optional<int> MoveInList(KeyCode pressed, int current, int count, int page) {
    const std::array<std::pair<KeyCode, int>, 6> moves{{{key::Up, -1},
                                                        {key::Down, 1},
                                                        {key::PgUp, -page},
                                                        {key::PgDn, page},
                                                        {key::Home, -count},
                                                        {key::End, count}}};
    for (const auto& [moveKey, distance] : moves) {
        // Home and End move by the whole count and rely on the clamp: in 20 lines, End from 7
        // gives 27, cut to 19. An empty list gives 0, as the upper limit is kept from falling
        // below the lower.
        if (pressed == moveKey) return std::clamp(current + distance, 0, std::max(count - 1, 0));
    }
    return std::nullopt;
}

}  // namespace ordax
