#include "store/program.h"

#include "platform/commit.h"
#include "store/reindex.h"
#include "support/operator.h"

namespace ordax::test {
namespace {

using testing::AllOf;
using testing::Not;

class CommitLeftBehind : public testing::Test {
protected:
    CommitLeftBehind() {
        office.Write("PRCAT.NEW", LeftJustify("777Late", 33));
        Commit{"import"}
            .Replace("PRCAT.NEW", "PRCAT.DAT")
            .Reindex("PRCAT")
            .Begin(office.files(), CommitReindexer());
    }

    bool Completed() const {
        return !Commit::IsPending(office.files()) && office.Read("PRCAT.DAT").starts_with("777Late");
    }

    const Office office;
};

TEST_F(CommitLeftBehind, IsCompletedByTheMenuWhichSaysSoAndLetsGoOfTheFiles) {
    const Operator clerk{office};
    EXPECT_TRUE(Completed());
    EXPECT_THAT(clerk, Shows("An interrupted import has been completed."));
    EXPECT_THAT(Operator(office, {.station = "B02"}).Type("I"), Shows("Indexes rebuilt."));
}

TEST_F(CommitLeftBehind, IsCompletedByAnyProgramWhichThenReturnsToTheMenuAndLetsGoOfTheFiles) {
    const Operator clerk{office, {.program = "TYPENTRY"}};
    EXPECT_TRUE(Completed());
    EXPECT_THAT(clerk, testing::AllOf(IsIn("ORDMENU"), Shows("An interrupted import has been completed.")));
    EXPECT_THAT(Operator(office, {.program = "TYPENTRY", .station = "B02"}), IsIn("TYPENTRY"));
}

TEST_F(CommitLeftBehind, IsLeftAloneWhileItsOwnerLives) {
    Locks owner{office.files()};
    ASSERT_TRUE(owner.Take(Access::Exclusive));
    EXPECT_THAT(Operator{office}.Type("1"), Shows("The billing files are in use at another workstation."));
    EXPECT_TRUE(office.files().Exists("PRCAT.NEW"));
}

TEST_F(CommitLeftBehind, KeepsEveryJobFromStartingUntilItCanBeCompleted) {
    Operator clerk{office, {.gate = DiskFullFrom(1)}};
    for (const char* keys : {"", "1", "B<F9>"}) {
        EXPECT_THAT(clerk.Type(keys), IsIn("ORDMENU"));
        EXPECT_THAT(clerk, Shows("The interrupted import cannot be completed yet."));
    }
    EXPECT_THAT(clerk.SetGate({}).Type("1"), IsIn("ORDMENU"));
    EXPECT_TRUE(Completed());
    EXPECT_THAT(clerk.Type("1"), IsIn("CHGENTRY"));
}

TEST(LockFile, ThatWasReplacedStillKeepsStationsApart) {
    const Office office;
    Operator waiting{office};
    Operator entering{office, {.station = "B02"}};
    waiting.Type("3<Esc>");
    entering.Type("3<F1>12<Enter>");
    office.files().Remove(kLockFile);

    Locks job{office.files()};
    ASSERT_TRUE(job.Take(Access::Exclusive));
    EXPECT_THAT(waiting.Type("1"), Shows("in use at another workstation"));
    EXPECT_THAT(entering.Type("<F9>"), Shows("in use at another workstation"));
    EXPECT_EQ(office.Read("MBAPPRVD.DAT"), "");

    ASSERT_TRUE(job.Take(Access::None));
    EXPECT_THAT(waiting.Type("1"), IsIn("CHGENTRY"));
    EXPECT_FALSE(job.Take(Access::Exclusive));
}

/// Answers as the host does for a data directory that this user may read but not write.
ChangeGate WriteProtected(const Office& office) {
    return [path = office.path()](Change change, std::string_view) {
        if (change == Change::Check) throw ProgramError{ErrPermissionDenied, path + ": Permission denied"};
    };
}

constexpr std::string_view kReadOnly = "The books can only be read here.";

TEST(ReadOnlyBooks, EveryProgramThatMayChangeThemSaysSoAsItStartsAndGoesBackToTheMenu) {
    const Office office;
    Operator clerk{office, {.gate = WriteProtected(office)}};
    const auto before = office.Snapshot("");
    // The data-entry programs, in their error window before the form is shown.
    for (const char* key : {"1", "2", "3", "4", "5", "6"}) {
        EXPECT_THAT(clerk.Type(key), AllOf(Shows("Error 70"), Shows(kReadOnly), Not(Shows("<Esc>=Exit"))))
            << key;
        EXPECT_THAT(clerk.Type(" "), IsIn("ORDMENU")) << key;
    }
    // Invoice printing, in its own.
    EXPECT_THAT(clerk.Type("R"), AllOf(IsIn("INVPRINT"), Shows(kReadOnly)));
    EXPECT_THAT(clerk.Type("<Esc>"), Shows("PRINTING NOT SUCCESSFUL"));
    EXPECT_THAT(clerk.Type(" "), IsIn("ORDMENU"));
    // The jobs that need the books to themselves are refused at the door, as when another station has them.
    for (const char* keys : {"B<F9>", "E", "F<F9>", "I"}) {
        EXPECT_THAT(clerk.Type(keys), AllOf(IsIn("ORDMENU"), Shows(kReadOnly))) << keys;
    }
    EXPECT_EQ(office.Snapshot(""), before);

    // Reports only read.
    for (const char* key : {"W", "C", "V", "M", "T"}) {
        EXPECT_THAT(clerk.Type(Concat(key, "<F9>")), IsIn("QLXDISPL")) << key;
        for (int screens = 0; screens < 3 && clerk.program() != "ORDMENU"; ++screens) clerk.Type("<Esc>");
        EXPECT_THAT(clerk, IsIn("ORDMENU")) << key;
    }
}

}  // namespace
}  // namespace ordax::test
