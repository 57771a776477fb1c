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

}  // namespace
}  // namespace ordax::test
