// The real programs: a billing run killed at each rename once its commit record is on the disk. Left as it
// is, the run is completed as an undisturbed one ends. Over a backup restored from before a later change,
// the record is refused, and the books stay as the backup holds them.
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "store/keyed_file.h"
#include "support/jobs.h"
#include "support/office.h"
#include "support/terminal_driver.h"

namespace ordax::test {
namespace {

constexpr std::string_view kCompleted = "An interrupted billing run has been completed.";
constexpr std::string_view kRefused = "The commit record ORDAX.CMT does not belong to these books";

using Books = std::map<std::string, std::string>;

/// The work done since the backup: one charge's comment changed, which the run reads.
void ChangeACharge(const Office& office) {
    File master = office.files().Open(MasterFile().dataFile(), OpenMode::Update);
    const std::vector<BillingRecord> charges = office.Records(MasterFile());
    for (std::size_t number = 0; number < charges.size(); ++number) {
        BillingRecord charge = charges[number];
        if (Trim(charge.contractNumber) != "BF-2001") continue;
        charge.comments = "Moved to the back cover";
        master.Write(number * sizeof(BillingRecord), ImageOf(charge));
        return;
    }
    FAIL() << "The sample has no charge BF-2001.";
}

/// As the operator does: `cp -a backup/. data/`.
void Restore(const Office& backup, const Office& office) {
    ASSERT_EQ(std::system(Concat("cp -a ", backup.path(), ". ", office.path()).c_str()), 0);
}

void Copy(const Office& from, const Office& to) { Restore(from, to); }

/// Starts the menu, and returns what it says as it comes up.
std::string MenuAfter(const Office& office) {
    TerminalDriver menu{{"ordax", "--data", office.path()}};
    menu.Await(kMenu);
    const std::string screen = menu.screenText();
    menu.Type("<Esc>");
    EXPECT_EQ(menu.AwaitExit(), 0);
    return screen;
}

TEST(LeftCommit, IsCompletedOverItsOwnBooksAndRefusedOverABackupAtEveryRename) {
    if (!CanTrace()) GTEST_SKIP() << "This host lets no program trace another.";
    const Office backup;
    const Office changed;
    ChangeACharge(changed);
    const Office undisturbed{Contents::Nothing};
    Copy(changed, undisturbed);
    ASSERT_EQ(Bill({"ordax", "--data", undisturbed.path()}), 0);
    const Books billed = BilledBooks(undisturbed);
    const Books held = BilledBooks(backup);

    // The first rename puts the record in place; a run killed before it has changed nothing.
    int killed = 0;
    for (int nth = 2;; ++nth) {
        SCOPED_TRACE(Concat("killed at rename ", std::to_string(nth)));
        const Office left{Contents::Nothing};
        Copy(changed, left);
        const int status = Bill(KilledAtCall(left.path(), "rename", nth));
        if (status == 0) break;
        ASSERT_EQ(status, 128 + SIGKILL);
        ASSERT_TRUE(left.files().Exists("ORDAX.CMT"));
        ++killed;

        const Office restored{Contents::Nothing};
        Copy(left, restored);
        Restore(backup, restored);
        EXPECT_THAT(MenuAfter(restored), testing::HasSubstr(kRefused));
        Books found = BilledBooks(restored);
        EXPECT_TRUE(found.contains("ORDAX.CMT"));
        std::erase_if(found, [&](const auto& file) { return !held.contains(file.first); });
        EXPECT_EQ(found, held);

        EXPECT_THAT(MenuAfter(left), testing::HasSubstr(kCompleted));
        EXPECT_EQ(BilledBooks(left), billed);
    }
    EXPECT_GE(killed, 17);
}

}  // namespace
}  // namespace ordax::test
