/*
 * Types keys into the charge entry program as a clerk would, then checks the cursor, the screen
 * and the bytes that reached the master file and the station's log. The fixture gives a test its
 * own office with a clerk already in CHGENTRY, and reads charges back from disk rather than from
 * the form. Keys move from field to field, so the counts given to Pass and to <Up> depend on the
 * order of the fields. Many expected amounts also rest on percentages that the office's sample
 * data fills in and no test types.
 */
#include "engine/form_filling.h"
#include "records/file_dictionary.h"

namespace ordax::test {
namespace {

using testing::AllOf;
using testing::Not;

/// From the gross amount on: 1000.00, with 15% commission and 10% markup.
const std::string kUsualAmounts = "1000<Enter>15" + Pass(3) + "10";

/// Net, commission, markup and rebate as they are stored, with a blank between them.
std::string LinesOfCharge(const BillingRecord& charge) {
    // BytesAt counts from 1 and includes both ends, so 318 to 327 is ten bytes. A blank field
    // trims to nothing but keeps its separator, which is why a net alone gives "850.00" and three
    // blanks.
    return Concat(Trim(BytesAt(charge, 318, 327)), ' ', Trim(BytesAt(charge, 298, 307)), ' ',
                  Trim(BytesAt(charge, 418, 427)), ' ', Trim(BytesAt(charge, 428, 437)));
}

class ChargeEntry : public testing::Test {
protected:
    BillingRecord FirstCharge() const { return office.Records(MasterFile()).front(); }
    BillingRecord LastCharge() const { return office.Records(MasterFile()).back(); }
    std::vector<AuditRecord> Log() const { return office.Records<AuditRecord>("MBLOGA01.DAT"); }

    const Office office;
    Operator clerk{office, {.program = "CHGENTRY"}};
};

TEST_F(ChargeEntry, EveryFieldGoesToItsOwnBytes) {
    clerk.Type("<F1>40<Enter>k1<Enter>outdoor<Enter>4<Enter><Enter>i<Enter>h<Enter>");
    clerk.Type("One<Enter>Two<Enter>Three<Enter>Four<Enter>v7<Enter>x12<Enter>");
    clerk.Type("1000<Enter>12.5" + Pass(3) + "8" + Pass(13) + "2" + Pass(2) +
               "5<Enter>9<Enter>27<Enter>Note<Enter>");
    const auto line = [](const char* text) { return LeftJustify(text, 50); };
    // The image is in byte order, not in the order of typing. Computed are the commission, 12.5%
    // of 1000.00 = 125.00; the net, 875.00; the markup, 8% of the gross = 80.00; the rebate of the
    // commission, -125.00; and the discount, 2% of the net = 17.50.
    const std::string expected = Concat(
        "0040", "030526", "OUTDOOR     ", "1407", "0426", "K1                ", line("One"), line("Two"),
        line("Three"), line("Four"), "IH     ", "    875.00", " 8.00", " ", "   1000.00", "12.50", " 2.00",
        "050927", "    125.004100.00200", "    875.004000.00100", "     17.50", "4200.00300", line("Note"),
        "    125.00", "     80.00", "   -125.004300.00400", "     ", "00V7", "0000000X12", Blanks(10));
    EXPECT_EQ(ImageOf(LastCharge()), expected);
    EXPECT_EQ(office.Read("MBLOGA01.DAT"), expected + "ADDED   ");
}

TEST_F(ChargeEntry, EachBillingMethodWorksOutItsOwnLines) {
    // The total is the sum of the four lines. With a gross of 1000.00, Closed adds 10% of the
    // gross: 850 + 150 + 100 = 1100. Build-up takes the commission off that markup: 100 - 150 =
    // -50, total 950. Open marks up the net and gives the commission back: 850 + 150 + 85 - 150 =
    // 935.
    const struct {
        const char *client, *mediaType, *method, *lines, *total;
    } cases[] = {
        {"63", "directory", "Net (gross less commission)", "850.00   ", "    850.00"},
        {"12", "newspaper", "Gross (bill commission or markup)", "850.00 150.00 0.00 0.00", "   1000.00"},
        {"25", "radio", "Closed (markup gross amount)", "850.00 150.00 100.00 0.00", "   1100.00"},
        {"25", "tv", "Build-up (markup of gross less commission)", "850.00 150.00 -50.00 0.00", "    950.00"},
        {"40", "outdoor", "Rebate (markup of gross less commission)", "850.00 150.00 100.00 -150.00",
         "    950.00"},
        {"40", "online", "Open (markup net, rebate commission)", "850.00 150.00 85.00 -150.00", "    935.00"},
    };
    clerk.Type("<F1>");
    for (const auto& [client, mediaType, method, lines, total] : cases) {
        clerk.Type(NewCharge(client, mediaType) + kUsualAmounts + "<Enter>");
        EXPECT_EQ(clerk.row(14), Concat("Client             ", method));
        EXPECT_EQ(TextAt(clerk, 20, 20, 10), total);
        clerk.Type("<F9>");
        EXPECT_EQ(LinesOfCharge(LastCharge()), lines) << method;
        EXPECT_EQ(ImageOf(Log().back()), Concat(ImageOf(LastCharge()), "ADDED   "));
    }
    EXPECT_EQ(Log().size(), 6);
}

TEST_F(ChargeEntry, GrossBillingMarksUpTheNetWhenThereIsNoCommission) {
    // No markup percentage is typed, so the one already in the form applies: 17.65% of -500.00 is
    // -88.25. With a commission, the same method leaves the markup at 0.00.
    clerk.Type("<F1>" + NewCharge("12", "newspaper") + "-500<Enter>0<F9>");
    EXPECT_EQ(LinesOfCharge(LastCharge()), "-500.00 0.00 -88.25 0.00");
}

TEST_F(ChargeEntry, NetBillingLeavesTheOtherLinesBlankAndOutOfReach) {
    clerk.Type("<F1>" + NewCharge("63", "directory") + "100" + Pass(8));
    EXPECT_THAT(clerk, HasCursorAt(21, 20));
    clerk.Type("<F9>");
    // These ranges span several neighbouring fields, amounts as well as their accounts and
    // categories. Under net billing they are stored as blanks, not as 0.00, so a reader of the
    // file must accept an empty amount.
    EXPECT_EQ(BytesAt(LastCharge(), 292, 317), Blanks(26));
    EXPECT_EQ(BytesAt(LastCharge(), 338, 407), Blanks(70));
    EXPECT_EQ(BytesAt(LastCharge(), 418, 447), Blanks(30));
}

TEST_F(ChargeEntry, TheClientAndItsMediaTypeMustBeOnFile) {
    clerk.Type("<F1>13<Enter>");
    EXPECT_EQ(TextAt(clerk, 3, 18, 25), "0013 *** Not in file *** ");
    clerk.Type("12<Enter>k1<Enter>radio<Enter>");
    EXPECT_EQ(TextAt(clerk, 3, 23, 21), "Birchwood Furniture  ");
    EXPECT_EQ(TextAt(clerk, 6, 18, 30), "*** Not in media type file ***");
    EXPECT_EQ(clerk.TakeBeeps(), 2);
    EXPECT_THAT(clerk.Type("<F5>"), AllOf(Shows("MAGAZINE"), Not(Shows("Radio spots"))));
}

TEST_F(ChargeEntry, ABillingMonthThatIsPastOrAYearAheadIsWarnedOfButTaken) {
    // The office's date is in March 2026. A month is early enough up to eleven months ahead: 2/27
    // passes and 3/27, exactly twelve months on, is warned of. The year counts before the month,
    // so 12/25 is past although 12 is greater than 3.
    const std::pair<const char*, const char*> cases[] = {
        {"2<Enter>26", "**Warning date is prior to current date**"},
        {"3<Enter>26", ""},
        {"3<Enter>27", "**Warning billing is more than one year in advance.**"},
        {"2<Enter>27", ""},
        {"12<Enter>25", "**Warning date is prior to current date**"},
    };
    clerk.Type(FindContract("BF-1001") + "<F2>" + Pass(3));
    for (const auto& [month, warning] : cases) {
        EXPECT_THAT(clerk.Type(Concat(month, "<Enter>")), HasCursorAt(4, 60));
        EXPECT_EQ(Trim(clerk.row(23)), warning) << month;
        EXPECT_EQ(clerk.TakeBeeps(), *warning != '\0' ? 1 : 0);
        clerk.Type("<Up><Up>").TakeBeeps();
    }
    // The loop ends on the month with 12/25 in the form. Pass(3) reaches the status, and after the
    // i two <Up> lead back to the year, which is then left without a warning.
    EXPECT_EQ(clerk.Type(Pass(3) + "i<Up><Up><Enter>").row(23), "") << "not for an invoiced charge";
}

TEST_F(ChargeEntry, AVendorsInvoiceOrAnAdjustmentNeedsItsNumber) {
    for (const char* source : {"i", "a"}) {
        clerk.Type(FindContract("BF-1001") + "<F2>" + Pass(5) + source + "<F9>");
        EXPECT_THAT(clerk, HasCursorAt(12, 60)) << source;
        clerk.Type("<Esc>");
    }
}

TEST_F(ChargeEntry, TheVendorNetMustAgreeAndTheClientNetShould) {
    clerk.Type("<F1>" + NewCharge("12", "newspaper") + "1000" + Pass(2) + "100<Enter>899.99<Enter>");
    EXPECT_EQ(clerk.row(23), Centred("Gross less commission is not equal to net amount."));
    EXPECT_THAT(clerk, HasCursorAt(13, 64));
    EXPECT_EQ(clerk.Type("900" + Pass(2) + "0<Enter>").row(23), "");
    EXPECT_THAT(clerk, HasCursorAt(17, 20)) << "a line without an amount needs no account";

    // The x is swallowed: the warning holds the keyboard until <Esc>, and the cursor is then still
    // at the start of the account. The total follows the lines as typed, 800.00 + 100.00 of
    // commission, not the vendor's gross of 1000.00.
    EXPECT_EQ(clerk.Type("<Up>800<Enter>x").row(23),
              Centred("**WARNING: Client net billing does not equal vendor net charge.  Press <Esc>."));
    EXPECT_THAT(clerk.Type("<Esc>"), AllOf(HasCursorAt(16, 42), Not(Shows("WARNING"))));
    EXPECT_EQ(TextAt(clerk, 20, 20, 10), "    900.00");
}

TEST_F(ChargeEntry, AccountsAndCategoriesAreLookedUp) {
    const std::tuple<const char*, const char*, int> steps[] = {
        {"4001", "4001.00 = *** Not in file ***", 42},
        {"9000", "9000.00 = *** MEMO account not allowed", 42},
        {"1250", "1250.00 = Unbilled media", 67},
        {"7", "007 = *** Not in file ***", 67},
        {"400", "400 = Rebates", 20},
    };
    clerk.Type("<F1>" + NewCharge("12", "newspaper") + "100" + Pass(6));
    for (const auto& [code, text, column] : steps) {
        EXPECT_EQ(Mid(clerk.Type(Concat(code, "<Enter>")).row(20), 32, 49), text);
        EXPECT_EQ(clerk.cursor().second, column) << code;
    }
}

TEST(ChargeEntryAlone, WithoutTheLedgerAndProfitReportingAnyCodeButABlankIsTaken) {
    const Office office;
    office.Set("general_ledger", "no");
    office.Set("profit_reporting", "no");
    // Both files are removed so that the test would fail if the program still looked a code up.
    // The codes are then just filled out, 7 to 0007.00 and 8 to 008.
    office.files().Remove("GLACCTNN.DAT");
    office.files().Remove("PRCAT.DAT");
    Operator clerk{office, {.program = "CHGENTRY"}};
    clerk.Type("<F1>" + NewCharge("12", "newspaper") + "100" + Pass(6));
    EXPECT_THAT(clerk.Type("<F5> <Enter>"), HasCursorAt(16, 42));
    clerk.Type("7<Enter>8<F9>");
    EXPECT_EQ(BytesAt(office.Records(MasterFile()).back(), 328, 337), "0007.00008");
}

TEST_F(ChargeEntry, AmountsEnteredByHandSurviveGoingBackWithEitherKey) {
    // Pass(7) leads from the markup percentage to the markup amount, where 77 replaces the
    // computed 100.00. Eleven fields back is the gross, so the way there and back crosses the
    // fields that the markup is computed from.
    clerk.Type("<F1>" + NewCharge("25", "radio") + kUsualAmounts + Pass(7) + "77");
    for (const char* back : {"<Up>", "<ShiftTab>"}) {
        EXPECT_THAT(clerk.Type(Times(11, back)), HasCursorAt(13, 11));
        EXPECT_EQ(TextAt(clerk.Type(Pass(11)), 18, 20, 10), "     77.00") << back;
    }
    clerk.Type("<F9><Esc>" + FindContract("K1") + "<F2><F9>");
    EXPECT_EQ(LinesOfCharge(LastCharge()), "850.00 150.00 77.00 0.00");
}

TEST_F(ChargeEntry, AnInvoicedChargeIsNotRecomputed) {
    clerk.Type(FindContract("BF-1001") + "<F2>" + Pass(6) + "i" + Pass(8) + "50<F9>");
    EXPECT_EQ(BytesAt(FirstCharge(), 282, 286), "50.00");
    EXPECT_EQ(LinesOfCharge(FirstCharge()), "2040.00 360.00 0.00 0.00");
}

TEST_F(ChargeEntry, AnAmountThatWouldNotFitRefusesTheFieldThatCausedIt) {
    // At 20% the rebate would be -1200000.00, eleven characters for a field of ten bytes, so the
    // percentage is refused. At 10% it is -600000.00, which just fits. The markup is the form's
    // own 12%, 720000.00.
    clerk.Type("<F1>" + NewCharge("40", "outdoor") + "6000000<Enter>20<Enter>");
    EXPECT_THAT(clerk, AllOf(HasCursorAt(13, 39), Shows("too large")));
    EXPECT_THAT(clerk.Type("<Up><Enter>"), HasCursorAt(13, 39)) << "the field can be reached again";
    EXPECT_THAT(clerk.Type("<F9>"), HasCursorAt(13, 39)) << "but not passed";
    EXPECT_EQ(clerk.Type("10<Enter>").row(23), "");
    clerk.Type("<F9>");
    EXPECT_EQ(LinesOfCharge(LastCharge()), "5400000.00 600000.00 720000.00 -600000.00");
}

TEST_F(ChargeEntry, ATotalThatNoAmountCanHoldIsRefusedAtTheGross) {
    const std::size_t charges = office.Records(MasterFile()).size();
    // Closed, 15% commission, 5% markup: 8499999.99 + 1500000.00 + 500000.00.
    clerk.Type("<F1>" + NewCharge("25", "radio") + "9999999.99<Enter>");
    EXPECT_THAT(clerk, AllOf(HasCursorAt(13, 11), Shows("The total would be too large")));
    EXPECT_THAT(clerk.Type("<Up><F9>"), HasCursorAt(13, 11));
    clerk.Type("9000000<F9>");
    EXPECT_EQ(LinesOfCharge(LastCharge()), "7650000.00 1350000.00 450000.00 0.00");

    // A markup typed by hand: 850.00 + 150.00 + 9999999.00.
    clerk.Type(NewCharge("25", "radio", "K2") + "1000" + Pass(11) + "9999999<F9>");
    // The sum is 10000999.00, too long for ten characters, and <F9> returns to the gross instead
    // of saving. A new gross recomputes the typed markup as well: 5% of 2000.00 is 100.00.
    EXPECT_THAT(clerk, AllOf(HasCursorAt(13, 11), Shows("The total would be too large")));
    EXPECT_EQ(office.Records(MasterFile()).size(), charges + 1);
    clerk.Type("2000<F9>");
    EXPECT_EQ(LinesOfCharge(LastCharge()), "1700.00 300.00 100.00 0.00");
    EXPECT_EQ(office.Records(MasterFile()).size(), charges + 2);
}

TEST_F(ChargeEntry, WithoutADiscountThereIsNoExpiryDate) {
    // <PgDn> goes to the last field, the note, and five <Up> pass the three parts of the expiry
    // date and the discount amount to reach its percentage. <Enter> on the last field saves.
    clerk.Type(FindContract("BF-1001") + "<F2><PgDn>" + Times(5, "<Up>"));
    EXPECT_THAT(clerk.Type("0" + Pass(2)), HasCursorAt(22, 20));
    clerk.Type("<Enter>");
    EXPECT_EQ(BytesAt(FirstCharge(), 287, 297), " 0.00      ");
    EXPECT_EQ(BytesAt(FirstCharge(), 338, 347), "      0.00");
}

TEST_F(ChargeEntry, WhatWasTypedOutlivesWindowsAndKeysThatOnlyBeep) {
    clerk.Type("<F1>1<F5><Esc>2<Enter>k1<Enter>newspaper" + Pass(3) + "c" + Pass(2));
    // The <F12> window opens between <Ins> and the first b, so insert mode and the cursor before
    // the c must both outlast it: "ac" becomes "abbc". Further on, the first of the two <F9>
    // brings the result 10 into the commission percentage, and the second saves the charge.
    clerk.Type("Spring cam<F5>paign<Enter>ac<Left><Ins><F12><Esc>b<F3>b<Enter>?<Esc>New" + Pass(4));
    clerk.Type("12<F12><Esc>50<Enter><F12>(4+6<Enter>)<F9><F9>");
    const BillingRecord charge = LastCharge();
    EXPECT_EQ(BytesAt(charge, 1, 4), "0012");
    EXPECT_EQ(BytesAt(charge, 49, 151), LeftJustify("Spring campaign", 50) + LeftJustify("abbc", 50) + "New");
    EXPECT_EQ(BytesAt(charge, 272, 286), "   1250.0010.00");
}

TEST_F(ChargeEntry, ADiscountIsRecomputedOnlyWhenItsPercentageOrTheNetChanges) {
    const BillingRecord sample = FirstCharge();  // Its net is 2,040.00.
    const std::string toPercent = "<PgDn>" + Times(5, "<Up>");
    // The stored 25.00 matches neither percentage, so a needless recomputation would show. 3% of
    // 2,040.00 is 61.20; a gross of 1000 makes the net 850.00 and the discount 17.00. An amount
    // typed after its percentage, 7.00, stays when the cursor goes back over the percentage.
    const struct {
        const char *status, *percent;
        std::string keys;
        const char* discount;
    } cases[] = {
        {"B", " 2.00", "", "     25.00"},
        {"B", " 0.00", "", "     25.00"},
        {"B", " 2.00", toPercent + "3", "     61.20"},
        {"B", " 2.00", toPercent + "3<Enter>7<Up>", "      7.00"},
        {"B", " 2.00", kToGross + "1000", "     17.00"},
        {"I", " 2.00", toPercent + "3", "     25.00"},
    };
    for (const auto& [status, percent, keys, discount] : cases) {
        BillingRecord charge = sample;
        charge.status = status;
        charge.discountPercent = percent;
        charge.discountAmount = "     25.00";
        office.Fill(MasterFile(), {charge});
        EXPECT_THAT(Operator(office, {.station = "B02"}).Type("1<F4><F9><F2>" + keys + "<F9>"),
                    IsAtRecordMenu());
        EXPECT_EQ(BytesAt(FirstCharge(), 338, 347), discount) << keys;
        EXPECT_EQ(BytesAt(FirstCharge(), 292, 297), "041526") << keys;
    }
}

TEST_F(ChargeEntry, TheDiscountThatAnotherUserTypedSurvivesTheConflict) {
    clerk.Type(FindContract("BF-1001") + "<F2>");
    // The other user leaves a percentage of 3 with an amount of 7.00. If the clerk's second <F9>
    // recomputed the discount, it would come out as 61.20.
    Operator{office, {.station = "B02"}}.Type("1" + FindContract("BF-1001") + "<F2><PgDn>" +
                                              Times(5, "<Up>") + "3<Enter>7<F9>");
    EXPECT_THAT(clerk.Type("<F9>"), Shows("Changed by another user."));
    EXPECT_THAT(clerk.Type(" <F9>"), IsAtRecordMenu());
    EXPECT_EQ(BytesAt(FirstCharge(), 338, 347), "      7.00");
}

TEST_F(ChargeEntry, AFieldThatIsLeftAsItWasEnteredRecomputesNothing) {
    clerk.Type("<F1>" + NewCharge("25", "radio") + kUsualAmounts + Pass(7) + "77" + Times(6, "<Up>"));
    ASSERT_THAT(clerk, HasCursorAt(16, 20));
    // A typing error, and back over the fields before it; then another that is put right on the spot.
    clerk.Type("8x<Up><Up><Up><Up><Up>1x<Enter>1000" + Pass(5) + "850<F9>");
    EXPECT_EQ(LinesOfCharge(LastCharge()), "850.00 150.00 77.00 0.00");
}

TEST_F(ChargeEntry, AStampIsOfOneMoment) {
    clerk.Type("<F1>12<Enter>k1<Enter>newspaper" + Pass(3) + "c<Enter>");
    clerk.now() = {2026, 12, 31, 23, 59, 59};
    // The clock jumps to the new year once it has been read. A date and a time taken in two
    // readings would mix the two moments, for instance 123126 with 0000.
    clerk.TickAfterNextReading({2027, 1, 1, 0, 0, 0});
    clerk.Type("<Enter>Spots" + Pass(6) + "100<F9>");
    EXPECT_EQ(BytesAt(LastCharge(), 5, 10) + BytesAt(LastCharge(), 23, 26), "1231262359");
}

TEST_F(ChargeEntry, AnErrorInALookUpListNamesThatListsFile) {
    office.files().Open("CLIENT.DAT", OpenMode::Update).Write(0, "9999");
    EXPECT_THAT(clerk.Type("<F1><F5>"), Shows("File CLIENT  Operation 6"));
}

TEST_F(ChargeEntry, TheLogHasAChargeBeforeAndAfterItsChangeAndAtItsDeletion) {
    BillingRecord billed = FirstCharge();
    billed.invoiceNumber = " 1001";
    billed.invoiceDate = StoredDate::Of(kNow);
    billed.reserved2 = "kept";
    clerk.Type("<Esc>");
    office.Fill(MasterFile(), {billed});

    clerk.now() = {2026, 3, 6, 9, 30, 0};
    clerk.Type("1<F4><F9><F2>" + Pass(6) + "h<F9>");
    clerk.now() = {2027, 1, 2, 3, 4, 0};
    clerk.Type("<F3>y<Enter>");

    const std::string before{ImageOf(billed)};
    const auto changed = [&](const char* date, const char* time) {
        // These offsets count from 0, unlike those of BytesAt: 4 is byte 5, the date, 22 the time
        // and 249 the status. The deleted charge is logged with the moment of its deletion, not of
        // its last change.
        return std::string{before}.replace(4, 6, date).replace(22, 4, time).replace(249, 1, "H");
    };
    EXPECT_EQ(office.Read("MBLOGA01.DAT"), Concat(before, "CHANGED ", changed("030626", "0930"), "CHG TO  ",
                                                  changed("010227", "0304"), "DELETED "));
}

TEST_F(ChargeEntry, TheDictionaryIsNeededOnlyToCreateALog) {
    clerk.Type("<Esc>");
    std::vector<FileDictionary> entries = office.Records<FileDictionary>("ORIDX.DAT");
    std::erase_if(entries, [](const FileDictionary& entry) { return Trim(entry.fileName) == "MBLOG?"; });
    office.Fill(KeyedFileOf<FileDictionary>{DictionaryFile()}, entries);

    EXPECT_THAT(clerk.Type("1"), IsAtEntryMenu());
    // The first clerk was in the program at its station before the entry was removed, so the log
    // there exists and the program starts. B02 has none yet, and creating one needs the
    // dictionary.
    Operator other{office, {.program = "CHGENTRY", .station = "B02"}};
    EXPECT_THAT(other, Shows("Error 244"));
    EXPECT_THAT(other.Type("x"), IsIn("ORDMENU"));
}

}  // namespace
}  // namespace ordax::test
