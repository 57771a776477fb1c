/*
 * Checks the closing of a billing month: the journal is printed, the clerk confirms the printout,
 * the totals by account go to glpost.dat, the journal is purged and the period moves on. The tests
 * type at the month end screens and then read back the print jobs, the posting records and the
 * stored period. The MonthEnd fixture supplies a small balanced journal, which several tests
 * replace. Where a closing must be refused, the books are captured beforehand and compared
 * afterwards. Gates and interruptions bring about failures and key presses in the middle of a run.
 */
#include <cstring>

#include "small_agency.h"

namespace ordax::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr std::string_view kNotClosed = "Due to previous problem month end closing has not occured !";
constexpr std::string_view kQuestion = "I will purge the file.  Did the report print ok? (Y/N) _";

constexpr std::string_view kJournal = R"(
05| 05MAR26                    GENERAL LEDGER JOURNAL                   PAGE 1
06| 14:07                          MEDIA BILLING
07|                                 FOR 03-2026
09|   GL                                                    DEBIT         CREDIT
10| NUMBER   MEDIA TYPE   INV #  CLNT CONTRACT NUMBER       AMOUNT        AMOUNT
11| -------  ------------ -----  ---- ------------------ ------------ ------------
12| 1200.00  NEWS         01000  0001 N3                     2,000.00         0.00
13|          NEWS         01000  0001 N2                       -30.00         0.00
14|          NEWS         01000  0001 N1                       100.00         0.00
15|                                                      ____________ ____________
16|                                             TOTALS       2,070.00         0.00
17|                                                      ============ ============
20| 4000.00  NEWS         01000  0001 N3                         0.00     2,000.00
21|          NEWS         01000  0001 N2                         0.00       -30.00
22|          NEWS         01000  0001 N1                         0.00       100.00
23|                                                      ____________ ____________
24|                                             TOTALS           0.00     2,070.00
25|                                                      ============ ============
29|                                       GRAND TOTALS       2,070.00     2,070.00
)";

// Reads a binary number at a one-based position. The bytes are copied because the position need
// not be aligned for the type. at() checks the first byte alone, so the caller must make sure that
// the whole number lies within the record.
template <typename Real>
std::string RealAt(std::string_view record, int firstByte) {
    Real value;
    std::memcpy(&value, &record.at(firstByte - 1), sizeof value);
    return TrimNumber(value);
}

/// Account, sub-account, source, date and amount of each record of glpost.dat.
std::vector<std::string> Postings(const SmallAgency& agency) {
    std::vector<std::string> postings;
    // Fetches the whole 52-byte record as one column. The numbers and the source take up the first
    // 28 bytes; the constant tail of two zero bytes and 22 characters of text is checked here and
    // left out of the result.
    for (const std::string& record : agency.Listing("glpost.dat", 52, {{1, 52}})) {
        EXPECT_EQ(record.substr(28), Concat('\0', '\0', "From Media...         "));
        // Dates are stored as numbers, so a leading zero disappears: 03-31-26 reads as 33126.
        postings.push_back(Concat(RealAt<float>(record, 1), ' ', RealAt<float>(record, 5), ' ',
                                  Mid(record, 9, 4), ' ', RealAt<double>(record, 13), ' ',
                                  RealAt<double>(record, 21)));
    }
    return postings;
}

/// `count` equal lines of the journal file.
std::string Lines(std::string_view account, std::string_view debit, std::string_view credit, int count = 1) {
    std::string lines;
    // A count of zero or less gives an empty string. A line has 75 bytes and no line end, 7 + 4 +
    // 12 + 4 + 18 + 10 + 10 + 10, so lines can be joined directly into a journal file.
    while (count-- > 0) {
        lines += Concat(account, "0001TV          2603T1                ", RightJustify(debit, 10),
                        RightJustify(credit, 10), "01000     ");
    }
    return lines;
}

class MonthEnd : public testing::Test {
protected:
    MonthEnd() {
        // Three debits of 1.00 against one credit of 3.00 keep the journal in balance.
        agency.Write("MBGLTRAN.DAT", Lines("1200.00", "1.00", "", 3) + Lines("4000.00", "", "3.00"));
    }

    std::vector<std::string> Pages() const { return PagesOf(agency.PrintJobs().back()); }

    SmallAgency agency;
    Operator clerk{agency};
};

TEST(BillingCycle, TheInterfaceFileAgreesWithTheJournalAndTheSummaryMonthAfterMonth) {
    const SmallAgency agency;
    Operator clerk{agency};
    agency.Fill(ApprovalFile(), {RecordFrom<ApprovalRecord>("0002")});
    clerk.Type("B2<F9><Enter><Enter>").Type(kBillAndPrint).Type(kCloseMonth);
    EXPECT_THAT(clerk,
                AllOf(Shows("Media Billing month successfully closed."), Shows("Billing period 04-2026")));
    // Debits and credits must agree with each other and with the summary by account. The credits
    // net of the reversal give 4,195.50 + 675.00 + 351.25 - 95.00 = 5,126.75.
    EXPECT_THAT(agency.PrintJobs().back(), HasSubstr("GRAND TOTALS       5,126.75     5,126.75\r\n"));
    // Credits are posted as negative amounts, and the five records add up to zero. Account 4010.05
    // is split into 4010 and 50.
    EXPECT_THAT(Postings(agency),
                ElementsAre("1200 0 MB03 33126 5126.75", "4000 0 MB03 33126 -4195.5",
                            "4010 50 MB03 33126 -675", "4020 0 MB03 33126 -351.25", "4030 0 MB03 33126 95"));
    for (const char* name : {"MBGLTRAN.DAT", "MBGLTRAN.KY1", "glpost.new"})
        EXPECT_FALSE(agency.Has(name)) << name;

    // Moving the clock on to April lets the second round bill and close the following month.
    clerk.now().month = 4;
    clerk.Type(kBillAndPrint).Type(kCloseMonth);
    EXPECT_THAT(agency.PrintJobs().back(), HasSubstr("GRAND TOTALS         700.00       700.00\r\n"));
    // The postings of March are gone from the interface file, while the summary and the charge
    // archive below keep both months.
    EXPECT_THAT(Postings(agency), ElementsAre("1200 0 MB04 43026 700", "4000 0 MB04 43026 -700"));
    EXPECT_THAT(
        agency.Listing("MB2GL.DAT", 48, {{1, 7}, {8, 11}, {12, 23}, {24, 35}}),
        ElementsAre("4000.00|2603|         .00|     4195.50", "4020.00|2603|         .00|      351.25",
                    "4010.05|2603|         .00|      675.00", "1200.00|2603|     5126.75|         .00",
                    "4030.00|2603|         .00|-      95.00", "4000.00|2604|            |    700.00  ",
                    "1200.00|2604|    700.00  |            "));
    EXPECT_THAT(agency.Listing("ARCHARG.DAT", 256, {{6, 14}}),
                ElementsAre("010002603", "010012603", "010022603", "010032603", "010042603", "010052603",
                            "010062604"));
    EXPECT_EQ(agency.Period(), "052026");
}

TEST_F(MonthEnd, PrintsTheJournalByMonthBeforeYearAndEqualKeysLastFirst) {
    // One empty slot of 75 zero bytes precedes the real lines; it must leave no trace in the
    // printed journal.
    agency.Write("MBGLTRAN.DAT", std::string(75, '\0'));
    agency.SetCharges({{"0001", "NEWS", "N1", "BC", "1225", "100.00"},
                       {"0001", "NEWS", "N2", "BC", "0326", "-30.00"},
                       {"0001", "NEWS", "N3", "BC", "0326", "2000.00"}});
    clerk.Type(kBillAndPrint).Type("E<Enter>");
    EXPECT_THAT(Pages(), ElementsAre(kJournal));
    EXPECT_THAT(agency.PrintJobs().back(),
                AllOf(testing::StartsWith(" \r\n \r\n \r\n \r\n 05MAR26"), EndsWith("2,070.00\r\n \f\r\n")));
}

TEST_F(MonthEnd, BreaksPagesAndGivesNoTitlesToAPageOfTheLastTotals) {
    // Answering N and leaving with <Esc> keeps the month open, so the next call can write another
    // journal and print it under the same period.
    const auto pagesOf = [&](const std::string& journal) {
        agency.Write("MBGLTRAN.DAT", journal);
        clerk.Type("E<Enter>N<Enter><Esc>");
        return Pages();
    };
    const auto secondPageStartsWith = [](const char* account) {
        return AllOf(HasSubstr("PAGE 2"), HasSubstr(Concat("13| ", account)));
    };
    const std::string credit = Lines("4000.00", "", "1.00");
    // Below the eleven lines of titles there is room for fifty.
    EXPECT_THAT(pagesOf(Lines("1200.00", "1.00", "", 51)),
                ElementsAre(HasSubstr("61|          TV"), secondPageStartsWith("1200.00")));
    EXPECT_THAT(pagesOf(Lines("1200.00", "1.00", "", 42) + credit).at(0), HasSubstr("59| 4000.00"));
    EXPECT_THAT(pagesOf(Lines("1200.00", "1.00", "", 43) + credit),
                ElementsAre(EndsWith("====\n"), secondPageStartsWith("4000.00")));
    EXPECT_THAT(pagesOf(Lines("1200.00", "1.00", "", 49)),
                ElementsAre(Not(HasSubstr("TOTALS")),
                            testing::StartsWith(Concat("\n05|", Blanks(54), "____________"))));
}

TEST_F(MonthEnd, KeepsABlankBetweenTotalsOfTenMillionAndMore) {
    // The amount field holds ten characters, so 9999999.99 is the largest entry and a total of ten
    // million takes two lines. A total such as 10,000,000.00 has 13 characters, one more than the
    // underlined column. The line grows by one position so that a blank remains before the credit
    // total.
    agency.Write("MBGLTRAN.DAT", Lines("1200.00", "6013557.50", "", 2) + Lines("4000.00", "", "9999999.99") +
                                     Lines("4000.00", "", "0.01") + Lines("4010.00", "", "2027115.00"));
    clerk.Type("E<Enter>N<Enter><Esc>");
    EXPECT_THAT(Pages(), ElementsAre(AllOf(HasSubstr("      6,013,557.50         0.00\n"),
                                           HasSubstr("TOTALS  12,027,115.00         0.00\n"),
                                           HasSubstr("TOTALS           0.00 10,000,000.00\n"),
                                           HasSubstr("TOTALS           0.00 2,027,115.00\n"),
                                           HasSubstr("GRAND TOTALS  12,027,115.00 12,027,115.00\n"))));
}

TEST_F(MonthEnd, ClosesNothingAfterEscOrTheAnswerNo) {
    const auto before = agency.Books();
    EXPECT_THAT(clerk.Type("E"),
                AllOf(ShowsAt(6, 4, "You have selected the 'End of Month' Menu option.  This option prints"),
                      ShowsAt(7, 4, "a journal of the media billed in the current month.  Once the journal"),
                      ShowsAt(11, 4, "Press ENTER to continue or ESC to return to the menu.")));
    EXPECT_THAT(clerk.Type("<Esc>"), IsIn("ORDMENU"));

    // <F1> starts the printing just as <Enter> does. The interruption comes after two debits of
    // 1.00, so the grand total covers what was printed, 2.00, and the closing goes no further.
    EXPECT_THAT(clerk.InterruptAfter(2, "<Esc>").Type("E<F1>"), IsIn("ORDMENU"));
    EXPECT_THAT(Pages(), ElementsAre(EndsWith("GRAND TOTALS           2.00         0.00\n")));

    // <Esc>, an x and an empty answer are ignored, and the y is erased before <Enter>, so the
    // question must still be open.
    EXPECT_THAT(clerk.Type("E<Enter><Esc>x<Enter>y<Backspace><Enter>"), ShowsAt(14, 7, kQuestion));
    EXPECT_THAT(clerk.Type("n<Enter><Enter>"),
                AllOf(ShowsAt(11, 5, "journal has not been completely printed."),
                      ShowsAt(14, 5, "Ledger System."), ShowsAt(18, 26, "Press ESC to continue")));
    EXPECT_THAT(clerk.Type("<Esc>"), IsIn("ORDMENU"));
    // Neither an interrupted printout nor a refusal may change the books, and the sort's key file
    // must not be left behind.
    EXPECT_EQ(agency.Books(), before);
    EXPECT_FALSE(agency.Has("MBGLTRAN.KY1"));
}

TEST_F(MonthEnd, SuspendsOnF10AndRetriesThePrinter) {
    clerk.InterruptAfter(0, "<F10>").Type("E<Enter>");
    EXPECT_THAT(clerk, ShowsAt(24, 24, "Press F10 to Continue Printing"));
    // This gate fails at every change until it is replaced, so printing cannot resume before the
    // next step takes it away.
    clerk.SetGate([](Change, std::string_view) { throw ProgramError{ErrDeviceFault, "Off line."}; });
    EXPECT_THAT(clerk.Type("<F10>"),
                ShowsAt(24, 9, "Problem with printer.  Press ENTER to retry or ESC for the menu"));
    EXPECT_THAT(clerk.SetGate({}).Type("<Enter>"), Shows(kQuestion));
    clerk.Type("N<Enter><Esc>E<Enter>");
    // The first job went through a suspension and a printer failure, the second ran undisturbed.
    // Equality shows that no line was lost or printed twice.
    EXPECT_EQ(agency.PrintJobs().at(0), agency.PrintJobs().at(1));
}

TEST_F(MonthEnd, WithoutAGeneralLedgerPurgesTheJournalAndWritesNoInterfaceFile) {
    agency.Set("general_ledger", "no");
    // A second operator is started after the setting has been stored, at a station of its own.
    EXPECT_THAT(Operator(agency, {.station = "B02"}).Type(kCloseMonth),
                Shows("Media Billing month successfully closed."));
    EXPECT_EQ(agency.Period(), "042026");
    for (const char* name : {"MBGLTRAN.DAT", "MBGLTRAN.KY1", "glpost.dat"})
        EXPECT_FALSE(agency.Has(name)) << name;
}

TEST_F(MonthEnd, AnEmptyJournalOffersToAdvanceTheMonth) {
    agency.files().Remove("MBGLTRAN.DAT");
    // Without a journal there is nothing to post, yet the month can still be advanced. <Esc>
    // leaves the period alone and <Enter> moves it from 03 to 04.
    EXPECT_THAT(clerk.Type("E<Enter>"),
                AllOf(ShowsAt(12, 8, "There are no General Ledger records to process. Can't continue."),
                      ShowsAt(14, 6, "Press ESC to return to menu, or ENTER to update Media Billing date.")));
    clerk.Type("<Esc>");
    EXPECT_EQ(agency.Period(), "032026");
    EXPECT_THAT(clerk.Type("E<Enter><Enter>"), AllOf(IsIn("ORDMENU"), Shows("Media Billing date updated.")));
    EXPECT_EQ(agency.Period(), "042026");

    // A blank period is taken as the month before today's, February 2026 here, so advancing it
    // stores 032026.
    agency.SetPeriod("      ");
    Operator(agency, {.program = "MONTHEND", .station = "B02"}).Type("<Enter><Enter>");
    EXPECT_EQ(agency.Period(), "032026") << "the month before today's was closed";
}

TEST_F(MonthEnd, AJournalOfEmptySlotsCannotBePosted) {
    // Two empty slots make a file that is not empty yet holds no entry. It therefore does not lead
    // to the offer to advance the month, but to an error that leaves the period as it was.
    agency.Write("MBGLTRAN.DAT", std::string(150, '\0'));
    EXPECT_THAT(clerk.Type(kCloseMonth), ShowsAt(24, 1, "File not found.  Press <Esc>."));
    EXPECT_THAT(clerk.Type("<Enter>"), ShowsAt(12, 10, kNotClosed));
    EXPECT_THAT(agency.PrintJobs(), IsEmpty());
    EXPECT_EQ(agency.Period(), "032026");
}

// The cases cover the turn of the year, a leap year, a month of thirty days and a blank period.
// For 121989 the postings carry 123189 and the next period is 011990.
TEST_F(MonthEnd, DatesThePostingsOnTheLastDayOfThePeriod) {
    struct Case {
        const char *period, *posting, *next;
    };
    for (const Case& test :
         {Case{"121989", "MB12 123189", "011990"}, Case{"021988", "MB02 22988", "031988"},
          Case{"092005", "MB09 93005", "102005"}, Case{"      ", "MB02 22826", "032026"}}) {
        // The journal is written for each case because a successful closing purges it.
        agency.Write("MBGLTRAN.DAT", Lines("1200.00", "1.00", ""));
        agency.SetPeriod(test.period);
        // MONTHEND is started directly, so no menu key comes first: <Enter> prints and Y confirms
        // the printout.
        Operator(agency, {.program = "MONTHEND", .station = "B02"}).Type("<Enter>Y<Enter>");
        EXPECT_THAT(Postings(agency), ElementsAre(Concat("1200 0 ", test.posting, " 1")));
        EXPECT_EQ(agency.Period(), test.next);
    }
}

TEST_F(MonthEnd, AStoredMonthThatIsNoMonthChangesNothing) {
    // The order matters: the cases with entries come first and use the fixture's journal, which
    // survives because a refused closing changes nothing. Only then is it emptied.
    for (const bool emptyJournal : {false, true}) {
        for (const char* generalLedger : {"yes", "no"}) {
            if (emptyJournal) agency.Write("MBGLTRAN.DAT", "");
            agency.Set("general_ledger", generalLedger);
            agency.SetPeriod(emptyJournal ? "002026" : "132026");
            // Captured after the settings and the period are written, so the comparison shows the
            // effect of the closing alone.
            const auto before = agency.Books();
            Operator other{agency, {.station = "B02"}};
            EXPECT_THAT(other.Type(kCloseMonth), Shows("is not a month"));
            EXPECT_THAT(other.Type("<Enter>x"), IsIn("ORDMENU"));
            EXPECT_EQ(agency.Books(), before);
        }
    }
}

TEST_F(MonthEnd, IsRefusedWhileASortIsPending) {
    const auto before = agency.Books();
    // The flag is set in the common block before the program starts. The closing must then be
    // refused even though the clerk confirms the printout.
    Operator other{agency, {.program = "MONTHEND", .station = "B02", .prepare = [](CommonBlock& block) {
                                block.sortPending = 1;
                            }}};
    EXPECT_THAT(other.Type("<Enter>Y<Enter>"), Shows(kNotClosed));
    EXPECT_EQ(agency.Books(), before);
}

TEST_F(MonthEnd, PostsCreditsBeforeDebitsAndNothingForAmountsThatCancel) {
    // Debits and credits of one account are not offset against each other, so 1200.00 gets a
    // record of -5 and one of 0.3. On 4000.00 three times 0.10 less 0.30 leaves a tiny remainder
    // in binary floating point, which must not become a posting.
    agency.Write("MBGLTRAN.DAT", Lines("1200.00", "0.10", "", 3) + Lines("1200.00", "", "5.00") +
                                     Lines("4000.00", "", "0.10", 3) + Lines("4000.00", "", "-0.30"));
    clerk.Type(kCloseMonth);
    EXPECT_THAT(Postings(agency), ElementsAre("1200 0 MB03 33126 -5", "1200 0 MB03 33126 0.3"));
}

TEST_F(MonthEnd, KeepsTheLeftoversOfAnotherPeriodOnly) {
    std::string leftovers;
    // Closes two periods in turn to obtain genuine records for each, and joins them as the
    // leftovers of an earlier closing.
    for (const char* period : {"032025", "032026"}) {
        agency.Write("MBGLTRAN.DAT", Lines("1200.00", "9.00", ""));
        agency.SetPeriod(period);
        clerk.Type(kCloseMonth);
        leftovers += agency.Read("glpost.dat");
    }
    agency.Write("glpost.new", leftovers);
    agency.Write("MBGLTRAN.DAT", Lines("1200.00", "1.00", ""));
    // The closing in the loop moved the period on, so it is set back to close March 2026 once
    // more.
    agency.SetPeriod("032026");
    clerk.Type(kCloseMonth);
    // The leftover of March 2025 is kept, while that of March 2026 gives way to the new posting.
    // Otherwise the amount of the month being closed would be in the file twice.
    EXPECT_THAT(Postings(agency), ElementsAre("1200 0 MB03 33125 9", "1200 0 MB03 33126 1"));
}

TEST_F(MonthEnd, AFailedRenameIsShownAsAFailure) {
    // The gate lets other files through and fails at glpost.dat alone, so the closing breaks off
    // where its result should take that name.
    clerk.SetGate([](Change, std::string_view name) {
        if (name == "glpost.dat") throw ProgramError{ErrPermissionDenied, "glpost.dat: Permission denied"};
    });
    EXPECT_THAT(clerk.Type(kCloseMonth).row(24),
                testing::StartsWith("Check BASIC Manual for Error # 251 line"));
    EXPECT_THAT(clerk.Type("<Esc>"),
                AllOf(ShowsAt(11, 15, "The interrupted month end cannot be completed yet."),
                      Not(Shows(kNotClosed)), Not(Shows("retry"))));
    // The gate is still in place, so another attempt fails too. The program must not report
    // success, and the journal has to survive as the source for completing the closing.
    EXPECT_THAT(clerk.Type("<Esc>"), AllOf(Shows("cannot be completed yet"), Not(Shows("successfully"))));
    EXPECT_TRUE(agency.Has("MBGLTRAN.DAT"));
}

}  // namespace
}  // namespace ordax::test
