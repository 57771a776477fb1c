// The look of the data-entry programs, which the menu, the utilities and the lists share: header rows,
// the station's colours, messages and windows.
#pragma once

#include <string>
#include <vector>

#include "platform/workstation.h"

namespace ordax {

inline constexpr int kFirstFormRow = 3;
inline constexpr int kMessageRow = 23;
inline constexpr int kCommandRow = 24;
inline constexpr int kPromptRow = 25;

/// The column at which a text of this length starts when it is centred.
constexpr int CentredColumn(int length) { return (kScreenColumns - length) / 2 + 1; }

/// The text in lines of at most `width` characters, broken at blanks where there are any.
std::vector<std::string> WrapText(std::string_view text, std::size_t width);
/// The first two such lines. A text that needs only one is on the second.
std::array<std::string, 2> InTwoRows(std::string_view text, std::size_t width);

/// Holds no state of its own: any number of these can draw on one workstation.
class EntryScreen {
public:
    explicit EntryScreen(Workstation& station) : console_{station.console}, block_{station.block} {}

    Colour normal() const { return block_.station.colours(StationString::TextColours); }
    Colour field() const { return block_.station.colours(StationString::FieldColours); }
    Colour warning() const { return block_.station.colours(StationString::WarningColours); }
    Colour prompt() const { return block_.station.colours(StationString::PromptColours); }
    Colour header() const { return block_.station.colours(StationString::HeaderColours); }
    Colour line() const { return block_.station.colours(StationString::LineColours); }

    /// Prints in the given colours and goes back to the normal ones.
    void Show(int row, int column, std::string_view text, Colour colour) const;
    void Show(int row, int column, std::string_view text) const { Show(row, column, text, normal()); }
    void ClearRow(int row) const { Show(row, 1, Blanks(kScreenColumns)); }

    void ClearEntryScreen() const;
    /// Leaves the cursor at the top of the form.
    void ClearScreenWithHeader() const;
    void ClearBottomRows() const;
    /// Clears the row and centres the text on it.
    void ShowMessageLine(int row, std::string_view text, Colour colour) const;
    void ShowMessageLine(int row, std::string_view text) const { ShowMessageLine(row, text, normal()); }
    /// Clears both bottom rows and shows a warning on the last.
    void ShowBottomMessage(std::string_view text) const;
    /// Returns Enter or Esc, whichever ended the wait.
    KeyCode ShowBottomMessageAndWait(std::string_view text) const;
    KeyCode WaitEnterOrEsc() const { return console_.WaitEnterOrEsc(OtherKeys::Beep); }

private:
    void DrawHeaderRows() const;

    Console& console_;
    const CommonBlock& block_;
};

/// A framed box in the middle of the screen. What it covered comes back when it dies.
class Window {
public:
    /// `rows` and `columns` are those of the inside.
    Window(Console& console, int rows, int columns, Colour colour, std::string_view title,
           std::string_view footer);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() { console_.Restore(covered_); }

    /// Inside rows count from 0.
    void SetLine(int row, std::string_view text, bool highlighted = false) const;
    int screenRow(int row) const { return top_ + 1 + row; }
    int screenColumn() const { return left_ + 2; }

private:
    Console& console_;
    Screen covered_;
    int top_;
    int left_;
    int columns_;
    Colour colour_;
};

/// Where a cursor key moves the current one of `count` lines, of which `page` are in view.
/// Nothing for any other key.
std::optional<int> MoveInList(KeyCode pressed, int current, int count, int page);

}  // namespace ordax
