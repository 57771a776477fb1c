// The real programs, killed by a signal at each write, flush, truncate, rename and removal of a save in turn:
// the next program to start finds the master and the station's log agreeing.
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "records/file_dictionary.h"
#include "store/keyed_file.h"
#include "store/save_record.h"
#include "support/jobs.h"
#include "support/office.h"
#include "support/terminal_driver.h"

namespace ordax::test {
namespace {

class SaveKilled : public testing::TestWithParam<std::tuple<Save, int>> {
protected:
    void SetUp() override {
        if (!CanTrace()) GTEST_SKIP() << "This host lets no program trace another.";
    }
};

TEST_P(SaveKilled, AtAnyChangeLeavesTheChargeWithAllItsEntriesOrNeither) {
    const auto& [save, signal] = GetParam();
    const Office undisturbed;
    ASSERT_EQ(RunSave({"ordax", "--data", undisturbed.path()}, save), 0);
    const ChargeBooks after{undisturbed};
    const ChargeBooks before{Office{}};
    ASSERT_NE(before, after);

    int killed = 0;
    for (const char* call : {"pwrite64", "fdatasync", "fallocate", "ftruncate", "rename", "unlink"}) {
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(Concat(call, ' ', std::to_string(nth)));
            const Office office;
            const int status = RunSave(KilledAtCall(office.path(), call, nth, signal), save);
            if (status == 0) break;
            ASSERT_EQ(status, 128 + signal);
            ++killed;

            TerminalDriver next{{"ordax", "--data", office.path()}};
            next.Await(kMenu).Type("<Esc>");
            EXPECT_EQ(next.AwaitExit(), 0);
            const ChargeBooks found{office};
            EXPECT_TRUE(found == before || found == after);
            EXPECT_FALSE(IsSavePending(office.files()));
            EXPECT_NO_THROW(CheckKeyedFile(office.files(), MasterFile()));
            if (office.files().Exists("MBLOGA01.DAT")) {
                FileDefinition log = AuditLogPattern();
                log.name = AuditLogName("A01");
                EXPECT_NO_THROW(CheckKeyedFile(office.files(), log));
            }
        }
    }
    EXPECT_GT(killed, 10);
}

INSTANTIATE_TEST_SUITE_P(, SaveKilled,
                         testing::Combine(testing::ValuesIn(kSaves), testing::Values(SIGKILL, SIGHUP)),
                         [](const auto& info) {
                             return Concat(std::get<0>(info.param).name,
                                           std::get<1>(info.param) == SIGKILL ? "ByKill" : "ByHangUp");
                         });

/// The flush of the directory that puts the save record in place fails, and so do the next `failures` - 1.
class SaveWhoseFlushFails : public testing::TestWithParam<std::tuple<Save, int>> {
protected:
    void SetUp() override {
        if (!CanTrace()) GTEST_SKIP() << "This host lets no program trace another.";
    }
};

TEST_P(SaveWhoseFlushFails, IsLeftToBeCompletedAsTheScreenSaysAndIsCompleted) {
    const auto& [save, failures] = GetParam();
    constexpr std::string_view kNotYet = "The interrupted save of a charge cannot be completed yet.";
    constexpr std::string_view kCompleted = "An interrupted save of a charge has been completed.";
    // A save before, so that the station's log is there and the first flush of the directory is the one
    // after the record.
    const Office undisturbed;
    const Office office;
    for (const Office* books : {&undisturbed, &office})
        ASSERT_EQ(RunSave({"ordax", "--data", books->path()}, kSaves[1]), 0);
    ASSERT_EQ(RunSave({"ordax", "--data", undisturbed.path()}, save), 0);
    const ChargeBooks after{undisturbed};

    TerminalDriver terminal{FailedAtCalls(office.path(), "fsync", 1, failures)};
    terminal.Await(kMenu).Type(save.keys);
    terminal.Await(kNotYet);
    EXPECT_TRUE(office.files().Exists(kSaveRecord));
    // The menu, which completes it unless its flush fails too.
    terminal.Step("<Esc>", failures == 1 ? kCompleted : kNotYet);
    EXPECT_EQ(IsSavePending(office.files()), failures > 1);
    terminal.Type("<Esc>");
    EXPECT_EQ(terminal.AwaitExit(), 0);

    TerminalDriver next{{"ordax", "--data", office.path()}};
    next.Await(kMenu).Type("<Esc>");
    EXPECT_EQ(next.AwaitExit(), 0);
    EXPECT_EQ(ChargeBooks{office}, after);
    EXPECT_FALSE(IsSavePending(office.files()));
    EXPECT_NO_THROW(CheckKeyedFile(office.files(), MasterFile()));
}

INSTANTIATE_TEST_SUITE_P(, SaveWhoseFlushFails,
                         testing::Combine(testing::ValuesIn(kSaves), testing::Values(1, 2)),
                         [](const auto& info) {
                             return Concat(std::get<0>(info.param).name,
                                           std::get<1>(info.param) == 1 ? "Once" : "Twice");
                         });

}  // namespace
}  // namespace ordax::test
