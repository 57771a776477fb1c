/*
 * Checks how the billing programs treat the terminal they run in: they must restore it when they
 * end, adapt to its size, survive being stopped and continued, and pass typed keys on when one
 * program hands over to the next. Each test starts the menu on an office of its own and alternates
 * keys with the text that must appear before the test goes on. Rows are counted from 1.
 */
#include <sys/resource.h>

#include <csignal>

#include "support/office.h"
#include "support/terminal_driver.h"

namespace ordax::test {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr std::string_view kMenu = "<Esc>=Leave";

class RealTerminal : public testing::Test {
protected:
    // Must stay declared before the command line below, which takes its path from it: members are
    // initialised in this order.
    const Office office;
    const std::vector<std::string> ordax{"ordax", "--data", office.path()};
};

TEST_F(RealTerminal, TheMenuRebuildsTheIndexesAndLeavesTheTerminalAsItWasFound) {
    // Listed before the removal, so that the last check demands the index back and no other file
    // left behind.
    const std::vector<std::string> names = office.files().List();
    office.files().Remove("MBMASTER.IDX");
    TerminalDriver terminal{ordax};
    terminal.Await(kMenu).Step("i", "Indexes rebuilt.");
    EXPECT_FALSE(terminal.Restored());
    EXPECT_THAT(terminal.output(), HasSubstr("\x1b[?1036s\x1b[?1036h"));  // Or xterm has no Alt keys.
    EXPECT_EQ(terminal.Type("<Esc>").AwaitExit(), 0);
    EXPECT_TRUE(terminal.Restored());
    EXPECT_EQ(office.files().List(), names);
}

TEST_F(RealTerminal, CtrlCOrAFatalSignalRestoresItEvenAfterAHandOver) {
    for (const int number : {SIGINT, SIGHUP, SIGTERM, SIGSEGV}) {
        TerminalDriver terminal{ordax};
        terminal.Await(kMenu).Step("1", "<F1>=Add");
        // Ctrl-C arrives as a typed byte and the others as signals, yet each ends with 128 plus
        // its number: 130 for SIGINT, 143 for SIGTERM.
        if (number == SIGINT) {
            terminal.Type("\x03");
        } else {
            terminal.Signal(number);
        }
        EXPECT_EQ(terminal.AwaitExit(), 128 + number);
        EXPECT_TRUE(terminal.Restored()) << number;
    }
}

TEST_F(RealTerminal, KeysTypedAheadOfAHandOverReachTheNextProgram) {
    TerminalDriver terminal{ordax};
    terminal.Await(kMenu).Step("2<F1>12<Enter>", "Birchwood Furniture Co.");
    EXPECT_THAT(terminal.row(5), HasSubstr("0012"));
}

TEST_F(RealTerminal, HandOversGoOnWhenFilesMayGrowNoFurtherSoTheErrorIsShown) {
    const auto before = office.Snapshot("");
    rlimit usual{};
    ::getrlimit(RLIMIT_FSIZE, &usual);
    // Only the soft limit drops to 0. With the hard one lowered too, an unprivileged process could
    // not raise its limit again.
    const rlimit none{0, usual.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &none);
    // A child inherits the limits in force when it is started, so the driver is made between the
    // two calls and the test itself gets its usual limit back.
    TerminalDriver terminal{ordax};
    ::setrlimit(RLIMIT_FSIZE, &usual);

    terminal.Await(kMenu).Step("I", "Error 61").Step("<Esc>", "QLXREIDX failed.");
    EXPECT_EQ(office.Snapshot(""), before);
}

TEST_F(RealTerminal, TwentyFourRowsLoseTheFirstAndFewerGetANoticeUntilItIsEnlarged) {
    TerminalDriver terminal{ordax, 24, 80};
    terminal.Await(kMenu);
    EXPECT_THAT(terminal.row(1), HasSubstr("Media Billing Menu"));
    EXPECT_THAT(terminal.row(24), HasSubstr(kMenu));

    for (const auto& [rows, columns] : {std::pair{23, 80}, {25, 79}}) {
        terminal.Resize(rows, columns);
        terminal.Await("at least 80 x 24");
        terminal.Resize(40, 120);
        terminal.Await(kMenu);
        // A larger terminal does not stretch the screen: title and key line stay on rows 2 and 25.
        EXPECT_THAT(terminal.row(2), HasSubstr("Media Billing Menu"));
        EXPECT_THAT(terminal.row(25), HasSubstr(kMenu));
    }
}

TEST_F(RealTerminal, KeysTypedWhileTheNoticeIsShownStartNothingAndCtrlCStillEnds) {
    TerminalDriver terminal{ordax};
    terminal.Await(kMenu);
    terminal.Resize(23, 80);
    terminal.Await("at least 80 x 24").TypeUnseen("1");  // Would start Billing Records.
    terminal.Resize(25, 80);
    terminal.Await("Station A01");  // The end of the title row, which names the screen.
    ASSERT_THAT(terminal.row(2), HasSubstr("Media Billing Menu"));
    // Had the unseen 1 been kept, it would have left the menu before this 2 could choose an entry.
    terminal.Step("2", "Media Type Record");

    terminal.Resize(23, 80);
    terminal.Await("at least 80 x 24").Type("\x03");
    EXPECT_EQ(terminal.AwaitExit(), 128 + SIGINT);
    EXPECT_TRUE(terminal.Restored());
}

constexpr std::string_view kHalfTyped = "Client code  1";               // The first digit of 0012.
constexpr std::string_view kClientPrompt = "The client to be billed.";  // On the last row.

TEST_F(RealTerminal, AProgramStoppedFromOutsideGivesTheTerminalBackAndOnContinuingTakesItAgain) {
    for (const int stop : {SIGTSTP, SIGSTOP}) {
        TerminalDriver terminal{ordax, 25, 80, TerminalDriver::Start::AsJob};
        terminal.Await(kMenu).Step("1<F1>", kClientPrompt).Step("1", kHalfTyped);
        terminal.Signal(stop);
        terminal.AwaitStop();
        // Only a stop that can be caught lets the program give the terminal back first.
        EXPECT_EQ(terminal.Restored(), stop == SIGTSTP) << stop;

        terminal.Continue().Await(kClientPrompt);
        EXPECT_THAT(terminal.screenText(), Not(HasSubstr("$"))) << stop;  // All of it painted afresh.
        EXPECT_THAT(terminal.row(3), HasSubstr(kHalfTyped)) << stop;
        // The 2 joins the 1 typed before the stop, which makes client 12. Had the program lost its
        // half-typed field, this would be client 2.
        terminal.Step("2<Enter>", "The contract or order number.");
        EXPECT_THAT(terminal.row(3), HasSubstr("Client code  0012 Birchwood Furniture")) << stop;
    }
}

TEST_F(RealTerminal, AStopThatNoShellCouldContinueIsDroppedAndTheProgramGoesOnAsIfContinued) {
    // Alone, the program leads a session of its own: the host drops a stop that nobody could continue.
    // Asleep, it would keep the books from every other station for good.
    TerminalDriver terminal{ordax};
    terminal.Await(kMenu).Step("1<F1>", kClientPrompt).Step("1", kHalfTyped);
    const std::string whole = terminal.screenText();
    terminal.Signal(SIGTSTP);

    // The prompt was on the screen before the signal too, so it proves something only once the
    // terminal has been given back.
    terminal.AwaitGivenBack().Await(kClientPrompt);
    EXPECT_EQ(terminal.screenText(), whole);
    terminal.Step("2<Enter>", "The contract or order number.");
    EXPECT_THAT(terminal.row(3), HasSubstr("Client code  0012 Birchwood Furniture"));
    // One for the form, one for the list of commands and one for the menu.
    EXPECT_EQ(terminal.Type("<Esc><Esc><Esc>").AwaitExit(), 0);
    EXPECT_TRUE(terminal.Restored());
}

}  // namespace
}  // namespace ordax::test
