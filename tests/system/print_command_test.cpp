// ordax-lp, in front of an lp that only notes what it is given; a print command that hangs; and who may
// read what the programs make.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "support/office.h"
#include "support/terminal_driver.h"

namespace ordax::test {
namespace {

using std::filesystem::perms;
using testing::AllOf;
using testing::Each;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Pair;

constexpr int kPatienceMs = 30000;

/// The first line that a program writes into a pipe of the host, waiting no longer than our patience.
std::string ReadPipe(const std::string& path) {
    const Descriptor pipe{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    std::string line;
    pollfd ready{pipe.get(), POLLIN, 0};
    for (char byte = 0; !line.ends_with('\n') && ::poll(&ready, 1, kPatienceMs) > 0;) {
        if (::read(pipe.get(), &byte, 1) != 1) break;
        line += byte;
    }
    return line;
}

/// True once the process has ended, whether or not its parent has yet reaped it.
bool HasEnded(int process) {
    for (int waited = 0; waited < kPatienceMs; waited += 10) {
        std::ifstream status{Concat("/proc/", std::to_string(process), "/stat")};
        std::string number;
        std::string name;
        char state = 0;
        if (!(status >> number >> name >> state) || state == 'Z') return true;
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
    }
    return false;
}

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

TEST_F(PrintCommand, ThatHangsIsEndedWithAllThatItStartedByEscAndRetriedByEnter) {
    // The first time it starts a sleeper and waits for it for ever; the second time it prints.
    ::mkfifo(host.path("started").c_str(), 0600);
    host.Write("stuck", Concat("#!/bin/sh\ncd ", host.path(), "\necho run >>runs\n",
                               "if [ ! -e hung ]; then\n  : >hung\n  sleep 300 &\n",
                               "  echo $$ $! >started\n  wait\nfi\ncp \"$1\" printed\n"));
    std::filesystem::permissions(host.path("stuck"), perms::owner_all);
    const Office office;
    // Found on the PATH, so that the screen names it in the same few characters wherever the tests run.
    office.Set("print_command", "stuck");
    TerminalDriver terminal{{"ordax", "--data", office.path()}};
    terminal.Await("<Esc>=Leave").Step("T", "<F9>=Start").Type("<PgDn>P<F9>");

    int command = 0;
    int sleeper = 0;
    std::istringstream{ReadPipe(host.path("started"))} >> command >> sleeper;
    ASSERT_GT(sleeper, 0) << terminal.screenText();
    terminal.Step("<Esc>", "Problem with printer.");
    EXPECT_THAT(terminal.screenText(), HasSubstr("was ended with <Esc>."));
    EXPECT_TRUE(HasEnded(command));
    EXPECT_TRUE(HasEnded(sleeper));
    EXPECT_FALSE(host.files().Exists("printed"));

    terminal.Step("<Enter>", "Printed to print/000001-TYPELIST.txt");
    EXPECT_EQ(host.Read("runs"), "run\nrun\n");
    EXPECT_THAT(host.Read("printed"), HasSubstr("MEDIA TYPE LISTING"));
}

TEST_F(PrintCommand, ThatFailsIsShownWithTheLastLineItComplainedIn) {
    // Without lp on the PATH, only bash, which ordax-lp runs in.
    std::filesystem::remove(host.path("lp"));
    std::filesystem::create_directory(host.path("bare"));
    for (const std::string_view folder : Split(path, ':')) {
        const std::filesystem::path bash = std::filesystem::path{folder} / "bash";
        if (!folder.empty() && std::filesystem::exists(bash)) {
            std::filesystem::create_symlink(bash, host.path("bare/bash"));
            break;
        }
    }
    ::setenv("PATH", host.path("bare").c_str(), 1);
    std::ofstream{host.path("bare/complains")}
        << "#!/bin/sh\nprintf 'first\\nlast \\033[1m\\303\\251\\n \\n' >&2\nexit 3\n";
    std::filesystem::permissions(host.path("bare/complains"), perms::owner_all);

    const struct {
        std::string command;
        std::string_view shown;
    } cases[]{
        {"ordax-lp -d office", "The print command ordax-lp failed: lp is missing: install cups-client."},
        {"complains", "The print command complains failed: last ?[1m??"},
    };
    for (const auto& [command, shown] : cases) {
        const Office office;
        office.Set("print_command", command);
        TerminalDriver terminal{{"ordax", "--data", office.path()}};
        terminal.Await("<Esc>=Leave").Step("T", "<F9>=Start").Step("<PgDn>P<F9>", "Problem with printer.");
        EXPECT_THAT(terminal.screenText(), HasSubstr(shown)) << command;
    }
}

/// Makes the files that the programs make while it lives as a user with a private umask would.
class PrivateUmask {
public:
    PrivateUmask() : usual_{::umask(077)} {}
    PrivateUmask(const PrivateUmask&) = delete;
    PrivateUmask& operator=(const PrivateUmask&) = delete;
    ~PrivateUmask() { ::umask(usual_); }

private:
    mode_t usual_;
};

TEST(NewFiles, AreOpenToTheGroupOfTheBooksWhateverTheUmask) {
    const Office office{Contents::Nothing};
    std::filesystem::permissions(office.path(), perms::set_gid | perms::owner_all | perms::group_all);
    const PrivateUmask privateUmask;
    EXPECT_EQ(TerminalDriver({"ordax", "init", "--sample", "--data", office.path()}).AwaitExit(), 0);
    TerminalDriver terminal{{"ordax", "--data", office.path()}};
    terminal.Await("<Esc>=Leave").Step("T", "<F9>=Start").Step("<PgDn>P<F9>", "Printed to");
    terminal.Step("T", "<F9>=Start").Step("<F9>", "<Esc>=Close").Step("<Esc><Esc>", "<Esc>=Leave");

    std::map<std::string, std::string> made;  // The permissions of each, in octal.
    for (const auto& entry : std::filesystem::recursive_directory_iterator{office.path()}) {
        std::ostringstream octal;
        octal << std::oct << static_cast<int>(entry.status().permissions());
        made[std::filesystem::relative(entry.path(), office.path())] = octal.str();
    }
    const std::pair<const char*, const char*> own[]{{"print", "2770"},
                                                    {"SUPERVSR.INI", "600"},
                                                    {"print/000001-TYPELIST.txt", "660"},
                                                    {"REPORT.A01", "660"}};
    for (const auto& [name, permissions] : own) {
        EXPECT_EQ(made[name], permissions) << name;
        made.erase(name);
    }
    EXPECT_GT(made.size(), 20U);
    EXPECT_THAT(made, Each(Pair(testing::_, "660")));
}

}  // namespace
}  // namespace ordax::test
