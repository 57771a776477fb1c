/*
 * Drives the programs through a terminal as a user would, and turns data directories into values
 * that can be compared. A job waits for the menu, types its keys in steps that each await a text,
 * leaves with <Esc> and looks at the exit status. RunSave and Bill swallow the driver's runtime
 * error, so that a run which dies midway still yields its status; the other jobs let it through.
 * The comparing functions overwrite the bytes that depend on the clock, without changing any
 * length.
 */
#include "support/jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

#include "records/keyed_files.h"
#include "suite/settings.h"
#include "support/terminal_driver.h"

namespace ordax::test {
namespace {

/// The records of a file, each with the moment of its charge's stamp blotted out.
std::vector<std::string> Stamped(const Office& office, std::string_view name, std::size_t length) {
    std::vector<std::string> records;
    // A file that does not exist counts as one without records.
    const std::string bytes = office.files().Exists(name) ? office.Read(name) : "";
    // Only whole records are cut out here. With a length of 100, a file of 250 bytes gives two
    // records and then the mark for the 50 bytes left over.
    for (std::size_t at = 0; at + length <= bytes.size(); at += length)
        records.push_back(WithoutItsMoment(bytes.substr(at, length)));
    if (bytes.size() % length != 0) records.emplace_back("a piece");
    return records;
}

}  // namespace

std::string WithoutItsMoment(std::string charge) {
    // Counted from 0, bytes 4 to 9 and 22 to 25 are overwritten. A record of zeros is spared, so
    // that it still differs from one that holds a charge.
    if (!IsAllZero(charge)) charge.replace(4, 6, 6, '#').replace(22, 4, 4, '#');
    return charge;
}

const std::array<Save, 4> kSaves = {{
    {"Add",
     "1<F1>12<Enter>NEW-1<Enter>newspaper<Enter><Enter><Enter>c<Enter><Enter>Spots"
     "<Enter><Enter><Enter><Enter><Enter><Enter>1000<Enter><F9>"},
    {"Change", "1<F4><Enter>BF-2001<F9><F2><Enter><Enter><Enter><Enter><Enter><Enter>h<F9>"},
    {"Delete", "1<F4><Enter>BF-2001<F9><F3>y<Enter>"},
    // Its only sign on the disk is the entries: the master's record is written as it was.
    {"ChangeOfNothing", "1<F4><Enter>BF-2001<F9><F2><F9>"},
}};

int RunSave(std::vector<std::string> command, const Save& save) {
    TerminalDriver terminal{std::move(command)};
    try {
        terminal.Await(kMenu).Step(save.keys, "<Esc>=");
        // Goes back screen by screen until the menu shows, with a limit so that a run which never
        // gets there still ends. The awaited "<Esc>=" is also the beginning of kMenu, so a step
        // that lands on the menu is satisfied too.
        for (int screens = 0; screens < 4 && terminal.screenText().find(kMenu) == std::string::npos;
             ++screens)
            terminal.Step("<Esc>", "<Esc>=");
        terminal.Type("<Esc>");
    } catch (const std::runtime_error&) {
        // It has died on the way.
    }
    // Stands after the handler, so the status is collected whether or not the keys all went
    // through.
    return terminal.AwaitExit();
}

ChargeBooks::ChargeBooks(const Office& office)
    : master{Stamped(office, "MBMASTER.DAT", sizeof(BillingRecord))},
      log{Stamped(office, "MBLOGA01.DAT", sizeof(AuditRecord))} {}

void CopyInto(const Office& from, const Office& to) {
    // The "/." at the end of the source makes cp copy what the folder holds rather than the folder
    // itself. A failed ASSERT leaves only this function, and the calling test runs on.
    ASSERT_EQ(std::system(Concat("cp -a ", from.path(), ". ", to.path()).c_str()), 0);
}

std::string MenuShown(const Office& office) {
    TerminalDriver menu{{"ordax", "--data", office.path()}};
    menu.Await(kMenu);
    const std::string screen = menu.screenText();
    menu.Type("<Esc>");
    // EXPECT rather than ASSERT, since a fatal assertion can stand only in a function that returns
    // void.
    EXPECT_EQ(menu.AwaitExit(), 0);
    return screen;
}

void BillAndPrint(const Office& office) {
    TerminalDriver terminal{{"ordax", "--data", office.path()}};
    terminal.Await(kMenu).Step("B", "<F9>=Start").Step("<F9>", "Ready the printer");
    terminal.Step("<Enter>", "printed ok").Step("<Enter>", kMenu).Type("<Esc>");
    ASSERT_EQ(terminal.AwaitExit(), 0);
}

int Bill(std::vector<std::string> command) {
    TerminalDriver terminal{std::move(command)};
    try {
        terminal.Await(kMenu).Step("B", "<F9>=Start").Step("<F9>", "Ready the printer");
        // <Esc> in place of <Enter> at the printer's prompt goes back to the menu, with the
        // billing already run.
        terminal.Step("<Esc>", kMenu).Type("<Esc>");
    } catch (const std::runtime_error&) {
        // It has died on the way.
    }
    return terminal.AwaitExit();
}

std::map<std::string, std::string> BilledBooks(const Office& office) {
    // Any name ends with the empty suffix, so this takes in more than the .DAT files.
    std::map<std::string, std::string> books = office.Snapshot("");
    if (books.contains("ARCHARG.DAT")) {
        std::string& receivables = books["ARCHARG.DAT"];
        // Each whole record of 256 bytes loses its bytes 124 to 145. The replacement is as long as
        // what it replaces, so the offsets of later records hold.
        for (std::size_t at = 0; at + 256 <= receivables.size(); at += 256)
            receivables.replace(at + 124, 22, 22, '#');
    }
    if (books.contains("MBINVCTL.DAT")) books["MBINVCTL.DAT"].replace(14, 8, 8, '#');
    return books;
}

std::map<std::string, std::string> BooksBut(const Office& office, std::string_view large) {
    std::map<std::string, std::string> books;
    for (const std::string& name : office.files().List()) {
        // The name is tested before the file is read, because reading the large one could itself
        // fail the test.
        if (name != large && name != kPrintFolder) books[name] = office.Read(name);
    }
    return books;
}

std::string Differences(const std::map<std::string, std::string>& left,
                        const std::map<std::string, std::string>& right) {
    std::map<std::string, std::string> different;
    // Compares pairs of name and content, which both maps hold in order. A file that differs turns
    // up once from each side, and the map keeps one of the two: {A:1, B:2} against {A:1, B:3, C:4}
    // gives "B C ".
    std::ranges::set_symmetric_difference(left, right, std::inserter(different, different.end()));
    std::string names;
    for (const auto& file : different) names += file.first + ' ';
    return names;
}

}  // namespace ordax::test
