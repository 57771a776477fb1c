/*
 * Prints the log of charge entry as a verification list and compares it line by line with pages
 * built from Header, Entry and Totals. ListOf writes a log directly and runs the report; the tests
 * near the end work the menu as a clerk does, so that the log comes from charge entry itself. They
 * follow the log through its whole life: written, printed, deleted once the clerk confirms, and
 * started anew.
 */
#include "report_office.h"

namespace ordax::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view kLog = "MBLOGA01.DAT";
constexpr std::string_view kLogIndex = "MBLOGA01.IDX";
// The row as it stands with no answer in it; a refused answer must bring it back to this.
const std::string kQuestion = "           Did it print ok? (Y/N) _";

// Eleven lines, a number that the page arithmetic below relies on.
Lines Header(int page) {
    return {
        kSetup,
        " ",
        " ",
        At({{2, "05MAR26   14:07"},
            {52, "DATA ENTRY VERIFICATION LIST"},
            {121, "PAGE " + std::to_string(page)}}),
        At({{2, "MB"}, {57, "MEDIA BILLING"}}),
        " ",
        "                                                                           ----------------------BILLING----------------------",
        "         RECORD   CLIENT/MEDIA TYPE           VENDOR GROSS  DISC %            NET AMT     COMM. AMT   MARKUP AMT   REBATE AMT",
        "         DATE &     BILLING MONTH     SOURCE     COMM.     EXPIRES              GL#          GL#          GL#          GL#",
        " ACTION  TIME     CONTRACT NUMBER     STATUS      NET        AMT    MARKUP      PRC          PRC          PRC          PRC",
        " ------- -------- ------------------ -------- ------------ -------- ------ ------------ ------------ ------------ ------------"};
}

// Empty texts, the default, leave the three cells of the discount blank.
struct Discount {
    std::string_view percent, expiry, amount;
};

// The same figures serve each charge, as just action, contract and discount vary: 1,000.00 gross
// less 140.00 is 860.00, and less 150.00 is 850.00. The list puts a blank line after an entry,
// which callers add themselves.
Lines Entry(std::string_view action, std::string_view contract, Discount discount = {}) {
    return {At({{2, action},
                {10, "02-27-26 0012"},
                {25, "RADIO"},
                {38, "CONTRACT"},
                {51, "1,000.00"},
                {62, discount.percent},
                {69, "17.65%"},
                {82, "850.00"},
                {95, "150.00"},
                {108, "176.50"},
                {121, "-50.00"}}),
            At({{10, "09:45"},
                {25, "03-26"},
                {40, "BILL"},
                {53, "140.00"},
                {60, discount.expiry},
                {81, "4000.00"},
                {94, "4100.00"},
                {107, "4200.00"},
                {120, "4300.00"}}),
            At({{25, contract},
                {53, "860.00"},
                {63, discount.amount},
                {82, "100"},
                {95, "200"},
                {108, "300"},
                {121, "400"}}),
            At(8, "Morning spots")};
}

// Begins with six blank lines, which the test of page breaks looks for. The figures are passed as
// one ready line, spaces included.
Lines Totals(std::string_view figures) {
    return Joined(
        {Lines(6, " "),
         {At(51, "**** NET DATA ENTRY TOTALS ****"), " ",
          At({{2, "-----------------VENDOR-----------------"},
              {58, Repeat('-', 23) + "BILLING" + Repeat('-', 24)}}),
          "    GROSS       COMMISSION       NET         DISCOUNT        NET        COMMISSION      MARKUP        REBATE",
          " ------------  ------------  ------------  ------------  ------------  ------------  ------------  ------------",
          std::string{figures}, kLastLine}});
}

Lines ListOf(const std::vector<AuditRecord>& log) {
    const ReportOffice office;
    office.Write(kLog, Office::Images(log));
    return office.Print("AUDITPR", "P");
}

/// Deletes the first of two or more charges in the charge entry program, which logs it.
void DeleteACharge(Operator& clerk) {
    EXPECT_THAT(clerk.Type("1S<F9><F3>y<Enter><Esc><Esc>"), IsIn("ORDMENU"));
}

TEST(AuditList, ShowsEachEntryAsItWasLoggedAndTotalsTheirNetEffect) {
    const std::vector<BillingRecord> charges = RadioCharges(3);
    // Besides the entries this log holds a record of 484 zero bytes, which must leave no trace in
    // the list.
    const Lines printed =
        ListOf({Logged(Wordy(charges[2])), RecordFrom<AuditRecord>(std::string(484, '\0')),
                Logged(charges[0], "CHANGED"), Logged(Discounted(charges[0], "041526"), "CHG TO"),
                Logged(charges[1], "DELETED"), Logged(charges[2], "DELETED")});
    // ADDED and TO count for the totals, CHANGED and DELETED against them: 1 - 1 + 1 - 1 - 1
    // leaves -1 charge, hence -1,000.00 gross. The discount comes from the one entry that has it,
    // 2% of 850.00, which is 17.00.
    EXPECT_EQ(
        printed,
        Joined(
            {Header(1),
             Entry("ADDED", "C-003"),
             {At(8, "Second"), At(8, "Third"), At(8, "Fourth"), At(8, "Ask Dana"), " "},
             Entry("CHANGED", "C-001"),
             {" "},
             Entry("TO", "C-001", {" 2.00%", "04-15-26", "17.00"}),
             {" "},
             Entry("DELETED", "C-002"),
             {" "},
             Entry("DELETED", "C-003"),
             {" "},
             Totals(
                 "    -1,000.00       -140.00       -860.00         17.00       -850.00       -150.00       -176.50         50.00")}));
}

TEST(AuditList, NoEntryBeginsAfterLineFiftyFourAndNoTotalsAfterLineFortyNine) {
    // The header has eleven lines and an entry five.
    std::vector<AuditRecord> log;
    for (const BillingRecord& charge : RadioCharges(9)) log.push_back(Logged(charge));
    log[0].image.comments = log[1].image.comments = "One more line";
    EXPECT_EQ(Between(ListOf(log), 54, 70), Joined({Entry("ADDED", "C-009"), {" ", "\f"}, Header(2)}));
    EXPECT_EQ(Between(ListOf({log.begin(), log.begin() + 7}), 49, 54), Lines(6, " "));

    log[2].image.comments = "One more line";
    EXPECT_EQ(Between(ListOf(log), 55, 70), Joined({{"\f"}, Header(2), Entry("ADDED", "C-009")}));
    EXPECT_EQ(
        Between(ListOf({log.begin(), log.begin() + 7}), 50, 99),
        Joined(
            {{"\f"},
             Header(2),
             Totals(
                 "     7,000.00        980.00      6,020.00          0.00      5,950.00      1,050.00      1,235.50       -350.00")}));
}

TEST(AuditList, PrintsBothDatesDayFirstWhereTheOfficeDoes) {
    const ReportOffice office;
    office.Set("date_order", "day-first");
    // April 15 can be read in one order only, so a date that was not turned round would show.
    office.Write(kLog, ImageOf(Logged(Discounted(RadioCharges(1)[0], "041526"))));
    const Lines printed = office.Print("AUDITPR", "P");
    EXPECT_THAT(Column(printed, "ADDED", 10, 17), ElementsAre("27-02-26"));
    EXPECT_THAT(Column(printed, "09:45", 60, 67), ElementsAre("15-04-26"));
}

TEST(AuditList, OnlyYesAfterAWholePrintDeletesTheLogAndChargeEntryThenStartsANewOne) {
    const ReportOffice office{RadioCharges(3)};
    Operator clerk{office};
    DeleteACharge(clerk);
    const std::string log = office.Read(kLog);
    // Three ways to end without a yes: looking at the list without printing it, breaking off the
    // print, and answering no. The log must be unchanged after them.
    EXPECT_THAT(clerk.Type("V<F9><Esc>"), IsIn("ORDMENU"));
    EXPECT_THAT(clerk.Type("VP").InterruptAfter(0, "<Esc>").Type("<F9>"), IsIn("ORDMENU"));
    EXPECT_THAT(clerk.Type("VP<F9>n<Enter>"), IsIn("ORDMENU"));

    clerk.Type("VP<F9>");
    EXPECT_EQ(clerk.row(13), "           Media Billing Data Entry Verification List is now printed.");
    // Esc, an empty answer, another letter and a yes that was erased again are each refused with
    // one beep, and the question stays.
    for (const char* noAnswer : {"<Esc>", "<Enter>", "x<Enter>", "y<Backspace><Enter>"}) {
        clerk.TakeBeeps();
        EXPECT_EQ(clerk.Type(noAnswer).row(14), kQuestion);
        EXPECT_EQ(clerk.TakeBeeps(), 1) << noAnswer;
    }
    EXPECT_EQ(office.Read(kLog), log);

    std::vector<std::string> removals;
    // The point added to each name makes the directory visible, whose own name is empty and which
    // is flushed last.
    clerk.SetGate([&](Change change, std::string_view name) {
        if (change == Change::Remove || change == Change::Flush) removals.push_back(Concat(name, "."));
    });
    EXPECT_THAT(clerk.Type("y<Enter>"), IsIn("ORDMENU"));
    EXPECT_FALSE(office.files().Exists(kLog) || office.files().Exists(kLogIndex));
    // Flushed, or a power cut could bring back what has been printed.
    EXPECT_THAT(removals, ElementsAre("MBLOGA01.DAT.", "MBLOGA01.IDX.", "."));
    DeleteACharge(clerk);
    // The first deletion, of C-001, went with the old log; the new one holds just the deletion
    // made since.
    EXPECT_THAT(Column(office.Print("AUDITPR", "P"), "C-00", 25, 42), ElementsAre("C-002"));
}

TEST(AuditList, AGoodPrintIsNoFailureBecauseTheLogHasNoIndex) {
    const ReportOffice office;
    // Writes the log alone, so the yes finds no index to delete and must still lead back to the
    // menu.
    office.Write(kLog, ImageOf(Logged(RadioCharges(1)[0])));
    EXPECT_THAT(Operator(office).Type("VP<F9>Y<Enter>"), IsIn("ORDMENU"));
    EXPECT_FALSE(office.files().Exists(kLog));
}

TEST(AuditList, WithoutALogPrintsOnePageAndLeavesAnEmptyLogThatChargeEntryCanUse) {
    const ReportOffice office{RadioCharges(2)};
    Operator clerk{office};
    // No answer is typed, for with nothing printed there is no log to delete and the program
    // returns to the menu by itself.
    EXPECT_THAT(clerk.Type("VP<F9>"), IsIn("ORDMENU"));
    EXPECT_EQ(office.LastJob(), Joined({Header(1), {" ", "*** THERE ARE NO RECORDS TO PRINT. ***", "\f"}}));
    EXPECT_THAT(office.Read(kLog), IsEmpty());
    // Charge entry must be able to add to the empty log that the report left behind.
    DeleteACharge(clerk);
    EXPECT_THAT(Column(office.Print("AUDITPR", "P"), "C-00", 25, 42), ElementsAre("C-001"));
}

}  // namespace
}  // namespace ordax::test
