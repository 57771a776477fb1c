// The real programs, where a refusal's advice is followed word for word, and where a job is done but its
// operator was never told, or told that it had not happened. None may lead to a wrong printout or a month
// closed twice.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>

#include "records/keyed_files.h"
#include "support/jobs.h"
#include "support/office.h"
#include "support/power_cut.h"
#include "support/temporary_folder.h"
#include "support/terminal_driver.h"

namespace ordax::test {
namespace {

constexpr std::string_view kRefused = "The commit record ORDAX.CMT does not belong to these books";
constexpr std::string_view kWaiting = "Invoices are waiting to be printed: choose R.";
constexpr std::string_view kOtherRun = "are of a billing run that these books do";

/// The invoice numbers of each print job, in the order printed, each once for all its pages.
std::vector<std::vector<std::string>> InvoiceNumbersPrinted(const Office& office) {
    static const std::regex kNumber{"INVOICE NO: +([0-9]+)"};
    std::vector<std::vector<std::string>> jobs;
    for (const std::string& job : office.PrintJobs()) {
        std::vector<std::string>& numbers = jobs.emplace_back();
        for (auto match = std::sregex_iterator{job.begin(), job.end(), kNumber};
             match != std::sregex_iterator{}; ++match) {
            if (numbers.empty() || numbers.back() != (*match)[1]) numbers.push_back((*match)[1]);
        }
    }
    return jobs;
}

/// Where a billing run is killed once its commit record is on the disk.
struct Cut {
    std::string_view where;
    std::string_view call;
    int nth;
    std::string_view reprint;  ///< What the reprint says, once the record is deleted.
    bool ofTheRecord = false;  ///< Only the calls on ORDAX.CMT count.
};

/// A billing run from the menu, killed at the cut.
int BillKilled(const Office& office, const Cut& cut) {
    std::vector<std::string> command = KilledAtCall(office.path(), cut.call, cut.nth);
    if (cut.ofTheRecord) command.insert(command.begin() + 1, {"-P", office.path("ORDAX.CMT")});
    return Bill(std::move(command));
}

TEST(RefusalAdvice, DeletingARefusedCommitRecordNeverPrintsTheInvoicesOfARunThatTheBooksDoNotHold) {
    if (!CanTrace()) GTEST_SKIP() << "This host lets no program trace another.";
    const Office backup;
    const std::vector<std::string> kFirstRun{"1000", "1001", "1002", "1003", "1004", "1005"};
    const Cut cuts[] = {
        {"before the invoices are in place", "rename", 14, "No invoices to reprint"},
        {"with the invoice keys in place, not their charges", "rename", 15, kOtherRun},
        {"with all in place but the marker", "rename", 18, kOtherRun},
        {"with every step done and the record left", "unlink", 1, kOtherRun, true},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.where);
        const Office books{Contents::Nothing};
        CopyInto(backup, books);
        ASSERT_EQ(BillKilled(books, cut), 128 + SIGKILL);
        ASSERT_TRUE(books.files().Exists("ORDAX.CMT"));
        CopyInto(backup, books);

        // As the docs say: the books are those that were meant, so the record is deleted.
        TerminalDriver terminal{{"ordax", "--data", books.path()}};
        terminal.Await(kRefused);
        terminal.Type("<Esc>");
        ASSERT_EQ(terminal.AwaitExit(), 0);
        books.files().Remove("ORDAX.CMT");

        TerminalDriver menu{{"ordax", "--data", books.path()}};
        menu.Await(kMenu);
        EXPECT_THAT(menu.screenText(), testing::Not(testing::HasSubstr(kWaiting)));
        // The reprint prints nothing of the dead run.
        menu.Type("R").Await(cut.reprint).Await(kMenu);
        menu.Step("B", "<F9>=Start").Step("<F9>", "Ready the printer").Step("<Enter>", "printed ok");
        menu.Step("<Enter>", kMenu);
        // And now a reprint is of the run that these books hold.
        menu.Step("R", "Ready the printer").Step("<Enter>", "(Y/N)").Step("Y", kMenu).Type("<Esc>");
        EXPECT_EQ(menu.AwaitExit(), 0);
        EXPECT_EQ(InvoiceNumbersPrinted(books),
                  (std::vector<std::vector<std::string>>{kFirstRun, kFirstRun}));
        const std::vector<std::string> jobs = books.PrintJobs();
        ASSERT_EQ(jobs.size(), 2);
        EXPECT_EQ(jobs[1], jobs[0]);
        EXPECT_EQ(books.Read("ORPARM.DAT").substr(9, 5), " 1006");
    }
}

/// The billing period that the menu shows.
std::string PeriodShown(const std::string& screen) {
    const std::size_t at = screen.find("Billing period ");
    return at == std::string::npos ? "" : screen.substr(at + 15, 7);
}

/// A month end from the menu, on to the menu again.
struct MonthEnd {
    std::string_view kind;
    std::string_view generalLedger;
    bool billed;  ///< Otherwise the journal is empty, and only the date can be updated.
    std::string_view question;
    std::string_view answer;
    std::string_view outcome;
};

int CloseTheMonth(TerminalDriver& terminal, const MonthEnd& end) {
    try {
        terminal.Await(kMenu).Step("E", "ENTER to continue").Step("<Enter>", end.question);
        terminal.Step(end.answer, kMenu).Type("<Esc>");
    } catch (const std::runtime_error&) {
        // It has died on the way.
    }
    return terminal.AwaitExit();
}

const MonthEnd kMonthEnds[] = {
    {"with a general ledger", "yes", true, "(Y/N)", "Y<Enter>", "Media Billing month successfully closed."},
    {"without a general ledger", "no", true, "(Y/N)", "Y<Enter>", "Media Billing month successfully closed."},
    {"with nothing billed", "yes", false, "update Media Billing date", "<Enter>",
     "Media Billing date updated."},
};

/// Books on which the month end can be run.
void PrepareFor(const MonthEnd& end, const Office& before) {
    before.Set("general_ledger", end.generalLedger);
    if (end.billed) BillAndPrint(before);
}

TEST(RefusalAdvice, AMonthEndThatDiesBeforeItsOperatorIsToldIsNamedAtTheNextStart) {
    if (!CanTrace()) GTEST_SKIP() << "This host lets no program trace another.";
    for (const MonthEnd& end : kMonthEnds) {
        SCOPED_TRACE(end.kind);
        const Office before;
        PrepareFor(end, before);
        const std::string open = PeriodShown(MenuShown(before));
        const Office closed{Contents::Nothing};
        CopyInto(before, closed);
        {
            TerminalDriver terminal{{"ordax", "--data", closed.path()}};
            ASSERT_EQ(CloseTheMonth(terminal, end), 0);
            ASSERT_THAT(terminal.output(), testing::HasSubstr(end.outcome));
        }
        const std::string next = PeriodShown(MenuShown(closed));
        ASSERT_NE(next, open);

        int closedUntold = 0;
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(Concat("killed at directory flush ", std::to_string(nth)));
            const Office books{Contents::Nothing};
            CopyInto(before, books);
            TerminalDriver terminal{KilledAtCall(books.path(), "fsync", nth)};
            const int status = CloseTheMonth(terminal, end);
            if (status == 0) break;
            ASSERT_EQ(status, 128 + SIGKILL);

            const std::string screen = MenuShown(books);
            if (PeriodShown(screen) == open) continue;  // Nothing has been closed, and E closes it.
            EXPECT_EQ(PeriodShown(screen), next);
            EXPECT_EQ(books.Snapshot(), closed.Snapshot());
            if (terminal.output().find(end.outcome) != std::string::npos) continue;
            ++closedUntold;
            EXPECT_THAT(screen, testing::HasSubstr("An interrupted month end has been completed."));
        }
        EXPECT_GE(closedUntold, 1);
    }
}

/// The flushes of the month end, in the order made: each "fsync" or "fdatasync".
std::vector<std::string> FlushesOf(const MonthEnd& end, const Office& before) {
    const Office books{Contents::Nothing};
    CopyInto(before, books);
    const TemporaryFolder traces;
    TerminalDriver terminal{Traced(books.path(), traces.path() + "trace")};
    EXPECT_EQ(CloseTheMonth(terminal, end), 0);
    std::ifstream trace{traces.path() + "trace"};
    std::vector<std::string> flushes;
    for (std::string line; std::getline(trace, line);) {
        if (line.find("resumed>") != line.npos) continue;
        for (const char* call : {"fsync", "fdatasync"}) {
            if (line.find(Concat(" ", call, "(")) != line.npos) flushes.emplace_back(call);
        }
    }
    return flushes;
}

TEST(RefusalAdvice, AMonthEndOnADiskThatFailsNeverSaysThatTheMonthIsOpenOnceItIsClosed) {
    if (!CanTrace()) GTEST_SKIP() << "This host lets no program trace another.";
    constexpr std::string_view kNotClosed = "month end closing has not occured";
    for (const MonthEnd& end : kMonthEnds) {
        SCOPED_TRACE(end.kind);
        const Office before;
        PrepareFor(end, before);
        const std::string open = PeriodShown(MenuShown(before));
        const std::vector<std::string> flushes = FlushesOf(end, before);
        ASSERT_GE(flushes.size(), 4);
        // The disk fails at one of the flushes, and every flush from then on fails.
        std::map<std::string, int> made;
        for (std::size_t failed = 0; failed < flushes.size(); ++failed) {
            std::vector<std::pair<std::string, int>> firsts;
            for (const char* call : {"fsync", "fdatasync"}) firsts.emplace_back(call, made[call] + 1);
            ++made[flushes[failed]];
            SCOPED_TRACE(Concat("every flush fails from the ", std::to_string(failed + 1), "th"));
            const Office books{Contents::Nothing};
            CopyInto(before, books);
            TerminalDriver terminal{FailedFromCalls(books.path(), firsts)};
            try {
                terminal.Await(kMenu).Step("E", "ENTER to continue").Type("<Enter>");
                // The question, unless the disk fails before it; then each screen that tells of the failure
                // waits for a key.
                bool answered = false;
                for (int screens = 0; screens < 8; ++screens) {
                    const std::string_view seen =
                        answered ? terminal.AwaitAny(
                                       {kMenu, "Press <Esc>", "ESC for the menu", "any key", "ANY KEY"})
                                 : terminal.AwaitAny({kMenu, end.question, "Press <Esc>", "ESC for the menu",
                                                      "any key", "ANY KEY"});
                    if (seen == kMenu) break;
                    answered = answered || seen == end.question;
                    // Blanks the screen, so that the next one is waited for.
                    terminal.Step(seen == end.question ? end.answer : "<Esc>", "");
                }
                terminal.Type("<Esc>");
            } catch (const std::runtime_error&) {
                ADD_FAILURE() << terminal.screenText();
            }
            ASSERT_EQ(terminal.AwaitExit(), 0);
            const bool toldNotClosed = terminal.output().find(kNotClosed) != std::string::npos;

            const std::string period = PeriodShown(MenuShown(books));
            if (toldNotClosed) {
                EXPECT_EQ(period, open);
            }
        }
    }
}

/// The screen's rows as one line, as a message that wraps is read.
std::string Unwrapped(std::string screen) {
    std::ranges::replace(screen, '\n', ' ');
    return screen;
}

TEST(RefusalAdvice, AnInvoiceTooLargeIsNamedPostsNothingAndIsBilledOnceSomeOfItsChargesAreHeld) {
    const struct {
        std::string_view source;
        std::string_view named;
    } cases[] = {
        {"C", "Amount too large: the receivable of client 0012, media type NEWSPAPER."},
        {"I", "on the invoice of client 0012, media type NEWSPAPER."},
    };
    for (const auto& [source, named] : cases) {
        SCOPED_TRACE(named);
        const Office office;
        // Eleven charges of the most that a charge can be, on one invoice: more than a receivable or a
        // cross reference can keep.
        std::vector<BillingRecord> charges = office.Records(MasterFile());
        BillingRecord large = charges.at(1);
        ASSERT_EQ(large.clientCode, Text<4>{"0012"});
        large.source = Text<1>{source};
        large.netAmount = large.grossAmount = Text<10>{"9999999.99"};
        large.commissionAmount = large.markupAmount = large.rebateAmount = Text<10>{"      0.00"};
        for (int copy = 1; copy <= 11; ++copy) {
            large.contractNumber = Text<18>{Concat("LARGE-", std::to_string(copy))};
            charges.push_back(large);
        }
        office.Fill(MasterFile(), charges);
        const auto books = office.Snapshot();

        TerminalDriver terminal{{"ordax", "--data", office.path()}};
        terminal.Await(kMenu).Step("B", "<F9>=Start").Step("<F9>", "Amount too large");
        EXPECT_THAT(Unwrapped(terminal.screenText()), testing::HasSubstr(named));
        terminal.Step("<Esc>", "Unable to sort for billing").Step("<Esc>", kMenu);
        EXPECT_EQ(office.Snapshot(), books);

        // As the advice says: some of the invoice's charges are held, billed, and then billed on their own.
        std::vector<BillingRecord> held = office.Records(MasterFile());
        for (BillingRecord& charge : held) {
            if (charge.contractNumber.view() >= "LARGE-5") charge.status = Text<1>{"H"};
        }
        office.Fill(MasterFile(), held);
        terminal.Step("B", "<F9>=Start").Step("<F9>", "Ready the printer").Step("<Enter>", "printed ok");
        terminal.Step("<Enter>", kMenu);
        std::vector<BillingRecord> released = office.Records(MasterFile());
        for (BillingRecord& charge : released) {
            if (charge.contractNumber.view().starts_with("LARGE-") && charge.status == Text<1>{"H"})
                charge.status = Text<1>{"B"};
        }
        office.Fill(MasterFile(), released);
        terminal.Step("B", "<F9>=Start").Step("<F9>", "Ready the printer").Step("<Enter>", "printed ok");
        terminal.Step("<Enter>", kMenu).Type("<Esc>");
        EXPECT_EQ(terminal.AwaitExit(), 0);
        // Each of the eleven is billed once, the five that were held on an invoice of their own.
        for (const BillingRecord& charge : office.Records(MasterFile())) {
            if (charge.contractNumber.view().starts_with("LARGE-")) {
                EXPECT_EQ(charge.status, Text<1>{"I"}) << charge.contractNumber.view();
            }
        }
        EXPECT_EQ(office.Records(ArChargeFile()).back().amount, Text<11>{"49999999.95"});
    }
}

}  // namespace
}  // namespace ordax::test
