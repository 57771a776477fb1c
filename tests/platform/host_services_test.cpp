/*
 * Checks two services by the status numbers they return: one raises the process's real limit on
 * open files, the other tells why a file cannot be opened.
 */
#include "platform/host_services.h"

#include <sys/resource.h>

#include "support/office.h"

namespace ordax::test {
namespace {

rlimit OpenFileLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    return limit;
}

TEST(HostServices, TheLimitOnOpenFilesIsRaisedAndPutBack) {
    const rlimit usual = OpenFileLimit();
    // Lowers just the soft limit, since a process may raise that again up to the hard one.
    const rlimit low{30, usual.rlim_max};
    ::setrlimit(RLIMIT_NOFILE, &low);

    // The count asked for, the status, and the limit afterwards.
    const std::tuple<int, int, rlim_t> steps[]{{0, 3, 30},  {19, 2, 30},   {256, 2, 30}, {20, 0, 30},
                                               {40, 0, 40}, {255, 0, 255}, {0, 0, 30}};
    HandleTable table;
    // The steps share one table, so their order counts. A count of 0 is refused at first, when
    // nothing has been raised, but after 40 and 255 it puts back the 30.
    for (const auto& [count, status, limit] : steps) {
        EXPECT_EQ(table.HandleTableExtension(count), status) << count;
        EXPECT_EQ(OpenFileLimit().rlim_cur, limit) << count;
    }
    ::setrlimit(RLIMIT_NOFILE, &usual);
}

TEST(HostServices, TheOpenTestTellsAMissingFileFromAMissingDirectory) {
    const Office office{Contents::Nothing};
    office.Write("THERE.DAT", "");
    EXPECT_EQ(FileOpenTest(office.files(), "there.dat"), OpenTestResult{0});
    EXPECT_EQ(FileOpenTest(office.files(), "GONE.DAT"), OpenTestResult{2});
    EXPECT_EQ(FileOpenTest(Files{office.path("gone/")}, "THERE.DAT"), OpenTestResult{3});
}

}  // namespace
}  // namespace ordax::test
