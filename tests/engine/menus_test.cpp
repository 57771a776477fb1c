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
    EXPECT_EQ(clerk.type("<Left>").row(25),
              "Press <Enter> to view the previous page of this data record, if another exists.");
    EXPECT_EQ(clerk.type("<Tab> <Right><Backspace>").row(25),
              "Press <Enter> to SEARCH for an existing record, to then be changed or deleted.");
    EXPECT_EQ(clerk.type("<Enter>").row(24), Centred("Enter search info & press <F9>."));
    EXPECT_THAT(clerk.type("<Esc>"), Shows("to SEARCH"));
    EXPECT_EQ(clerk.beeps(), 0);
}

TEST_F(Menus, ACommandHasAKeyALetterAndSometimesAnAlias) {
    const std::pair<std::vector<const char*>, const char*> commands[] = {
        {{"<F1>", "a", "0", "<Ins>"}, "<F9>=Completed   <F10>=Duplicate   <Esc>=Exit   <?>=Help"},
        {{"<F4>", "S", "<F8>"}, "Enter search info"},
        {{"?", "h", "<End>"}, "BILLING RECORDS"},
        {{"<F12>"}, "Calculator"},
    };
    for (const auto& [keys, text] : commands) {
        for (const char* key : keys) {
            EXPECT_THAT(clerk.type(key), Shows(text)) << key;
            EXPECT_THAT(clerk.type("<Esc>"), IsAtEntryMenu()) << key;
        }
    }
    EXPECT_EQ(clerk.type("x<F2><PgDn>").beeps(), 2);
    EXPECT_THAT(clerk.type("e"), IsIn("ORDMENU"));
}

TEST_F(Menus, TheKeyHintAlternatesWithTheDescriptionUntilTheFirstCommand) {
    EXPECT_EQ(clerk.type("<Wait>").row(25),
              "────► Use <Tab>, <Space>, <Backspace>, <←> or <→> to change to another command.");
    EXPECT_EQ(clerk.type("<Wait>").row(25), kAddDescription);
    EXPECT_EQ(clerk.type("a<Esc><Wait>").row(25), kAddDescription);

    Operator expert{office, {.program = "CHGENTRY", .station = "B02", .prepare = [](CommonBlock& block) {
                                 block.station.setCode(180, 'X');
                             }}};
    EXPECT_EQ(expert.type("<Wait>").row(25), kAddDescription);
}

TEST_F(Menus, TheLetterPMeansAPreviousRecordOnlyWhileOneOfItsOptionsIsHighlighted) {
    clerk.type(FindContract("CC-3002"));
    EXPECT_EQ(clerk.type("p").beeps(), 1);
    EXPECT_THAT(clerk.type("<Tab><Tab><Tab>p"), Shows("no more records before"));
    EXPECT_EQ(ContractShown(clerk.type("<Tab><Tab>p")), "CC-3001");
    EXPECT_EQ(ContractShown(clerk.type("<Enter>")), "BF-1003");
    EXPECT_EQ(ContractShown(clerk.type("n")), "CC-3001");
    EXPECT_EQ(ContractShown(clerk.type("?<Esc>")), "CC-3001");
    EXPECT_THAT(clerk.type("e"), IsAtEntryMenu());
}

TEST(EntryErrors, AProgramStartedAloneReportsItAndOnlyApprovalsGoOnToTheMenu) {
    const Office office;
    for (const std::string program :
         {"CHGENTRY", "TYPENTRY", "FORMENTR", "CTLENTRY", "GLNENTRY", "APRENTRY"}) {
        Operator clerk{office, {.program = program, .prepare = [](CommonBlock& block) { block = {}; }}};
        EXPECT_THAT(clerk, Shows("Error 245"));
        clerk.type("x");
        const bool goesOn = program == "APRENTRY";
        EXPECT_EQ(clerk.trail().back(), goesOn ? "ORDMENU" : program);
        EXPECT_EQ(clerk.row(10), goesOn ? Centred("Loading next program.") : "");
    }
}

TEST(EntryErrors, AFileThatCannotBeOpenedIsNamedBeforeTheMenuReturns) {
    const Office office;
    office.files().remove("EMPLOYEE.DAT");
    Operator clerk{office, {.program = "TYPENTRY"}};
    EXPECT_THAT(clerk, Shows("Error 53"));
    EXPECT_THAT(clerk, Shows("File EMPLOYEE  Operation 0"));
    EXPECT_THAT(clerk.type("x").trail(), ElementsAre("TYPENTRY", "ORDMENU"));
}

TEST(EntryErrors, AnErrorOnTheWayOutCanBeRetriedOrGivenUp) {
    const Office office;
    Operator clerk{office, {.program = "TYPENTRY", .missingPrograms = {"ORDMENU"}}};
    EXPECT_THAT(clerk.type("<Esc>"), Shows("Error 53"));
    EXPECT_THAT(clerk.type("xx"), Shows("try again"));
    EXPECT_THAT(clerk.type("<Esc>"), IsIn(""));
}

}  // namespace
}  // namespace ordax::test
