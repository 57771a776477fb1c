// One month of a new agency, through the real executables of all seventeen programs.
#include "platform/clock.h"
#include "support/office.h"
#include "support/terminal_driver.h"

namespace ordax::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::Pair;

// Each text belongs to one kind of screen, and seeing it tells a step that this screen is up and
// ready for keys.
constexpr std::string_view kMenu = "<Esc>=Leave", kCommands = "<F1>=Add", kForm = "<F9>=Completed",
                           kOptions = "<F9>=Start", kViewer = "<Esc>=Close";

/// The keys that fill one field after another.
std::string Fields(std::initializer_list<std::string> values) {
    // An empty value in the middle gives two <Enter>s in a row, which passes over that field. The
    // first value must not be empty, because no <Enter> is added while there are no keys yet. None
    // follows the last value either, so the caller ends the form with a key of its own.
    std::string keys;
    for (const std::string& value : values) keys += Concat(keys.empty() ? "" : "<Enter>", value);
    return keys;
}

/// Client 12 has a radio contract of 1,000.00, billed gross, which is approved; client 25 a vendor's invoice
/// of 400.00, billed net, which is not. The vendors allow 15% commission.
class NewAgency : public testing::Test {
protected:
    void InitAndImport() const {
        ASSERT_EQ(TerminalDriver({"ordax", "init", "--data", office.path()}).AwaitExit(), 0);
        const std::pair<const char*, const char*> imports[]{
            {"clients",
             "code,name,address1,address2,city_line,contact,total_due_phrase\n"
             "12,Aspen Mills,1 Weir Road,,\"Bath, ME\",,\n25,Beacon Tools,2 Dock Street,,\"Saco, ME\",,\n"},
            {"employees", "code,name\n101,Ann Lee\n"},
            {"accounts", "account,name,type\n1200,Receivables,N\n4000,Media,N\n4100,Commission,N\n"},
            {"categories", "code,name\n100,Media\n"},
        };
        // A directory apart from the books, so that the input file never lies among them. It is
        // overwritten for each import, which is possible because the import before has already
        // exited.
        const Office desk{Contents::Nothing};
        for (const auto& [kind, csv] : imports) {
            desk.Write("in.csv", csv);
            TerminalDriver import{{"ordax", "import", kind, desk.path("in.csv"), "--data", office.path()}};
            ASSERT_EQ(import.AwaitExit(), 0) << import.output();
        }
    }

    void SetUpTheBooks() {
        terminal->Step("6", kForm).Step(Fields({"1200", "", today.mm(), year(0)}) + "<F9>", kMenu);
        EXPECT_THAT(terminal->row(5), HasSubstr(Concat(today.mm(), '-', year(0))));
        terminal->Step("5", kForm)
            .Step(Fields({"G", "C", "Y", "10", "4100", "100", "15", "4100", "100", "4100", "100", "4000",
                          "100<F9>"}),
                  kMenu);
        terminal->Step("4", kForm).Step(Fields({"66", "", "", "", "", "", "Quill Agency<F9>"}), kMenu);
    }

    // The media types come first, as the charges name them. An <F9> inside the fields completes
    // one record and leaves the form open for the next, so the 25 after it starts the second
    // client's record.
    void EnterTheWork() {
        Add("2",
            Fields({"12", "radio", "Radio spots", "101<F9>25", "press", "Trade press", "101", "", "", "N"}));
        Add("1",
            Fields({"12", "k1",   "radio",  "",    "",      "C", "", "Forty spots", "", "",          "", "",
                    "",   "1000", "<F9>25", "k2",  "press", "",  "", "I",           "", "Half page", "", "",
                    "",   "7",    "555",    "400", ""}));
        Add("3", Fields({"12", "radio", "101"}));
    }

    void CheckTheWork() {
        EXPECT_THAT(View("W", kOptions), AllOf(HasSubstr("101-0012-RADIO"), HasSubstr("101-0025-PRESS")));
        EXPECT_THAT(View("T", kOptions), AllOf(HasSubstr("Aspen Mills"), HasSubstr("Trade press")));
        // 15% off each: 1,000.00 less 150.00, and 400.00 less 60.00.
        EXPECT_THAT(View("M", kOptions), HasSubstr("1,190.00"));  // The nets: 850.00 and 340.00.

        terminal->Step("V", kOptions).Step("P<F9>", "Did it print ok?").Step("Y<Enter>", "AUDITPR.txt");
        EXPECT_THAT(LastPrintJob(),
                    AllOf(HasSubstr("ADDED"), HasSubstr("Forty spots"), HasSubstr("Half page")));
        EXPECT_FALSE(office.files().Exists("MBLOGA01.IDX"));
    }

    void BillWhatIsApprovedAndThenTheRest() {
        // The approved charge has to be billed first: mode 2 then leaves Beacon out, and mode 1
        // finds only Beacon still unbilled. Invoice numbers run on from 1000 across both runs.
        Bill("2");
        EXPECT_THAT(LastPrintJob(), AllOf(HasSubstr("Quill Agency"), HasSubstr("Aspen Mills"),
                                          HasSubstr("INVOICE NO:  1000"), HasSubstr(MonthName(today.month)),
                                          HasSubstr("$1,000.00"), Not(HasSubstr("Beacon"))));
        Bill("1");
        // Kept now, because the reprint below becomes the last print job itself.
        const std::string invoice = LastPrintJob();
        EXPECT_THAT(invoice, AllOf(HasSubstr("Beacon Tools"), HasSubstr("INVOICE NO:  1001"),
                                   HasSubstr("$340.00"), Not(HasSubstr("Aspen"))));

        // The fourth job: the audit list and two invoice runs came before it, while reports viewed
        // on the screen make none.
        terminal->Step("R", "Ready the printer")
            .Step("<Enter>", "first invoice?")
            .Step("Y", "000004-INVPRINT");
        EXPECT_EQ(LastPrintJob(), invoice);
        // One charge for each invoice; the reprint must not add a third.
        EXPECT_EQ(office.Records(ArChargeFile()).size(), 2);
        EXPECT_THAT(View("C", kMenu), AllOf(HasSubstr("Forty spots"), Not(HasSubstr("Half page"))));
    }

    void VerifyTheMaster() {
        // Verifying sound books must not change a byte of the master, so its content is compared
        // before and after.
        const std::string master = office.Read("MBMASTER.DAT");
        terminal->Step("F", "First options")
            .Step("2<Enter>", "Second options")
            .Step("1<Enter>", "key to begin");
        terminal->Step("<Enter>", "Press any key").Step(" ", "0 Invalid records").Step(" ", "to reindex");
        terminal->Step(" ", "print your master").Step("Y<Enter>", "MASTFIX.txt");
        // Typed as 12, radio and k1: the key holds the client filled with zeros to four digits and
        // the rest in capitals.
        EXPECT_THAT(LastPrintJob(), HasSubstr("0012      RADIO             K1"));
        EXPECT_EQ(office.Read("MBMASTER.DAT"), master);
    }

    void CloseTheMonth() {
        terminal->Step("E", "Press ENTER to continue").Step("<Enter>", "print ok?");
        terminal->Step("Y<Enter>", "Media Billing month successfully closed.  Printed").Await(kMenu);
        EXPECT_THAT(LastPrintJob(), HasSubstr("1,340.00"));
        // The books move on to the next month. June gives 6 % 12 + 1 = 7 and 6 / 12 = 0 years
        // ahead; December gives 1 and one year ahead.
        EXPECT_THAT(terminal->row(5),
                    HasSubstr(Concat(ZeroFilled(today.month % 12 + 1, 2), '-', year(today.month / 12))));

        // Postings are summed by account, so the check does not depend on how many there are or in
        // what order.
        std::map<float, double> ledger;
        for (const GlPostingRecord& posting : office.Records<GlPostingRecord>("glpost.dat"))
            ledger[posting.mainAccount] += posting.amount;
        // Receivables get 1,000.00 gross plus 340.00 net. Media takes both nets, 850.00 and
        // 340.00, and commission the 150.00 of the gross contract alone. The three add up to zero.
        EXPECT_THAT(ledger, ElementsAre(Pair(1200, 1340), Pair(4000, -1190), Pair(4100, -150)));
    }

    const DateTime today = SystemClock{}.now();  // In a zone where it is noon, so that the date stays.
    const Office office{Contents::Nothing};
    // Empty until the books exist, since the menu is started only after the imports. Declared
    // after the office, it is destroyed before it.
    std::optional<TerminalDriver> terminal;

private:
    std::string year(int ahead) const { return std::to_string(today.year + ahead); }
    // Needs at least one print job, as back() of an empty list is undefined.
    std::string LastPrintJob() const { return office.PrintJobs().back(); }

    void Add(std::string_view entry, const std::string& fields) {
        terminal->Step(entry, kCommands).Step("<F1>", kForm);
        terminal->Step(fields + "<F9><Esc>", kCommands).Step("<Esc>", kMenu);
    }

    /// Shows a report of everything on the screen, and returns its text.
    std::string View(std::string_view entry, std::string_view afterwards) {
        terminal->Step(entry, kOptions).Step("<F9>", kViewer).Step("<Esc>", afterwards);
        // Some entries return from the viewer to their options, which take one more <Esc>; others
        // go straight to the menu.
        if (afterwards != kMenu) terminal->Step("<Esc>", kMenu);
        // Read from the file and not from the screen, which may show only part of a long report.
        return office.Read("REPORT.A01");
    }

    void Bill(const std::string& mode) {
        terminal->Step("B", kOptions).Step(mode + "<F9>", "Ready the printer");
        // Waiting for the file's name ensures that the job is there before a caller reads it.
        terminal->Step("<Enter>", "printed ok").Step("<Enter>", "INVPRINT.txt");
    }
};

// The steps share one running menu and build on each other's records, so their order is fixed.
// Each has to leave the menu ready for the next one's first key.
TEST_F(NewAgency, GoesFromAnEmptyDirectoryToAClosedMonth) {
    // A failed ASSERT leaves only the function it stands in, so without this wrapper the test
    // would go on with incomplete books.
    ASSERT_NO_FATAL_FAILURE(InitAndImport());
    terminal.emplace(std::vector<std::string>{"ordax", "--data", office.path()}).Await(kMenu);
    SetUpTheBooks();
    EnterTheWork();
    CheckTheWork();
    BillWhatIsApprovedAndThenTheRest();
    VerifyTheMaster();
    CloseTheMonth();
    EXPECT_EQ(terminal->Type("<Esc>").AwaitExit(), 0);
    EXPECT_TRUE(terminal->Restored());
}

}  // namespace
}  // namespace ordax::test
