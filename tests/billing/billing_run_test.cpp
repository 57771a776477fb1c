// What the operator sees of a billing run that is questioned, refused or stopped.
#include "billing/run_screen.h"
#include "small_agency.h"

namespace ordax::test {
namespace {

using testing::AllOf;
using testing::Each;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

constexpr std::string_view kNothingToBill = "***There is nothing to Bill. Press ESC to return to menu.***";
constexpr std::string_view kCannotContinue =
    "***Due to previous error cannot continue with printing invoices***";

// Starts BILLRUN directly, with the options already in the block as if they had been chosen on the
// options screen. The string is copied into the function, which runs after this one has returned.
Launch RunWith(std::string options) {
    return {.program = "BILLRUN", .prepare = [=](CommonBlock& block) { block.reportOptions = options; }};
}

/// Answers Esc until the menu is back.
void GiveUp(Operator& clerk) {
    // The limit turns a screen that Esc does not leave into a failed expectation instead of an
    // endless loop.
    for (int screens = 0; screens < 5 && clerk.program() != "ORDMENU"; ++screens) clerk.Type("<Esc>");
    EXPECT_THAT(clerk, IsIn("ORDMENU"));
}

TEST(BillingRun, RefusesTheScreenAsOutput) {
    const SmallAgency agency;
    // The last character is the output: S for the screen here, P for the printer in the next test.
    // The eight blanks before it are the two months, left open.
    Operator clerk{agency, RunWith("1030526        S")};
    // Both heading rows are 79 columns wide: 1 + 28 + 19 + 30 + 1 in this one, and 1 + 22 + 31 +
    // 16 + 9 in the next.
    EXPECT_EQ(clerk.row(2), Concat("║", Blanks(28), "Ordax Media Billing", Blanks(30), "║"));
    EXPECT_EQ(clerk.row(3),
              Concat("║", Blanks(22), "Bill Clients and Print Invoices", Blanks(16), "BILLRUN ║"));
    EXPECT_THAT(clerk, ShowsAt(12, 8, "**Error You can not print invoices to the screen. Press Esc .**"));
    EXPECT_THAT(clerk.Type("<Enter>"), IsIn("QLXROPTS"));
}

TEST(BillingRun, WarnsOfALateCutoffInBothPassesAndOfAnEarlyProfitMonthInTheSecond) {
    const SmallAgency agency;
    // After the leading 1 come the invoice date 03-05-26, the month to bill through, 04-26, the
    // profit month 02-26, and P. April is later than the invoice date, and February is earlier
    // than April, so both warnings are due.
    const Launch aprilInMarch = RunWith("103052604260226P");
    const auto lateCutoff =
        ShowsAt(12, 6, "**Warning the Bill through date is greater than the Invoice date.**");
    // Esc is tried at each of the three warnings in turn, with a new operator each time, and must
    // lead back to the options.
    for (const char* keys : {"<Esc>", "<Enter><Esc>", "<Enter><Enter><Esc>"})
        EXPECT_THAT(Operator(agency, aprilInMarch).Type(keys), IsIn("QLXROPTS")) << keys;

    Operator clerk{agency, aprilInMarch};
    EXPECT_THAT(clerk, lateCutoff);
    // The same text a second time is the second pass; one Enter does not answer for both.
    EXPECT_THAT(clerk.Type("<Enter>"), lateCutoff);
    EXPECT_THAT(clerk.Type("<Enter>"),
                ShowsAt(12, 1, "Warning: Profit Reporting date is prior to the cutoff date 04-26"));
    EXPECT_THAT(clerk.Type("<Enter>"), IsIn("INVPRINT"));
    EXPECT_THAT(agency.Contracts("MBINVCE.DAT"), HasSubstr("N7"));
    // Characters 9 to 12 of a 48-byte record hold the profit month with the year first, so 0226 in
    // the options becomes 2602.
    EXPECT_THAT(agency.Listing("PRPOST.DAT", 48, {{9, 12}}), Each("2602"));
}

TEST(BillingRun, WaitsUntilTheLastInvoicesAreConfirmed) {
    const SmallAgency agency;
    Operator clerk{agency};
    // Prepares the invoices, then leaves the printing without confirming it.
    clerk.Type("B<F9><Enter><Esc>");
    // Taken after the first run, so that the comparison below shows what the refused second run
    // did by itself.
    const auto before = agency.Books();
    EXPECT_THAT(clerk.Type("B<F9>"),
                AllOf(ShowsAt(10, 1, "03-05-2026 AT 14:07:09"),
                      ShowsAt(12, 1, "The last invoices that were prepared for billing have not been"),
                      ShowsAt(17, 1, "Press ESC for the menu.....")));
    EXPECT_THAT(clerk.Type("<Esc>"), ShowsAt(12, 7, kCannotContinue));
    EXPECT_EQ(agency.Books(), before);
    // Confirming the print with Y lifts the refusal. The next run gets as far as selecting charges
    // and finds none, because the first run has billed them.
    EXPECT_THAT(clerk.Type("<Esc>R<Enter>Y<Enter>B<F9>"), ShowsAt(12, 10, kNothingToBill));
}

TEST(BillingRun, WithNothingToBillOffersToRemoveTheApprovalsForGood) {
    const SmallAgency agency;
    agency.Fill(ApprovalFile(), {RecordFrom<ApprovalRecord>("0003")});
    const auto before = agency.Books();
    Operator clerk{agency};
    EXPECT_THAT(clerk.Type("B2<F9><Esc>"),
                ShowsAt(14, 5, "***Press Esc to remove any approved records or Enter to keep them.***"));
    // Enter keeps the approval, so the books are as they were, and the working copy of the master
    // is gone as well.
    clerk.Type("<Enter><Esc>");
    EXPECT_EQ(agency.Books(), before);
    EXPECT_FALSE(agency.Has("MBMASNEW.DAT"));

    clerk.Type("B2<F9><Esc><Esc><Esc>");
    // A new agency has no approvals. Being equal to it shows that the one record was removed and
    // that nothing else changed.
    EXPECT_EQ(agency.Books(), SmallAgency{}.Books());
}

TEST(BillingRun, SaysSoWhenTheMasterIsEmpty) {
    const SmallAgency agency;
    // A master without records has a message of its own, unlike a master in which no charge is
    // selected.
    agency.SetCharges({});
    Operator clerk{agency};
    EXPECT_THAT(clerk.Type("B<F9>"), ShowsAt(12, 16, "***There are no media billing records to process."));
    EXPECT_THAT(clerk.Type("<Esc>"), Shows(kCannotContinue));
}

TEST(BillingRun, AChargeWithoutItsMediaTypeStopsTheRunOrStaysUnbilled) {
    const SmallAgency agency;
    // SKY is a type that the client does not have. The two runs below meet the same charge by
    // different menu choices: the first stops and leaves the books alone, the second lets the
    // operator go on without it.
    agency.ChangeCharge("T1", [](BillingRecord& charge) { charge.mediaType = "SKY"; });
    const auto before = agency.Books();
    Operator clerk{agency};
    EXPECT_THAT(clerk.Type("B2<F9>"),
                ShowsAt(17, 4, "There is no such media type for this client. If this client and media"));
    EXPECT_THAT(clerk.Type("<Esc>"), Shows(kNothingToBill));
    GiveUp(clerk);
    EXPECT_EQ(agency.Books(), before);

    EXPECT_THAT(clerk.Type("B<F9>"),
                AllOf(ShowsAt(7, 7, "Media Type     SKY"), ShowsAt(8, 7, "Billing Mo     03/26"),
                      ShowsAt(15, 7, "Net Amount        2000.00"),
                      ShowsAt(17, 4, "This charge cannot be invoiced because there is no such media type"),
                      ShowsAt(21, 4, "Press ESC to return to the menu or press ENTER to continue.")));
    clerk.Type("<Enter>");
    EXPECT_THAT(agency.Contracts("MBINVCE.DAT"), Not(HasSubstr("T1")));
    // The charge is left in the master. Listing joins the requested pieces of a record with a bar:
    // T1 from characters 31 and 32, and B from character 250.
    EXPECT_THAT(agency.Listing("MBMASTER.DAT", 476, {{31, 32}, {250, 250}}), testing::Contains("T1|B"));
}

TEST(BillingRun, AnAmountWithoutCategoryOrAccountStopsTheRunEvenWhenItIsNotDue) {
    const SmallAgency agency;
    Operator clerk{agency};
    // The change is made while the menu is already open, and the run still sees it, so the master
    // is read when the run starts.
    agency.ChangeCharge("N7", [](BillingRecord& charge) { charge.netGlAccount = ""; });
    EXPECT_THAT(clerk.Type("B<F9>"),
                AllOf(ShowsAt(14, 15, "Can not Bill client 0001 media type NEWS        ."),
                      Shows("General Ledger account numbers  are blank. Correct and retry.")));
    GiveUp(clerk);

    // The account is still blank from the step above, yet now the categories are reported: they
    // take precedence when both are missing.
    agency.ChangeCharge("N7", [](BillingRecord& charge) { charge.netCategory = ""; });
    const auto before = agency.Books();
    EXPECT_THAT(clerk.Type("B<F9>"), Shows("Profit Reporting categories  are blank. Correct and retry."));
    GiveUp(clerk);
    EXPECT_EQ(agency.Books(), before);
}

// One way to make posting impossible. The function spoils the books of a new agency; the report is
// expected on one of the last screen rows and the detail, which names the culprit, on the row
// above it.
struct Obstacle {
    std::function<void(const SmallAgency&)> arrange;
    std::string report;
    std::string detail;
};

TEST(BillingRun, WhatCannotBePostedSoundlyIsNamedAndChangesNothing) {
    // This helper and those below return functions that run later, inside the loop, and therefore
    // capture copies of their arguments.
    const auto charges = [](std::vector<Charge> all) {
        return [=](const SmallAgency& agency) { agency.SetCharges(all); };
    };
    const auto without = [](const char* name) {
        return [=](const SmallAgency& agency) { agency.files().Remove(name); };
    };
    const auto append = [](const char* name, std::string records) {
        return [=](const SmallAgency& agency) { agency.Write(name, agency.Read(name) + records); };
    };
    // Appended to the data file alone, this record has no entry in MBMASTER.IDX, so the two
    // disagree. One blank record of 256 bytes does the same to ARCHARG.DAT.
    const Charge unlisted{"0001", "TV", "T2", "HC", "0326", "1.00"};
    const std::string recreate = "FILE INDEXES MUST BE RECREATED.  Press <Esc>.";
    const std::string overflow = "BASIC error # 6  in line ";
    const auto period = [](const char* stored) {
        return [=](const SmallAgency& agency) { agency.SetPeriod(stored); };
    };
    // The amounts are chosen at the limit: 9999999.99 + 0.01 is 10000000.00, one digit more than
    // either has. The padding brings MBGLTRAN.DAT to within 33 records of 32767, the largest
    // signed 16-bit number, and PRPOST.DAT to within 25, so the run's own records, with those
    // already there, go past it. A smaller sample agency would need more padding.
    const std::vector<Obstacle> obstacles{
        {period("132026"), "BASIC error # 5  in line ",
         "The stored billing period, 13-2026, is not a month."},
        {period("0A2026"), "BASIC error # 5  in line ",
         "The stored billing period, 0A-2026, is not a month."},
        {append("MBMASTER.DAT", std::string{ImageOf(unlisted.Record())}), recreate, "MBMASTER.IDX"},
        {without("MBMASTER.IDX"), recreate, "MBMASTER.IDX"},
        {append("ARCHARG.DAT", Blanks(256)), recreate, "ARCHARG.IDX"},
        {without("APXREF.IDX"), "Files must be reindexed.  Press Esc.", "APXREF.IDX"},
        {without("ORPARM.DAT"), "File not found.", "ORPARM.DAT"},
        {charges({{"0001", "TV", "T1", "BC", "0326", "9999999.99", "0.01"}}), overflow, "contract T1"},
        {charges({{"0001", "TV", "T1", "BC", "0326", "-999999.99", "-0.01"}}), overflow, "contract T1"},
        {append("MBGLTRAN.DAT", Blanks(75 * (32767 - 33))), "file is full", "MBGLTRAN.NEW is full"},
        {append("PRPOST.DAT", Blanks(48 * (32767 - 25))), "file is full", "PRPOST.NEW is full"},
        {[](const SmallAgency& agency) {
             agency.Fill(ApCrossRefFile(), std::vector<ApCrossRefRecord>(32766));
         },
         "file is full", "APXREF"},
    };
    for (const Obstacle& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.detail);
        const SmallAgency agency;
        obstacle.arrange(agency);
        // Taken after the damage is done, so the damage itself does not count as a change.
        const auto before = agency.Books();
        Operator clerk{agency};
        clerk.Type("B<F9>");
        // The detail is looked for on row 21 and the report on row 22 for an overflow, and on rows
        // 22 and 23 otherwise.
        const int row = obstacle.report == overflow ? 22 : 23;  // The full report needs a row more.
        EXPECT_THAT(clerk.row(row - 1), HasSubstr(obstacle.detail));
        EXPECT_THAT(clerk.row(row), HasSubstr(obstacle.report));
        GiveUp(clerk);
        // Comparing inside EXPECT_TRUE keeps a failure readable. EXPECT_EQ would print both sides,
        // and the padding of MBGLTRAN.DAT alone is 75 * 32734 = 2455050 bytes.
        EXPECT_TRUE(agency.Books() == before);
        EXPECT_FALSE(agency.Has("MBMASNEW.DAT"));
    }
}

// Throws at each write of the file, not just the first, until the gate is replaced. The 77 takes
// the place of a line number and turns up again in the reports.
ChangeGate FailureToWrite(std::string file, ErrorNumber number = ErrDeviceIo) {
    return [=](Change change, std::string_view name) {
        if (change == Change::Write && name == file) throw ProgramError{number, "failed", 77};
    };
}

TEST(BillingRun, AFailedSortIsExplainedAndTheNextRunWorks) {
    const SmallAgency agency;
    Operator clerk{agency, {.gate = FailureToWrite("MBINKEYS.NEW")}};
    EXPECT_THAT(clerk.Type("B<F9>"),
                ShowsAt(12, 6, "Unable to sort for billing due to the previous problem.  Correct"));
    clerk.Type("<Esc>");
    // Giving up must clear the half-made files away, or the next run could meet them.
    EXPECT_THAT(agency.Snapshot(".NEW"), IsEmpty());
    EXPECT_THAT(clerk.SetGate({}).Type("B<F9>"), IsIn("INVPRINT"));
}

TEST(BillingRun, ASeriousPostingErrorGetsBothReportsAndTheLogOffKeyKeepsTheWorkingFiles) {
    const SmallAgency agency;
    // ORPARM.DAT is written in BILLPOST, after the records have been gone through, hence 9 of 9 on
    // the screen.
    Operator clerk{agency, {.gate = FailureToWrite("ORPARM.DAT")}};
    clerk.Type("B<F9>");
    EXPECT_THAT(clerk, AllOf(ShowsAt(12, 20, "# of Records to Process  9"),
                             ShowsAt(14, 20, "Processing Record #         9"),
                             ShowsAt(23, 1, "A file could not be read or written.  Press <Esc>.")));
    // The report gives the file number and name that the program had at hand, here ARCHARG.NKY,
    // and not the ORPARM.DAT at which the gate threw.
    EXPECT_THAT(clerk.row(24),
                StartsWith("Error # 57  in 77 of program BILLPOST.  File= 3  ARCHARG.NKY last inv  9"));
    EXPECT_THAT(clerk.Type("x<Enter>"),
                AllOf(ShowsAt(22, 1, "BASIC error # 57  in line  77  of program BILLPOST."),
                      ShowsAt(25, 1, " RC  0  IORC  0  OP  3")));
    // The key leads to the menu without the clearing up that follows when a run is given up with
    // Esc, so MBMASNEW.DAT is still there.
    EXPECT_THAT(clerk.Type("~"), AllOf(IsIn("ORDMENU"), Shows("**Log off of Ordax now!**")));
    EXPECT_TRUE(agency.Has("MBMASNEW.DAT"));
}

TEST(BillingRun, OnlyAPostingErrorThatIsSeriousFollowsItsShortReportWithTheFullOne) {
    const struct {
        const char* file;
        ErrorNumber number;
        const char* program;
        std::string shortReport;
        std::string afterEsc;
    } cases[] = {
        {"MBMASNEW.DAT", ErrDiskFull, "BILLRUN", "The disk or the file is full.  Press <Esc>.",
         Concat(Blanks(6), kCannotContinue)},
        {"MBMASNEW.DAT", ErrDeviceIo, "BILLRUN", "A file could not be read or written.  Press <Esc>.",
         Concat(Blanks(6), kCannotContinue)},
        {"ORPARM.DAT", ErrFileNotFound, "BILLPOST", "File not found.  Press <Esc>.",
         "     Unable to sort for billing due to the previous problem.  Correct"},
        {"ORPARM.DAT", ErrDiskFull, "BILLPOST", "The disk or the file is full.  Press <Esc>.",
         "BASIC error # 61  in line  77  of program BILLPOST."},
    };
    for (const auto& [file, number, program, shortReport, afterEsc] : cases) {
        SCOPED_TRACE(Concat(program, ' ', std::to_string(number)));
        const SmallAgency agency;
        Operator clerk{agency, {.gate = FailureToWrite(file, number)}};
        clerk.Type("B<F9>");
        EXPECT_EQ(clerk.row(23), shortReport);
        EXPECT_THAT(clerk.row(24), StartsWith(Concat("Error # ", std::to_string(number),
                                                     "  in 77 of program ", program, ".  File=")));
        EXPECT_THAT(clerk.Type("<Esc>").screenText(), HasSubstr(afterEsc));
        // The text after Esc still belongs to the program that failed; the menu comes later.
        EXPECT_EQ(clerk.program(), program);
        GiveUp(clerk);
    }
}

TEST(BillingRun, ProgramsThatAreStartedOutOfTurnChangeNothing) {
    const SmallAgency agency;
    // A leftover that BILLPOST could take for its input. The snapshot includes it, so both posting
    // it and removing it would be noticed.
    agency.Write("MBMASNEW.DAT", "left by a run that was never posted");
    const auto before = agency.Snapshot(".DAT");
    EXPECT_THAT(Operator(agency, {.program = "BILLPOST",
                                  .prepare = [](CommonBlock& block) { block.runState = "AUTO"; }}),
                IsIn("ORDMENU"));
    for (const char* program : {"BILLRUN", "BILLPOST", "INVPRINT"}) {
        // An empty block is what a program has when no menu has filled it. It ends in error 245,
        // whereas the AUTO state above goes back to the menu without any report.
        Operator clerk{agency, {.program = program, .prepare = [](CommonBlock& block) { block = {}; }}};
        EXPECT_THAT(clerk.row(23), AllOf(StartsWith("BASIC error # 245 "), EndsWith(Concat(program, '.'))));
        EXPECT_EQ(clerk.Type("<Esc><Esc>").trail().back(), "ORDMENU");
    }
    EXPECT_EQ(agency.Snapshot(".DAT"), before);
}

TEST(BillingRun, EstimatesTheTimeLeftFromTheTenthRecordOn) {
    const Office office{Contents::Fresh};
    // Runs in place of a program. Each key lets the loop count one record, so the number of keys
    // typed is the number of records done. The loop has no exit, and the return merely gives the
    // function its type.
    Operator clerk{office, {.instead = [](Workstation& station) {
                       Progress progress{station, 500};
                       for (;;) {
                           station.console.WaitKey();
                           progress.UpdateProgress();
                       }
                       return HandOver::End();
                   }}};
    // Twenty seconds after the start at 14:07:09. Ten records in 20 seconds make 2 seconds each,
    // and the 490 that remain need 980 seconds, or 16.3 minutes. Nine records leave the figure
    // blank.
    clerk.now() = {2026, 3, 5, 14, 7, 29};
    EXPECT_THAT(clerk.Type(Blanks(9)), ShowsAt(17, 20, "Est. to complete          Minutes  From"));
    EXPECT_THAT(clerk.Type(" "), ShowsAt(17, 20, "Est. to complete     16.3 Minutes  From  2:07:29"));
}

}  // namespace
}  // namespace ordax::test
