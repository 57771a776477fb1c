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

}  // namespace
}  // namespace ordax::test
