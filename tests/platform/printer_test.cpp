#include "platform/printer.h"

#include <filesystem>

#include "support/operator.h"

namespace ordax::test {
namespace {

using testing::ElementsAre;

class Printer : public testing::Test {
protected:
    void withJob(const std::function<void(PrintJob&)>& work) const {
        Operator{office, {.program = "INVPRINT", .instead = [&](Workstation& station) {
                              PrintJob job{station};
                              work(job);
                              return HandOver::end();
                          }}};
    }

    /// Returns the number of the error; 0 when there was none.
    int print(std::string_view text) const {
        int error = 0;
        withJob([&](PrintJob& job) {
            error = ErrorOf([&] {
                job.open();
                job.queue(text);
                job.close();
            });
        });
        return error;
    }

    const Office office{Contents::Fresh};
    const Files folder{office.path("print/")};
};

TEST_F(Printer, EachJobThatPrintsSomethingGetsTheNextNumber) {
    print("first");
    print("");
    folder.writeAll("000041-RECONPR.txt", "kept");
    print("second");
    EXPECT_THAT(folder.list(),
                ElementsAre("000001-INVPRINT.txt", "000041-RECONPR.txt", "000042-INVPRINT.txt"));
    EXPECT_THAT(office.printJobs(), ElementsAre("first", "kept", "second"));
}

TEST_F(Printer, OneThatIsMissingOrFullOrWhoseCommandFailsIsAPrinterError) {
    std::filesystem::create_symlink("/dev/null", office.path("link"));
    const std::tuple<const char*, const char*, int> cases[]{{"nowhere", "", 25},
                                                            {"link", "", 25},
                                                            {"/dev/full", "", 27},
                                                            {"print", "false", 25},
                                                            {"print", "no-such-command", 25}};
    for (const auto& [printer, command, error] : cases) {
        office.set("printer", printer);
        office.set("print_command", command);
        EXPECT_EQ(print("page"), error) << printer << ' ' << command;
    }
}

TEST_F(Printer, TheCommandGetsTheFinishedFileAndNoShellReadsItsWords) {
    const Files spool{office.path("$HOME;spool/")};
    std::filesystem::create_directory(spool.dataPath());
    office.set("print_command", "cp  -t " + spool.dataPath());
    EXPECT_EQ(print("page"), 0);
    EXPECT_EQ(spool.readAll("000001-INVPRINT.txt"), "page");
}

TEST_F(Printer, AFailedWriteCanBeMadeAgainAndLosesNothing) {
    withJob([&](PrintJob& job) {
        job.open();
        job.queue("one ");
        std::filesystem::remove(folder.dataPath());
        EXPECT_EQ(ErrorOf([&] { job.send(); }), 25);
        std::filesystem::create_directory(folder.dataPath());
        job.send();
        job.queue("two");
        job.close();
    });
    EXPECT_THAT(office.printJobs(), ElementsAre("one two"));
}

}  // namespace
}  // namespace ordax::test
