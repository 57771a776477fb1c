/*
 * Prints jobs through a PrintJob inside a running program and checks the numbered files, error
 * numbers and commands that result. WithJob puts the test's own work in place of the program, and
 * Print wraps the usual order of Open, Queue and Close. The fixture's folder is where the finished
 * jobs are looked for.
 */
#include "platform/printer.h"

#include <filesystem>

#include "support/operator.h"

namespace ordax::test {
namespace {

using testing::ElementsAre;

class Printer : public testing::Test {
protected:
    void WithJob(const std::function<void(PrintJob&)>& work) const {
        Operator{office, {.program = "INVPRINT", .instead = [&](Workstation& station) {
                              PrintJob job{station};
                              work(job);
                              return HandOver::End();
                          }}};
    }

    /// Returns the number of the error; 0 when there was none.
    int Print(std::string_view text) const {
        int error = 0;
        WithJob([&](PrintJob& job) {
            // Caught inside the program, so that the error reaches the test as a number and does
            // not end the program first.
            error = ErrorOf([&] {
                job.Open();
                job.Queue(text);
                job.Close();
            });
        });
        return error;
    }

    const Office office{Contents::Fresh};
    const Files folder{office.path("print/")};
};

TEST_F(Printer, EachJobThatPrintsSomethingGetsTheNextNumber) {
    Print("first");
    Print("");
    // The next number is one more than the highest there, not the count of files: after 41 comes
    // 42. The empty job before it has used up none.
    folder.WriteAll("000041-RECONPR.txt", "kept");
    Print("second");
    EXPECT_THAT(folder.List(),
                ElementsAre("000001-INVPRINT.txt", "000041-RECONPR.txt", "000042-INVPRINT.txt"));
    EXPECT_THAT(office.PrintJobs(), ElementsAre("first", "kept", "second"));
}

TEST_F(Printer, OneThatIsMissingOrFullOrWhoseCommandFailsIsAPrinterError) {
    std::filesystem::create_symlink("/dev/null", office.path("link"));
    // Printer, command and expected error. A link is refused even though the device behind it
    // would take the page, and a full device has a number of its own, 27.
    const std::tuple<const char*, const char*, int> cases[]{{"nowhere", "", 25},
                                                            {"link", "", 25},
                                                            {"/dev/full", "", 27},
                                                            {"print", "false", 25},
                                                            {"print", "no-such-command", 25}};
    for (const auto& [printer, command, error] : cases) {
        office.Set("printer", printer);
        office.Set("print_command", command);
        EXPECT_EQ(Print("page"), error) << printer << ' ' << command;
    }
}

TEST_F(Printer, TheCommandGetsTheFinishedFileAndNoShellReadsItsWords) {
    // A shell would expand the dollar sign and end the command at the semicolon, so the copy
    // arrives only if the words are passed on as they stand.
    const Files spool{office.path("$HOME;spool/")};
    std::filesystem::create_directory(spool.dataPath());
    // The two spaces must not produce an empty word. The name of the finished file comes after
    // these words, as cp -t expects.
    office.Set("print_command", "cp  -t " + spool.dataPath());
    EXPECT_EQ(Print("page"), 0);
    EXPECT_EQ(spool.ReadAll("000001-INVPRINT.txt", 4), "page");
}

TEST_F(Printer, AFailedWriteCanBeMadeAgainAndLosesNothing) {
    WithJob([&](PrintJob& job) {
        job.Open();
        job.Queue("one ");
        // This removes a directory only when it is empty, so queued text has not been written
        // there yet. It stays queued when Send fails, and the second Send writes it once.
        std::filesystem::remove(folder.dataPath());
        EXPECT_EQ(ErrorOf([&] { job.Send(); }), 25);
        std::filesystem::create_directory(folder.dataPath());
        job.Send();
        job.Queue("two");
        job.Close();
    });
    EXPECT_THAT(office.PrintJobs(), ElementsAre("one two"));
}

}  // namespace
}  // namespace ordax::test
