// The real programs, each meeting a file of a terabyte that it reads whole: far more than the file's format
// allows, and more than memory holds. The job names the file at once, before it begins anything, and the
// books stay as they were: a billing run hands out no invoice number and writes no commit record.
#include "support/jobs.h"
#include "support/office.h"
#include "support/terminal_driver.h"

namespace ordax::test {
namespace {

/// Sparse, so that only a program that reads it all would notice the size.
constexpr std::uint64_t kTerabyte = std::uint64_t{1} << 40;

constexpr std::string_view kTooLarge = " is larger than its format allows";

struct Step {
    std::string_view keys;
    std::string_view shown;
};

using Books = std::map<std::string, std::string>;

/// The books but what a billing run that stops leaves for the next to write over, whose changes do not
/// count: the list of its copies, and the copy of the summary with its index.
Books WithoutLeftovers(Books books) {
    for (const char* leftover : {"QLXCOPY.A01", "MB2GL.NEW", "MB2GL.NKY"}) books.erase(leftover);
    return books;
}

TEST(FileBeyondItsBound, IsNamedByTheJobThatReadsItBeforeAnythingIsBegunAndTheBooksStayAsTheyWere) {
    const std::vector<Step> fromBillRun{{"<Esc>", "cannot continue"}, {"<Esc>", kMenu}};
    const std::vector<Step> fromBillPost{{"<Esc>", "Unable to sort"}, {"<Esc>", kMenu}};
    const struct {
        const char* file;
        const char* job;  ///< The menu's key; none for the start itself.
        bool options;     ///< The job first asks for its options, and F9 takes them as they are.
        std::string named;
        std::vector<Step> back;  ///< To the menu.
        /// The viewer reads only what a report has just written. Here the host keeps the old file when the
        /// report removes it to write its own, so that the viewer meets the terabyte; where no program may
        /// trace another, this row is left out.
        bool reportKept = false;
    } rows[] = {
        {"ORDAX.INI", "", false, Concat("ORDAX.INI", kTooLarge), {}},
        {"SUPERVSR.INI", "", false, Concat("SUPERVSR.INI", kTooLarge), {}},
        {"MBINVCTL.DAT", "B", true, Concat("MBINVCTL.DAT", kTooLarge), fromBillRun},
        {"MBMASTER.IDX", "B", true, "The index MBMASTER.IDX is damaged", fromBillRun},
        {"ORPARM.DAT", "B", true, Concat("ORPARM.DAT", kTooLarge), fromBillPost},
        {"MBINVCE.DAT", "B", true, Concat("MBINVCE.DAT", kTooLarge), fromBillPost},
        {"ARCTLGL.DAT", "B", true, Concat("ARCTLGL.DAT", kTooLarge), fromBillPost},
        {"MBEXT.DAT",
         "R",
         false,
         Concat("MBEXT.DAT", kTooLarge),
         {{"<Esc>", "PRINTING NOT SUCCESSFUL"}, {"<Esc>", kMenu}}},
        {"MBTYPE.DAT", "2", false, Concat("MBTYPE.DAT", kTooLarge), {{"<Esc>", kMenu}}},
        {"REPORT.A01", "M", true, Concat("REPORT.A01", kTooLarge), {{"<Esc>", kMenu}}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Concat(row.file, " at ", *row.job == '\0' ? "the start" : row.job));
        if (row.reportKept && !CanTrace()) continue;
        const Office office;
        office.files().Open(row.file, OpenMode::UpdateOrCreate).Truncate(kTerabyte);
        const auto books = BooksBut(office, row.file);

        try {
            TerminalDriver terminal{row.reportKept
                                        ? IgnoredCallsOn(office.path(), "unlink", row.file)
                                        : std::vector<std::string>{"ordax", "--data", office.path()}};
            if (*row.job == '\0') {
                terminal.Await(row.named);
                EXPECT_EQ(terminal.AwaitExit(), 1);
            } else {
                terminal.Await(kMenu);
                if (row.options) terminal.Step(row.job, "<F9>=Start");
                terminal.Step(row.options ? "<F9>" : row.job, row.named);
                for (const auto& [keys, shown] : row.back) terminal.Step(keys, shown);
                terminal.Type("<Esc>");
                EXPECT_EQ(terminal.AwaitExit(), 0);
            }
        } catch (const std::runtime_error& error) {
            ADD_FAILURE() << error.what();  // The program has been ended.
        }
        EXPECT_EQ(Differences(WithoutLeftovers(books), WithoutLeftovers(BooksBut(office, row.file))), "");
        if (!row.reportKept) {
            EXPECT_EQ(office.files().SizeOf(row.file), kTerabyte);
        }
    }
}

}  // namespace
}  // namespace ordax::test
