#include "platform/locks.h"

#include "support/office.h"

namespace ordax::test {
namespace {

TEST(Locks, ManyMayShareOrOneMayHaveAllAndARefusalTakesNothingAway) {
    const Office office{Contents::Nothing};
    Locks first{office.files()};
    std::optional<Locks> second{office.files()};
    EXPECT_TRUE(first.take(Access::Shared));
    EXPECT_TRUE(second->take(Access::Shared));
    EXPECT_FALSE(second->take(Access::Exclusive));
    EXPECT_FALSE(first.take(Access::Exclusive));

    EXPECT_TRUE(first.take(Access::None));
    EXPECT_TRUE(second->take(Access::Exclusive));
    EXPECT_FALSE(first.take(Access::Shared));
    second.reset();
    EXPECT_TRUE(first.take(Access::Exclusive));
}

TEST(Locks, TheStationCodeMovesToANewLockFileWithTheAccess) {
    const Office office{Contents::Nothing};
    Locks first{office.files(), "A01"};
    first.claimStation();
    office.files().remove(kLockFile);
    EXPECT_TRUE(first.take(Access::Shared));
    EXPECT_EQ(ErrorOf([&] { Locks{office.files(), "A01"}.claimStation(); }), 249);
}

}  // namespace
}  // namespace ordax::test
