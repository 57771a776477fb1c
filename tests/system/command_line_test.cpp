/*
 * Runs the real programs as a user would and checks their exit status, what they print or draw,
 * and that a refused command leaves the data directory as it was. The fixture puts the path of its
 * office into the environment, which the started programs inherit, so most commands need not name
 * it. `ExpectRefusal` carries the checks that the refusals share. The tests of permissions narrow
 * the rights on the directory for the length of a block and start the programs as a stranger; the
 * last two tests play two stations against each other and start the chain's programs on their own.
 */
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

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
namespace fs = std::filesystem;

class CommandLine : public testing::Test {
protected:
    // The members are built before this body runs, so the path is ready. The variable belongs to
    // the whole test process, hence its removal in the destructor.
    CommandLine() { ::setenv("ORDAX_DATA", office.path().c_str(), 1); }
    ~CommandLine() override { ::unsetenv("ORDAX_DATA"); }

    void ExpectRefusal(Words arguments, int status, const std::string& words) const {
        const auto before = office.Snapshot("");
        // `arguments` is a copy, so the program's name can be put in front without touching the
        // caller's table.
        arguments.insert(arguments.begin(), "ordax");
        TerminalDriver terminal{arguments};
        EXPECT_EQ(terminal.AwaitExit(), status) << words;
        // One matcher in `ElementsAre` demands exactly one line: a second message, or a screen
        // drawn before the refusal, fails the test.
        EXPECT_THAT(LinesOf(terminal.output()), ElementsAre(AllOf(StartsWith("ordax: "), HasSubstr(words))));
        EXPECT_EQ(office.Snapshot(""), before) << words;
    }

    const Office office;
    // Begins empty and lies outside the books, so input files put here do not show in the
    // snapshots of `office`.
    const Office elsewhere{Contents::Nothing};
};

TEST_F(CommandLine, HelpAndVersionNeedNoDataDirectory) {
    // A directory that does not exist would be refused if the program looked at it, so a status of
    // 0 shows that it did not.
    for (const auto& [option, words] : {std::pair{"--help", "ordax import KIND"}, {"--version", "ordax 1."}})
        EXPECT_EQ(TerminalDriver({"ordax", "--data", "/nowhere", option}).Await(words).AwaitExit(), 0);
}

TEST_F(CommandLine, BadUsageExitsWith2AndOneLine) {
    // The two station codes fail for different reasons: `../` has the right length but the wrong
    // characters, `A001` the right characters but one too many.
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
    // Neither the missing folder `none` nor anything from the refused `init` may have been left
    // behind.
    EXPECT_THAT(elsewhere.files().List(), ElementsAre("bad.csv", "good.csv"));

    // The test process itself plays the other workstation. A shared lock is enough to keep an
    // import out, and the file is the good one, so that nothing else can be the reason for the
    // refusal.
    Locks someoneAtWork{office.files()};
    ASSERT_TRUE(someoneAtWork.Take(Access::Shared));
    ExpectRefusal({"import", "employees", elsewhere.path("good.csv")}, 1, "in use at another workstation");

    office.Write("ORDAX.INI", "# Ours\nnetwork = perhaps\n");
    ExpectRefusal({}, 1, "ORDAX.INI, line 2");
}

TEST_F(CommandLine, ImportCountsTheRecordsThatItStoresNewOrReplaced) {
    elsewhere.Write("staff.csv", "code,name\n901,Ann\n902,Bo\n");
    // The second run finds both codes stored already and must still report 2: replaced records
    // count like new ones.
    for (const char* time : {"first", "again"}) {
        TerminalDriver terminal{{"ordax", "import", "employees", elsewhere.path("staff.csv")}};
        EXPECT_EQ(terminal.AwaitExit(), 0) << time;
        EXPECT_THAT(LinesOf(terminal.output()), ElementsAre("Loaded 2 employees.")) << time;
    }
}

/// For as long as it lives, a stranger may read the data directory but write only what it lets them: with no
/// names given, nothing; otherwise all but the files named.
class StrangersRights {
public:
    explicit StrangersRights(const Office& office, std::vector<std::string> protectedNames = {})
        : folder_{office.path()} {
        const bool everything = protectedNames.empty();
        for (const fs::directory_entry& entry : fs::directory_iterator{folder_}) {
            // With names given, only those entries become read-only and the folder stays writable,
            // so a refusal can be traced to the one file. Where the tests do not run as root, the
            // modes bind their own user as the owner too.
            const bool readOnly =
                everything || std::ranges::count(protectedNames, entry.path().filename().string()) > 0;
            fs::permissions(entry.path(), entry.is_directory() ? FolderMode(readOnly) : FileMode(readOnly));
        }
        fs::permissions(folder_, FolderMode(everything));
    }
    // A copy would give the rights back when it died, while the original was still meant to
    // withhold them.
    StrangersRights(const StrangersRights&) = delete;
    StrangersRights& operator=(const StrangersRights&) = delete;
    // Sets fixed modes instead of those found at the start. The folder itself ends at 0700, closed
    // to strangers again.
    ~StrangersRights() {
        for (const fs::directory_entry& entry : fs::directory_iterator{folder_})
            fs::permissions(entry.path(), entry.is_directory() ? fs::perms{0755} : fs::perms{0644});
        fs::permissions(folder_, fs::perms{0700});
    }

private:
    // Folders keep their execute bits even when read-only, since without them nobody could enter;
    // files need none.
    static fs::perms FolderMode(bool readOnly) { return readOnly ? fs::perms{0555} : fs::perms{0777}; }
    static fs::perms FileMode(bool readOnly) { return readOnly ? fs::perms{0444} : fs::perms{0666}; }

    std::string folder_;
};

/// Whether a stranger can reach this file at all.
bool StrangerCanReach(const std::string& path) {
    // Without root, `AsStranger` starts the program as the tests' own user, so there is no other
    // user to ask about.
    if (::geteuid() != 0) return true;
    // The change of user cannot be taken back, so it happens in a child. The child's status brings
    // the answer: 0 for reachable, 1 for not, 2 if the change itself failed, and all but 0 count
    // as no.
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        ::_exit(::access(path.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(CommandLine, BooksThatMayOnlyBeReadRefuseEveryChangeBeforeAnythingIsTyped) {
    if (!StrangerCanReach(ProgramFolderOfBuild() + "ordax"))
        GTEST_SKIP() << "Only the owner of this build can reach it, so there is nobody to refuse.";
    constexpr std::string_view kReadOnly = "The books can only be read here.";
    constexpr std::string_view kMenu = "<Esc>=Leave";
    constexpr std::string_view kForm = "<F1>=Add";
    constexpr TerminalDriver::Start kStranger = TerminalDriver::Start::AsStranger;
    constexpr std::string_view kTypesLocked = "MBTYPE.DAT: Permission denied";
    // Written before the snapshot and before any rights are withdrawn, so the stranger can read it
    // and it belongs to the expected state.
    office.Write("staff.csv", "code,name\n7,Ann\n");
    const auto before = office.Snapshot("");
    {
        const StrangersRights books{office};
        TerminalDriver import{{"ordax", "import", "employees", office.path("staff.csv")}, 25, 80, kStranger};
        EXPECT_EQ(import.AwaitExit(), 1);
        EXPECT_THAT(LinesOf(import.output()), ElementsAre(AllOf(StartsWith(Concat("ordax: ", kReadOnly)),
                                                                HasSubstr("Permission denied"))));

        TerminalDriver menu{{"ordax"}, 25, 80, kStranger};
        // The form is among the awaited texts so that a menu which opens it after all fails the
        // comparison at once, instead of leaving the test to wait for a message that never comes.
        EXPECT_EQ(menu.Await(kMenu).Type("2").AwaitAny({kReadOnly, kForm}), kReadOnly);
        EXPECT_THAT(menu.screenText(), HasSubstr("Error 70"));
        // The space answers the message; only back at the menu can the rebuilding of the indexes
        // be tried.
        EXPECT_EQ(menu.Step(" ", kMenu).Type("I").AwaitAny({kReadOnly, "Permission denied"}), kReadOnly);
    }
    {
        const StrangersRights types{office, {"MBTYPE.DAT"}};
        TerminalDriver menu{{"ordax"}, 25, 80, kStranger};
        EXPECT_EQ(menu.Await(kMenu).Type("2").AwaitAny({kTypesLocked, kForm}), kTypesLocked);
    }
    {
        // Billing and the month end, before their options and their first screen.
        constexpr std::string_view kControlLocked = "MBCTL.DAT: Permission denied";
        const StrangersRights control{office, {"MBCTL.DAT"}};
        for (const std::string_view job : {"B", "E"}) {
            TerminalDriver menu{{"ordax"}, 25, 80, kStranger};
            EXPECT_EQ(
                menu.Await(kMenu).Type(job).AwaitAny({kControlLocked, "<F9>=Start", "ENTER to continue"}),
                kControlLocked)
                << job;
        }
    }
    // Compared once, after every attempt under all three sets of rights, so it covers them all.
    EXPECT_EQ(office.Snapshot(""), before);
}

TEST_F(CommandLine, AStationCodeServesOneTerminalThroughEveryHandOverUntilItsProcessDies) {
    TerminalDriver first{{"ordax"}};
    first.Await("<Esc>=Leave").Step("2", "<F1>=Add");
    // The first terminal named no station and holds A01. Asking for `a01` must hit the same code,
    // so case makes no difference.
    ExpectRefusal({"--station", "a01"}, 1, "station A01 is in use");

    TerminalDriver second{{"ordax", "--station", "B02"}};
    second.Await("<Esc>=Leave").Step("I", "The billing files are in use at another workstation.");

    // A killed program cannot tidy up, so what it held must come free through its death alone.
    // `AwaitExit` makes sure that it is gone before the second station tries again.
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
    // Bait: a program that clears away or reuses working files would touch this one, and the
    // snapshot would show it.
    office.Write("MBMASNEW.DAT", "a working file of another station");
    const auto before = office.Snapshot("");
    const std::filesystem::path home = std::filesystem::current_path();
    // The programs inherit this directory, so a file that one opens by its bare name would be a
    // file of the office and show in the comparison.
    std::filesystem::current_path(office.path());
    for (const auto& [programs, screens] : cases) {
        for (const std::string& program : programs) {
            SCOPED_TRACE(program);
            TerminalDriver terminal{{program}};
            // Each screen must appear before its Esc is sent. A program with no screens listed
            // gets no key at all and must end by itself.
            for (const std::string& words : screens) terminal.Await(words).Type("<Esc>");
            EXPECT_EQ(terminal.AwaitExit(), 0);
            EXPECT_TRUE(terminal.Restored());
            EXPECT_TRUE(office.Snapshot("") == before);
        }
    }
    // The working directory belongs to the whole process, and later tests would otherwise start
    // from inside this office.
    std::filesystem::current_path(home);
}

}  // namespace
}  // namespace ordax::test
