// ordax-lp, in front of an lp that only notes what it is given.
#include <filesystem>

#include "support/office.h"
#include "support/terminal_driver.h"

namespace ordax::test {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;

class PrintCommand : public testing::Test {
protected:
    PrintCommand() {
        host.Write("lp", Concat("#!/bin/sh\ncd ", host.path(),
                                "\necho \"$@\" >options\ncat >text\n[ ! -e broken ]\n"));
        std::filesystem::permissions(host.path("lp"), std::filesystem::perms::owner_all);
        ::setenv("PATH", Concat(host.path(), ':', path).c_str(), 1);
    }
    ~PrintCommand() override { ::setenv("PATH", path.c_str(), 1); }

    int Print(std::string_view job) const {
        host.Write("job.txt", job);
        return TerminalDriver({"ordax-lp", "-d", "office", host.path("job.txt")}).AwaitExit();
    }

    const Office host{Contents::Nothing};
    const std::string path = std::getenv("PATH");
};

TEST_F(PrintCommand, ConvertsAndFitsTheJobAndFailsWithLp) {
    // With one to spare, 145 characters in 7.25 inches and 70 lines in 10.
    const std::string longPage = Concat(Repeat('\n', 67), Repeat('x', 144), '\n');
    EXPECT_EQ(Print(Concat("Caf\x82 M\x81ller  \r\n\f", longPage, "\f\r\n  end\r\n \r\n\f\r\n")), 0);
    EXPECT_EQ(host.Read("text"), Concat("Café Müller\n\f", longPage, "\f\n  end\n"));
    EXPECT_THAT(host.Read("options"),
                AllOf(HasSubstr("-o cpi=20.00 -o lpi=7.00 "), EndsWith(" -d office\n")));

    host.Write("broken", "");
    EXPECT_NE(Print("page"), 0);
}

TEST_F(PrintCommand, IsFoundBesideThePrograms) {
    const Office office;
    office.Set("print_command", "ordax-lp -d office");
    TerminalDriver terminal{{"ordax", "--data", office.path()}};
    terminal.Await("<Esc>=Leave").Step("T", "<F9>=Start").Step("<PgDn>P<F9>", "Printed to");
    EXPECT_THAT(host.Read("text"), HasSubstr("MEDIA TYPE LISTING"));
}

}  // namespace
}  // namespace ordax::test
