#include "index/index_engine.h"
#include "support/operator.h"

namespace ordax::test {
namespace {

using testing::ElementsAre;

/// Each utility is asked to start the options screen afterwards, which waits and touches nothing.
class FileUtility : public testing::Test {
protected:
    Operator run(const char* utility, std::string_view parameter = "", ChangeGate gate = {}) const {
        const auto request = [=, this](CommonBlock& block) {
            block.runState = "AUTO";
            block.programName = "RECONPR";
            block.nextProgram = nextProgram;
            block.utilityParameter = parameter;
            block.sortRecordLength = 4;
            block.sortKeyCount = block.sortPending = 1;
            block.sortKeyPositions = Concat('\2', '\0');
            block.sortKeyLength = 2;
            block.sortOutputFile = "OUT.DAT";
        };
        return Operator{office, {.program = utility, .prepare = request, .gate = std::move(gate)}};
    }

    static void ExpectToHaveGoneOn(Operator&& clerk) {
        EXPECT_THAT(clerk, IsIn("QLXROPTS"));
        EXPECT_EQ(clerk.block().runState, "AUTO");
    }

    static void ExpectFailure(Operator&& clerk, const char* words) {
        EXPECT_THAT(clerk, Shows(words));
        EXPECT_THAT(clerk.type("<Esc>").trail(), ElementsAre(testing::_, "ORDMENU"));
    }

    const Office office;
    std::string nextProgram = "QLXROPTS";
};

TEST_F(FileUtility, CopiesEachListedFileAndMakesAnEmptyCopyOfAMissingOne) {
    const std::string large = Repeat('x', 600000) + "end";
    office.write("LARGE.DAT", large);
    office.write("GONE.NEW", "stale");
    office.write("QLXCOPY.A01", "\"large.dat\",\"LARGE.NEW\",48\r\n\"GONE.DAT\",\"GONE.NEW\",75\r\n");
    ExpectToHaveGoneOn(run("QLXCOPY2"));
    EXPECT_TRUE(office.read("LARGE.NEW") == large);
    EXPECT_EQ(office.read("GONE.NEW"), "");

    ExpectFailure(run("QLXCOPY2", "", DiskFullFrom(3)), "No space left");
}

TEST_F(FileUtility, RefusesANameWithAPathInItBeforeDoingAnything) {
    office.write("QLXCOPY.A01", "\"PRCAT.DAT\",\"PRCAT.NEW\",33\r\n\"PRCAT.DAT\",\"print/X\",33\r\n");
    office.write("LIST.A01", "../PRCAT\r\n");
    const auto before = office.snapshot("");
    ExpectFailure(run("QLXCOPY2"), "line 2");
    ExpectFailure(run("QLXREIDX", "LIST.A01"), "line 1");
    EXPECT_EQ(office.snapshot(""), before);

    nextProgram = "../bin/QLXROPTS";
    ExpectFailure(run("QLXREIDX"), "is not a program name");
}

TEST_F(FileUtility, SortsByUnsignedKeyBytesAndKeepsEqualRecordsInOrder) {
    office.write("IN.TMP", "1\x80z.4bb.3ab.2bb.");
    Operator clerk = run("QLXSORT2", "IN.TMP");
    EXPECT_EQ(office.read("OUT.DAT"), "3ab.4bb.2bb.1\x80z.");
    EXPECT_EQ(clerk.block().sortPending, 0);
    ExpectToHaveGoneOn(std::move(clerk));
}

TEST_F(FileUtility, AFailedSortGoesOnWithTheSortStillPending) {
    office.write("TORN.TMP", "1aa.2b");
    office.write("IN.TMP", "1aa.");
    for (const char* input : {"GONE.TMP", "TORN.TMP", "IN.TMP"}) {
        Operator clerk = run("QLXSORT2", input, input[0] == 'I' ? DiskFullFrom(2) : ChangeGate{});
        EXPECT_EQ(clerk.block().sortPending, 1) << input;
        ExpectToHaveGoneOn(std::move(clerk));
    }
}

TEST_F(FileUtility, ReindexingKeepsRecordNumbersFreesEmptyRecordsAndPassesOverMissingFiles) {
    office.write("PRCAT.DAT", LeftJustify("900Last", 33) + Repeat('\0', 33) + LeftJustify("050First", 33));
    office.files().remove("PRCAT.IDX");
    office.write("LIST.A01", "MBMASNEW\r\nPRCAT\r\n");
    ExpectToHaveGoneOn(run("QLXREIDX", "LIST.A01"));

    IndexEngine index = IndexEngine::IndexOpen(office.files(), "PRCAT.IDX");
    EXPECT_EQ(index.IndexFirst().recordNumber, 3);
    EXPECT_EQ(index.IndexNext().recordNumber, 1);
    EXPECT_FALSE(index.IndexNext());
    EXPECT_EQ(index.IndexAdd("500"), 2);
    EXPECT_EQ(index.IndexAdd("600"), 4);
    EXPECT_FALSE(office.files().exists("MBMASNEW.DAT") || office.files().exists("MBMASNEW.IDX"));
}

TEST_F(FileUtility, AFailedReindexLeavesTheOldIndex) {
    office.write("PRCAT.DAT", office.read("PRCAT.DAT") + LeftJustify("900Last", 33));
    office.write("LIST.A01", "PRCAT\r\n");
    const auto before = office.snapshot("");
    ExpectFailure(run("QLXREIDX", "LIST.A01", DiskFullFrom(2)), "No space left");
    EXPECT_EQ(office.snapshot(""), before);
}

TEST_F(FileUtility, RebuildIndexesMendsEveryIndexTheLogsIncluded) {
    const auto sound = office.snapshot(".IDX");
    for (const auto& [name, content] : sound) office.write(name, "scrambled");
    office.write("mblogb07.dat", LeftJustify("0012", 484));
    EXPECT_THAT(Operator{office}.type("I"), Shows("Indexes rebuilt."));
    EXPECT_THAT(office.snapshot(".IDX"), testing::IsSupersetOf(sound));
    EXPECT_TRUE(IndexEngine::IndexOpen(office.files(), "MBLOGB07.IDX").IndexFirst());
}

TEST_F(FileUtility, RebuildIndexesNamesTheFilesThatHaveLostRecordsAndLeavesTheirIndexes) {
    office.set("payables", "no");
    const auto sound = office.snapshot(".IDX");
    office.write("MBMASTER.DAT", office.read("MBMASTER.DAT").substr(0, 476));
    for (const char* name : {"MB2GL.DAT", "APXREF.DAT", "PRCAT.IDX"}) office.files().remove(name);
    EXPECT_THAT(Operator{office}.type("I"),
                Shows("Restore a backup: records are lost from MB2GL.DAT, MBMASTER.DAT."));
    EXPECT_TRUE(office.snapshot(".IDX") == sound);
}

}  // namespace
}  // namespace ordax::test
