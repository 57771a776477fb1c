#include "store/program.h"

#include "platform/commit.h"
#include "store/reindex.h"
#include "support/operator.h"

namespace ordax::test {
namespace {

class CommitLeftBehind : public testing::Test {
protected:
    CommitLeftBehind() {
        office.write("PRCAT.NEW", LeftJustify("777Late", 33));
        Commit{"import"}
            .replace("PRCAT.NEW", "PRCAT.DAT")
            .reindex("PRCAT")
            .begin(office.files(), CommitReindexer());
    }

    bool completed() const {
        return !Commit::isPending(office.files()) && office.read("PRCAT.DAT").starts_with("777Late");
    }

    const Office office;
};

TEST_F(CommitLeftBehind, IsCompletedByTheMenuWhichSaysSoAndLetsGoOfTheFiles) {
    const Operator clerk{office};
    EXPECT_TRUE(completed());
    EXPECT_THAT(clerk, Shows("An interrupted import has been completed."));
    EXPECT_THAT(Operator(office, {.station = "B02"}).type("I"), Shows("Indexes rebuilt."));
}

TEST_F(CommitLeftBehind, IsCompletedByAnyProgramWhichThenReturnsToTheMenuAndLetsGoOfTheFiles) {
    const Operator clerk{office, {.program = "TYPENTRY"}};
    EXPECT_TRUE(completed());
    EXPECT_THAT(clerk, testing::AllOf(IsIn("ORDMENU"), Shows("An interrupted import has been completed.")));
    EXPECT_THAT(Operator(office, {.program = "TYPENTRY", .station = "B02"}), IsIn("TYPENTRY"));
}

TEST_F(CommitLeftBehind, IsLeftAloneWhileItsOwnerLives) {
    Locks owner{office.files()};
    ASSERT_TRUE(owner.take(Access::Exclusive));
    EXPECT_THAT(Operator{office}.type("1"), Shows("The billing files are in use at another workstation."));
    EXPECT_TRUE(office.files().exists("PRCAT.NEW"));
}

TEST_F(CommitLeftBehind, KeepsEveryJobFromStartingUntilItCanBeCompleted) {
    Operator clerk{office, {.gate = DiskFullFrom(1)}};
    for (const char* keys : {"", "1", "B<F9>"}) {
        EXPECT_THAT(clerk.type(keys), IsIn("ORDMENU"));
        EXPECT_THAT(clerk, Shows("The interrupted import cannot be completed yet."));
    }
    EXPECT_THAT(clerk.setGate({}).type("1"), IsIn("ORDMENU"));
    EXPECT_TRUE(completed());
    EXPECT_THAT(clerk.type("1"), IsIn("CHGENTRY"));
}

TEST(LockFile, ThatWasReplacedStillKeepsStationsApart) {
    const Office office;
    Operator waiting{office};
    Operator entering{office, {.station = "B02"}};
    waiting.type("3<Esc>");
    entering.type("3<F1>12<Enter>");
    office.files().remove(kLockFile);

    Locks job{office.files()};
    ASSERT_TRUE(job.take(Access::Exclusive));
    EXPECT_THAT(waiting.type("1"), Shows("in use at another workstation"));
    EXPECT_THAT(entering.type("<F9>"), Shows("in use at another workstation"));
    EXPECT_EQ(office.read("MBAPPRVD.DAT"), "");

    ASSERT_TRUE(job.take(Access::None));
    EXPECT_THAT(waiting.type("1"), IsIn("CHGENTRY"));
    EXPECT_FALSE(job.take(Access::Exclusive));
}

}  // namespace
}  // namespace ordax::test
