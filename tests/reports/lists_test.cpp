// The master file list and the media type list.
#include "report_office.h"

namespace ordax::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The options are one string read by column. For MASTLIST the client codes lie at 1 and 5, the
// media types at 9 and 21, the months at 33 and 37, the contract numbers at 41 and 59, and the
// letter P or S at 77. With nothing but column 77 filled in, the whole master is selected.
const std::string kWholeMaster = At(77, "P");
// TYPELIST has no month or contract range, so its P or S follows the media types directly, at
// column 33. For MASTLIST that column begins the first month, so the two strings cannot be
// exchanged.
const std::string kAllTypes = At(33, "P");
const std::string kNoRecords = "***** THERE ARE NO RECORDS TO PRINT *****";
// The notice takes no line of its own. A stop puts it in front of whatever is printed next, so the
// tests expect it joined to the first line of a page or to the closing line.
const std::string kStopNotice = "*****  PRINTING TERMINATED BY THE OPERATOR *****";
const std::string kClientRule = At(18, Repeat('-', 105));

// The form feed stands inside the first line of the header instead of on a line before it, so page
// 2 has as many lines as page 1 and the line numbers in the page tests hold for both.
Lines MasterHeader(int page) {
    const std::string dashes = Repeat('-', 12);
    return {(page == 1 ? "" : "\f") + kSetup,
            At({{3, "05MAR26"},
                {13, "14:07"},
                {58, "MASTER FILE LIST"},
                {124, "Page"},
                {131, std::to_string(page)}}),
            At({{3, "MB"}, {56, "MEDIA BILLING SYSTEM"}}),
            "",
            At(59, "----------------------BILLING----------------------"),
            At({{2, "CLIENT/MEDIA TYPE"},
                {30, "VENDOR GROSS"},
                {44, "DISC %"},
                {64, "NET AMT"},
                {75, "COMM. AMT"},
                {87, "MARKUP AMT"},
                {100, "REBATE AMT"}}),
            At({{4, "BILLING MONTH"},
                {22, "SOURCE"},
                {33, "COMM."},
                {43, "EXPIRES"},
                {68, "GL#"},
                {81, "GL#"},
                {94, "GL#"},
                {107, "GL#"},
                {115, "TOTAL"}}),
            At({{2, "CONTRACT NUMBER"},
                {22, "STATUS"},
                {34, "NET"},
                {45, "AMT"},
                {52, "MARKUP"},
                {68, "PRC"},
                {81, "PRC"},
                {94, "PRC"},
                {107, "PRC"},
                {114, "BILLING"}}),
            At({{2, Repeat('-', 18)},
                {21, "--------"},
                {30, dashes},
                {43, "--------"},
                {52, "------"},
                {59, dashes},
                {72, dashes},
                {85, dashes},
                {98, dashes},
                {111, dashes}})};
}

/// The columns 59 to 123 of a total of one, two, three or four charges.
const std::array<std::string, 4> kSums{"      850.00*      150.00*      176.50*      -50.00*    1,126.50*",
                                       "    1,700.00*      300.00*      353.00*     -100.00*    2,253.00*",
                                       "    2,550.00*      450.00*      529.50*     -150.00*    3,379.50*",
                                       "    3,400.00*      600.00*      706.00*     -200.00*    4,506.00*"};

// The sums follow from the number of charges alone, so this fits charges with the usual test
// amounts: 850.00 + 150.00 + 176.50 - 50.00 = 1,126.50 for one, four times that for four. A count
// outside 1 to 4 makes at() throw. The label is placed as given, so a caller must cut it where the
// report would.
std::string TotalsFor(std::string_view client, std::string_view label, int charges) {
    return At({{18, "TOTALS FOR"}, {29, client}, {35, label}, {59, kSums.at(charges - 1)}});
}

// With a single charge the month, the media type, the client and the grand total show the same
// sums, so the complete report can be compared line by line.
TEST(MasterList, PrintsEveryValueOfAChargeInItsColumn) {
    BillingRecord charge = Wordy(Discounted(Charge("0012", "RADIO", "0326", "C-1", 'I'), "041526"));
    charge.source = "A";
    // An empty description line in the middle must be dropped, not printed as a blank line: Second
    // is followed directly by Fourth.
    charge.description[2] = "";
    const ReportOffice office{{charge}};
    EXPECT_EQ(
        office.Print("MASTLIST", kWholeMaster),
        Joined({MasterHeader(1),
                {At({{2, "0012"},
                     {8, "RADIO"},
                     {21, "ADJUSTMT"},
                     {34, "1,000.00"},
                     {45, " 2.00%"},
                     {52, "17.65%"},
                     {65, "850.00"},
                     {78, "150.00"},
                     {91, "176.50"},
                     {104, "-50.00"},
                     {115, "1,126.50"}}),
                 At({{8, "03-26"},
                     {23, "INVD"},
                     {36, "140.00"},
                     {43, "04-15-26"},
                     {64, "4000.00"},
                     {77, "4100.00"},
                     {90, "4200.00"},
                     {103, "4300.00"}}),
                 At({{8, "C-1"}, {36, "860.00"}, {68, "100"}, {81, "200"}, {94, "300"}, {107, "400"}}),
                 "Morning spots", "Second", "Fourth", "Ask Dana", " ", TotalsFor("0012", "RADIO 03/26", 1),
                 TotalsFor("0012", "RADIO", 1), TotalsFor("0012", "", 1), kClientRule, " ",
                 At({{20, "GRAND TOTAL ****"}, {59, kSums[0]}}), kLastLine}}));
    // The date order is read anew for the next report: the same 041526 that printed as 04-15-26
    // now gives 15-04-26. The billing month is not looked at here.
    office.Set("date_order", "day-first");
    EXPECT_THAT(Column(office.Print("MASTLIST", kWholeMaster), "INVD", 43, 50), ElementsAre("15-04-26"));
}

TEST(MasterList, TotalsEachMonthMediaTypeAndClient) {
    // The charges are stored in the reverse of the printed order, so a report that merely followed
    // the file would fail.
    const ReportOffice office{
        {Charge("0025", "TV", "0126", "C-4"), Charge("0012", "TRADE PAPERS", "0126", "C-3"),
         Charge("0012", "RADIO", "0126", "C-2"), Charge("0012", "RADIO", "1225", "C-1")}};
    const Lines printed = office.Print("MASTLIST", kWholeMaster);
    // 12/25 has to come before 01/26 although the text 0126 sorts before 1225, so months must be
    // ordered by year first.
    EXPECT_THAT(Column(printed, "C-", 8, 25), ElementsAre("C-1", "C-2", "C-3", "C-4"));
    EXPECT_THAT(Between(printed, 15, 16), ElementsAre(TotalsFor("0012", "RADIO 12/25", 1), " "));
    // When several groups end together the inner total comes first: 01/26 has one charge, RADIO
    // has two because it includes 12/25. A single blank line follows the whole block.
    EXPECT_THAT(Between(printed, 22, 24),
                ElementsAre(TotalsFor("0012", "RADIO 01/26", 1), TotalsFor("0012", "RADIO", 2), " "));
    // The label has room for 17 characters, so TRADE PAPERS 01/26, which needs 18, loses its last
    // digit.
    EXPECT_THAT(Between(printed, 30, 34),
                ElementsAre(TotalsFor("0012", "TRADE PAPERS 01/2", 1), TotalsFor("0012", "TRADE PAPERS", 1),
                            TotalsFor("0012", "", 3), kClientRule, " "));
    EXPECT_THAT(Between(printed, 42, 45), ElementsAre(TotalsFor("0025", "", 1), kClientRule, " ",
                                                      At({{20, "GRAND TOTAL ****"}, {59, kSums[3]}})));
}

TEST(MasterList, NoChargeBeginsAfterLineFiftyTwoAndAStopIsNotedBeforeANewPageToo) {
    // The header has nine lines and a charge five.
    std::vector<BillingRecord> charges = RadioCharges(10);
    charges[0].comments = charges[1].comments = "One more line";
    const ReportOffice office{charges};
    const Lines printed = office.Print("MASTLIST", kWholeMaster);
    EXPECT_EQ(Between(printed, 57, 65), MasterHeader(2));
    EXPECT_THAT(Column(Between(printed, 52, 99), "C-", 8, 25), ElementsAre("C-009", "C-010"));
    EXPECT_THAT(Column(printed, "GRAND", 111, 123), ElementsAre("11,265.00*"));

    // The stop comes after nine charges, just when the page is full. The grand total is still
    // printed but covers what was listed: 9 * 1,126.50 = 10,138.50.
    Operator{office, Choosing("MASTLIST", kWholeMaster)}.InterruptAfter(9, "<Esc>").Type("<F9>");
    EXPECT_EQ(office.LastJob().at(56), kStopNotice + '\f' + kSetup);
    EXPECT_THAT(Column(office.LastJob(), "GRAND", 111, 123), ElementsAre("10,138.50*"));
    EXPECT_EQ(office.LastJob().back(), kStopNotice + kLastLine);

    // One more line moves the start of C-009 to 53, which is too late, so the header of page 2
    // takes that line instead.
    charges[2].comments = "One more line";
    EXPECT_EQ(Between(ReportOffice{charges}.Print("MASTLIST", kWholeMaster), 53, 61), MasterHeader(2));
}

TEST(MasterList, TakesTheChargesThatLieInEveryRange) {
    const ReportOffice office{{Charge("0012", "RADIO", "1225", "C-1"), Charge("0012", "TV", "0126", "C-2"),
                               Charge("0025", "RADIO", "0226", "C-3"), Charge("0040", "TV", "0326", "C-4")}};
    // A lower limit alone means exactly that value. An upper limit alone is less regular: client
    // 0012 by itself excludes nothing, but together with TV it does keep out C-4 of client 0040,
    // while an upper month beside TV has no effect. The range 12/25 to 01/26 shows that months are
    // compared across the year end.
    const std::vector<std::pair<std::string, Lines>> cases{
        {"0025", {"C-3"}},
        {"00130040", {"C-3", "C-4"}},
        {At(9, "TV"), {"C-2", "C-4"}},
        {At(33, "12250126"), {"C-1", "C-2"}},
        {At({{41, "C-2"}, {59, "C-3"}}), {"C-2", "C-3"}},
        {At(5, "0012"), {"C-1", "C-2", "C-3", "C-4"}},
        {At(5, "0012TV"), {"C-2"}},
        {At({{9, "TV"}, {37, "0126"}}), {"C-2", "C-4"}},
    };
    for (const auto& [ranges, contracts] : cases)
        EXPECT_EQ(Column(office.Print("MASTLIST", At({{1, ranges}, {77, "P"}})), "C-", 8, 25), contracts)
            << ranges;
    // When nothing is selected the notice follows the header directly, with neither client totals
    // nor a grand total.
    EXPECT_EQ(office.Print("MASTLIST", At({{1, "0013"}, {77, "P"}})),
              Joined({MasterHeader(1), {kNoRecords, kLastLine}}));
}

TEST(Lists, ARangeThatEndsTooLowIsRefusedUntilAKeyBringsTheSelectionBack) {
    // The second case has two wrong ranges and expects the message about the month, so that check
    // must win over the one on client codes. It also shows that 12/99 counts as later than 01/00.
    const std::vector<std::array<std::string, 3>> cases{
        {"MASTLIST", At({{1, "00250012"}, {77, "P"}}),
         At(19, "***  Your second client code is too low  ***")},
        {"MASTLIST", At({{1, "00250012"}, {33, "12990100"}, {77, "P"}}),
         At(19, "*** Your second billing month is too low ***")},
        {"MASTLIST", At({{41, "B"}, {59, "A"}, {77, "P"}}),
         At(18, "*** Your second contract number is too low ***")},
        {"TYPELIST", At({{9, "TV"}, {21, "RADIO"}, {33, "P"}}),
         At(19, "***  Your second media type is too low  ***")},
    };
    const ReportOffice office{RadioCharges(1)};
    for (const auto& [program, selection, message] : cases) {
        Operator clerk{office, Choosing(program, selection)};
        // The screen is kept before F9 so that the last step can prove that the key restores the
        // selection with its values, not an empty form.
        const std::string optionsScreen = clerk.screenText();
        EXPECT_EQ(clerk.Type("<F9>").row(13), message);
        EXPECT_EQ(clerk.row(15), At(21, "Press any key to make another selection."));
        EXPECT_EQ(clerk.TakeBeeps(), 1);
        EXPECT_EQ(clerk.Type("x").screenText(), optionsScreen);
    }
    EXPECT_THAT(office.PrintJobs(), IsEmpty());
}

TEST(Lists, TheErrorWindowNamesTheReportFileWhenItCannotBeWritten) {
    const ReportOffice office{RadioCharges(1)};
    Operator clerk{office, Choosing("MASTLIST", At(77, "S"))};
    // The gate sees each change to a file before it is made, and throwing from it makes that
    // change fail. Other files pass, so the error can come from the report file alone.
    clerk.SetGate([](Change change, std::string_view name) {
        if (change == Change::Write && name == "REPORT.A01")
            throw ProgramError{ErrDiskFull, "No space left"}.About(name);
    });
    EXPECT_THAT(clerk.Type("<F9>"), Shows("File REPORT.A01"));
}

// Both the program that should follow and the menu are missing. The first error appears without a
// key being typed, two keys leave TYPELIST still running, and the third ends it with the farewell.
TEST(Lists, GiveUpInStagesWhenTheNextProgramCannotBeStarted) {
    const ReportOffice office;
    Operator clerk{office,
                   {.program = "TYPELIST",
                    .prepare = [](CommonBlock& block) { block.reportOptions = At(33, "S"); },
                    .missingPrograms = {"QLXDISPL", "ORDMENU"}}};
    EXPECT_THAT(clerk, Shows("Error 53"));
    EXPECT_THAT(clerk.Type("  "), IsIn("TYPELIST"));
    EXPECT_EQ(clerk.Type(" ").farewell(), "*** CANNOT RECOVER FROM ERRORS.  RETURNING TO DOS. ***");
}

// This header has eight lines, one fewer than that of the master list, and its page number stands
// one column further right. The page tests rely on both.
Lines TypeHeader(int page) {
    return {(page == 1 ? "" : "\f") + kSetup,
            At({{3, "05MAR26"},
                {13, "14:07"},
                {56, "MEDIA TYPE LISTING"},
                {125, "Page"},
                {132, std::to_string(page)}}),
            At({{3, "MB"}, {55, "MEDIA BILLING SYSTEM"}}),
            "",
            At(108, "-------- DEFAULTS -------"),
            At({{7, "CLIENT NAME"},
                {41, "MEDIA TYPE"},
                {60, "ATTENTION"},
                {93, "BILLING"},
                {101, "MARKUP"},
                {108, "MKUP%"}}),
            At({{2, "CLNT"},
                {7, "MEDIA TYPE DESCRIPTION"},
                {56, "AE"},
                {60, "CLIENT CODES"},
                {93, "METHOD"},
                {101, "SHOWN"},
                {108, "COMM%"},
                {115, "TYPE"},
                {121, "GL ACCT"},
                {129, "PRC"}}),
            At({{2, "----"},
                {7, Repeat('-', 48)},
                {56, "---"},
                {60, Repeat('-', 32)},
                {93, "-------"},
                {101, "------"},
                {108, "-----"},
                {115, "----"},
                {121, "-------"},
                {129, "---"}})};
}

TEST(Lists, AreEmptyWhereMediaBillingIsNotInstalled) {
    const ReportOffice office{RadioCharges(1)};
    for (const auto& [program, selection] : {std::pair{"MASTLIST", kWholeMaster}, {"TYPELIST", kAllTypes}}) {
        Operator clerk{office, Choosing(program, selection)};
        // The flag is cleared after the program has started and before F9, so it must be looked at
        // when the report is made. The office does hold a charge, so the empty list comes from the
        // flag and not from missing data.
        clerk.block().billingInstalled = 0;
        clerk.Type("<F9>");
        EXPECT_THAT(From(office.LastJob(), "*****", 9), ElementsAre(kNoRecords, kLastLine)) << program;
    }
}

TEST(TypeList, PrintsEachMediaTypeWithItsClientAndDefaults) {
    // Client 0000 is not on file and has no client codes, so the report has to print a substitute
    // text for both instead of leaving gaps.
    MediaTypeRecord agency = MediaType("0000", "FEES", "B");
    agency.clientNumbers = "";
    MediaTypeRecord radio = MediaType("0012", "RADIO", "GS");
    radio.billingGroup = "A";
    // A rebate category is enough to bring out the REBT line, even with no account beside it.
    radio.defaults.rebateCategory = "400";
    // The method shows two things: B gives BLD-UP with COMB, and GS gives GROSS with SEP, so the
    // second letter decides about the markup column.
    const auto firstLine = [](std::string_view client, std::string_view type, std::string_view method) {
        return At({{2, client},
                   {41, type},
                   {56, "101"},
                   {60, "Dana Whitcombe"},
                   {93, method},
                   {108, " 7.50"},
                   {115, "MKUP"},
                   {121, "4200.00 300"}});
    };
    const auto secondLine = [](std::string_view clientNumbers) {
        return At({{7, "Spring campaign"},
                   {60, clientNumbers},
                   {108, "15.00"},
                   {115, "COMM"},
                   {121, "4100.00 200"}});
    };
    // The types are passed with RADIO first, yet client 0000 must lead the list. The billing group
    // shares the line of the NET account, so it adds no line to the entry.
    EXPECT_EQ(ReportOffice({}, {radio, agency}).Print("TYPELIST", kAllTypes),
              Joined({TypeHeader(1),
                      {firstLine("0000 *** Not in file ***", "FEES", "BLD-UP  COMB"),
                       secondLine("(NO CLIENT CODES)"), At({{115, "NET"}, {121, "4000.00 100"}}), " ",
                       firstLine("0012 Birchwood Furniture", "RADIO", "GROSS   SEP"), secondLine("PO 7731"),
                       At({{115, "REBT"}, {129, "400"}}),
                       At({{7, "BILLING GROUP"}, {22, "A"}, {115, "NET"}, {121, "4000.00 100"}}), " ",
                       kLastLine}}));
}

TEST(TypeList, NoMediaTypeBeginsAfterLineFiftySix) {
    // The header has eight lines, and a media type four or, with a rebate account, five.
    std::vector<MediaTypeRecord> types;
    for (char letter = 'A'; letter <= 'M'; ++letter)
        types.push_back(MediaType("0012", Concat("TYPE ", letter)));
    EXPECT_EQ(Between(ReportOffice({}, types).Print("TYPELIST", kAllTypes), 57, 64), TypeHeader(2));
    for (MediaTypeRecord& type : std::span{types}.first(3)) type.defaults.rebateGlAccount = "4300.00";
    EXPECT_EQ(Between(ReportOffice({}, types).Print("TYPELIST", kAllTypes), 60, 67), TypeHeader(2));
}

TEST(TypeList, TakesTheMediaTypesThatLieInBothRanges) {
    const ReportOffice office{{},
                              {MediaType("0012", "PRESS"), MediaType("0012", "TV"),
                               MediaType("0025", "RADIO"), MediaType("0040", "TV")}};
    // Each entry has the name Dana on its first line, so searching for it yields one media type
    // per entry.
    const auto listed = [&](std::string_view ranges) {
        return Column(office.Print("TYPELIST", At({{1, ranges}, {33, "P"}})), "Dana", 41, 52);
    };
    EXPECT_THAT(listed("0012"), ElementsAre("PRESS", "TV"));
    // Both ranges must hold: PRESS lies below RADIO, and the second TV belongs to client 0040.
    EXPECT_THAT(listed("00120025RADIO       TV"), ElementsAre("TV", "RADIO"));
    EXPECT_THAT(listed("0041"), IsEmpty());
    // This reads the job left by the call for client 0041, so no other report may be printed in
    // between.
    EXPECT_EQ(office.LastJob(), Joined({TypeHeader(1), {kNoRecords, kLastLine}}));
}

}  // namespace
}  // namespace ordax::test
