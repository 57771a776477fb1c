/*
 * Drives the menu with key strings and judges it by the screen, by the common block and by the
 * trail, which lists the programs started in their order. Messages are looked for in row 23. The
 * tests cover starting entries, refusing jobs whose settings or file access are lacking, and
 * resetting the block when a program returns. Two Operators on one Office stand for two
 * workstations sharing the files.
 */
#include "support/operator.h"

namespace ordax::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(Menu, ShowsHowTheBooksStand) {
    const Office office;
    Operator clerk{office, {.station = "b07"}};
    for (const char* text :
         {"Media Billing Menu", "Harlow & Finch Advertising", "Station B07", "Billing period 03-2026"}) {
        EXPECT_THAT(clerk, Shows(text));
    }
    EXPECT_THAT(clerk, Not(Shows("waiting")));
    clerk.Type("b<F9><Esc>");
    EXPECT_THAT(clerk, Shows("Invoices are waiting to be printed"));
}

TEST(Menu, StartsAnEntryByItsKeyOrByTheArrowsAndLeavesWithEsc) {
    const Office office;
    Operator clerk{office};
    clerk.Type("<Down><Down><Enter><Esc>");
    clerk.Type("<Up><Enter><Esc>");
    clerk.Type("i");
    EXPECT_THAT(clerk.row(23), HasSubstr("Indexes rebuilt."));
    clerk.Type("<Esc>");
    EXPECT_THAT(clerk.trail(),
                ElementsAre("ORDMENU", "APRENTRY", "ORDMENU", "TYPENTRY", "ORDMENU", "QLXREIDX", "ORDMENU"));
    // The empty name means that no program is running after Esc on the menu.
    EXPECT_THAT(clerk, IsIn(""));
}

TEST(Menu, RefusesBillingAndMonthEndUntilTheAccountAndPeriodAreStored) {
    const Office office{Contents::Fresh};
    Operator clerk{office};
    for (const char* key : {"B", "E"}) EXPECT_THAT(clerk.Type(key).row(23), HasSubstr("entry 6"));
    office.files().Remove("MBCTL.DAT");
    EXPECT_THAT(clerk.Type("B").row(23), HasSubstr("MBCTL.DAT"));
    // The options screen is missing from the trail, so the refusals came from the menu itself.
    EXPECT_THAT(clerk.trail(), ElementsAre("ORDMENU"));
}

TEST(Menu, SetsAfreshWhatAProgramHasChanged) {
    const Office office;
    // The setting is text with escapes, and the block must hold the two bytes that they stand for.
    // Lower-case hex digits count as well.
    office.Set("page_setup", R"(\x1B\x0f)");
    Operator clerk{office, {.program = "RECONPR", .prepare = [](CommonBlock& block) {
                                block.sortPending = 1;
                                block.invoicePrintMode = "2";
                                block.reportOptions = "P";
                            }}};
    EXPECT_THAT(clerk.row(23), HasSubstr("print/000001-RECONPR.txt"));
    EXPECT_EQ(clerk.block().pageSetupString, "\x1B\x0F");
    EXPECT_EQ(clerk.block().sortPending, 0);
    EXPECT_NE(clerk.block().invoicePrintMode, "2");
    EXPECT_EQ(clerk.block().reportOptions, "");
}

TEST(Menu, AJobThatCannotHaveItsAccessChangesNothing) {
    const Office office;
    Operator clerk{office};
    Operator other{office, {.station = "B02"}};
    other.Type("2");
    // Taken after the other station has opened its entry, so that only the clerk's refused jobs
    // could make a difference.
    const auto before = office.Snapshot("");
    for (const char* keys : {"B<F9>", "E", "F", "I"}) {
        clerk.Type(keys);
        EXPECT_THAT(clerk.row(23), HasSubstr("The billing files are in use at another workstation.")) << keys;
    }
    EXPECT_EQ(office.Snapshot(""), before);

    // The reverse case: while the other station is in job E, the clerk's entry is refused, and it
    // opens once that station has left.
    other.Type("<Esc>E");
    EXPECT_THAT(clerk.Type("1"), Shows("in use at another workstation"));
    other.Type("<Esc>");
    EXPECT_THAT(clerk.Type("1"), IsIn("CHGENTRY"));
}

}  // namespace
}  // namespace ordax::test
