#include "store/program.h"

#include "platform/commit.h"
#include "store/reindex.h"
#include "support/operator.h"

namespace ordax::test {
namespace {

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

}  // namespace
}  // namespace ordax::test
