/*
 * Runs the screen routines and compares what they give or show with tables of expected text. Field
 * values, date parts and sums are plain functions and are called directly. The line editor,
 * calculator and lookup window need a workstation, so Running wraps each in a small program, an
 * Operator types into it, and the routine's result is read after the key that ends it. The empty
 * lookup and the help checks start real programs instead.
 */
#include "engine/form_filling.h"
#include "screen/calculator.h"
#include "screen/field_values.h"
#include "screen/line_editor.h"
#include "screen/lookup_window.h"

namespace ordax::test {
namespace {

using testing::AllOf;
using testing::Not;

/// A program that is nothing but this routine.
Launch Running(const std::function<void(Workstation&)>& routine) {
    // The routine is held by value because the program goes on running while keys are typed, after
    // the argument of Running is gone. Variables that the routine captures by reference must be
    // declared before the Operator, so that they outlive it.
    return {.instead = [routine](Workstation& station) {
        routine(station);
        return HandOver::End();
    }};
}

TEST(LineEditor, ReplacesAtTheFirstCharacterAndEditsInPlaceAfterACursorKey) {
    // The field takes 6 characters. After <Ins>, x and y fill it up as "axybcd", so z only beeps.
    // In "1234567" the 1 replaces the old text, the 7 is one too many and beeps, and <Backspace>
    // takes off the 6.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"", "abcd", 0},
        {"x", "x", 0},
        {"<Right>x", "axcd", 0},
        {"<End>x?", "abcdx?", 0},
        {"<End><Backspace><Home><Del>", "bc", 0},
        {"<Right><Ins>xyz", "axybcd", 1},
        {"1234567<Backspace>", "12345", 1},
        {"x\x01<F3>", "x", 2},
    };
    const Office office{Contents::Fresh};
    for (const auto& [keys, text, beeps] : cases) {
        LineInput input;
        Operator clerk{office, Running([&](Workstation& station) {
                           input = EditInputLine(station, {.row = 5, .column = 1, .length = 6}, "abcd");
                       })};
        EXPECT_EQ(clerk.Type(keys).row(5), text);
        // EditInputLine returns and sets input when <Tab> ends the edit; the row above is compared
        // while it is still going on.
        EXPECT_EQ(clerk.Type("<Tab>").TakeBeeps(), beeps) << keys;
        EXPECT_EQ(input.text, text);
    }
}

TEST(FieldValues, AreShapedForTheirFieldAndNeverRoundedOrCut) {
    // A value that would lose something is refused: "1.005" has a third decimal that is not zero,
    // and "10000" would become "10000.00", 8 characters for 7 places. "+007.100" loses nothing but
    // zeros and its plus sign.
    constexpr ValueShape kAmount{.numeric = true, .length = 7, .decimals = 2, .rightJustify = true};
    constexpr ValueShape kAccount{true, 7, 2, true, true};
    constexpr ValueShape kCode{.length = 4, .rightJustify = true, .zeroFill = true};
    const std::tuple<ValueShape, const char*, std::optional<std::string>> cases[] = {
        {kAmount, " 12 ", "  12.00"},   {kAmount, "-.5", "  -0.50"},      {kAmount, "+007.100", "   7.10"},
        {kAmount, "-0.00", "  -0.00"},  {kAmount, "1.005", std::nullopt}, {kAmount, "10000", std::nullopt},
        {kAmount, "1 2", std::nullopt}, {kAmount, "1.2.3", std::nullopt}, {kAmount, "-.", std::nullopt},
        {kAccount, "12.1", "0012.10"},  {kAccount, "-1", std::nullopt},   {kCode, " A1 ", "00A1"},
        {{.length = 4}, " a", " a  "},
    };
    for (const auto& [shape, input, value] : cases)
        EXPECT_EQ(NormaliseFieldValue(input, shape), value) << input;
}

TEST(FieldValues, ADatePartIsCheckedAgainstThePartsEnteredBeforeIt) {
    using enum DatePart;
    using enum DateOrder;
    // The order says whether the month or the day is entered first, and a part still to come does
    // not count: day 31 stops month 2 only when the day came first. February 29 passes until the
    // year is known; 27 refuses it, 0 does not.
    const std::tuple<DatePart, const char*, MonthAndDay, DateOrder, const char*> cases[] = {
        {Month, "2", {0, 31}, MonthFirst, "02"},    {Month, "2", {0, 30}, DayFirst, "refused"},
        {Month, "13", {}, MonthFirst, "refused"},   {Month, "0", {}, MonthFirst, "refused"},
        {Day, "30", {2, 0}, MonthFirst, "refused"}, {Day, "29", {2, 0}, MonthFirst, "29"},
        {Day, "31", {2, 0}, DayFirst, "31"},        {Day, "32", {}, DayFirst, "refused"},
        {Day, "0", {1, 0}, MonthFirst, "refused"},  {Day, "1x", {1, 0}, MonthFirst, "refused"},
        {Year, "27", {2, 29}, DayFirst, "refused"}, {Year, "0", {2, 29}, MonthFirst, "00"},
    };
    for (const auto& [part, input, date, order, value] : cases) {
        EXPECT_EQ(ValidateDatePart(part, input, 0, date, order).value_or("refused"), value) << input;
    }
}

TEST(Calculator, WorksOutSumsToTheCent) {
    // A half cent goes up: 850 * 17.65% is 150.025 and gives 150.03. A binary double holds 1.005
    // slightly too small and would round it to 1.00, so that case catches such arithmetic.
    const std::pair<const char*, const char*> cases[] = {
        {"2 + 3 * 4", "14"}, {"(2+3)*-4=", "-20"}, {"850*17.65%", "150.03"}, {"1.005", "1.01"},
        {"-0.001", "0"},     {"8/4/2", "1"},       {"1/0", "none"},          {"(1+2", "none"},
        {"1+", "none"},      {"1 2", "none"},
    };
    for (const auto& [sum, result] : cases) EXPECT_EQ(Calculate(sum).value_or("none"), result) << sum;
}

TEST(Calculator, ShowsTheResultBeforeEnterTakesIt) {
    const Office office{Contents::Fresh};
    std::optional<std::string> taken;
    Operator clerk{office,
                   Running([&](Workstation& station) { taken = RunPopupUtility(station, "  12.50"); })};
    EXPECT_THAT(clerk.Type("<End>*<Enter>"), Shows("cannot be worked out"));
    EXPECT_THAT(clerk.Type("<End>3<Enter>"), Shows("= 37.50"));
    EXPECT_THAT(clerk.Type("<Enter>"), Not(Shows("Calculator")));
    EXPECT_EQ(taken, "37.50");
}

TEST(LookupWindow, StartsAtTheCurrentCodeScrollsAndJumpsToWhatIsTyped) {
    LookupList list{"Clients", {}};
    for (int number = 1; number <= 40; ++number) list.entries.push_back({ZeroFilled(number, 4), "Someone"});
    list.entries[24].name = "Cobalt";
    // Typed digits match the beginning of a code, as "003" finds 0030, or its number without the
    // zeros, as "37" finds 0037. In "cox" the first two letters find Cobalt, entry 24 with code
    // 0025, and the x that matches no name leaves it chosen.
    const std::pair<const char*, const char*> cases[] = {
        {"", "0020"},
        {"<Down><Down><Up>", "0021"},
        {"<PgDn><PgDn>", "0040"},
        {"<Home><Up>", "0001"},
        {"003", "0030"},
        {"37", "0037"},
        {"37<Backspace>", "0003"},
        {"cox", "0025"},
    };
    const Office office{Contents::Fresh};
    for (const auto& [keys, code] : cases) {
        std::optional<std::string> chosen;
        Operator clerk{office,
                       Running([&](Workstation& station) { chosen = RunLookupWindow(station, list, "20"); })};
        EXPECT_THAT(clerk.Type(keys), Shows(code));
        clerk.Type("<Enter>");
        EXPECT_EQ(chosen, code) << keys;
    }
}

TEST(LookupWindow, AnEmptyListGivesNothing) {
    const Office office{Contents::Fresh};
    Operator clerk{office, {.program = "APRENTRY"}};
    EXPECT_THAT(clerk.Type("<F1><F5><Down>x<Backspace>"), Shows("nothing to choose from"));
    EXPECT_THAT(clerk.Type("<Enter>"), HasCursorAt(8, 35));
}

TEST(Help, ALongTextScrolls) {
    const Office office;
    Operator clerk{office, {.program = "CHGENTRY"}};
    EXPECT_THAT(clerk.Type("?"), AllOf(Shows("BILLING RECORDS"), Not(Shows("Build-up"))));
    EXPECT_THAT(clerk.Type("<End>"), AllOf(Not(Shows("BILLING RECORDS")), Shows("Build-up")));
}

TEST(Help, EveryFieldOfEveryFormHasAHintThatFitsItsRow) {
    const std::tuple<const char*, const char*, int> forms[] = {
        {"CHGENTRY", "<F4>", 36}, {"TYPENTRY", "<F4>", 20}, {"APRENTRY", "<F4>", 6},
        {"FORMENTR", "", 20},     {"CTLENTRY", "", 13},     {"GLNENTRY", "", 4},
    };
    const Office office;
    for (const auto& [program, start, fields] : forms) {
        Operator clerk{office, {.program = program}};
        clerk.Type(start);
        for (int field = 1; field <= fields; ++field) {
            // The hints end in a full stop, so one that is cut off by the end of the row is found
            // out.
            EXPECT_THAT(clerk.row(25), testing::EndsWith(".")) << program << ' ' << field;
            clerk.Type("<Enter>");
        }
    }
}

}  // namespace
}  // namespace ordax::test
