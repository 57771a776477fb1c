// The real programs: a billing run killed at each rename once its commit record is on the disk. Left as it
// is, or as a power cut leaves what it had not flushed, the run is completed as an undisturbed one ends. Over
// a backup restored from before a later change, the record is refused, and the books stay as the backup holds
// them. A record that no writer made, or a file grown to terabytes, is named at once, and changes nothing.
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "common/checksum.h"
#include "store/keyed_file.h"
#include "support/jobs.h"
#include "support/office.h"
#include "support/terminal_driver.h"

namespace ordax::test {
namespace {

constexpr std::string_view kCompleted = "An interrupted billing run has been completed.";
constexpr std::string_view kRefused = "The commit record ORDAX.CMT does not belong to these books";
/// Sparse, so that only a program that reads it all would notice the size.
constexpr std::uint64_t kTerabytes = std::uint64_t{1} << 43;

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

TEST(LeftCommit, IsCompletedOverItsOwnBooksAndRefusedOverABackupAtEveryRename) {
    if (!CanTrace()) GTEST_SKIP() << "This host lets no program trace another.";
    const Office backup;
    const Office changed;
    ChangeACharge(changed);
    const Office undisturbed{Contents::Nothing};
    CopyInto(changed, undisturbed);
    ASSERT_EQ(Bill({"ordax", "--data", undisturbed.path()}), 0);
    const Books billed = BilledBooks(undisturbed);
    const Books held = BilledBooks(backup);

    // The first rename puts the record in place; a run killed before it has changed nothing.
    int killed = 0;
    for (int nth = 2;; ++nth) {
        SCOPED_TRACE(Concat("killed at rename ", std::to_string(nth)));
        const Office left{Contents::Nothing};
        CopyInto(changed, left);
        const int status = Bill(KilledAtCall(left.path(), "rename", nth));
        if (status == 0) break;
        ASSERT_EQ(status, 128 + SIGKILL);
        ASSERT_TRUE(left.files().Exists("ORDAX.CMT"));
        ++killed;

        const Office restored{Contents::Nothing};
        CopyInto(left, restored);
        CopyInto(backup, restored);
        EXPECT_THAT(MenuShown(restored), testing::HasSubstr(kRefused));
        Books found = BilledBooks(restored);
        EXPECT_TRUE(found.contains("ORDAX.CMT"));
        std::erase_if(found, [&](const auto& file) { return !held.contains(file.first); });
        EXPECT_EQ(found, held);

        EXPECT_THAT(MenuShown(left), testing::HasSubstr(kCompleted));
        EXPECT_EQ(BilledBooks(left), billed);
    }
    EXPECT_GE(killed, 17);
}

/// The books left by a run killed at its `nth` rename.
void KillBillingRunAt(int nth, const Office& books, const Office& left) {
    CopyInto(books, left);
    ASSERT_EQ(Bill(KilledAtCall(left.path(), "rename", nth)), 128 + SIGKILL);
    ASSERT_TRUE(left.files().Exists("ORDAX.CMT"));
}

TEST(LeftCommit, IsCompletedOverWhatAPowerCutLeavesOfTheFilesThatItsJobHadNotFlushed) {
    if (!CanTrace()) GTEST_SKIP() << "This host lets no program trace another.";
    const Office books;
    const Office undisturbed{Contents::Nothing};
    CopyInto(books, undisturbed);
    ASSERT_EQ(Bill({"ordax", "--data", undisturbed.path()}), 0);
    const Books billed = BilledBooks(undisturbed);

    const auto empty = [](std::string_view name) {
        return [name](const Office& office) {
            ASSERT_TRUE(office.files().Exists(name)) << name;
            office.Write(name, "");
        };
    };
    const struct {
        const char* cut;
        int rename;  ///< The run is killed at it, and the power then fails.
        std::function<void(const Office&)> lose;
    } cases[] = {
        // The posting writes the working indexes of the receivables and the summary, and never flushes them.
        {"at the rename of ARCHARG.NEW, ARCHARG.NKY emptied", 2, empty("ARCHARG.NKY")},
        {"at the rename of ARCHARG.NEW, ARCHARG.NKY lost", 2,
         [](const Office& office) { office.files().Remove("ARCHARG.NKY"); }},
        {"after the rename of ARCHARG.NEW, the removal of ARCHARG.NKY undone and the file emptied", 3,
         [](const Office& office) {
             ASSERT_TRUE(office.files().Exists("ARCHARG.DAT"));
             ASSERT_FALSE(office.files().Exists("ARCHARG.NEW"));
             office.Write("ARCHARG.NKY", "");
         }},
        {"at the rename of MB2GL.NEW, MB2GL.NKY emptied", 3, empty("MB2GL.NKY")},
        // A save clears the mark of the master's index last, and flushes that no more than it need.
        {"at the rename of the new master, the master's index marked again", 11,
         [](const Office& office) {
             ASSERT_TRUE(office.files().Exists("MBMASNEW.IDX"));
             office.files().Open("MBMASTER.IDX", OpenMode::Update).Write(20, "BUSY!");
         }},
    };
    for (const auto& [cut, rename, lose] : cases) {
        SCOPED_TRACE(cut);
        const Office left{Contents::Nothing};
        KillBillingRunAt(rename, books, left);
        lose(left);
        EXPECT_THAT(MenuShown(left), testing::HasSubstr(kCompleted));
        EXPECT_EQ(BilledBooks(left), billed);
    }
}

TEST(LeftCommit, OfAMonthEndIsRefusedOverABackupFromBeforeTheBillingRunWhoseJournalItPosts) {
    if (!CanTrace()) GTEST_SKIP() << "This host lets no program trace another.";
    const Office backup;
    const Office billed{Contents::Nothing};
    CopyInto(backup, billed);
    BillAndPrint(billed);
    // The key file of the journal, the record, and the interface file that the record makes live.
    const Office left{Contents::Nothing};
    CopyInto(billed, left);
    {
        TerminalDriver terminal{KilledAtCall(left.path(), "rename", 3)};
        try {
            terminal.Await(kMenu).Step("E", "Press ENTER to continue").Step("<Enter>", "print ok?");
            terminal.Type("Y<Enter>");
        } catch (const std::runtime_error&) {
            // It has died on the way.
        }
        ASSERT_EQ(terminal.AwaitExit(), 128 + SIGKILL);
    }
    ASSERT_TRUE(left.files().Exists("ORDAX.CMT"));
    ASSERT_TRUE(left.files().Exists("MBGLTRAN.DAT"));

    const Office restored{Contents::Nothing};
    CopyInto(left, restored);
    CopyInto(backup, restored);
    const Books held = BilledBooks(backup);
    EXPECT_THAT(MenuShown(restored), testing::HasSubstr(kRefused));
    Books found = BilledBooks(restored);
    std::erase_if(found, [&](const auto& file) { return !held.contains(file.first); });
    EXPECT_EQ(found, held);

    EXPECT_THAT(MenuShown(left), testing::HasSubstr("An interrupted month end has been completed."));
    EXPECT_FALSE(left.files().Exists("MBGLTRAN.DAT"));
}

TEST(LeftCommit, OfADateOnlyAdvanceIsRefusedOverBooksThatHaveBilledSinceTheJournalItFoundEmpty) {
    if (!CanTrace()) GTEST_SKIP() << "This host lets no program trace another.";
    const Office books;
    const Office billed{Contents::Nothing};
    CopyInto(books, billed);
    BillAndPrint(billed);
    // With nothing billed, the month end offers to update the date alone; killed once its record is in place.
    const Office left{Contents::Nothing};
    CopyInto(books, left);
    {
        TerminalDriver terminal{KilledAtCall(left.path(), "fsync", 2)};
        try {
            terminal.Await(kMenu).Step("E", "Press ENTER to continue");
            terminal.Step("<Enter>", "update Media Billing date").Type("<Enter>");
        } catch (const std::runtime_error&) {
            // It has died on the way.
        }
        ASSERT_EQ(terminal.AwaitExit(), 128 + SIGKILL);
    }
    ASSERT_TRUE(left.files().Exists("ORDAX.CMT"));

    // Carried into the books that have billed the month since: completed there, it would close the month
    // and leave its journal to be posted in the next.
    const Office carried{Contents::Nothing};
    CopyInto(billed, carried);
    carried.Write("ORDAX.CMT", left.Read("ORDAX.CMT"));
    const Books held = BilledBooks(carried);
    EXPECT_THAT(MenuShown(carried), testing::HasSubstr(kRefused));
    EXPECT_EQ(BilledBooks(carried), held);

    EXPECT_THAT(MenuShown(left), testing::HasSubstr("An interrupted month end has been completed."));
    EXPECT_NE(left.Read("MBCTL.DAT"), books.Read("MBCTL.DAT"));
}

TEST(LeftCommit, OfAMonthEndIsNeverBegunOverAParameterFileGrownToTerabytesWhichIsNamedAtOnce) {
    const struct {
        const char* kind;
        bool billed;
        const char* question;
        const char* answer;
    } ends[] = {
        {"with a general ledger", true, "(Y/N)", "Y<Enter>"},
        {"with nothing billed, of the date alone", false, "update Media Billing date", "<Enter>"},
    };
    for (const auto& [kind, billed, question, answer] : ends) {
        SCOPED_TRACE(kind);
        const Office office;
        TerminalDriver terminal{{"ordax", "--data", office.path()}};
        terminal.Await(kMenu);
        if (billed) {
            terminal.Step("B", "<F9>=Start").Step("<F9>", "Ready the printer");
            terminal.Step("<Enter>", "printed ok").Step("<Enter>", kMenu);
        }
        office.files().Open("ORPARM.DAT", OpenMode::Update).Truncate(kTerabytes);
        const std::string control = office.Read("MBCTL.DAT");
        terminal.Step("E", "ENTER to continue").Step("<Enter>", question);
        terminal.Step(answer, "ORPARM.DAT is larger than its format allows");
        EXPECT_EQ(office.Read("MBCTL.DAT"), control);
        EXPECT_FALSE(office.files().Exists("ORDAX.CMT"));
    }
}

std::string Sealed(std::string_view lines) {
    return Concat(lines, "end ", ChecksumText(ChecksumOf(lines)), '\n');
}

TEST(LeftCommit, ARecordThatNoWriterMadeOrAFileGrownToTerabytesIsNamedAtOnceAndChangesNothing) {
    if (!CanTrace()) GTEST_SKIP() << "This host lets no program trace another.";
    const auto grow = [](const Office& office, std::string_view name) {
        office.files().Open(name, OpenMode::UpdateOrCreate).Truncate(kTerabytes);
    };
    const auto patchAt = [](std::string offset) {
        return [offset](const Office& office, std::string_view name) {
            office.Write(name, Sealed(Concat("month end\n\npatch ORPARM.DAT ", offset, " any any 1\n")));
        };
    };
    const struct {
        const char* state;
        bool billingRunKilled;  ///< At its second rename, once the record is on the disk.
        const char* file;       ///< The file that is made or grown.
        std::function<void(const Office&, std::string_view)> make;
        const char* named;
    } cases[] = {
        {"a commit record of terabytes", false, "ORDAX.CMT", grow, "The commit record ORDAX.CMT is damaged."},
        {"a save record of terabytes", false, "MBMASTER.SAV", grow,
         "The save record MBMASTER.SAV is damaged."},
        {"a patch at the last offset that 64 bits hold", false, "ORDAX.CMT", patchAt("18446744073709551615"),
         "The commit record ORDAX.CMT is damaged."},
        {"a patch at forty 9s", false, "ORDAX.CMT", patchAt(std::string(40, '9')),
         "The commit record ORDAX.CMT is damaged."},
        {"the receivables grown to terabytes", true, "ARCHARG.DAT", grow,
         "The commit record ORDAX.CMT does not belong to these books: ARCHARG.DAT is not"},
    };
    for (const auto& [state, billingRunKilled, file, make, named] : cases) {
        SCOPED_TRACE(state);
        const Office office;
        if (billingRunKilled) {
            const Office books;
            KillBillingRunAt(2, books, office);
        }
        make(office, file);
        const Books found = BooksBut(office, file);
        EXPECT_THAT(MenuShown(office), testing::HasSubstr(named));
        EXPECT_EQ(BooksBut(office, file), found);
        EXPECT_TRUE(office.files().Exists(file));
    }
}

}  // namespace
}  // namespace ordax::test
