#include <csignal>
#include <filesystem>

#include "platform/locks.h"
#include "support/office.h"
#include "support/terminal_driver.h"

namespace ordax::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

using Words = std::vector<std::string>;

class CommandLine : public testing::Test {
protected:
    CommandLine() { ::setenv("ORDAX_DATA", office.path().c_str(), 1); }
    ~CommandLine() override { ::unsetenv("ORDAX_DATA"); }

    void ExpectRefusal(Words arguments, int status, const std::string& words) const {
        const auto before = office.Snapshot("");
        arguments.insert(arguments.begin(), "ordax");
        TerminalDriver terminal{arguments};
        EXPECT_EQ(terminal.AwaitExit(), status) << words;
        EXPECT_THAT(LinesOf(terminal.output()), ElementsAre(AllOf(StartsWith("ordax: "), HasSubstr(words))));
        EXPECT_EQ(office.Snapshot(""), before) << words;
    }

    const Office office;
    const Office elsewhere{Contents::Nothing};
};

TEST_F(CommandLine, HelpAndVersionNeedNoDataDirectory) {
    for (const auto& [option, words] : {std::pair{"--help", "ordax import KIND"}, {"--version", "ordax 1."}})
        EXPECT_EQ(TerminalDriver({"ordax", "--data", "/nowhere", option}).Await(words).AwaitExit(), 0);
}

TEST_F(CommandLine, BadUsageExitsWith2AndOneLine) {
    const std::pair<Words, const char*> cases[]{
        {{"--colour"}, "unknown option --colour"},
        {{"bill"}, "unknown command bill"},
        {{"--data"}, "--data needs a value"},
        {{"--station", "../"}, "three letters or digits"},
        {{"--station", "A001"}, "three letters or digits"},
        {{"--sample"}, "--sample goes with init"},
        {{"init", "here"}, "no further arguments"},
        {{"import", "clients"}, "a KIND and a FILE"},
        {{"import", "vendors", "v.csv"}, "clients, employees, accounts or categories"},
    };
    for (const auto& [arguments, words] : cases) ExpectRefusal(arguments, 2, words);
}

TEST_F(CommandLine, AFailureExitsWith1AndOneLineAndChangesNothing) {
    elsewhere.Write("bad.csv", "code,name\n7,Ann\n1234,Bo\n");
    elsewhere.Write("good.csv", "code,name\n7,Ann\n");
    const std::pair<Words, const char*> cases[]{
        {{"--data", elsewhere.path("none")}, "is not a data directory"},
        {{"--data", elsewhere.path()}, "is not a data directory"},
        {{"init", "--sample"}, "is not empty"},
        {{"init", "--data", elsewhere.path("bad.csv")}, "bad.csv"},
        {{"import", "employees", elsewhere.path("none.csv")}, "none.csv: No such file"},
        {{"import", "employees", elsewhere.path("bad.csv")}, "bad.csv, line 3"},
    };
    for (const auto& [arguments, words] : cases) ExpectRefusal(arguments, 1, words);
    EXPECT_THAT(elsewhere.files().List(), ElementsAre("bad.csv", "good.csv"));

    Locks someoneAtWork{office.files()};
    ASSERT_TRUE(someoneAtWork.Take(Access::Shared));
    ExpectRefusal({"import", "employees", elsewhere.path("good.csv")}, 1, "in use at another workstation");

    office.Write("ORDAX.INI", "# Ours\nnetwork = perhaps\n");
    ExpectRefusal({}, 1, "ORDAX.INI, line 2");
}

TEST_F(CommandLine, ImportCountsTheRecordsThatItStoresNewOrReplaced) {
    elsewhere.Write("staff.csv", "code,name\n901,Ann\n902,Bo\n");
    for (const char* time : {"first", "again"}) {
        TerminalDriver terminal{{"ordax", "import", "employees", elsewhere.path("staff.csv")}};
        EXPECT_EQ(terminal.AwaitExit(), 0) << time;
        EXPECT_THAT(LinesOf(terminal.output()), ElementsAre("Loaded 2 employees.")) << time;
    }
}

TEST_F(CommandLine, AStationCodeServesOneTerminalThroughEveryHandOverUntilItsProcessDies) {
    TerminalDriver first{{"ordax"}};
    first.Await("<Esc>=Leave").Step("2", "<F1>=Add");
    ExpectRefusal({"--station", "a01"}, 1, "station A01 is in use");

    TerminalDriver second{{"ordax", "--station", "B02"}};
    second.Await("<Esc>=Leave").Step("I", "The billing files are in use at another workstation.");

    first.Signal(SIGKILL);
    first.AwaitExit();
    second.Step("I", "Indexes rebuilt.");
    TerminalDriver{{"ordax"}}.Await("Station A01");
}

TEST_F(CommandLine, AProgramStartedAloneTouchesNoFile) {
    constexpr const char* kWindow = "Error 245";
    constexpr const char* kTrap = "error # 245";
    constexpr const char* kMenu = "<Esc>=Leave";
    // Some programs, and the screens that they show; each is answered with Esc.
    const std::pair<Words, Words> cases[]{
        {{"CHGENTRY", "TYPENTRY", "FORMENTR", "CTLENTRY", "GLNENTRY", "MASTFIX", "MASTLIST", "TYPELIST",
          "QLXROPTS", "QLXDISPL", "QLXCOPY2", "QLXSORT2", "QLXREIDX"},
         {kWindow}},
        {{"APRENTRY"}, {kWindow, kMenu}},
        {{"INVPRINT"}, {kTrap, "PRINTING NOT SUCCESSFUL", kMenu}},
        {{"BILLRUN"}, {kTrap, "cannot continue", kMenu}},
        {{"BILLPOST"}, {kTrap, "Unable to sort", kMenu}},
        {{"WSHEETPR", "MONTHEND", "AUDITPR", "ORDMENU", "ORDMENU$"}, {kMenu}},
        {{"RECONPR", "MONTHGL"}, {}},
    };
    office.Write("MBMASNEW.DAT", "a working file of another station");
    const auto before = office.Snapshot("");
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(office.path());
    for (const auto& [programs, screens] : cases) {
        for (const std::string& program : programs) {
            SCOPED_TRACE(program);
            TerminalDriver terminal{{program}};
            for (const std::string& words : screens) terminal.Await(words).Type("<Esc>");
            EXPECT_EQ(terminal.AwaitExit(), 0);
            EXPECT_TRUE(terminal.Restored());
            EXPECT_TRUE(office.Snapshot("") == before);
        }
    }
    std::filesystem::current_path(home);
}

}  // namespace
}  // namespace ordax::test
