// What a billing run leaves in the files.
#include "billing/ledgers.h"
#include "small_agency.h"

namespace ordax::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// The framework builds a new fixture for each test, so each one gets its own agency and its own
// run. The agency is declared before the clerk because the clerk is constructed from it. When a
// test body starts, the run is over and the clerk is back at the menu.
class BilledAgency : public testing::Test {
protected:
    BilledAgency() { clerk.Type(kBill); }

    SmallAgency agency;
    Operator clerk{agency};
};

// BILLRUN and BILLPOST each appear twice because another program runs between their two parts:
// QLXCOPY2 for the first, QLXREIDX for the second.
TEST_F(BilledAgency, WentThroughEveryStepAndLeftNoWorkingFile) {
    EXPECT_THAT(clerk.trail(),
                ElementsAre("ORDMENU", "QLXROPTS", "BILLRUN", "QLXCOPY2", "BILLRUN", "QLXSORT2", "BILLPOST",
                            "QLXREIDX", "BILLPOST", "INVPRINT", "ORDMENU"));
    EXPECT_EQ(agency.Read("QLXCOPY.A01"),
              "\"ARCHARG.DAT\",\"ARCHARG.NEW\",256\r\n\"ARCHARG.IDX\",\"ARCHARG.NKY\",256\r\n"
              "\"PRPOST.DAT\",\"PRPOST.NEW\",48\r\n\"MBGLTRAN.DAT\",\"MBGLTRAN.NEW\",75\r\n"
              "\"MB2GL.DAT\",\"MB2GL.NEW\",48\r\n\"MB2GL.IDX\",\"MB2GL.NKY\",256\r\n");
    EXPECT_EQ(agency.Read("BILLPOST.A01"), "ARCHARG\r\nMBAPPRVD\r\nMB2GL\r\nMBMASNEW\r\nAPXREF\r\n");
    EXPECT_EQ(agency.Read("MBEXT.DAT"), "\"2\",\"03\",\"05\",\"26\"\r\n");
    EXPECT_EQ(agency.Read("MBINVCTL.DAT"), "03-05-2026 AT 14:07:09\r\n");
    // The file is 412 + 1 + 99 = 512 bytes long, and the run leaves its mark in byte 413.
    EXPECT_EQ(agency.Read("ARCTLGL.DAT"), Concat(Blanks(412), '1', Blanks(99)));
    // The run uses 1000 to 1005, so 1006 is next. It is stored in five bytes with a leading blank,
    // though the invoices themselves show a leading zero.
    EXPECT_EQ(agency.NextInvoiceNumber(), " 1006");
    // MBMASNEW ends in .DAT and .IDX like the live files, so it has to be named in full here.
    for (const char* suffix : {".NEW", ".NKY", ".TMP", ".CMT", "MBMASNEW.DAT", "MBMASNEW.IDX"})
        EXPECT_THAT(agency.Snapshot(suffix), IsEmpty());

    const auto books = agency.Books();
    clerk.Type("I");
    EXPECT_EQ(agency.Books(), books) << "every index was up to date";
}

TEST_F(BilledAgency, KeepsBilledContractsAndWhatIsNotYetBilled) {
    EXPECT_THAT(
        agency.Listing("MBMASTER.DAT", 476, {{31, 32}, {250, 250}, {448, 452}, {467, 472}, {298, 307}}),
        ElementsAre("N1|I|01000|030526|          ",  // A Net charge loses its commission.
                    "N3|H|     |      |          ",  //
                    "N5|I|     |      |          ",  //
                    "N7|B|     |      |          ",  //
                    "T1|I|01002|030526|    300.00",  //
                    "B1|I|01005|030526|     75.00",  //
                    "M1|I|01005|030526|     60.00",  //
                    "W1|I|01004|030526|     15.00"));
}

TEST_F(BilledAgency, HasANumberedKeyForEachBilledCharge) {
    EXPECT_EQ(agency.Contracts("MBINVCE.DAT"), "N2 N1 R1 R2 T1 B1 M1 D1 W1 ");
    EXPECT_THAT(agency.Listing("MBINVCE.DAT", 476, {{250, 250}}), Each("B"));
    // Bytes 45 to 49 give the charge's record number in MBINVCE, and 50 to 54 its record number in
    // the new master, or 00000 if it was not kept. W1 is ninth of the billed charges but eighth in
    // the master. The group letter follows the client code in the key, so the charges of group A
    // sort after the ungrouped ones and share number 01005.
    EXPECT_THAT(agency.Listing("MBINKEYS.DAT", 54, {{1, 39}, {40, 44}, {45, 49}, {50, 54}}),
                ElementsAre("0001 NEWS        2602N2                |01000|    1|00000",
                            "0001 NEWS        2603N1                |01000|    2|    1",
                            "0001 RADIO       2603R1                |01001|    3|00000",
                            "0001 RADIO       2603R2                |01001|    4|00000",
                            "0001 TV          2603T1                |01002|    5|    5",
                            "0002 MAIL        2603D1                |01003|    8|00000",
                            "0002 WEB         2603W1                |01004|    9|    8",
                            "0002ABOARDS      2603B1                |01005|    6|    6",
                            "0002AMAGS        2512M1                |01005|    7|    7"));
}

TEST_F(BilledAgency, CreditsEachBillingLineAndDebitsTheirTotal) {
    const std::vector<std::string> journal =
        agency.Listing("MBGLTRAN.DAT", 75, {{1, 45}, {46, 55}, {56, 65}, {66, 75}});
    // There are 25 credits, one for each amount billed that is not zero, and 9 debits, one for
    // each charge. R1 credits 850 + 50 + 150 - 20 and debits 1030. N1 bills its net alone, so its
    // commission of 15.00 gets no line, nor does the zero rebate of B1.
    ASSERT_THAT(journal, SizeIs(34));
    EXPECT_THAT(
        std::span{journal}.first(9),
        ElementsAre("4000.000001NEWS        2602N2                |          |    -30.00|01000     ",
                    "1200.000001NEWS        2602N2                |-    30.00|          |01000     ",
                    "4000.000001NEWS        2603N1                |          |    100.00|01000     ",
                    "1200.000001NEWS        2603N1                |    100.00|          |01000     ",
                    "4000.000001RADIO       2603R1                |          |    850.00|01001     ",
                    "4020.000001RADIO       2603R1                |          |     50.00|01001     ",
                    "4010.050001RADIO       2603R1                |          |    150.00|01001     ",
                    "4030.000001RADIO       2603R1                |          |    -20.00|01001     ",
                    "1200.000001RADIO       2603R1                |   1030.00|          |01001     "));
    // The journal is summed by account, in the order in which accounts first occur there. The
    // credits 4195.50 + 351.25 + 675.00 - 95.00 equal the debit of 5126.75. The month is 2603
    // throughout, even for N2 of February and M1 of December.
    EXPECT_THAT(agency.Listing("MB2GL.DAT", 48, {{1, 7}, {8, 11}, {12, 23}, {24, 35}, {36, 48}}),
                ElementsAre("4000.00|2603|         .00|     4195.50|             ",
                            "1200.00|2603|     5126.75|         .00|             ",
                            "4020.00|2603|         .00|      351.25|             ",
                            "4010.05|2603|         .00|      675.00|             ",
                            "4030.00|2603|         .00|-      95.00|             "));
}

TEST_F(BilledAgency, HasOneReceivableForEachInvoice) {
    // Invoice 01000 is 100.00 less the credit of 30.00. Invoice 01001 adds up the discounts of R1
    // and R2, 10.00 + 5.00, and takes the earlier of their last days, March 10. The discount of T1
    // ended on March 4, so it counts as none, and an invoice without a discount carries the run
    // date.
    EXPECT_THAT(agency.Listing("ARCHARG.DAT", 256, {{1, 10}, {21, 31}, {47, 61}, {103, 113}, {119, 124}}),
                ElementsAre("C000101000|      70.00|Newspapers     |       2.00|260331",
                            "C000101001|    1230.50|Radio spots    |      15.00|260310",
                            "C000101002|    2400.00|Television     |        .00|260305",
                            "C000201003|     345.00|Direct mail    |        .00|260305",
                            "C000201004|     102.00|Web banners    |        .00|260305",
                            "C000201005|     979.25|Spring campaign|        .00|260305"));
    EXPECT_THAT(agency.Listing("ARCHARG.DAT", 256, {{11, 20}, {32, 46}, {91, 102}, {114, 118}, {125, 256}}),
                Each("2603260305|              M|    A01     |    Y|2603051407260305140709" + Blanks(110)));
}

// The amounts are net only: 850.00 + 170.50 for the two radio charges. W1 has source C and gets no
// row although it names a vendor invoice. D1 names none and gets no row either.
TEST_F(BilledAgency, TiesEachVendorInvoiceToTheClientInvoicesThatBilledIt) {
    EXPECT_THAT(agency.Listing("APXREF.DAT", 64, {{1, 16}, {17, 27}, {28, 41}, {42, 64}}),
                ElementsAre("M     -30.00    |01000030526|00000047110123|                  M    ",
                            "M    1020.50    |01001030526|00000047110123|                  M    "));
}

TEST_F(BilledAgency, PostsProfitForBilledLinesAndTheNetOfACancelledCharge) {
    const std::vector<std::string> postings = agency.Listing("PRPOST.DAT", 48, {{1, 12}, {13, 15}, {16, 27}});
    // These are the 25 credited amounts of the journal and the net of the cancelled N4, which is
    // the 40.00 below.
    ASSERT_THAT(postings, SizeIs(26));
    EXPECT_THAT(std::span{postings}.first(7),
                ElementsAre("000100002603|100|      -30.00", "000100002603|100|      100.00",
                            "000100002603|100|       40.00", "000100002603|100|      850.00",
                            "000100002603|120|       50.00", "000100002603|110|      150.00",
                            "000100002603|130|      -20.00"));
    EXPECT_THAT(agency.Listing("PRPOST.DAT", 48, {{28, 48}}), Each("        M          \r\n"));
}

TEST(Posting, AnInterfaceThatIsOffKeepsItsFilesAndChangesNoOther) {
    const SmallAgency allOn;
    // This copy is taken before the run, because it shows what a file must still hold when its
    // interface is off.
    const auto before = allOn.Books();
    Operator{allOn}.Type(kBill);
    const std::map<std::string, std::vector<std::string>> filesOf{
        {"receivables", {"ARCHARG.DAT", "ARCHARG.IDX", "ARCTLGL.DAT"}},
        {"payables", {"APXREF.DAT", "APXREF.IDX"}},
        {"profit_reporting", {"PRPOST.DAT"}},
        {"general_ledger", {}},  // The journal is written even so.
    };
    for (const auto& [interface, untouched] : filesOf) {
        const SmallAgency agency;
        agency.Set(interface, "no");
        Operator{agency}.Type(kBill);
        auto expected = allOn.Books();
        // The expected books are those of the full run, with the files of this one interface put
        // back as they were. This works because two new agencies billed alike end up with equal
        // files. A name that is not in the earlier copy makes at() throw.
        for (const std::string& name : untouched) expected[name] = before.at(name);
        EXPECT_EQ(agency.Books(), expected) << interface;
    }
}

TEST(Posting, WithEveryInterfaceOffNoAccountIsNeededAndTheListsAreShort) {
    const SmallAgency agency;
    for (const char* interface : {"receivables", "payables", "profit_reporting", "general_ledger"})
        agency.Set(interface, "no");
    agency.ChangeCharge("T1", [](BillingRecord& charge) {
        charge.netGlAccount = "";
        charge.netCategory = "";
    });
    // Without the final Esc the clerk stays at the printer prompt, which is the screen checked
    // here.
    EXPECT_THAT(Operator{agency}.Type("B<F9>"), Shows("Ready the printer"));
    EXPECT_THAT(agency.Read("QLXCOPY.A01"), testing::StartsWith("\"MBGLTRAN.DAT\""));
    // ARCHARG stays on this list with receivables off, whereas APXREF drops out with payables.
    EXPECT_EQ(agency.Read("BILLPOST.A01"), "ARCHARG\r\nMBAPPRVD\r\nMB2GL\r\nMBMASNEW\r\n");
    EXPECT_EQ(agency.Read("ARCHARG.NEW"), "");
}

// An approval names either one media type of a client, as in 0001TV, or with the client code alone
// all of that client's charges.
TEST(Posting, ApprovedOnlyBillsApprovedMediaTypesAndClientsAndUsesUpTheApprovals) {
    const SmallAgency agency;
    agency.Fill(ApprovalFile(), {RecordFrom<ApprovalRecord>("0001TV"), RecordFrom<ApprovalRecord>("0002")});
    Operator{agency}.Type("B2<F9><Esc>");
    EXPECT_EQ(agency.Contracts("MBINVCE.DAT"), "T1 B1 M1 D1 W1 ");
    // N4, N8 and N9 leave the master although their media type was not approved. N6 stays here,
    // but leaves it when everything is billed.
    EXPECT_EQ(agency.Contracts("MBMASTER.DAT"), "N2 N1 N3 N5 N6 N7 R1 R2 T1 B1 M1 W1 ");
    EXPECT_EQ(agency.Read("MBEXT.DAT"), "\"3\",\"03\",\"05\",\"26\"\r\n");
    EXPECT_EQ(agency.Read("MBAPPRVD.DAT"), "");
}

// The charge is for March while the period is February, and both ledgers take 2602 from the
// period. A sum of one line keeps the ten bytes of the journal amount, with two blanks after it
// and an empty opposite column instead of .00. The discount ends on the run date and still counts.
TEST(Posting, ASummaryOfOneLineKeepsItsTextAndADiscountIsGoodOnItsLastDay) {
    const SmallAgency agency;
    agency.SetPeriod("022026");
    agency.SetCharges({{"0001", "NEWS", "N1", "BC", "0326", "100.00", "", "", "", "2.00", "030526"}});
    Operator{agency}.Type(kBill);
    EXPECT_THAT(
        agency.Listing("MB2GL.DAT", 48, {{1, 11}, {12, 23}, {24, 35}}),
        ElementsAre("4000.002602|            |    100.00  ", "1200.002602|    100.00  |            "));
    EXPECT_THAT(agency.Listing("ARCHARG.DAT", 256, {{11, 14}, {103, 113}}), ElementsAre("2602|       2.00"));
}

TEST(Posting, AShortReceivablesControlFileKeepsWhatItHolds) {
    const SmallAgency agency;
    agency.Write("ARCTLGL.DAT", "1200.00");
    Operator{agency}.Type(kBill);
    // The seven bytes are padded to 412, so the mark lands in byte 413 as in a file of full
    // length.
    EXPECT_EQ(agency.Read("ARCTLGL.DAT"), Concat("1200.00", Blanks(405), '1', Blanks(99)));
}

// Two clients make two invoices in each case. A blank or zero counter starts at 01000. When 99999
// is used for the first invoice, the second gets 01001, but when it is used for the last, 00000 is
// stored.
TEST(Posting, InvoiceNumbersStartAtAThousandAndWrap) {
    struct Case {
        const char *stored, *first, *second, *storedAfter;
    };
    for (const Case& test :
         {Case{"     ", "01000", "01001", " 1002"}, Case{"00000", "01000", "01001", " 1002"},
          Case{"99998", "99998", "99999", "00000"}, Case{"99999", "99999", "01001", " 1002"}}) {
        const SmallAgency agency;
        agency.SetCharges(
            {{"0001", "TV", "T1", "BC", "0326", "1.00"}, {"0002", "WEB", "W1", "BC", "0326", "1.00"}});
        agency.SetNextInvoiceNumber(test.stored);
        Operator{agency}.Type(kBill);
        EXPECT_THAT(agency.Listing("MBINKEYS.DAT", 54, {{40, 44}}), ElementsAre(test.first, test.second));
        EXPECT_EQ(agency.NextInvoiceNumber(), test.storedAfter);
    }
}

TEST(Posting, AmountsAreRoundedAsTheLedgersExpectAndNeverLoseADigit) {
    const std::vector<std::pair<double, std::optional<std::string>>> tenWide{
        {0.005, "       .01"},      {-0.005, "       .00"},     {-5, "-     5.00"},
        {9999999.99, "9999999.99"}, {-999999.99, "-999999.99"}, {10000000, std::nullopt},
        {-1000000, std::nullopt},
    };
    // Halves go up, not away from zero, so -0.005 becomes .00. The minus sign takes the first
    // column. An amount that needs more than ten bytes, such as 10000000.00 with eleven, gives no
    // text instead of a shortened one.
    for (const auto& [amount, text] : tenWide) EXPECT_EQ(FormatAmount(amount, 10), text) << amount;
    // MoneyText does not pad, and keeps the sign of an amount that rounds to zero. The double
    // nearest to 0.995 lies just below it, hence 0.99.
    for (const auto& [amount, text] : std::map<double, std::string>{
             {2468.5, "2468.50"}, {-3, "-3.00"}, {0.996, "1.00"}, {0.995, "0.99"}, {-0.004, "-0.00"}}) {
        EXPECT_EQ(MoneyText(amount), text);
    }
}

}  // namespace
}  // namespace ordax::test
