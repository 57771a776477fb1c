/*
 * Checks printed invoices by driving the program through its screens and comparing the print job
 * it leaves behind. Expected pages stand as listings of numbered lines, which PagesOf derives from
 * a raw job. The first tests bill and print in one go through BillAndPrint, while two call the
 * discount line and the waiting-run check directly. The Reprint fixture bills without printing, so
 * its tests start at the menu with a run still waiting and go through confirmation, choice of
 * first number, interruption, printer trouble and absent files. Whether a run still waits is
 * judged by the presence of MBINVCTL.DAT.
 */
#include <filesystem>

#include "billing/invoice_rules.h"
#include "small_agency.h"
#include "store/invoice_run.h"

namespace ordax::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;

// A listing gives the line number on the paper, a bar and the text, without blank lines or
// trailing blanks. The newline after the opening parenthesis belongs to the value, so a suffix
// match has to begin at the start of a line. Here a credit carries CR and is subtracted: 100.00 -
// 30.00 = 70.00.
constexpr std::string_view kNet = R"(
02|               Small Agency
08|                         INVOICE
12|         Acme Tools                          INVOICE NO:  1000
13|         1 Main St                           DATE:        March 05, 2026
14|         Dayton OH                           YOUR NUMBER: PO-1
16|         ATTN: Pat Lee
18|------------------------------------------------------------------------------
19|DESCRIPTION
21| Newspapers
24|         N2
25|         Order N2                                                  $30.00CR
27|         N1
28|         Order N1                                                 $100.00
29|                                                             ------------
30|                                                                   $70.00
46|                                                             ============
47|                                  TOTAL AMOUNT DUE                 $70.00
48|                                                             ============
61|                You may deduct   $2.00 if you pay by 03-31-26.
)";

// Two orders get a subtotal before the fee is added and the rebate taken off: 850.00 + 170.50 =
// 1,020.50, + 230.00 = 1,250.50, - 20.00 = 1,230.50.
constexpr std::string_view kGrossSeparate = R"(
21| Radio spots
24|         Order R1                                                 $850.00
26|         Order R2                                                 $170.50
27|                                                             ------------
28|                                                 SUB-TOTAL      $1,020.50
29|                                                Agency fee        $230.00
30|                                                             ------------
31|                                                                $1,250.50
32|                                    Less commission rebate        -$20.00
33|                                                             ------------
34|                                                     TOTAL      $1,230.50
48|                                                             ============
49|                                  TOTAL AMOUNT DUE              $1,230.50
50|                                                             ============
61|                You may deduct  $15.00 if you pay by 03-10-26.
)";

// With a single amount and no fee or rebate line there is nothing to add up, so the page goes
// straight from the order to the amount due.
constexpr std::string_view kGrossCombined = R"(
16|         ATTN: Kim Day
18|------------------------------------------------------------------------------
19|DESCRIPTION
21| Television
24|         Order T1                                               $2,400.00
44|                                                             ============
45|                                  TOTAL AMOUNT DUE              $2,400.00
46|                                                             ============
)";

// A rebate of zero still gets its line and a second total, and is shown without a minus sign:
// 300.00 + 45.00 = 345.00, less 0.00.
constexpr std::string_view kRebate = R"(
15|         Salem OR
18|------------------------------------------------------------------------------
19|DESCRIPTION
21| Direct mail
24|         Order D1                                                 $300.00
25|                                                Agency fee         $45.00
26|                                                             ------------
27|                                                                  $345.00
28|                                    Less commission rebate          $0.00
29|                                                             ------------
30|                                                     TOTAL        $345.00
46|                                                             ============
47|                         PLEASE PAY                               $345.00
48|                                                             ============
)";

// The rebate comes before the fee here, the reverse of kGrossSeparate, so the intermediate total
// is lower than the order: 100.00 - 15.00 = 85.00, + 17.00 = 102.00.
constexpr std::string_view kOpen = R"(
21| Web banners
24|         Order W1                                                 $100.00
25|                                    Less commission rebate        -$15.00
26|                                                             ------------
27|                                                                   $85.00
28|                                                Agency fee         $17.00
29|                                                             ------------
30|                                                     TOTAL        $102.00
46|                                                             ============
47|                         PLEASE PAY                               $102.00
48|                                                             ============
)";

constexpr std::string_view kGroupOfClosedAndBuildup = R"(
12|         Birch Foods                         INVOICE NO:  1005
13|         2 Elm St                            DATE:        March 05, 2026
14|         Suite 9                             YOUR NUMBER: PO-2
15|         Salem OR
17|         ATTN: Sam Roe
18|------------------------------------------------------------------------------
19|DESCRIPTION
21| Spring campaign
24| Billboards
27|         Order B1                                                 $500.00
28|                                                Agency fee         $88.25
29|                                                             ------------
30|                                                     TOTAL        $588.25
32|------------------------------------------------------------------------------
34| Magazines
37|         Order M1                                                 $400.00
38|                                                Agency fee         $51.00
39|                                                             ------------
40|                                                                  $451.00
41|                                    Less commission rebate        -$60.00
42|                                                             ------------
43|                                                     TOTAL        $391.00
45|------------------------------------------------------------------------------
54|                                                             ============
55|                         PLEASE PAY                               $979.25
56|                                                             ============
)";

constexpr std::string_view kFirstOfTwoPages = R"(
17|         ATTN: Sam Roe
19|DESCRIPTION
21| Spring campaign
24| Billboards
27|         Order B1                                                 $500.00
28|                                                Agency fee         $88.25
29|                                                             ------------
30|                                                     TOTAL        $588.25
32|------------------------------------------------------------------------------
34| Magazines
41|(CONTINUED ON THE NEXT PAGE)
)";

constexpr std::string_view kSecondOfTwoPages = R"(
17|         ATTN: Sam Roe
19|    Page  2
20|DESCRIPTION
22|         Order M1                                                 $400.00
23|         May
24|         June
25|         July
26|                                                Agency fee         $51.00
27|                                                             ------------
28|                                                                  $451.00
29|                                    Less commission rebate        -$60.00
30|                                                             ------------
31|                                                     TOTAL        $391.00
33|------------------------------------------------------------------------------
38|                                                             ============
39|                         PLEASE PAY                               $979.25
40|                                                             ============
)";

// In binary floating point 0.30 - 0.10 - 0.20 leaves a remainder just below zero. The total must
// nevertheless read $0.00 without CR. The fourth order has an amount of zero and shows its
// description alone.
constexpr std::string_view kAmountsThatCancel = R"(
21| Radio spots
24|         Order R1                                                   $0.30
26|         Order R2                                                   $0.10CR
28|         Order R3                                                   $0.20CR
30|         Order R4
31|                                                             ------------
32|                                                                    $0.00
48|                                                             ============
49|                                  TOTAL AMOUNT DUE                  $0.00
50|                                                             ============
)";

// Compares just the end of a page, so that an expected text can leave out the heading lines it has
// in common with other pages.
auto EndsAs(std::string_view lines) { return EndsWith(std::string{lines}); }

// Returns the raw bytes of the first print job, control characters included; at() throws if
// nothing was printed. The agency is const because what the program changes lives in its files,
// and a temporary agency lasts until the full expression ends.
std::string BillAndPrint(const SmallAgency& agency) {
    Operator{agency}.Type(kBillAndPrint);
    return agency.PrintJobs().at(0);
}

TEST(Invoices, ShowEachBillingMethodInItsOwnWay) {
    // The first page is compared whole, so it vouches for the letterhead and address block that
    // the suffix matches on the other five pages skip. ElementsAre also fixes the number and order
    // of the pages.
    EXPECT_THAT(PagesOf(BillAndPrint(SmallAgency{})),
                ElementsAre(kNet, EndsAs(kGrossSeparate), EndsAs(kGrossCombined), EndsAs(kRebate),
                            EndsAs(kOpen), EndsAs(kGroupOfClosedAndBuildup)));
}

TEST(Invoices, BeginWithTheResetStringAndKeepTheWidthOfEveryField) {
    const SmallAgency agency;
    // The raw string stores the four characters \x1B followed by @, and the job has to begin with
    // the single escape byte and @. The setting must be in place before the run starts.
    agency.Set("printer_reset", R"(\x1B@)");
    // The raw job is examined because the listings drop trailing blanks. The letterhead is padded
    // to 65 columns, 15 + 12 + 38, and the empty line after it has the same width. Amount lines
    // differ in their padding: one blank after $100.00, two after $1,020.50 and none after
    // -$20.00. The job closes with a form feed on a line of its own.
    EXPECT_THAT(
        BillAndPrint(agency),
        AllOf(StartsWith(
                  Concat("\x1B@\r\n", Blanks(15), "Small Agency", Blanks(38), "\r\n", Blanks(65), "\r\n")),
              HasSubstr("INVOICE NO:  1000 \r\n"), HasSubstr(" $100.00 \r\n"), HasSubstr(" $1,020.50  \r\n"),
              HasSubstr(" -$20.00\r\n"), HasSubstr(Concat("Spring campaign", Blanks(29), "\r\n \r\n \r\n")),
              EndsWith(Concat(" $979.25 \r\n", Blanks(61), "============\r\n\f\r\n"))));
}

TEST(Invoices, ContinueOnANumberedPageWithoutTheGroupAndSectionHeadings) {
    const SmallAgency agency;
    InvoiceFormat format = agency.Format();
    format.linesToPrint = "40";
    format.separatorLine = "00";
    agency.Store(format);
    agency.ChangeCharge("M1", [](BillingRecord& charge) {
        charge.description[1] = "May";
        charge.description[2] = "June";
        charge.description[3] = "July";
    });
    const std::vector<std::string> pages = PagesOf(BillAndPrint(agency));
    // The last invoice alone is checked, which now takes two pages. The span refers to the
    // vector's elements, so the pages need a variable that outlives the matcher.
    EXPECT_THAT(std::span{pages}.last(2), ElementsAre(EndsAs(kFirstOfTwoPages), EndsAs(kSecondOfTwoPages)));
}

TEST(Invoices, AmountsThatCancelLeaveNoStrayLineAndNoCredit) {
    const SmallAgency agency;
    // The further amount columns are chosen to cancel as well: 0.10 + 0.20 - 0.30 leaves a tiny
    // positive remainder in binary floating point. A plain comparison with zero would take it for
    // an amount and print a line for it. The row of R4 stops early and leaves its remaining fields
    // at their defaults.
    agency.SetCharges({
        {"0001", "RADIO", "R1", "BC", "0326", "0.30", "0.10", "", "0.10", "0.10", "033126"},
        {"0001", "RADIO", "R2", "BC", "0326", "-0.10", "0.20", "", "0.20", "0.20", "033126"},
        {"0001", "RADIO", "R3", "BC", "0326", "-0.20", "-0.30", "", "-0.30", "-0.30", "033126"},
        {"0001", "RADIO", "R4", "BC", "0326", "0.00"},
    });
    EXPECT_THAT(PagesOf(BillAndPrint(agency)), ElementsAre(EndsAs(kAmountsThatCancel)));
}

// Each expected column is half of what the text leaves of 80 columns, with halves rounded to the
// even number: 25 characters give 27.5 and so 28, while 11 characters give 34.5 and so 34.
TEST(Invoices, TheDiscountLineFitsItsImageToTheAmountAndFillsInTheDate) {
    struct Case {
        const char* phrase;
        double amount;
        DateOrder order;
        int column;
        const char* text;
    };
    using enum DateOrder;
    // The blanks before the sign depend on the amount: 99.98 gets one more than the phrase has,
    // 99.99 gets two. The date follows the order passed in, not the order of the letters, so
    // dd-mm-yy under MonthFirst still yields 03-31-26. A later dollar sign, as in $9, stays as it
    // is, and a phrase without one loses its first character to the amount.
    for (const Case& test : {
             Case{"Take $ by mm-dd-yy", 99.98, MonthFirst, 28, "Take  $99.98 by 03-31-26"},
             Case{"Take $ by MM-DD-YY", 99.99, DayFirst, 28, "Take   $99.99 by 31-03-26"},
             Case{"Take   $   by dd-mm-yy", 999.99, MonthFirst, 26, "Take     $999.99 by 03-31-26"},
             Case{"Offer ##: $ off, or $9", 5, MonthFirst, 26, "Offer ##:   $5.00 off, or $9"},
             Case{"Take $ off", -99.99, MonthFirst, 32, "Take -$99.99 off"},
             Case{"Take $ now.", -100, MonthFirst, 31, "Take -$100.00 now."},
             Case{"Take $ off", -1000, MonthFirst, 30, "Take   -$1000.00 off"},
             Case{"X off", 5, MonthFirst, 34, "  $5.00 off"},
         }) {
        // The phrase is padded to 70 characters before the call, so the cases also show that the
        // padding does not count towards the centring or end up in the text.
        const DiscountLine line = ComposeDiscountLine(LeftJustify(test.phrase, 70), test.amount,
                                                      RecordFrom<StoredDate>("033126"), test.order);
        EXPECT_EQ(line.text, test.text);
        EXPECT_EQ(line.column, test.column) << test.phrase;
    }
}

TEST(LeftInvoices, AreTheBooksOwnOnlyOnceTheirCounterHasHandedOutEachOfTheirNumbers) {
    const struct {
        int first, last;
        const char* stored;  ///< The next number, as ORPARM.DAT holds it.
        bool own;
    } cases[] = {
        {1000, 1005, " 1006", true},   // the run that stored it
        {1000, 1005, " 1400", true},   // and later runs
        {1000, 1005, " 1005", false},  // a backup from before the last invoice was numbered
        {1000, 1005, " 1000", false},  // a backup from before the run
        {1000, 1000, " 1001", true},   // a run of one charge
        {1000, 1000, " 1000", false},
        {99998, 1001, " 1002", true},  // a run that went past 99999 and on from 1001
        {99998, 1001, " 1500", true},
        {99998, 1001, " 1001", false},
        {99998, 1001, "99998", false},
        {99998, 1001, "00000", false},
        // A run that ends at 99999 stores 00000, and the next run starts again at 1000: as it does from a
        // blank or 1, which hand out every number but those of such a run again.
        {99990, 99999, "00000", true},
        {99999, 99999, "00000", true},
        {99990, 99999, "     ", true},
        {99990, 99999, "    1", true},
        {99990, 99998, "99999", true},
        {99990, 99998, "00000", false},
        {1000, 1005, "00000", false},
        {1000, 1005, "     ", false},
        {1000, 1005, "    1", false},
        {1000, 1005, "  500", false},  // the next run goes on from 500
    };
    const SmallAgency agency;
    // The control file marks a run as waiting. It stays in place for the whole loop, so the answer
    // depends on nothing but the keys and the counter that each case writes anew.
    agency.Write("MBINVCTL.DAT", "03-05-2026 AT 14:07:09\r\n");
    for (const auto& [first, last, stored, own] : cases) {
        SCOPED_TRACE(Concat(std::to_string(first), " to ", std::to_string(last), " under \"", stored, '"'));
        // Numbered as a run numbers them: after 99999 comes 1001.
        std::string keys;
        // The test for the last number follows the append, so a run of one charge still writes one
        // key. For 99998 to 1001 the keys are 99998, 99999 and 1001. A last number of 1000 would
        // never be reached from a higher first one, since counting resumes at 1001.
        for (int number = first;; number = number == 99999 ? 1001 : number + 1) {
            InvoiceKeyRecord key{.clientCode = Text<4>{"0001"},
                                 .invoiceNumber = Text<5>{ZeroFilled(number, 5)}};
            keys += ImageOf(key);
            if (number == last) break;
        }
        agency.Write("MBINKEYS.DAT", keys);
        agency.SetNextInvoiceNumber(stored);
        // The two functions must give opposite answers: a run counts either as waiting in these
        // books or as belonging to others. A counter that has yet to hand out one of the run's
        // numbers means the latter, as with 500 for a run from 1000 to 1005.
        EXPECT_EQ(InvoicesWaiting(agency.files()), own);
        EXPECT_EQ(InvoicesOfOtherBooks(agency.files()).has_value(), !own);
    }
}

/// The invoices of the small agency wait to be printed, and the clerk is at the menu.
class Reprint : public testing::Test {
protected:
    // Bills without printing, so a test that finds a print job knows that it came from the
    // reprint.
    Reprint() { clerk.Type(kBill); }

    bool Waiting() const { return agency.Has("MBINVCTL.DAT"); }
    // Looks at the latest job, so at least one must exist: back() on an empty list is undefined.
    std::vector<std::string> Pages() const { return PagesOf(agency.PrintJobs().back()); }

    // Declared before the clerk, who is constructed from it; members are initialised in this order
    // and destroyed in reverse.
    SmallAgency agency;
    Operator clerk{agency};
};

TEST_F(Reprint, AsksForConfirmationOnlyWhileTheInvoicesAreWaiting) {
    EXPECT_THAT(agency.PrintJobs(), IsEmpty());
    EXPECT_THAT(clerk.Type("R"),
                ShowsAt(23, 3, "*** Ready the printer to print invoices and press <ENTER> to continue ***"));
    EXPECT_THAT(clerk.Type("<Enter>"), ShowsAt(13, 17, "Start printing with the first invoice? (Y/N)"));
    // The x is ignored, and the lower-case y counts as the answer and starts the printing.
    EXPECT_THAT(clerk.Type("xy"), ShowsAt(23, 15, "Press <ENTER> if all of these invoices printed ok."));
    // Leaving the question with <Esc> keeps the run waiting, whereas <Enter> in the next round
    // removes the control file.
    clerk.Type("<Esc>");
    EXPECT_TRUE(Waiting());
    clerk.Type("R<Enter>Y<Enter>");
    EXPECT_FALSE(Waiting());
    // Once the run no longer waits, the invoices can still be printed, but the program returns to
    // the menu without asking whether they came out well.
    EXPECT_THAT(clerk.Type("R<Enter>Y"), IsIn("ORDMENU"));
    EXPECT_THAT(agency.PrintJobs(), AllOf(SizeIs(3), testing::Each(BillAndPrint(SmallAgency{}))));
}

TEST_F(Reprint, StartsAtTheNumberThatIsTyped) {
    const auto field = [](const char* shown) {
        return ShowsAt(13, 14, Concat("Enter the number of the first invoice to be printed ", shown));
    };
    // An empty field and a zero are both refused, which leaves the field open for another try.
    EXPECT_THAT(clerk.Type("R<Enter>n<Enter>0<Enter>"), field("_____"));
    // The field holds five characters, so the sixth digit is dropped, and the letter is not
    // accepted either.
    EXPECT_THAT(clerk.Type("987654x"), field("98765"));
    EXPECT_THAT(clerk.Type("<Left><Left><Del><Backspace><Left><Left>"), field("987__"));
    // The cursor is back at the start, so these digits overwrite 987 instead of following it.
    // <Ins> then opens a blank inside the number, which is still read as 1004 when <Tab> ends the
    // entry.
    EXPECT_THAT(clerk.Type("1004<Left><Ins>"), field("100_4"));
    clerk.Type("<Tab>");
    EXPECT_THAT(Pages(), ElementsAre(EndsAs(kOpen), EndsAs(kGroupOfClosedAndBuildup)));
}

TEST_F(Reprint, PrintsNothingAfterEscOrANumberThatIsTooHigh) {
    EXPECT_THAT(clerk.Type("R<Enter>N10<Esc>"), IsIn("ORDMENU"));
    // The run ends at 1005, so 1006 is the lowest number that is too high. The question about the
    // printout still follows the message, although no job was created.
    EXPECT_THAT(clerk.Type("R<Enter>N1006<Enter>"),
                ShowsAt(23, 8, "*** Could not find the starting invoice number you gave me. ***"));
    EXPECT_THAT(clerk.Type("<Esc>"), Shows("printed ok."));
    EXPECT_THAT(agency.PrintJobs(), IsEmpty());
}

TEST_F(Reprint, GoesOnUnchangedAfterASuspensionOrTheAnswerNo) {
    // All three keys arrive during printing. <F10> suspends it, and the requests made by <F9> and
    // <Esc> wait until it resumes: first the question about restarting, then the one about
    // stopping.
    clerk.Type("R<Enter>").InterruptAfter(2, "<F10><F9><Esc>");
    // While printing is suspended, other keys are swallowed and the prompt stays.
    EXPECT_THAT(clerk.Type("Y<Esc>0"), ShowsAt(10, 28, "Press <F10> to continue..."));
    EXPECT_THAT(clerk.Type("<F10>"),
                ShowsAt(10, 10, "Do you want to restart printing with a particular invoice? (Y/N)"));
    EXPECT_THAT(clerk.Type("N"), ShowsAt(10, 15, "Do you want to stop printing these invoices? (Y/N)"));
    EXPECT_THAT(clerk.Type("N"), Shows("printed ok."));
    // One job equal to an undisturbed one shows that the suspension and the two refusals neither
    // split the output nor added to it.
    EXPECT_THAT(agency.PrintJobs(), ElementsAre(BillAndPrint(SmallAgency{})));
}

TEST_F(Reprint, StopsAfterTheCurrentChargeAndLeavesTheInvoicesWaiting) {
    clerk.Type("R<Enter>").InterruptAfter(2, "<Esc>");
    // The first Y starts the printing and the second confirms the stop that <Esc> asked for.
    EXPECT_THAT(clerk.Type("YY"), IsIn("ORDMENU"));
    // The notice follows the first order of the second invoice directly; its second order and its
    // totals are not printed.
    EXPECT_THAT(Pages(), ElementsAre(kNet, EndsWith("$850.00\n25|*** Interrupted by operator ***\n")));
    EXPECT_TRUE(Waiting());
}

TEST_F(Reprint, RestartsWithFreshTotals) {
    clerk.Type("R<Enter>").InterruptAfter(2, "<F9>");
    // The answers in turn: start with the first invoice, yes; restart, yes; begin with the first
    // invoice again, no; then the number to begin with.
    EXPECT_THAT(clerk.Type("YYN1002<Enter>"), Shows("printed ok."));
    // A blank page separates the broken-off invoice from the restart. The total of $2,400.00 on
    // the next page shows that the $850.00 already added up was discarded.
    EXPECT_THAT(Pages(), ElementsAre(kNet, HasSubstr("Interrupted"), "\n", EndsAs(kGrossCombined),
                                     EndsAs(kRebate), EndsAs(kOpen), EndsAs(kGroupOfClosedAndBuildup)));
}

TEST_F(Reprint, RetriesThePrinterWithoutLosingOrRepeatingALine) {
    const auto problem =
        ShowsAt(24, 5, "Problem with printer.  Press <ENTER> to retry or <Esc> for the menu");
    agency.Set("printer", "device");
    // The counter lives in the mutable lambda and goes on across retries. The hundredth write
    // fails once, and the repeated write, with a higher count, gets through.
    Operator other{agency, {.station = "B02", .gate = [writes = 0](Change, std::string_view name) mutable {
                                if (name == "LPT1:" && ++writes == 100)
                                    throw ProgramError{ErrOutOfPaper, "No paper."};
                            }}};
    EXPECT_THAT(other.Type("R<Enter>"), problem);
    // The first failure comes from the device file not being there; creating it lets the retry
    // succeed.
    agency.Write("device", "");
    EXPECT_THAT(other.Type("<Enter><Enter>Y"), problem);
    EXPECT_THAT(other.Type("<Enter>"), AllOf(Shows("printed ok."), Not(Shows("No paper."))));
    // Byte for byte the same as an undisturbed job: the line that failed is printed exactly once.
    EXPECT_EQ(agency.Read("device"), BillAndPrint(SmallAgency{}));
}

TEST_F(Reprint, GivingUpOnThePrinterLeavesTheInvoicesWaiting) {
    std::filesystem::remove(agency.path("print"));
    EXPECT_THAT(clerk.Type("R<Esc>"),
                ShowsAt(12, 1, "PRINTING NOT SUCCESSFUL.  PRESS ANY KEY TO RETURN TO THE MAIN MENU."));
    EXPECT_THAT(clerk.Type("x"), IsIn("ORDMENU"));
    EXPECT_TRUE(Waiting());
}

TEST_F(Reprint, ThatWasGivenUpIsNotSaidToHaveBeenPrinted) {
    // The standard command false does nothing but exit with a failure status, so the print command
    // fails after the output has been produced.
    clerk.block().suite.printCommand = "false";
    EXPECT_THAT(clerk.Type("R<Enter>Y<Esc>x"), AllOf(IsIn("ORDMENU"), testing::Not(Shows("Printed to"))));
}

TEST_F(Reprint, ReadsTwoDigitYearsAs1984To2083) {
    for (const char* year : {"1984", "2083"}) {
        // year + 2 skips the century, so the file holds 84 or 83. These are the two ends of the
        // range: 84 must become 1984 and 83 must become 2083.
        agency.Write("MBEXT.DAT", Concat(R"("2","11","05",")", year + 2, "\"\r\n"));
        // <Esc> at the last question keeps the run waiting, so the second year can be printed from
        // the same invoices.
        clerk.Type("R<Enter>Y<Esc>");
        EXPECT_THAT(Pages().at(0), HasSubstr(Concat("November 05, ", year)));
    }
}

TEST_F(Reprint, ForgetsARunWithoutItsInfoOnlyWhenItHasNoInvoices) {
    agency.files().Remove("MBEXT.DAT");
    // A directory under the file's name makes reading fail although the name exists. Such an error
    // must not be mistaken for an absent file, so the run is kept.
    std::filesystem::create_directory(agency.path("MBEXT.DAT"));
    EXPECT_THAT(clerk.Type("R"), ShowsAt(24, 1, "A file could not be read or written.  Press <Esc>."));
    clerk.Type("<Esc>x");
    EXPECT_TRUE(Waiting());

    std::filesystem::remove(agency.path("MBEXT.DAT"));
    EXPECT_THAT(clerk.Type("R"), Shows("MBEXT.DAT is missing"));
    clerk.Type("<Esc>x");
    EXPECT_TRUE(Waiting());

    // With the keys gone as well there is nothing left to print, and only now may the run be
    // forgotten.
    agency.files().Remove("MBINKEYS.DAT");
    EXPECT_THAT(clerk.Type("R"), AllOf(IsIn("ORDMENU"), Shows("No invoices to reprint...")));
    EXPECT_FALSE(Waiting());

    agency.Write("MBINVCTL.DAT", "");
    // The record stops before the year and so counts as no information. The key file is still
    // absent from the step above, and the run is forgotten again.
    agency.Write("MBEXT.DAT", R"("2","03","05")");
    clerk.Type("R");
    EXPECT_FALSE(Waiting());
}

TEST_F(Reprint, WithoutTheMediaTypeIndexGoesBackToTheMenuHavingPrintedNothing) {
    agency.files().Remove("MBTYPE.IDX");
    EXPECT_THAT(clerk.Type("R").row(23),
                AllOf(HasSubstr("*** Cannot find the following key file: "), EndsWith("MBTYPE.IDX ***")));
    EXPECT_EQ(Trim(clerk.row(24)), "Press <Esc> to return to the menu.");
    EXPECT_THAT(clerk.Type("<Esc>"), IsIn("ORDMENU"));
    EXPECT_THAT(agency.PrintJobs(), IsEmpty());
    EXPECT_TRUE(Waiting());
    // Looking for the index must not create an empty one, which would pass for a valid index next
    // time.
    EXPECT_FALSE(agency.Has("MBTYPE.IDX"));
}

TEST_F(Reprint, NeedsItsIndexesAndKeysButNotTheClientsAndMediaTypesThemselves) {
    agency.files().Remove("CLIENT.IDX");
    EXPECT_THAT(clerk.Type("R").row(23),
                AllOf(HasSubstr("*** Cannot find the following key file: "), EndsWith("CLIENT.IDX ***")));

    // Filling with no records leaves an index that opens but finds nothing, which is enough to go
    // on.
    agency.Fill(ClientFile(), {});
    agency.Fill(MediaTypeFile(), {});
    clerk.Type("<Esc>R<Enter>N1005<Enter><Esc>");
    // The address side stays blank for its 45 columns. Without the client and media type records
    // the same invoice also comes to a different result: $765.00 as TOTAL AMOUNT DUE, where
    // kGroupOfClosedAndBuildup has $979.25 under PLEASE PAY.
    EXPECT_THAT(Pages(), ElementsAre(AllOf(HasSubstr(Concat("12|", Blanks(45), "INVOICE NO:  1005")),
                                           HasSubstr("TOTAL AMOUNT DUE                $765.00"))));

    // Files that exist but are empty lead to a message of their own, unlike the removed key file
    // in the test of forgotten runs.
    agency.Write("MBINKEYS.DAT", "");
    agency.Write("MBINVCE.DAT", "");
    EXPECT_THAT(clerk.Type("R"), ShowsAt(23, 17, "*** There are no invoices ready to print. ***"));
}

}  // namespace
}  // namespace ordax::test
