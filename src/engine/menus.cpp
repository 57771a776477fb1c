/*
 * Runs the two command levels as nested loops. RunEntryMenu leads to adding, or through
 * SearchAndBrowseRecords to RunRecordMenu, which works on the record in the program's buffer until
 * a step returns false or the operator presses Esc. Both levels read their keys through
 * CommandMenu, which turns a key, letter or alias into the command key that the loops test. The
 * Search made from the criteria lives as long as the browsing, because moving, changing and
 * deleting all use it to find the record to go on with.
 */
#include "engine/menus.h"

#include <utility>

#include "screen/calculator.h"
#include "screen/command_line.h"

namespace ordax {
namespace {

struct Command {
    KeyCode key;
    std::string_view description;
};

// The tables are tied together by position: the highlight and the place of a letter in the command
// line both serve as an index into `commands`.
struct MenuDefinition {
    std::string_view text;
    std::span<const Command> commands;  ///< One for each option of the text.
    std::span<const std::pair<KeyCode, KeyCode>> aliases;
};

// In the order of the options in kEntryMenu's text. A new option has to go into the same place in
// both.
constexpr Command kEntryCommands[] = {
    {key::F1, "ADD a new record to this file"},
    {key::F4, "SEARCH for an existing record, to then be changed or deleted"},
    {key::Esc, "return to the previous operation"},
    {key::Help, "get information about this program"},
    {key::PgDn, "view the next page of this data record, if another exists"},
    {key::PgUp, "view the previous page of this data record, if another exists"},
};
// Other keys for the same commands. F8 stands for F4 here, but is a command of its own in the
// record menu.
constexpr std::pair<KeyCode, KeyCode> kEntryAliases[] = {
    {CharacterKey('0'), key::F1}, {key::Ins, key::F1}, {key::F8, key::F4}, {key::End, key::Help}};
constexpr MenuDefinition kEntryMenu{
    "<F1>={Add}   <F4>={Search}   <Esc>={Exit}   <?>={Help}   <PgDn>={Nxt pg}   <PgUp>={Prv pg}",
    kEntryCommands, kEntryAliases};

constexpr Command kRecordCommands[] = {
    {key::F2, "change this record"},
    {key::F3, "delete this record, after confirmation"},
    {key::F5, "search for and display the next matching record"},
    {key::F6, "search for and display a previous matching record"},
    {key::F7, "display the next record in the file"},
    {key::F8, "display the previous record in the file"},
    {key::Esc, "return to the previous screen"},
    {key::Help, "get information about this program"},
};
constexpr std::pair<KeyCode, KeyCode> kRecordAliases[] = {
    {CharacterKey('.'), key::F3}, {key::Del, key::F3}, {key::End, key::Help}};
constexpr MenuDefinition kRecordMenu{
    "<F2>={Chg} <F3>={Del} <F5>/<F6>={Srch nxt}/{prv} <F7>/<F8>={nxt}/{prv} <Esc>={Exit}  <?>={Help}",
    kRecordCommands, kRecordAliases};

// How long the description and the key hint each stay before the other takes the row.
constexpr std::chrono::milliseconds kAlternationPeriod{7000};

/// Reads commands: a command's key, its letter, or Enter on its highlighted option.
class CommandMenu {
public:
    // The definition is kept by reference and must outlive the menu, as the constants above do.
    // One menu object serves a whole loop, so the state of its command line carries over from one
    // command to the next.
    CommandMenu(EntryProgram& program, const MenuDefinition& definition, bool hintAlternation)
        : station_{program.station},
          screen_{program.screen},
          definition_{definition},
          line_{definition.text},
          hintAlternation_{hintAlternation} {}

    /// `notice` stands in the place of the description until the next key.
    KeyCode ReadCommand(std::string_view notice = "") {
        screen_.ClearBottomRows();
        line_.ShowCommandLine(screen_);
        if (notice.empty()) {
            ShowCommandDescription();
        } else {
            screen_.ShowMessageLine(kPromptRow, notice, screen_.warning());
        }
        // Set once for each command read. A key that moves the highlight does not restart the
        // period: after a move at 5 seconds, the hint still comes at 7.
        nextAlternation_ = station_.clock.elapsed() + kAlternationPeriod;
        for (;;) {
            const KeyCode pressed = PollCommandKey();
            const bool moved = line_.MoveCommandHighlight(pressed);
            // A key that has moved the highlight is not looked up as a command as well.
            if (const std::optional<KeyCode> command = moved ? std::nullopt : CommandOf(pressed)) {
                // The hint is for an operator who has not yet chosen anything. After the first
                // command this menu stops alternating for good.
                hintAlternation_ = false;
                screen_.ClearBottomRows();
                return *command;
            }
            if (!moved) {
                // Typed-ahead keys are dropped after an unknown one, since they may have been
                // meant for another place.
                station_.console.Beep();
                station_.console.ClearTypeAhead();
            }
            line_.ShowCommandLine(screen_);
            ShowCommandDescription();
        }
    }

private:
    // While alternating, each wait lasts until the next change of text, and a wait that ends
    // without a key swaps the text and starts a new period. Otherwise it waits without a limit.
    KeyCode PollCommandKey() {
        while (hintAlternation_) {
            const auto left =
                std::max(nextAlternation_ - station_.clock.elapsed(), std::chrono::milliseconds{0});
            if (const std::optional<KeyCode> pressed = station_.console.WaitKey(left)) return *pressed;
            nextAlternation_ = station_.clock.elapsed() + kAlternationPeriod;
            if (hintShown_) {
                ShowCommandDescription();
            } else {
                ShowKeyHint();
            }
        }
        return station_.console.WaitKey();
    }

    // The order of the tests decides: Enter and the highlighted option's letter come first, then a
    // letter that belongs to one option, then aliases, then keys that stand for themselves.
    // Nothing is returned for an unknown key.
    std::optional<KeyCode> CommandOf(KeyCode pressed) const {
        const std::string& letters = line_.letters();
        const char letter = UpperCase(pressed.character());
        if (pressed == key::Enter || letter == letters[line_.highlight()])
            return definition_.commands[line_.highlight()].key;
        // A letter that two options share means one of them only while that one is highlighted.
        if (std::ranges::count(letters, letter) == 1) return definition_.commands[letters.find(letter)].key;
        for (const auto& [alias, command] : definition_.aliases) {
            if (pressed == alias) return command;
        }
        // The page keys count as known even where the menu does not list them, as in the record
        // menu, and so do the station's utility keys. RunCommonCommand handles both.
        const bool known = std::ranges::count(definition_.commands, pressed, &Command::key) > 0 ||
                           pressed == key::PgUp || pressed == key::PgDn ||
                           station_.block.station.isUtilityKey(pressed);
        return known ? std::optional{pressed} : std::nullopt;
    }

    void ShowCommandDescription() {
        screen_.ClearRow(kPromptRow);
        screen_.Show(kPromptRow, 1,
                     Concat("Press <Enter> to ", definition_.commands[line_.highlight()].description, '.'),
                     screen_.field());
        hintShown_ = false;
    }

    void ShowKeyHint() {
        constexpr Colour kYellow{14, 0};
        constexpr std::string_view kArrow = "\xC4\xC4\xC4\xC4\x10";
        screen_.ClearRow(kPromptRow);
        screen_.Show(kPromptRow, 1, kArrow, Blinking(kYellow));
        // The arrow takes 5 columns from column 1, so the text goes on at column 6.
        screen_.Show(kPromptRow, 1 + Length(kArrow),
                     " Use <Tab>, <Space>, <Backspace>, <\x1B> or <\x1A> to change to another command.",
                     screen_.field());
        hintShown_ = true;
    }

    Workstation& station_;
    const EntryScreen& screen_;
    const MenuDefinition& definition_;
    CommandLine line_;
    bool hintAlternation_;
    bool hintShown_ = false;
    std::chrono::milliseconds nextAlternation_{};
};

/// The commands that both menus have.
void RunCommonCommand(KeyCode command, EntryProgram& program, const FieldEditor& editor) {
    if (command == key::PgUp || command == key::PgDn) {
        program.form.TurnPage(command == key::PgDn ? 1 : -1);
    } else if (command == key::Help) {
        editor.help().RunHelpWindow(HelpFile::kGeneral);
    } else {
        // Whatever the menus have not handled themselves ends up here, so a new command needs its
        // own branch in its menu's loop.
        RunPopupUtility(program.station, "");
    }
    // Painting shows the new page, or restores what a window has covered. It leaves the field
    // values to the caller.
    program.form.PaintFormPage();
}

void ShowFirstPage(Form& form) {
    // Page 0 is not painted again, so the caller must already have it on the screen.
    if (form.currentPage() == 0) return;
    form.SetPage(0);
    form.PaintFormPage();
}

/// F5 to F8. When there is nowhere to go, the record stays and `notice` says so. False ends the browsing.
bool MoveToAdjacentRecord(EntryProgram& program, Search& search, KeyCode command, std::string_view& notice) {
    const bool forward = command == key::F5 || command == key::F7;
    // The scan can leave another record in the buffer, so the way back is noted before it starts.
    const Bookmark start = SaveBookmark(program);
    const SearchResult result =
        search.ScanForMatch(forward ? SearchDirection::StepForward : SearchDirection::StepBackward,
                            command == key::F7 || command == key::F8);
    // An outcome that is neither a match nor the end of the records gives false and closes the
    // record menu.
    if (result != SearchResult::NoMoreMatches) return result == SearchResult::MatchFound;
    notice =
        forward ? "There are no more records after this one." : "There are no more records before this one.";
    return ReadByBookmark(program, start);
}

void RunRecordMenu(EntryProgram& program, FieldEditor& editor, Search& search) {
    CommandMenu menu{program, kRecordMenu, false};
    std::string_view notice;
    ShowFirstPage(program.form);
    for (bool browsing = true; browsing;) {
        program.ShowFields();
        // The exchange empties `notice`, so that it shows for one command and the description
        // returns after it. It is a view, so it must be given text that lasts, such as a literal.
        const KeyCode command = menu.ReadCommand(std::exchange(notice, ""));
        if (command == key::Esc) {
            browsing = false;
        } else if (command == key::F2) {
            browsing = ChangeRecord(program, editor, search);
            // Editing may have ended on a later page.
            ShowFirstPage(program.form);
        } else if (command == key::F3) {
            browsing = AskAndDeleteRecord(program, search);
        } else if (command == key::F5 || command == key::F6 || command == key::F7 || command == key::F8) {
            browsing = MoveToAdjacentRecord(program, search, command, notice);
        } else {
            RunCommonCommand(command, program, editor);
        }
    }
}

void SearchAndBrowseRecords(EntryProgram& program, FieldEditor& editor) {
    std::optional<Search> search = Search::EnterSearchCriteria(program, editor);
    if (!search) return;
    // With a result other than these two, the entry menu returns without a message.
    const SearchResult result = search->ScanForMatch(SearchDirection::FirstMatch);
    if (result == SearchResult::MatchFound) RunRecordMenu(program, editor, *search);
    if (result == SearchResult::NoMoreMatches) {
        program.screen.ShowBottomMessage("Record not found.  Press any key to continue.");
        program.station.console.WaitKey();
    }
}

}  // namespace

void RunEntryMenu(EntryProgram& program, FieldEditor& editor) {
    CommandMenu menu{program, kEntryMenu, !program.station.block.station.noPromptCycle()};
    for (;;) {
        program.form.PaintFormPage();
        const KeyCode command = menu.ReadCommand();
        if (command == key::Esc) return;
        if (command == key::F1) {
            RunAddLoop(program, editor);
        } else if (command == key::F4) {
            SearchAndBrowseRecords(program, editor);
        } else {
            RunCommonCommand(command, program, editor);
        }
        // The page keys keep the page they have turned to. After other commands the empty form
        // starts again from page 0.
        if (command != key::PgUp && command != key::PgDn) program.form.SetPage(0);
    }
}

}  // namespace ordax
