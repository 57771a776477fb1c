/*
 * Checks shared and exclusive access and station codes, with several Locks on one directory
 * standing for several programs.
 */
#include "platform/locks.h"

#include "support/office.h"

namespace ordax::test {
namespace {

TEST(Locks, ManyMayShareOrOneMayHaveAllAndARefusalTakesNothingAway) {
    const Office office{Contents::Nothing};
    Locks first{office.files()};
    // Optional, so that reset can destroy it and thereby release its exclusive access.
    std::optional<Locks> second{office.files()};
    EXPECT_TRUE(first.Take(Access::Shared));
    EXPECT_TRUE(second->Take(Access::Shared));
    EXPECT_FALSE(second->Take(Access::Exclusive));
    // Also shows that second still has its shared access after its own refusal.
    EXPECT_FALSE(first.Take(Access::Exclusive));

    EXPECT_TRUE(first.Take(Access::None));
    EXPECT_TRUE(second->Take(Access::Exclusive));
    EXPECT_FALSE(first.Take(Access::Shared));
    second.reset();
    EXPECT_TRUE(first.Take(Access::Exclusive));
}

TEST(Locks, TheStationCodeMovesToANewLockFileWithTheAccess) {
    const Office office{Contents::Nothing};
    Locks first{office.files(), "A01"};
    first.ClaimStation();
    // With the old lock file gone, first has to take its code along to a new one, or the second
    // claim of A01 would succeed.
    office.files().Remove(kLockFile);
    EXPECT_TRUE(first.Take(Access::Shared));
    EXPECT_EQ(ErrorOf([&] { Locks{office.files(), "A01"}.ClaimStation(); }), 249);
}

}  // namespace
}  // namespace ordax::test
