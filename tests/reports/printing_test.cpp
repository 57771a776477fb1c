// What holds for each of the five reports: the keys while it prints, the printer, and where it hands over.
#include <random>

#include "report_office.h"

namespace ordax::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::Value;

// One row for each report under test, holding the points where they differ, so that a single set
// of tests can run on all five. The screen texts keep the differences in spelling and capitals,
// since they are compared with what the operator sees.
struct Report {
    // Serves as the test name suffix as well, by way of PrintTo, so it must be unique and hold
    // nothing but characters that GoogleTest allows in names.
    std::string program;
    /// The selection of everything, up to the output device.
    std::string selection;
    // Compared as a complete row, indentation included. The prompt stands on row 24 or 25
    // depending on the report, so the test looks at both.
    std::string suspendedRow;
    std::string printerMessage;
    /// How often it looks for a key before it takes up the second of its records.
    int pollsForOneRecord;
    /// The programs that follow it when it has printed, when it has been stopped, and after the viewer.
    std::string afterPrinting, afterStop, afterViewer;
};

// GoogleTest finds this by argument lookup. It gives both the parameter text in failure messages
// and the suffix that PrintToStringParamName puts on each test.
void PrintTo(const Report& report, std::ostream* stream) { *stream << report.program; }

const std::string kListSuspended = At(24, "Press <F10> to continue printing.");
const std::string kListPrinterMessage = "Problem with printer.  Press <Enter> to retry or <Esc> to give up.";

// The padding of a selection brings the device letter that To appends to its column: 43 characters
// put it in column 44, 76 blanks in column 77, 32 blanks in column 33. An empty selection leaves
// it in column 1.
const std::vector<Report> kReports{
    {"WSHEETPR", LeftJustify("0326", 43), At(25, "Press <F10> to continue printing"),
     "    Problem with printer.  Press <ENTER> to retry or <Esc> for the menu", 7, "ORDMENU", "ORDMENU",
     "QLXROPTS"},
    {"RECONPR", "", At(24, "Press F10 to Continue Printing"),
     "    Problem with printer.  Press <ENTER> to retry or <Esc> for the Menu", 1, "ORDMENU", "ORDMENU",
     "ORDMENU"},
    {"AUDITPR", "", At(25, "Press <F10> to continue printing."),
     "        Problem with printer.  Press ENTER to retry or ESC for the menu", 1, "AUDITPR", "ORDMENU",
     "ORDMENU"},
    {"MASTLIST", Blanks(76), kListSuspended, kListPrinterMessage, 1, "ORDMENU", "QLXROPTS", "QLXROPTS"},
    {"TYPELIST", Blanks(32), kListSuspended, kListPrinterMessage, 1, "ORDMENU", "QLXROPTS", "QLXROPTS"},
};

/// Every report has three records to print, of the media types PRESS, RADIO and TV.
class EachReport : public testing::TestWithParam<Report> {
protected:
    // Charges, media types and log describe the same three media types, so one office can feed
    // whichever report is the parameter. RECONPR lists invoiced contracts and would find nothing
    // among charges of status B, hence the I.
    EachReport() {
        std::vector<BillingRecord> charges;
        std::vector<MediaTypeRecord> types;
        std::vector<AuditRecord> log;
        for (const char* type : {"PRESS", "RADIO", "TV"}) {
            charges.push_back(Charge("0012", type, "0326", "C-1", report.program == "RECONPR" ? 'I' : 'B'));
            types.push_back(MediaType("0012", type));
            log.push_back(Logged(charges.back()));
        }
        office.Fill(MasterFile(), charges);
        office.Fill(MediaTypeFile(), types);
        office.Write("MBLOGA01.DAT", Office::Images(log));
    }

    Launch To(char device) const { return Choosing(report.program, report.selection + device); }

    // Prints on the same office and so adds a job to it. Tests must look at their own jobs before
    // they call this, or call it before they change the printer.
    std::string Undisturbed() const {
        Operator{office, To('P')}.Type("<F9>");
        return office.PrintJobs().back();
    }

    const Report& report = GetParam();
    const ReportOffice office;
};

TEST_P(EachReport, ForTheScreenWritesWhatThePrinterWouldGetAndGoesOnThroughTheViewer) {
    // Far longer than the report, so any part of the old content that survived would show up in
    // the comparison below.
    office.Write("REPORT.A01", Repeat('x', 20000));
    Operator clerk{office, To('S')};
    EXPECT_THAT(clerk.Type("<F9><Esc>").trail(),
                ElementsAre("QLXROPTS", report.program, "QLXDISPL", report.afterViewer));
    EXPECT_THAT(office.PrintJobs(), IsEmpty());
    EXPECT_EQ(office.Read("REPORT.A01"), Undisturbed());
}

TEST_P(EachReport, WaitsFromOneF10ToTheNextAndLosesNothing) {
    Operator clerk{office, To('P')};
    // The first F10 arrives at the first look for a key and suspends printing. The x and the Esc
    // typed during the pause must neither resume nor stop it; the second F10 does.
    clerk.InterruptAfter(0, "<F10>").Type("<F9>").Type("x<Esc>");
    EXPECT_THAT((Lines{clerk.row(24), clerk.row(25)}), testing::Contains(report.suspendedRow));
    EXPECT_THAT(clerk.Type("<F10>"), IsIn(report.afterPrinting));
    // A copy of the first job, taken before Undisturbed adds the second.
    const std::string printed = office.PrintJobs().at(0);
    EXPECT_EQ(printed, Undisturbed());
}

TEST_P(EachReport, EscEndsThePageBeforeTheNextRecord) {
    Operator clerk{office, To('P')};
    // Esc arrives when the report is about to take up RADIO, so PRESS must be complete, RADIO
    // absent and the page closed by a form feed.
    EXPECT_THAT(clerk.InterruptAfter(report.pollsForOneRecord, "<Esc>").Type("<F9>"), IsIn(report.afterStop));
    EXPECT_THAT(office.PrintJobs(),
                ElementsAre(AllOf(HasSubstr("PRESS"), Not(HasSubstr("RADIO")), testing::EndsWith("\f\r\n"))));
}

TEST_P(EachReport, RetryingThePrinterPrintsNothingTwiceAndLeavesNothingOut) {
    // Must be printed before the printer setting is turned to the file, because it is read from
    // the print jobs.
    const std::string expected = Undisturbed();
    office.Write("device", "");
    office.Set("printer", "device");
    Operator clerk{office, To('P')};
    // Lets every third write to the printer through: writes 1 and 2 fail, 3 succeeds, 4 and 5
    // fail, and so on. The counter lives in the lambda, which is why it is mutable.
    clerk.SetGate([writes = 0](Change, std::string_view name) mutable {
        if (name == "LPT1:" && ++writes % 3 != 0) throw ProgramError{ErrOutOfPaper, "Out of paper"};
    });
    int retries = 0;
    // Each pass answers one printer message with Enter. The lower bound on retries proves that
    // failures struck all through the report and not just at its start.
    for (clerk.Type("<F9>"); Value(clerk, Shows(report.printerMessage)); clerk.Type("<Enter>")) ++retries;
    EXPECT_GT(retries, 40);
    EXPECT_THAT(clerk, IsIn(report.afterPrinting));
    EXPECT_EQ(office.Read("device"), expected);
}

TEST_P(EachReport, GivingUpOnThePrinterLeadsToTheMenuAndChangesNothing) {
    office.Set("printer", "unplugged");
    const auto before = office.Snapshot();
    Operator clerk{office, To('P')};
    EXPECT_THAT(clerk.Type("<F9><Enter>"), Shows(report.printerMessage));
    clerk.Type("<Esc>");
    // The two list reports go straight to the menu on Esc. The other three first show a message
    // that takes one more key.
    if (!report.program.ends_with("LIST")) {
        EXPECT_THAT(clerk, Shows("PRINTING NOT SUCCESSFUL."));
        clerk.Type(" ");
    }
    EXPECT_THAT(clerk, IsIn("ORDMENU"));
    EXPECT_EQ(office.Snapshot(), before);
}

TEST_P(EachReport, ComesToAnEndWhenItsFilesAreScrambledOrCutShort) {
    // The fixed seed makes the damage the same in every run, so a failure can be repeated.
    std::mt19937 random{7};
    for (const auto& [name, content] : office.Snapshot("")) {
        if (!Value(name, testing::ContainsRegex("^(MBMASTER|MBTYPE|MBLOG|CLIENT|EMPLOYEE)"))) continue;
        std::string scrambled = content;
        for (char& byte : scrambled) {
            if (random() % 8 == 0) byte = static_cast<char>(random());
        }
        // Two kinds of damage: full length with about one byte in eight replaced, and undamaged
        // bytes cut to two thirds, which can end in the middle of a record.
        for (const std::string& damaged : {scrambled, content.substr(0, content.size() * 2 / 3)}) {
            office.Write(name, damaged);
            Operator clerk{office, To('S')};
            clerk.Type("<F9>");
            // Esc may have to leave messages and the viewer before the menu appears. The limit of
            // five turns a report that never gets there into a failure instead of an endless loop.
            for (int keys = 0; keys < 5 && clerk.program() != "ORDMENU"; ++keys) clerk.Type("<Esc>");
            EXPECT_THAT(clerk, IsIn("ORDMENU")) << name;
        }
        // Puts the file back, so that one file at a time is damaged.
        office.Write(name, content);
    }
}

INSTANTIATE_TEST_SUITE_P(Printing, EachReport, testing::ValuesIn(kReports),
                         testing::PrintToStringParamName());

// Naming client 0012 makes the selection a part. The hand-over then goes back to the options,
// where the same reports follow with other programs after printing everything.
TEST(Printing, APartOfAReportIsFollowedByTheOptionsForAnotherPart) {
    const ReportOffice office{RadioCharges(1)};
    for (const auto& [program, selection] :
         {std::pair{"WSHEETPR", At({{1, "0326"}, {12, "0012"}, {44, "P"}})},
          {"MASTLIST", At({{1, "0012"}, {77, "P"}})},
          {"TYPELIST", At({{1, "0012"}, {33, "P"}})}}) {
        Operator clerk{office, Choosing(program, selection)};
        EXPECT_THAT(clerk.Type("<F9>").trail(), ElementsAre("QLXROPTS", program, "QLXROPTS"));
        EXPECT_THAT(clerk, Shows(Concat('-', program, ".txt")));
    }
}

// Here the key is waiting at the very first look, before a record is printed, so not even an empty
// page may come out.
TEST(Printing, EscBeforeTheFirstWorksheetPrintsNothingAtAll) {
    const ReportOffice office{RadioCharges(1)};
    Operator{office, Choosing("WSHEETPR", At({{1, "0326"}, {44, "P"}}))}
        .InterruptAfter(0, "<Esc>")
        .Type("<F9>");
    EXPECT_THAT(office.PrintJobs(), IsEmpty());
}

}  // namespace
}  // namespace ordax::test
