/*
 * Drives the command menus of the entry programs by highlight, function key and letter, and
 * follows a program from its start to its way out. Most tests share a clerk in the program for
 * charges and read the description in row 25 to see which command is highlighted. The error tests
 * start operators of their own, since what they need must be wrong before the program begins.
 */
#include "engine/form_filling.h"

namespace ordax::test {
namespace {

using testing::ElementsAre;

constexpr const char* kAddDescription = "Press <Enter> to ADD a new record to this file.";

class Menus : public testing::Test {
protected:
    const Office office;
    Operator clerk{office, {.program = "CHGENTRY"}};
};

TEST_F(Menus, TheHighlightMovesRoundAndEnterTakesItsCommand) {
    EXPECT_EQ(clerk.row(25), kAddDescription);
    EXPECT_EQ(clerk.Type("<Left>").row(25),
              "Press <Enter> to view the previous page of this data record, if another exists.");
    // From the last command <Tab> comes round to ADD, the blank moves on to SEARCH, <Right> goes
    // one further and <Backspace> returns to SEARCH.
    EXPECT_EQ(clerk.Type("<Tab> <Right><Backspace>").row(25),
              "Press <Enter> to SEARCH for an existing record, to then be changed or deleted.");
    EXPECT_EQ(clerk.Type("<Enter>").row(24), Centred("Enter search info & press <F9>."));
    // After <Esc> the highlight is still on the command that was left.
    EXPECT_THAT(clerk.Type("<Esc>"), Shows("to SEARCH"));
    EXPECT_EQ(clerk.TakeBeeps(), 0);
}

TEST_F(Menus, ACommandHasAKeyALetterAndSometimesAnAlias) {
    // The keys in a row must all open the same thing, and <Esc> must lead back from it before the
    // next key is tried.
    const std::pair<std::vector<const char*>, const char*> commands[] = {
        {{"<F1>", "a", "0", "<Ins>"}, "<F9>=Completed   <F10>=Duplicate   <Esc>=Exit   <?>=Help"},
        {{"<F4>", "S", "<F8>"}, "Enter search info"},
        {{"?", "h", "<End>"}, "BILLING RECORDS"},
        {{"<F12>"}, "Calculator"},
    };
    for (const auto& [keys, text] : commands) {
        for (const char* key : keys) {
            EXPECT_THAT(clerk.Type(key), Shows(text)) << key;
            EXPECT_THAT(clerk.Type("<Esc>"), IsAtEntryMenu()) << key;
        }
    }
    // Three keys give only two beeps, as <PgDn> turns pages in this menu.
    EXPECT_EQ(clerk.Type("x<F2><PgDn>").TakeBeeps(), 2);
    EXPECT_THAT(clerk.Type("e"), IsIn("ORDMENU"));
}

TEST_F(Menus, TheKeyHintAlternatesWithTheDescriptionUntilTheFirstCommand) {
    EXPECT_EQ(clerk.Type("<Wait>").row(25),
              "────► Use <Tab>, <Space>, <Backspace>, <←> or <→> to change to another command.");
    EXPECT_EQ(clerk.Type("<Wait>").row(25), kAddDescription);
    // Any command taken ends the hints, even one that is abandoned at once.
    EXPECT_EQ(clerk.Type("a<Esc><Wait>").row(25), kAddDescription);

    Operator expert{office, {.program = "CHGENTRY", .station = "B02", .prepare = [](CommonBlock& block) {
                                 // With an X in this place of the station's settings the hint does
                                 // not come at all. It has to be set before the program starts,
                                 // hence the second operator.
                                 block.station.SetCode(180, 'X');
                             }}};
    EXPECT_EQ(expert.Type("<Wait>").row(25), kAddDescription);
}

TEST_F(Menus, TheLetterPMeansAPreviousRecordOnlyWhileOneOfItsOptionsIsHighlighted) {
    clerk.Type(FindContract("CC-3002"));
    EXPECT_EQ(clerk.Type("p").TakeBeeps(), 1);
    // Three tabs reach the option for the previous match. CC-3002 is the only match, so there is
    // nothing before it.
    EXPECT_THAT(clerk.Type("<Tab><Tab><Tab>p"), Shows("no more records before"));
    // Two tabs further is the option for the previous record of the whole file, which pays no heed
    // to the criteria. The highlight stays there, so <Enter> repeats the step.
    EXPECT_EQ(ContractShown(clerk.Type("<Tab><Tab>p")), "CC-3001");
    EXPECT_EQ(ContractShown(clerk.Type("<Enter>")), "BF-1003");
    EXPECT_EQ(ContractShown(clerk.Type("n")), "CC-3001");
    EXPECT_EQ(ContractShown(clerk.Type("?<Esc>")), "CC-3001");
    EXPECT_THAT(clerk.Type("e"), IsAtEntryMenu());
}

TEST(EntryErrors, AProgramStartedAloneReportsItAndOnlyApprovalsGoOnToTheMenu) {
    const Office office;
    for (const std::string program :
         {"CHGENTRY", "TYPENTRY", "FORMENTR", "CTLENTRY", "GLNENTRY", "APRENTRY"}) {
        // Emptying the common block makes the program find nothing from a menu, as if it had been
        // started by itself.
        Operator clerk{office, {.program = program, .prepare = [](CommonBlock& block) { block = {}; }}};
        EXPECT_THAT(clerk, Shows("Error 245"));
        clerk.Type("x");
        const bool goesOn = program == "APRENTRY";
        EXPECT_EQ(clerk.trail().back(), goesOn ? "ORDMENU" : program);
        EXPECT_EQ(clerk.row(10), goesOn ? Centred("Loading next program.") : "");
    }
}

TEST(EntryErrors, AFileThatCannotBeOpenedIsNamedBeforeTheMenuReturns) {
    const Office office;
    // Removed before the operator is created, because the program opens its files as it starts.
    office.files().Remove("EMPLOYEE.DAT");
    Operator clerk{office, {.program = "TYPENTRY"}};
    EXPECT_THAT(clerk, Shows("Error 53"));
    EXPECT_THAT(clerk, Shows("File EMPLOYEE  Operation 0"));
    EXPECT_THAT(clerk.Type("x").trail(), ElementsAre("TYPENTRY", "ORDMENU"));
}

TEST(EntryErrors, AnErrorOnTheWayOutCanBeRetriedOrGivenUp) {
    const Office office;
    // The menu cannot be loaded, so leaving the program fails. Other keys lead to the same error
    // again, and <Esc> ends with no program running.
    Operator clerk{office, {.program = "TYPENTRY", .missingPrograms = {"ORDMENU"}}};
    EXPECT_THAT(clerk.Type("<Esc>"), Shows("Error 53"));
    EXPECT_THAT(clerk.Type("xx"), Shows("try again"));
    EXPECT_THAT(clerk.Type("<Esc>"), IsIn(""));
}

}  // namespace
}  // namespace ordax::test
