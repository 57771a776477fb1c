// One month of a new agency, through the real executables of all seventeen programs.
#include <ctime>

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

constexpr std::string_view kMenu = "<Esc>=Leave", kCommands = "<F1>=Add", kForm = "<F9>=Completed",
                           kOptions = "<F9>=Start", kViewer = "<Esc>=Close";

/// Moves this process and its children to the time zone in which it is noon, so that the date stays.
DateTime TodayAtNoon() {
    const std::time_t hour = std::time(nullptr) / 3600 % 24;
    ::setenv("TZ", Concat("NOON", std::to_string(hour - 12)).c_str(), 1);
    ::tzset();
    return SystemClock{}.now();
}

/// The keys that fill one field after another.
std::string Fields(std::initializer_list<std::string> values) {
    std::string keys;
    for (const std::string& value : values) keys += Concat(keys.empty() ? "" : "<Enter>", value);
    return keys;
}

/// Client 12 has a radio contract of 1,000.00, billed gross, which is approved; client 25 a vendor's invoice
/// of 400.00, billed net, which is not. The vendors allow 15% commission.
class NewAgency : public testing::Test {
protected:
    void initAndImport() const {
        ASSERT_EQ(TerminalDriver({"ordax", "init", "--data", office.path()}).awaitExit(), 0);
        const std::pair<const char*, const char*> imports[]{
            {"clients",
             "code,name,address1,address2,city_line,contact,total_due_phrase\n"
             "12,Aspen Mills,1 Weir Road,,\"Bath, ME\",,\n25,Beacon Tools,2 Dock Street,,\"Saco, ME\",,\n"},
            {"employees", "code,name\n101,Ann Lee\n"},
            {"accounts", "account,name,type\n1200,Receivables,N\n4000,Media,N\n4100,Commission,N\n"},
            {"categories", "code,name\n100,Media\n"},
        };
        const Office desk{Contents::Nothing};
        for (const auto& [kind, csv] : imports) {
            desk.write("in.csv", csv);
            TerminalDriver import{{"ordax", "import", kind, desk.path("in.csv"), "--data", office.path()}};
            ASSERT_EQ(import.awaitExit(), 0) << import.output();
        }
    }

    void setUpTheBooks() {
        terminal->step("6", kForm).step(Fields({"1200", "", today.mm(), year(0)}) + "<F9>", kMenu);
        EXPECT_THAT(terminal->row(5), HasSubstr(Concat(today.mm(), '-', year(0))));
        terminal->step("5", kForm)
            .step(Fields({"G", "C", "Y", "10", "4100", "100", "15", "4100", "100", "4100", "100", "4000",
                          "100<F9>"}),
                  kMenu);
        terminal->step("4", kForm).step(Fields({"66", "", "", "", "", "", "Quill Agency<F9>"}), kMenu);
    }

    void enterTheWork() {
        add("2",
            Fields({"12", "radio", "Radio spots", "101<F9>25", "press", "Trade press", "101", "", "", "N"}));
        add("1",
            Fields({"12", "k1",   "radio",  "",    "",      "C", "", "Forty spots", "", "",          "", "",
                    "",   "1000", "<F9>25", "k2",  "press", "",  "", "I",           "", "Half page", "", "",
                    "",   "7",    "555",    "400", ""}));
        add("3", Fields({"12", "radio", "101"}));
    }

    void checkTheWork() {
        EXPECT_THAT(view("W", kOptions), AllOf(HasSubstr("101-0012-RADIO"), HasSubstr("101-0025-PRESS")));
        EXPECT_THAT(view("T", kOptions), AllOf(HasSubstr("Aspen Mills"), HasSubstr("Trade press")));
        EXPECT_THAT(view("M", kOptions), HasSubstr("1,190.00"));  // The nets: 850.00 and 340.00.

        terminal->step("V", kOptions).step("P<F9>", "Did it print ok?").step("Y<Enter>", "AUDITPR.txt");
        EXPECT_THAT(lastPrintJob(),
                    AllOf(HasSubstr("ADDED"), HasSubstr("Forty spots"), HasSubstr("Half page")));
        EXPECT_FALSE(office.files().exists("MBLOGA01.IDX"));
    }

    void billWhatIsApprovedAndThenTheRest() {
        bill("2");
        EXPECT_THAT(lastPrintJob(), AllOf(HasSubstr("Quill Agency"), HasSubstr("Aspen Mills"),
                                          HasSubstr("INVOICE NO:  1000"), HasSubstr(MonthName(today.month)),
                                          HasSubstr("$1,000.00"), Not(HasSubstr("Beacon"))));
        bill("1");
        const std::string invoice = lastPrintJob();
        EXPECT_THAT(invoice, AllOf(HasSubstr("Beacon Tools"), HasSubstr("INVOICE NO:  1001"),
                                   HasSubstr("$340.00"), Not(HasSubstr("Aspen"))));

        terminal->step("R", "Ready the printer")
            .step("<Enter>", "first invoice?")
            .step("Y", "000004-INVPRINT");
        EXPECT_EQ(lastPrintJob(), invoice);
        EXPECT_EQ(office.records(ArChargeFile()).size(), 2);
        EXPECT_THAT(view("C", kMenu), AllOf(HasSubstr("Forty spots"), Not(HasSubstr("Half page"))));
    }

    void verifyTheMaster() {
        const std::string master = office.read("MBMASTER.DAT");
        terminal->step("F", "First options")
            .step("2<Enter>", "Second options")
            .step("1<Enter>", "key to begin");
        terminal->step("<Enter>", "Press any key").step(" ", "0 Invalid records").step(" ", "to reindex");
        terminal->step(" ", "print your master").step("Y<Enter>", "MASTFIX.txt");
        EXPECT_THAT(lastPrintJob(), HasSubstr("0012      RADIO             K1"));
        EXPECT_EQ(office.read("MBMASTER.DAT"), master);
    }

    void closeTheMonth() {
        terminal->step("E", "Press ENTER to continue").step("<Enter>", "print ok?");
        terminal->step("Y<Enter>", "Media Billing month successfully closed.  Printed").await(kMenu);
        EXPECT_THAT(lastPrintJob(), HasSubstr("1,340.00"));
        EXPECT_THAT(terminal->row(5),
                    HasSubstr(Concat(ZeroFilled(today.month % 12 + 1, 2), '-', year(today.month / 12))));

        std::map<float, double> ledger;
        for (const GlPostingRecord& posting : office.records<GlPostingRecord>("glpost.dat"))
            ledger[posting.mainAccount] += posting.amount;
        EXPECT_THAT(ledger, ElementsAre(Pair(1200, 1340), Pair(4000, -1190), Pair(4100, -150)));
    }

    const DateTime today = TodayAtNoon();
    const Office office{Contents::Nothing};
    std::optional<TerminalDriver> terminal;

private:
    std::string year(int ahead) const { return std::to_string(today.year + ahead); }
    std::string lastPrintJob() const { return office.printJobs().back(); }

    void add(std::string_view entry, const std::string& fields) {
        terminal->step(entry, kCommands).step("<F1>", kForm);
        terminal->step(fields + "<F9><Esc>", kCommands).step("<Esc>", kMenu);
    }

    /// Shows a report of everything on the screen, and returns its text.
    std::string view(std::string_view entry, std::string_view afterwards) {
        terminal->step(entry, kOptions).step("<F9>", kViewer).step("<Esc>", afterwards);
        if (afterwards != kMenu) terminal->step("<Esc>", kMenu);
        return office.read("REPORT.A01");
    }

    void bill(const std::string& mode) {
        terminal->step("B", kOptions).step(mode + "<F9>", "Ready the printer");
        terminal->step("<Enter>", "printed ok").step("<Enter>", "INVPRINT.txt");
    }
};

TEST_F(NewAgency, GoesFromAnEmptyDirectoryToAClosedMonth) {
    ASSERT_NO_FATAL_FAILURE(initAndImport());
    terminal.emplace(std::vector<std::string>{"ordax", "--data", office.path()}).await(kMenu);
    setUpTheBooks();
    enterTheWork();
    checkTheWork();
    billWhatIsApprovedAndThenTheRest();
    verifyTheMaster();
    closeTheMonth();
    EXPECT_EQ(terminal->type("<Esc>").awaitExit(), 0);
    EXPECT_TRUE(terminal->restored());
}

}  // namespace
}  // namespace ordax::test
