/*
 * Tests the options screen, which turns typed fields into the selection string for a report
 * program, and the viewer, which shows the finished report. SelectionAfter types into the screen,
 * presses F9 and returns the string; it stays empty when a field is refused. The Viewer fixture
 * writes a report file and starts the viewer on it. One test follows the whole round from the menu
 * through options, report and viewer and back.
 */
#include "support/operator.h"

namespace ordax::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

/// What the options screen of a program leaves in the block. The program itself is kept from starting.
std::string SelectionAfter(const std::string& program, std::string_view keys) {
    const Office office{Contents::Fresh};
    Operator clerk{office,
                   {.program = "QLXROPTS",
                    .prepare = [&](CommonBlock& block) { block.programName = program; },
                    .missingPrograms = {program}}};
    return clerk.Type(keys).Type("<F9>").block().reportOptions;
}

TEST(Options, F9OnTheUntouchedScreenGivesTheUsualJob) {
    // Sixteen characters: the 1, then 03, 05 and 26, eight blanks for the two month and year pairs
    // left empty, and P.
    EXPECT_EQ(SelectionAfter("BILLRUN", ""), "1030526        P");
    EXPECT_EQ(SelectionAfter("WSHEETPR", ""), "0326" + Blanks(39) + 'S');
    EXPECT_EQ(SelectionAfter("RECONPR", ""), "S");
    EXPECT_EQ(SelectionAfter("AUDITPR", ""), "S");
    EXPECT_EQ(SelectionAfter("MASTLIST", ""), Blanks(76) + 'S');
    EXPECT_EQ(SelectionAfter("TYPELIST", ""), Blanks(32) + 'S');
}

TEST(Options, TheFieldsComeInTheOrderOfTheSelectionAndShapeTheirCodes) {
    // The two codes are filled with zeros to four characters and the two words are raised to upper
    // case and padded to twelve, 32 characters in all. That is also the count of blanks in an
    // untouched TYPELIST.
    const std::string ranges = "12<Tab>25<Tab>press<Tab>tv<Tab>";
    const std::string shaped = "00120025PRESS       TV          ";
    EXPECT_EQ(SelectionAfter("BILLRUN", "2<Tab>4<Tab>1<Tab>27<Tab>2<Tab>27<Tab>3<Tab>27<Tab>p"),
              "204012702270327P");
    // The leading fields give 04, 27, Y, 001 and 102, eleven characters. With the 32 of the ranges
    // and the final letter the length is 44, the same as on the untouched screen.
    EXPECT_EQ(SelectionAfter("WSHEETPR", "4<Tab>27<Tab>y<Tab>1<Tab>102<Tab>" + ranges + 'p'),
              "0427Y001102" + shaped + 'P');
    EXPECT_EQ(SelectionAfter("TYPELIST", ranges + 'p'), shaped + 'P');
    EXPECT_EQ(SelectionAfter("MASTLIST", ranges + "126<Tab>1226<Tab>a-1<Tab>b<Tab>p"),
              shaped + "01261226A-1               B                 P");
}

TEST(Options, AFieldThatIsWrongKeepsTheJobFromStarting) {
    // Besides values out of range, such as month 13 or 0, the third case fills in the month of a
    // pair and leaves its year blank, and the last overtypes the default letter with a blank.
    for (const auto& [program, keys] : {std::pair{"BILLRUN", "3"},
                                        {"BILLRUN", "<Tab>13"},
                                        {"BILLRUN", "<Tab><Tab><Tab><Tab>4<Tab>"},
                                        {"WSHEETPR", "0"},
                                        {"MASTLIST", "<Tab><Tab><Tab><Tab>1326"},
                                        {"RECONPR", " "}}) {
        EXPECT_EQ(SelectionAfter(program, keys), "") << program << ' ' << keys;
    }
}

TEST(Options, OfferTheLastSelectionAgainUntilEscLeadsToTheMenu) {
    const Office office;
    Operator clerk{office};

    EXPECT_THAT(clerk.Type("W"), Shows("<F9>=Start   <Esc>=Menu"));
    // Five tabs after the month lead to the first code field. F9 runs the report and shows it, and
    // Esc closes the viewer, which returns to the options with 04 and 0025 still filled in.
    clerk.Type("4<Tab><Tab><Tab><Tab><Tab>25<F9><Esc>");
    EXPECT_THAT(clerk.row(5), EndsWith("04-26"));
    EXPECT_THAT(clerk.row(10), HasSubstr("0025"));
    // Going through the menu drops the remembered selection.
    EXPECT_THAT(clerk.Type("<Esc>W"), Not(Shows("0025")));
    EXPECT_THAT(clerk.trail(), ElementsAre("ORDMENU", "QLXROPTS", "WSHEETPR", "QLXDISPL", "QLXROPTS",
                                           "ORDMENU", "QLXROPTS"));
}

class Viewer : public testing::Test {
protected:
    Operator View(std::string_view report) const {
        office.Write("REPORT.A01", report);
        return Operator{office, {.program = "QLXDISPL"}};
    }

    const Office office{Contents::Fresh};
};

TEST_F(Viewer, ScrollsByLineAndPageAndStopsAtEitherEnd) {
    std::string report;
    for (int number = 1; number <= 100; ++number) report += Concat("line ", std::to_string(number), "\r\n");
    Operator clerk = View(report);
    EXPECT_THAT(clerk.row(25), EndsWith("<Esc>=Close"));
    // The keys add up from one case to the next. Rows 3 to 23 show 21 lines, so PgDn moves the top
    // from 3 to 24, and the last possible top is 100 - 20 = 80.
    for (const auto& [keys, top] : {std::pair{"<Up>", 1},
                                    {"<Down><Down>", 3},
                                    {"<PgDn>", 24},
                                    {"<Up>", 23},
                                    {"<PgUp>", 2},
                                    {"<End><Down><PgDn>", 80},
                                    {"<Home>", 1}}) {
        EXPECT_EQ(clerk.Type(keys).row(3), "line " + std::to_string(top)) << keys;
        EXPECT_EQ(clerk.row(23), "line " + std::to_string(top + 20)) << keys;
    }
    EXPECT_THAT(clerk.Type("<Esc>"), IsIn("ORDMENU"));
}

TEST_F(Viewer, ScrollsSidewaysAsFarAsTheWidestLine) {
    Operator clerk = View("short\r\nleft" + Repeat('.', 123) + "right\r\n");
    // The line is 4 + 123 + 5 = 132 characters wide and the screen 80, so scrolling stops at
    // column 52, which leaves 75 dots and "right". The short line has nothing that far out.
    EXPECT_EQ(clerk.Type("<Right><Right><Right>").row(4), Repeat('.', 75) + "right");
    EXPECT_EQ(clerk.row(3), "");
    EXPECT_THAT(clerk.Type("<Left><Left><Left>").row(4), StartsWith("left."));
}

TEST_F(Viewer, ShowsPageBreaksAndHidesPrinterStringsWhateverTheirBytes) {
    // Both strings contain a form feed and start with the same three bytes. The viewer has to
    // match each whole string, or the form feed inside would show as a page break.
    office.Set("page_setup", R"(\x1BA\x0C\x1BN\x0A)");
    office.Set("printer_reset", R"(\x1BA\x0C\x1B@)");
    // The literal is split because a hex escape takes in every hex digit that follows, and the A
    // would become part of it.
    const std::string setup =
        "\x1B"
        "A\f\x1BN\n\r\n";
    Operator clerk = View(
        Concat(setup, "one\r\n\f", setup, "two\r\n\f\r\n", setup, "three\r\nstopped\x1B", "A\f\x1B@\f\r\n"));
    std::vector<std::string> rows;
    for (int row = 3; row <= 12; ++row) rows.push_back(clerk.row(row));
    const auto pageBreak = HasSubstr("─ page break ─");
    // Each hidden setup string leaves its own empty line. The form feed after "two" gives one
    // break and no extra blank row for its line end, and the one at the very end of the report
    // gives none.
    EXPECT_THAT(rows, ElementsAre("", "one", pageBreak, "", "two", pageBreak, "", "three", "stopped", ""));
}

TEST_F(Viewer, TakesAnEmptyReportAndSaysWhenThereIsNone) {
    EXPECT_THAT(Operator(office, {.program = "QLXDISPL"}), Shows("REPORT.A01"));
    // Scrolling keys on a report without lines must do no harm, and Esc still leads to the menu.
    EXPECT_THAT(View("").Type("<End><Right><PgDn><Esc>"), IsIn("ORDMENU"));
}

}  // namespace
}  // namespace ordax::test
