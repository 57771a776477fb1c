/*
 * Checks the printed media billing worksheets against complete expected lines: which charges are
 * listed, how each billing method arrives at its total, where pages break, and what is printed
 * when everything has been billed. Expected pages are joined from shared headings and rules, with
 * amounts placed so that they end in fixed columns. Most tests fill a fresh office, print through
 * the options screen and cut out the lines that matter. The later ones deal with selection ranges,
 * a rebuilt index and files that are absent.
 */
#include "index/index_engine.h"
#include "report_office.h"

namespace ordax::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Billing month in columns 1 to 4 and the device in column 44. The Y in column 5 of the selection
// below asks for the future billing too.
const std::string kThroughMarch = At({{1, "0326"}, {44, "P"}});
const std::string kWithFuture = At({{1, "0326Y"}, {44, "P"}});
const std::string kTotalsRule =
    At(50, "------ -------- ------------ ------------ ------------ ------------ ------------");
const std::string kRule = At(118, "------------");
const std::string kDoubleRule = At(118, "============");
// Single blanks are deliberate: PrintedLines keeps blank lines as printed, so " " and "" are
// different lines in all these expectations.
const Lines kApproval{" ", " ", " ", At(77, "Approved By :" + Repeat('_', 40))};
const Lines kColumnHeads{
    "",
    "         Contract Number                         --- Discount -- --------------------- Billing ---------------------   Current",
    "         Description        Source   Status         %     Date       Net       Commission     Markup       Rebate      Billing",
    "         ------------------ -------- ------      ------ -------- ------------ ------------ ------------ ------------ ------------"};
const Lines kFutureHeading{" ", " --------Future Billing--------                       Mo-Yr          Amount",
                           At(55, "-----   -------------"), " "};

// From the second page on, the form feed stands in front of the setup string on the same line, so
// a page break adds no line. The title joins account executive, client and media type.
Lines RadioHeader(int page) {
    return {(page == 1 ? "" : "\f") + kSetup,
            " ",
            " ",
            At({{2, "05MAR26"}, {60, "WORK SHEET"}, {122, "Page " + std::to_string(page)}}),
            At({{2, "MB 14:07"}, {58, "Media Billing"}}),
            At(58, "101-0012-RADIO"),
            ""};
}

// The amount ends in column 129 whatever its length: "850.00" starts at 130 - 6 = 124. That lines
// it up with the current billing of the charges.
std::string Total(std::string_view label, std::string_view amount) {
    return At({{105, label}, {130 - Length(amount), amount}});
}

// The amount ends in column 75. Each charge takes three lines, on which the page arithmetic of the
// tests below depends.
Lines FutureCharge(std::string_view contract, std::string_view month, std::string_view amount) {
    return {At({{2, contract}, {55, month}, {76 - Length(amount), amount}}), " Morning spots", " "};
}

// C-2 is invoiced and C-4 lies after March, so neither is listed. C-9 comes before C-3 because its
// month is earlier. The held C-3 shows its amounts but bills 0.00, so the net total stays at
// 850.00, while the discount adds up to 2 x 17.00 = 34.00 and takes its date from C-3.
TEST(Worksheet, ListsWhatIsDueAndLeavesHeldChargesOutOfAllTotalsButTheDiscount) {
    BillingRecord held = Discounted(Charge("0012", "RADIO", "0326", "C-3", 'H'), "032026");
    held.source = "A";
    const ReportOffice office{
        {held, Charge("0012", "RADIO", "0326", "C-2", 'I'), Charge("0012", "RADIO", "0426", "C-4"),
         Wordy(Discounted(Charge("0012", "RADIO", "0226", "C-9"), "041526"))},
        {MediaType("0012", "RADIO", "GS")}};
    // Shared by the charge lines and the totals line, which are equal because a single charge
    // counts towards the totals. 150.00 commission and 176.50 markup make the 326.50 below.
    const std::string amounts = "      850.00       150.00       176.50       -50.00";
    const Lines expected = Joined({
        RadioHeader(1),
        {At({{8, "Client     : Birchwood Furniture"}, {69, "Account Exec  : Alice Harlow"}}),
         At({{8, "Media Type : Spring campaign"}, {69, "Client Numbers: PO 7731"}}),
         At({{8, "Billing    : Gross (Separate)"}, {69, "Attention     : Dana Whitcombe"}}),
         At({{8, "Markup     :  7.50%"}, {69, "Bill Through  : 03-26"}}), "", "", "", "", ""},
        kColumnHeads,
        {At({{10, "C-9"}, {29, "Contract Bill"}, {50, " 2.00% 04-15-26"}, {66, amounts}, {124, "850.00"}}),
         At(10, "Morning spots"), At(10, "Second"), At(10, "Third"), At(10, "Fourth"),
         At(10, "Comment: Ask Dana"), ""},
        {At({{10, "C-3"}, {29, "Adjustmt Hold"}, {50, " 2.00% 03-20-26"}, {66, amounts}, {126, "0.00"}}),
         At(10, "Morning spots"), ""},
        {kTotalsRule, At({{51, "34.00 03-20-26"}, {66, amounts}, {124, "850.00"}}), " ",
         Total("Sub-Total", "850.00"), Total("Markup/Comm.", "326.50"), Total("Less Rebate", "-50.00"), kRule,
         Total("Total", "1,126.50"), kDoubleRule},
        kApproval,
        {kLastLine},
    });
    EXPECT_EQ(office.Print("WSHEETPR", kThroughMarch), expected);
}

// The same charge is printed under each method. Apart from the net ones, all arrive at 1,126.50,
// and what differs is the order of the steps and the rules between them.
TEST(Worksheet, EachBillingMethodReachesItsTotalInItsOwnSteps) {
    const std::string rebate = Total("Less Rebate", "-50.00");
    const std::string markup = Total("Markup", "176.50");
    const std::string subTotal = Total("Sub-Total", "1,000.00");
    const Lines end{kRule, Total("Total", "1,126.50"), kDoubleRule};
    // Net shows no steps at all, just the 850.00 and the double rule.
    const Lines netAlone{At({{72, "850.00"}, {124, "850.00"}}), kDoubleRule};
    const auto allLines = [](std::string_view billing) {
        return Lines{At({{72, "850.00"}, {85, "150.00"}, {98, "176.50"}, {111, "-50.00"}, {122, billing}}),
                     " "};
    };
    // The unknown letter X prints no name and totals like N. GC takes the markup into the billing
    // column, 1,000.00 + 176.50, and so has no markup line. R adds the markup before its second
    // sub-total of 1,176.50; O takes off the rebate first and reaches 950.00.
    const std::vector<std::tuple<std::string, std::string, Lines>> cases{
        {"N", "Net", netAlone},
        {"X", "", netAlone},
        {"GC", "Gross (Combined)",
         Joined({allLines("1,176.50"), {Total("Sub-Total", "1,176.50"), rebate}, end})},
        {"C", "Closed", Joined({allLines("1,000.00"), {subTotal, markup, rebate}, end})},
        {"B", "Build-Up", Joined({allLines("1,000.00"), {subTotal, markup, rebate}, end})},
        {"R", "Rebate",
         Joined(
             {allLines("1,000.00"), {subTotal, markup, kRule, Total("Sub-Total", "1,176.50"), rebate}, end})},
        {"O", "Open",
         Joined(
             {allLines("1,000.00"), {subTotal, rebate, kRule, Total("Sub-Total", "950.00"), markup}, end})},
    };
    for (const auto& [method, name, totals] : cases) {
        const ReportOffice office{RadioCharges(1), {MediaType("0012", "RADIO", method)}};
        const Lines printed = office.Print("WSHEETPR", kThroughMarch);
        EXPECT_THAT(Column(printed, "Billing    :", 21, 68), ElementsAre(name));
        // No empty line follows the last charge of the master.
        EXPECT_EQ(Between(printed, 23, 99), Joined({{kTotalsRule}, totals, kApproval, {kLastLine}}))
            << method;
    }
}

// Client 0099 and employee 777 are not among those imported, and the worksheet must still be
// printed, with a note in place of each name.
TEST(Worksheet, NamesTheBillingGroupAndThoseWhoAreNotOnFile) {
    MediaTypeRecord type = MediaType("0099", "RADIO");
    type.accountExecutive = "777";
    type.billingGroup = "A";
    const Lines printed =
        ReportOffice{{Charge("0099", "RADIO", "0326", "C-1")}, {type}}.Print("WSHEETPR", kThroughMarch);
    EXPECT_EQ(printed.at(7),
              At({{8, "Client     : Not in Client File"}, {69, "Account Exec  : Not in Employee File"}}));
    EXPECT_EQ(Between(printed, 12, 19), Joined({{At(8, "Group      : A"), "", "", ""}, kColumnHeads}));
}

TEST(Worksheet, ANewPageRepeatsTheHeadingsButHasNoTitlesOnceTheMasterHasEnded) {
    // The charges take three lines each from line 21, and none begins after line 53.
    const Lines twelve = ReportOffice{RadioCharges(12)}.Print("WSHEETPR", kThroughMarch);
    EXPECT_EQ(Between(twelve, 54, 68),
              Joined({RadioHeader(2),
                      kColumnHeads,
                      {At({{10, "C-012"}, {29, "Contract Bill"}, {72, "850.00"}, {124, "850.00"}}),
                       At(10, "Morning spots"), kTotalsRule, At({{69, "10,200.00"}, {121, "10,200.00"}})}}));

    std::vector<BillingRecord> charges = RadioCharges(11);
    charges[0].comments = "One more line";
    EXPECT_EQ(Between(ReportOffice{charges}.Print("WSHEETPR", kThroughMarch), 54, 54), Lines{kTotalsRule});
    // One line more and the totals would start on 55. They go to a new page, which has the column
    // headings but no titles, since no further record is there.
    charges[1].comments = "And another";
    EXPECT_EQ(Between(ReportOffice{charges}.Print("WSHEETPR", kThroughMarch), 55, 62),
              Joined({{'\f' + kSetup, " ", " "}, kColumnHeads, {kTotalsRule}}));
}

TEST(Worksheet, FutureBillingTakesEveryStatusAndTotalsEachMonthButALastOneBelowZero) {
    BillingRecord credit = Charge("0012", "RADIO", "0227", "F-3", 'C');
    credit.netAmount = "   -500.00";
    const ReportOffice office{
        {Charge("0012", "RADIO", "0127", "F-1"), Charge("0012", "RADIO", "0127", "F-2", 'I'), credit},
        {MediaType("0012", "RADIO", "X")}};
    EXPECT_EQ(From(office.Print("WSHEETPR", At({{1, "1226Y"}, {44, "P"}})), "Approved By", 99),
              Joined({{kApproval.back()},
                      kFutureHeading,
                      FutureCharge("F-1", "01-27", "1,126.50"),
                      FutureCharge("F-2", "01-27", "1,126.50"),
                      {" ", At({{47, "Total   01-27"}, {68, "2,253.00"}}), " "},
                      FutureCharge("F-3", "02-27", "-223.50"),
                      {" ", " ", At({{47, "Total Future"}, {68, "2,029.50"}}), kLastLine}}));
}

TEST(Worksheet, FutureBillingGoesOnUnderItsOwnHeadingOnTheNextPage) {
    // Its heading ends on line 31, and the seventh charge on line 52.
    const Lines printed = ReportOffice{RadioCharges(8)}.Print("WSHEETPR", At({{1, "0226Y"}, {44, "P"}}));
    EXPECT_EQ(Between(printed, 50, 99), Joined({FutureCharge("C-007", "03-26", "850.00"),
                                                RadioHeader(2),
                                                kFutureHeading,
                                                FutureCharge("C-008", "03-26", "850.00"),
                                                {" ", At({{47, "Total   03-26"}, {68, "6,800.00"}}), " ", " ",
                                                 At({{47, "Total Future"}, {68, "6,800.00"}}), kLastLine}}));
}

// C-1 expires first but is invoiced, and C-4 expires next but lies after March. Of the two listed,
// 12-31-26 is earlier than 01-05-27, which a comparison beginning with the month would get wrong.
// Two media types with the same charges show that no date carries over from one to the next.
TEST(Worksheet, TheEarliestExpiryComesOnlyFromTheChargesListed) {
    std::vector<BillingRecord> charges;
    for (const char* type : {"PRESS", "RADIO"}) {
        charges.insert(charges.end(), {Discounted(Charge("0012", type, "0126", "C-1", 'I'), "011026"),
                                       Discounted(Charge("0012", type, "0226", "C-2"), "123126"),
                                       Discounted(Charge("0012", type, "0326", "C-3"), "010527"),
                                       Discounted(Charge("0012", type, "0426", "C-4"), "020226")});
    }
    const ReportOffice office{charges, {MediaType("0012", "PRESS"), MediaType("0012", "RADIO")}};
    EXPECT_THAT(Column(office.Print("WSHEETPR", kThroughMarch), " 34.00 ", 57, 64),
                ElementsAre("12-31-26", "12-31-26"));
    // The setting changes how dates are printed; the expiry chosen must remain the same.
    office.Set("date_order", "day-first");
    const Lines dayFirst = office.Print("WSHEETPR", kThroughMarch);
    EXPECT_THAT(Column(dayFirst, " 34.00 ", 57, 64), ElementsAre("31-12-26", "31-12-26"));
    EXPECT_THAT(Column(dayFirst, "C-3", 57, 64), ElementsAre("05-01-27", "05-01-27"));
}

TEST(Worksheet, SaysWhenAMediaTypeOrTheWholeRangeHasBeenBilled) {
    const ReportOffice office{
        {Charge("0012", "PRESS", "0326", "C-1", 'I'), Charge("0012", "RADIO", "0326", "C-2", 'I'),
         Charge("0012", "TV", "0326", "C-3")},
        {MediaType("0012", "PRESS"), MediaType("0012", "RADIO"), MediaType("0012", "TV")}};
    // Nine lines with no amount in the totals, printed in place of the charges. The approval line
    // follows all the same.
    const Lines billed =
        Joined({{At(5, "** All Media Billing records for this Media Type have been billed **"), "",
                 kTotalsRule, Blanks(130), kDoubleRule},
                kApproval});
    const Lines printed = office.Print("WSHEETPR", kWithFuture);
    EXPECT_EQ(Between(printed, 21, 36), Joined({billed, RadioHeader(2)}));
    EXPECT_EQ(Between(printed, 50, 58), billed);
    EXPECT_THAT(Column(printed, "Contract Bill", 10, 27), ElementsAre("C-3"));

    // Client 0025 has no media type on file here, so nothing falls into the range. This page has a
    // shorter header, without the line for executive, client and type.
    EXPECT_THAT(
        office.Print("WSHEETPR", At({{1, "0326"}, {12, "0025"}, {44, "P"}})),
        ElementsAre(kSetup, At({{2, "05MAR26"}, {60, "WORK SHEET"}, {122, "Page  1"}}),
                    At({{2, "MB 14:07"}, {58, "Media Billing"}}), "", " ",
                    At(5, "** All Media Billing records for the range you requested have been billed **"),
                    " ", kLastLine));
}

// Differs from the test above in that RADIO, the second fully invoiced type in a row, has two
// charges. Neither may slip into the list, and TV after it must print as usual.
TEST(Worksheet, AMediaTypeWhoseChargesAreAllInvoicedListsNoneOfThemAfterAnotherSuchType) {
    const ReportOffice office{
        {Charge("0012", "PRESS", "0326", "C-1", 'I'), Charge("0012", "RADIO", "0326", "C-2", 'I'),
         Charge("0012", "RADIO", "0326", "C-3", 'I'), Charge("0012", "TV", "0326", "C-4")},
        {MediaType("0012", "PRESS"), MediaType("0012", "RADIO"), MediaType("0012", "TV")}};
    const Lines printed = office.Print("WSHEETPR", kThroughMarch);
    EXPECT_THAT(Column(printed, "-0012-", 1, 132),
                ElementsAre("101-0012-PRESS", "101-0012-RADIO", "101-0012-TV"));
    // Columns 1 to 4 are blank on these lines; what counts is that there are two of them.
    EXPECT_THAT(Column(printed, "** All Media Billing records for this Media Type have been billed **", 1, 4),
                SizeIs(2));
    EXPECT_THAT(Column(printed, "Contract Invd", 10, 27), IsEmpty());
    EXPECT_THAT(Column(printed, "Contract Bill", 10, 27), ElementsAre("C-4"));
}

// Charges are made before UNUSED is added, so that type has none and appears in no list. Headings
// come in order of executive, client and type, although the records are stored in another order.
TEST(Worksheet, TakesTheMediaTypesThatLieInAllThreeRangesAndHaveCharges) {
    std::vector types{MediaType("0025", "TV"), MediaType("0012", "RADIO"), MediaType("0012", "PRESS"),
                      MediaType("0012", "_ODD")};
    types[0].accountExecutive = "102";
    std::vector<BillingRecord> charges;
    for (const MediaTypeRecord& type : types)
        charges.push_back(Charge(type.clientCode, type.mediaType, "0326", "C"));
    types.push_back(MediaType("0012", "UNUSED"));
    const ReportOffice office{charges, types};
    // Executives are chosen from column 6, clients from 12 and media types from 20 and 32. In the
    // last case RADIO to TV drops PRESS. In the first, PRESS in column 32 with nothing in column
    // 20 shuts out neither RADIO nor TV, while _ODD stays out.
    const std::vector<std::pair<std::string, Lines>> cases{
        {At(32, "PRESS"), {"101-0012-PRESS", "101-0012-RADIO", "102-0025-TV"}},
        {At(6, "102"), {"102-0025-TV"}},
        {At(12, "0012"), {"101-0012-PRESS", "101-0012-RADIO"}},
        {At({{6, "101102"}, {12, "00120025"}, {20, "RADIO"}, {32, "TV"}}), {"101-0012-RADIO", "102-0025-TV"}},
    };
    for (const auto& [ranges, headings] : cases) {
        // The month replaces the first four characters of the ranges, which must therefore be
        // blank: five blanks and 102 become 0326, a blank and 102.
        const Lines printed = office.Print("WSHEETPR", At({{1, "0326" + ranges.substr(4)}, {44, "P"}}));
        EXPECT_EQ(Column(printed, "-00", 1, 132), headings) << ranges;
    }
}

// The empty record lies between the two real ones. The new index must lead from record 3, RADIO,
// to record 1, TV, and then end, without an entry for record 2. Record numbers count from 1.
TEST(Worksheet, RebuildsAMissingIndexOfMediaTypesWithoutTheEmptyRecords) {
    const auto empty = RecordFrom<MediaTypeRecord>(std::string(207, '\0'));
    const ReportOffice office{{Charge("0012", "TV", "0326", "C-1"), Charge("0012", "RADIO", "0326", "C-2")},
                              {MediaType("0012", "TV"), empty, MediaType("0012", "RADIO")}};
    office.files().Remove("MBTYPE.IDX");
    office.Set("network", "yes");
    EXPECT_THAT(Column(office.Print("WSHEETPR", kThroughMarch), "-0012-", 1, 132),
                ElementsAre("101-0012-RADIO", "101-0012-TV"));
    IndexEngine index = IndexEngine::IndexOpen(office.files(), "MBTYPE.IDX");
    EXPECT_EQ(index.IndexFirst().recordNumber, 3);
    EXPECT_EQ(index.IndexNext().recordNumber, 1);
    EXPECT_FALSE(index.IndexNext());
}

// The charge alone is not enough, because the worksheets go by media type. Unlike a range that has
// been billed, this prints no page and goes straight to the menu.
TEST(Worksheet, WithoutMediaTypesPrintsNothingAndSaysNothing) {
    const ReportOffice office{RadioCharges(1), {}};
    EXPECT_THAT(Operator(office, Choosing("WSHEETPR", kThroughMarch)).Type("<F9>"), IsIn("ORDMENU"));
    EXPECT_THAT(office.PrintJobs(), IsEmpty());
}

// The selection asks for the screen and for future billing, yet the trail must go to the menu
// without passing the viewer.
TEST(Worksheet, AMissingFileEndsAtTheMenuWhateverTheSelection) {
    for (const auto& [file, message] : {std::pair{"MBMASTER.DAT", "File not found."},
                                        {"MBMASTER.IDX", "An index is missing or damaged."},
                                        {"CLIENT.IDX", "An index is missing or damaged."},
                                        {"EMPLOYEE.IDX", "An index is missing or damaged."}}) {
        const ReportOffice office{RadioCharges(1)};
        office.files().Remove(file);
        Operator clerk{office, Choosing("WSHEETPR", At({{1, "0326Y"}, {44, "S"}}))};
        EXPECT_THAT(clerk.Type("<F9>").row(24), testing::StartsWith(message)) << file;
        EXPECT_EQ(clerk.Type("<Esc>").row(12),
                  "PRINTING NOT SUCCESSFUL.  PRESS ANY KEY TO RETURN TO THE MAIN MENU.");
        EXPECT_EQ(clerk.row(1).substr(25), At({{1, "Print Media Billing Worksheets"}, {44, "WSHEETPR A01"}}));
        EXPECT_THAT(clerk.Type(" ").trail(), ElementsAre("QLXROPTS", "WSHEETPR", "ORDMENU"));
        // The run must not leave a new file under the missing name. The index of media types is
        // treated differently: it is rebuilt, as tested above.
        EXPECT_FALSE(office.files().Exists(file));
    }
}

}  // namespace
}  // namespace ordax::test
