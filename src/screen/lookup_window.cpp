/*
 * Shows a list of codes and names and lets the operator choose by moving or by typing. Each pass
 * of the loop scrolls just far enough to show the chosen entry, draws the rows and handles one
 * key. Typed characters collect into a search text, for which Find supplies the new choice; a key
 * that leads nowhere changes neither the choice nor that text.
 */
#include "screen/lookup_window.h"

#include "screen/entry_screen.h"

namespace ordax {
namespace {

constexpr int kWidth = 60;
constexpr int kMostRows = 14;
constexpr Colour kListColours{15, 1};

/// The first entry whose code begins with `typed`; failing that, whose code does so after its leading
/// zeros; failing that, whose name does.
std::optional<int> Find(const std::vector<LookupEntry>& entries, std::string_view typed) {
    const auto code = [](const LookupEntry& entry) { return entry.code; };
    // "0042" is compared as "42". A code of zeros only becomes empty, and then matches nothing but
    // an empty search.
    const auto shortCode = [](const LookupEntry& entry) {
        return entry.code.substr(std::min(entry.code.find_first_not_of('0'), entry.code.size()));
    };
    const auto name = [](const LookupEntry& entry) { return entry.name; };
    // The plus signs turn the lambdas into plain function pointers, which gives the three one
    // common type. The whole list is tried by one text before the next, so a code further down
    // wins over a name near the top. `typed` must already be in upper case.
    for (const auto textOf : {+code, +shortCode, +name}) {
        const auto found = std::ranges::find_if(
            entries, [&](const LookupEntry& entry) { return UpperCase(textOf(entry)).starts_with(typed); });
        if (found != entries.end()) return static_cast<int>(found - entries.begin());
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> RunLookupWindow(Workstation& station, const LookupList& list,
                                           std::string_view current) {
    const int count = static_cast<int>(list.entries.size());
    // At least one row, so that an empty list has room for its message.
    const int rows = std::clamp(count, 1, kMostRows);
    const Window window{station.console, rows + 2,   kWidth,
                        kListColours,    list.title, "<Enter>=Choose   <Esc>=Close"};
    if (count == 0) window.SetLine(0, "There is nothing to choose from.");

    int chosen = Find(list.entries, UpperCase(Trim(current))).value_or(0);
    std::string typed;
    for (int top = 0;;) {
        // With 14 rows and top at 0, choosing entry 20 moves top to 7, which puts the choice on
        // the last row.
        top = std::clamp(top, chosen - rows + 1, chosen);
        for (int row = 0; row < std::min(rows, count); ++row) {
            const LookupEntry& entry = list.entries[top + row];
            window.SetLine(row, Concat(entry.code, "  ", entry.name), top + row == chosen);
        }
        window.SetLine(rows + 1, Concat("Type a code or a name: ", typed));

        const KeyCode pressed = station.console.WaitKey();
        if (pressed == key::Esc || (pressed == key::Enter && count == 0)) return std::nullopt;
        if (pressed == key::Enter) return list.entries[chosen].code;
        // Stays empty for a key that moves the choice, so a successful move also clears the search
        // text.
        std::string wanted;
        if (pressed.printable()) wanted = typed + UpperCase(pressed.character());
        // With nothing typed the length wraps round to the largest value, substr gives an empty
        // text, and the search goes to the first entry.
        if (pressed == key::Backspace) wanted = typed.substr(0, typed.size() - 1);
        const bool jumps = pressed.printable() || pressed == key::Backspace;
        if (const std::optional<int> moved =
                jumps ? Find(list.entries, wanted) : MoveInList(pressed, chosen, count, rows)) {
            chosen = *moved;
            typed = wanted;
        } else {
            station.console.Beep();
        }
    }
}

}  // namespace ordax
