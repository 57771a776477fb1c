/*
 * Runs the copy, sort and reindex utilities against an office's files and compares what they leave
 * there. Run fills the common block with a request, starts one utility and returns the Operator
 * that is at its screen. A run then ends in one of two ways: ExpectToHaveGoneOn wants the next
 * program with the run state still AUTO, ExpectFailure wants a message and then the menu. The last
 * two tests start the rebuilding from the menu instead.
 */
#include "index/index_engine.h"
#include "support/operator.h"

namespace ordax::test {
namespace {

using testing::ElementsAre;

/// Each utility is asked to start the options screen afterwards, which waits and touches nothing.
class FileUtility : public testing::Test {
protected:
    Operator Run(const char* utility, std::string_view parameter = "", ChangeGate gate = {}) const {
        // nextProgram is reached through this and not copied, so a test that wants another one
        // sets it before calling Run.
        const auto request = [=, this](CommonBlock& block) {
            block.runState = "AUTO";
            block.programName = "RECONPR";
            block.nextProgram = nextProgram;
            block.utilityParameter = parameter;
            block.sortRecordLength = 4;
            block.sortKeyCount = block.sortPending = 1;
            // Key positions count from 1 and are stored low byte first. With a length of 2, the
            // key of "3ab." is "ab".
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
        // The trail must be exactly two programs long, so going on to nextProgram before the menu
        // would fail here.
        EXPECT_THAT(clerk.Type("<Esc>").trail(), ElementsAre(testing::_, "ORDMENU"));
    }

    const Office office;
    std::string nextProgram = "QLXROPTS";
};

TEST_F(FileUtility, CopiesEachListedFileAndMakesAnEmptyCopyOfAMissingOne) {
    // The distinct ending shows up a copy that loses its last, partly filled block.
    const std::string large = Repeat('x', 600000) + "end";
    office.Write("LARGE.DAT", large);
    office.Write("GONE.NEW", "stale");
    // The list gives the first source in lower case although the file was written in upper case,
    // so names must match regardless of case.
    office.Write("QLXCOPY.A01", "\"large.dat\",\"LARGE.NEW\",48\r\n\"GONE.DAT\",\"GONE.NEW\",75\r\n");
    ExpectToHaveGoneOn(Run("QLXCOPY2"));
    // Compared inside EXPECT_TRUE so that a failure does not print 600,000 bytes.
    EXPECT_TRUE(office.Read("LARGE.NEW") == large);
    EXPECT_EQ(office.Read("GONE.NEW"), "");

    ExpectFailure(Run("QLXCOPY2", "", DiskFullFrom(3)), "No space left");
}

TEST_F(FileUtility, RefusesANameWithAPathInItBeforeDoingAnything) {
    // The first line is valid and only the second is not. PRCAT.NEW must still not appear, so the
    // whole list has to be checked before the first copy.
    office.Write("QLXCOPY.A01", "\"PRCAT.DAT\",\"PRCAT.NEW\",33\r\n\"PRCAT.DAT\",\"print/X\",33\r\n");
    office.Write("LIST.A01", "../PRCAT\r\n");
    const auto before = office.Snapshot("");
    ExpectFailure(Run("QLXCOPY2"), "line 2");
    ExpectFailure(Run("QLXREIDX", "LIST.A01"), "line 1");
    EXPECT_EQ(office.Snapshot(""), before);

    nextProgram = "../bin/QLXROPTS";
    ExpectFailure(Run("QLXREIDX"), "is not a program name");
}

TEST_F(FileUtility, SortsByUnsignedKeyBytesAndKeepsEqualRecordsInOrder) {
    // The keys are \x80z, bb, ab and bb. As signed bytes \x80 would sort first, and 4 staying
    // ahead of 2 shows that equal keys keep their input order.
    office.Write("IN.TMP", "1\x80z.4bb.3ab.2bb.");
    Operator clerk = Run("QLXSORT2", "IN.TMP");
    EXPECT_EQ(office.Read("OUT.DAT"), "3ab.4bb.2bb.1\x80z.");
    EXPECT_EQ(clerk.block().sortPending, 0);
    ExpectToHaveGoneOn(std::move(clerk));
}

// The sort goes on to the next program even when it fails, so sortPending is the only sign checked
// here that tells failure from success: 1 after a failure, 0 after a finished sort.
TEST_F(FileUtility, AFailedSortGoesOnWithTheSortStillPending) {
    office.Write("TORN.TMP", "1aa.2b");
    office.Write("IN.TMP", "1aa.");
    for (const char* input : {"GONE.TMP", "TORN.TMP", "IN.TMP"}) {
        // A missing file and one of 6 bytes, which is no multiple of the 4-byte record, fail by
        // themselves. IN.TMP is sound and needs the full disk to fail.
        Operator clerk = Run("QLXSORT2", input, input[0] == 'I' ? DiskFullFrom(2) : ChangeGate{});
        EXPECT_EQ(clerk.block().sortPending, 1) << input;
        ExpectToHaveGoneOn(std::move(clerk));
    }
}

TEST_F(FileUtility, ReindexingKeepsRecordNumbersFreesEmptyRecordsAndPassesOverMissingFiles) {
    // Record 1 has key 900, record 2 is all zeros and record 3 has key 050. The index therefore
    // gives 3 and then 1, the first added key takes the freed record 2, and the next extends the
    // file to 4.
    office.Write("PRCAT.DAT", LeftJustify("900Last", 33) + Repeat('\0', 33) + LeftJustify("050First", 33));
    office.files().Remove("PRCAT.IDX");
    office.Write("LIST.A01", "MBMASNEW\r\nPRCAT\r\n");
    ExpectToHaveGoneOn(Run("QLXREIDX", "LIST.A01"));

    IndexEngine index = IndexEngine::IndexOpen(office.files(), "PRCAT.IDX");
    EXPECT_EQ(index.IndexFirst().recordNumber, 3);
    EXPECT_EQ(index.IndexNext().recordNumber, 1);
    EXPECT_FALSE(index.IndexNext());
    EXPECT_EQ(index.IndexAdd("500"), 2);
    EXPECT_EQ(index.IndexAdd("600"), 4);
    EXPECT_FALSE(office.files().Exists("MBMASNEW.DAT") || office.files().Exists("MBMASNEW.IDX"));
}

TEST_F(FileUtility, AFailedReindexLeavesTheOldIndex) {
    // The added record makes a finished reindex differ from the old index, so an unchanged
    // snapshot really means that the old one was kept.
    office.Write("PRCAT.DAT", office.Read("PRCAT.DAT") + LeftJustify("900Last", 33));
    office.Write("LIST.A01", "PRCAT\r\n");
    const auto before = office.Snapshot("");
    ExpectFailure(Run("QLXREIDX", "LIST.A01", DiskFullFrom(2)), "No space left");
    EXPECT_EQ(office.Snapshot(""), before);
}

TEST_F(FileUtility, RebuildIndexesMendsEveryIndexTheLogsIncluded) {
    const auto sound = office.Snapshot(".IDX");
    for (const auto& [name, content] : sound) office.Write(name, "scrambled");
    office.Write("mblogb07.dat", LeftJustify("0012", 484));
    EXPECT_THAT(Operator{office}.Type("I"), Shows("Indexes rebuilt."));
    // A superset, because the log written above gains an index that was not in the first snapshot.
    EXPECT_THAT(office.Snapshot(".IDX"), testing::IsSupersetOf(sound));
    EXPECT_TRUE(IndexEngine::IndexOpen(office.files(), "MBLOGB07.IDX").IndexFirst());
}

TEST_F(FileUtility, RebuildIndexesNamesTheFilesThatHaveLostRecordsAndLeavesTheirIndexes) {
    office.Set("payables", "no");
    const auto sound = office.Snapshot(".IDX");
    office.Write("MBMASTER.DAT", office.Read("MBMASTER.DAT").substr(0, 476));
    // APXREF.DAT is removed too, but with payables set to no the message must not name it.
    // PRCAT.IDX is lost while its data is whole, so it must be rebuilt even though other files are
    // refused.
    for (const char* name : {"MB2GL.DAT", "APXREF.DAT", "PRCAT.IDX"}) office.files().Remove(name);
    EXPECT_THAT(Operator{office}.Type("I"),
                Shows("Restore a backup: records are lost from MB2GL.DAT, MBMASTER.DAT."));
    EXPECT_TRUE(office.Snapshot(".IDX") == sound);
}

}  // namespace
}  // namespace ordax::test
