/*
 * Compares the printed reconciliation report line by line with expected pages, and follows the
 * operator's screens when there is nothing to print or a file fails. The expected pages are joined
 * from a header, contract blocks, amounts and grand totals. Because the helpers fix the number of
 * lines in each part, the paging test can reach a page limit exactly by adding a single comment
 * line to a charge.
 */
#include "report_office.h"

namespace ordax::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

/// The report sends neither the page-setup nor the reset string.
Lines Header(int page) {
    return {"",
            " ",
            " ",
            At({{2, "05MAR26"}, {29, "RECONCILIATION REPORT"}}),
            At({{2, "MB 14:07"}, {33, "MEDIA BILLING"}, {71, "PAGE " + std::to_string(page)}}),
            Blanks(80),
            " "};
}

// Both amounts end in column 36: "1,720.00" has eight characters and starts at 37 - 8 = 29. The
// form feed that closes the page counts as a line of its own.
Lines GrandTotals(std::string_view net, std::string_view gross) {
    return {" ",
            At(11, "*** GRAND TOTALS ***"),
            " ",
            At({{11, "TOTAL NET:"}, {37 - Length(net), net}}),
            At({{11, "TOTAL GROSS:"}, {37 - Length(gross), gross}}),
            "\f"};
}

// The net amount here is what goes to the vendor, 860.00, and not the 850.00 billed to the client.
const Lines kAmounts{At(11, "NET AMOUNT:         860.00"), At(11, "GROSS AMOUNT:     1,000.00"), " ", " "};

TEST(Reconciliation, ListsTheInvoicedContractsInKeyOrderWithGrandTotals) {
    BillingRecord fromInvoice = Charge("0012", "RADIO", "0326", "C-3", 'I');
    fromInvoice.source = "I";
    const ReportOffice office{{Charge("0099", "TV", "1126", "C-4", 'I'),
                               Charge("0012", "RADIO", "0326", "C-2"), fromInvoice,
                               Wordy(Charge("0012", "RADIO", "0326", "C-1", 'I'))}};
    EXPECT_EQ(office.Print("RECONPR", "P"),
              Joined({Header(1),
                      {At({{11, "CLIENT:       0012"}, {41, "Birchwood Furniture"}}),
                       At(11, "TYPE:         RADIO"), At(11, "BILLING MO-YR  3-26"),
                       At(11, "CONTRACT:     C-1"), At(11, "DESCRIPTION:  Morning spots"), At(25, "Second"),
                       At(25, "Third"), At(25, "Fourth"), At({{11, "COMMENT:"}, {25, "Ask Dana"}})},
                      kAmounts,
                      {At({{11, "CLIENT:       0099"}, {41, "********NOT IN CLIENT FILE *********"}}),
                       At(11, "TYPE:         TV"), At(11, "BILLING MO-YR 11-26"), At(11, "CONTRACT:     C-4"),
                       At(11, "DESCRIPTION:  Morning spots")},
                      kAmounts,
                      GrandTotals("1,720.00", "2,000.00")}));
}

TEST(Reconciliation, NoBlockBeginsAfterLineFiftyAndNoTotalsAfterLineFiftyNine) {
    // The header has seven lines, a plain block nine and a wordy one thirteen.
    std::vector<BillingRecord> charges = RadioCharges(5, 'I');
    charges[0] = Wordy(charges[0]);
    charges[1].comments = charges[2].comments = "One more line";
    EXPECT_EQ(Between(ReportOffice{charges}.Print("RECONPR", "P"), 59, 99),
              GrandTotals("4,300.00", "5,000.00"));

    charges[4].comments = "One more line";
    EXPECT_EQ(Between(ReportOffice{charges}.Print("RECONPR", "P"), 60, 99),
              Joined({{"\f"}, Header(2), GrandTotals("4,300.00", "5,000.00")}));

    charges[3].comments = "One more line";
    EXPECT_EQ(Between(ReportOffice{charges}.Print("RECONPR", "P"), 47, 58),
              Joined({kAmounts, {"\f"}, Header(2)}));
}

// The two charges have status B, so the file is not empty. That is a different case from the one
// below, where a message replaces the report.
TEST(Reconciliation, WithoutInvoicedContractsPrintsTotalsOfZero) {
    EXPECT_EQ(ReportOffice{RadioCharges(2)}.Print("RECONPR", "P"),
              Joined({Header(1), GrandTotals("0.00", "0.00")}));
}

TEST(Reconciliation, SaysWhyThereIsNothingToPrintAndReturnsToTheMenu) {
    const std::string nothing = "There are no reconciliation records to print - Press a key to continue";
    const ReportOffice office;
    Operator clerk{office};
    EXPECT_EQ(clerk.Type("C<F9>").row(24), nothing);
    EXPECT_EQ(clerk.row(3), "║" + At(30, "Reconciliation Report") + Blanks(27) + "║");
    EXPECT_THAT(clerk.Type(" "), IsIn("ORDMENU"));

    // A master that holds nothing but zero bytes gives the same answer as an empty one.
    office.Write("MBMASTER.DAT", std::string(476, '\0'));
    EXPECT_EQ(clerk.Type("C<F9>").row(24), nothing);
    EXPECT_THAT(clerk.Type(" "), IsIn("ORDMENU"));

    // Without its index the master first brings up an error. Enter leads on from there to the
    // usual answer, still with no print job.
    office.files().Remove("MBMASTER.IDX");
    EXPECT_THAT(clerk.Type("C<F9>").row(24), StartsWith("An index is missing or damaged."));
    EXPECT_EQ(clerk.Type("<Enter>").row(24), nothing);
    EXPECT_THAT(clerk.Type(" "), IsIn("ORDMENU"));
    EXPECT_THAT(office.PrintJobs(), IsEmpty());
}

// The error comes after part of the report has been written for the screen. Two keys lead on from
// it, and the trail shows that the viewer still runs between the report and the menu.
TEST(Reconciliation, AfterAnErrorTheViewerShowsWhatWasWritten) {
    const ReportOffice office{RadioCharges(1, 'I')};
    Operator clerk{office, Choosing("RECONPR", "S")};
    clerk.SetGate(FailureAt(2));
    EXPECT_THAT(clerk.Type("<F9>").row(24), StartsWith("A file could not be read or written."));
    EXPECT_THAT(clerk.Type("<Esc> "), Shows("RECONCILIATION REPORT"));
    EXPECT_THAT(clerk.Type("<Esc>").trail(), ElementsAre("QLXROPTS", "RECONPR", "QLXDISPL", "ORDMENU"));
}

}  // namespace
}  // namespace ordax::test
