/*
 * Checks how programs start, or are kept from starting, when the books are not free to be changed.
 * A commit left half done must be finished before other work, stations must exclude one another
 * through the lock file, and books that can only be read must be refused before anything is typed.
 * Operators stand for stations, Locks for a running job, and a change gate for a full disk or a
 * protected directory; the last test uses real file permissions in a child process.
 */
#include "store/program.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/commit.h"
#include "store/reindex.h"
#include "support/operator.h"

namespace ordax::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

class CommitLeftBehind : public testing::Test {
protected:
    // Leaves the books as an import does that dies after Begin: the new file, one record of 33
    // bytes, is written and the commit is recorded, but nothing has put it in place of PRCAT.DAT.
    CommitLeftBehind() {
        office.Write("PRCAT.NEW", LeftJustify("777Late", 33));
        Commit{"import"}
            .Replace("PRCAT.NEW", "PRCAT.DAT", kLargestFileOf<ProfCategoryRecord>)
            .Reindex("PRCAT")
            .Begin(office.files(), CommitReindexer());
    }

    bool Completed() const {
        return !Commit::IsPending(office.files()) && office.Read("PRCAT.DAT").starts_with("777Late");
    }

    const Office office;
};

TEST_F(CommitLeftBehind, IsCompletedByTheMenuWhichSaysSoAndLetsGoOfTheFiles) {
    const Operator clerk{office};
    EXPECT_TRUE(Completed());
    EXPECT_THAT(clerk, Shows("An interrupted import has been completed."));
    // The first station is still at the menu here. The rebuild needs the books to itself, so it
    // succeeds only if that station has let go of them after completing the commit.
    EXPECT_THAT(Operator(office, {.station = "B02"}).Type("I"), Shows("Indexes rebuilt."));
}

TEST_F(CommitLeftBehind, IsCompletedByAnyProgramWhichThenReturnsToTheMenuAndLetsGoOfTheFiles) {
    const Operator clerk{office, {.program = "TYPENTRY"}};
    EXPECT_TRUE(Completed());
    EXPECT_THAT(clerk, testing::AllOf(IsIn("ORDMENU"), Shows("An interrupted import has been completed.")));
    EXPECT_THAT(Operator(office, {.program = "TYPENTRY", .station = "B02"}), IsIn("TYPENTRY"));
}

TEST_F(CommitLeftBehind, IsLeftAloneWhileItsOwnerLives) {
    Locks owner{office.files()};
    // While the import's own process holds the books, its commit is not an interrupted one, and
    // another station must neither complete it nor remove its new file.
    ASSERT_TRUE(owner.Take(Access::Exclusive));
    EXPECT_THAT(Operator{office}.Type("1"), Shows("The billing files are in use at another workstation."));
    EXPECT_TRUE(office.files().Exists("PRCAT.NEW"));
}

TEST_F(CommitLeftBehind, KeepsEveryJobFromStartingUntilItCanBeCompleted) {
    Operator clerk{office, {.gate = DiskFullFrom(1)}};
    for (const char* keys : {"", "1", "B<F9>"}) {
        EXPECT_THAT(clerk.Type(keys), IsIn("ORDMENU"));
        EXPECT_THAT(clerk, Shows("The interrupted import cannot be completed yet."));
    }
    // With the disk free again, this key completes the commit but does not start the program, so
    // the operator gets to see the message. The same key has to be typed again.
    EXPECT_THAT(clerk.SetGate({}).Type("1"), IsIn("ORDMENU"));
    EXPECT_TRUE(Completed());
    EXPECT_THAT(clerk.Type("1"), IsIn("CHGENTRY"));
}

TEST(LockFile, ThatWasReplacedStillKeepsStationsApart) {
    const Office office;
    Operator waiting{office};
    Operator entering{office, {.station = "B02"}};
    waiting.Type("3<Esc>");
    entering.Type("3<F1>12<Enter>");
    // Both stations have used the old lock file by now, one of them with a form still open. The
    // job below locks a new file of the same name, so a station that relied on the old one would
    // see no conflict.
    office.files().Remove(kLockFile);

    Locks job{office.files()};
    ASSERT_TRUE(job.Take(Access::Exclusive));
    EXPECT_THAT(waiting.Type("1"), Shows("in use at another workstation"));
    EXPECT_THAT(entering.Type("<F9>"), Shows("in use at another workstation"));
    EXPECT_EQ(office.Read("MBAPPRVD.DAT"), "");

    ASSERT_TRUE(job.Take(Access::None));
    EXPECT_THAT(waiting.Type("1"), IsIn("CHGENTRY"));
    // The lock must work the other way round too: the program that has just started shares the
    // books and keeps the job out.
    EXPECT_FALSE(job.Take(Access::Exclusive));
}

/// Answers as the host does for a data directory that this user may read but not write.
ChangeGate WriteProtected(const Office& office) {
    // Refuses only the question whether a change may be made. A change made without asking would
    // go through, and the comparison of snapshots would show it.
    return [path = office.path()](Change change, std::string_view) {
        if (change == Change::Check) throw ProgramError{ErrPermissionDenied, path + ": Permission denied"};
    };
}

constexpr std::string_view kReadOnly = "The books can only be read here.";

TEST(ReadOnlyBooks, EveryProgramThatMayChangeThemSaysSoAsItStartsAndGoesBackToTheMenu) {
    const Office office;
    Operator clerk{office, {.gate = WriteProtected(office)}};
    const auto before = office.Snapshot("");
    // The data-entry programs, in their error window before the form is shown.
    for (const char* key : {"1", "2", "3", "4", "5", "6"}) {
        EXPECT_THAT(clerk.Type(key), AllOf(Shows("Error 70"), Shows(kReadOnly), Not(Shows("<Esc>=Exit"))))
            << key;
        EXPECT_THAT(clerk.Type(" "), IsIn("ORDMENU")) << key;
    }
    // Invoice printing, in its own.
    EXPECT_THAT(clerk.Type("R"), AllOf(IsIn("INVPRINT"), Shows(kReadOnly)));
    EXPECT_THAT(clerk.Type("<Esc>"), Shows("PRINTING NOT SUCCESSFUL"));
    EXPECT_THAT(clerk.Type(" "), IsIn("ORDMENU"));
    // The jobs that need the books to themselves are refused at the door, as when another station has them.
    for (const char* keys : {"B<F9>", "E", "F<F9>", "I"}) {
        EXPECT_THAT(clerk.Type(keys), AllOf(IsIn("ORDMENU"), Shows(kReadOnly))) << keys;
    }
    EXPECT_EQ(office.Snapshot(""), before);

    // Reports only read.
    for (const char* key : {"W", "C", "V", "M", "T"}) {
        EXPECT_THAT(clerk.Type(Concat(key, "<F9>")), IsIn("QLXDISPL")) << key;
        for (int screens = 0; screens < 3 && clerk.program() != "ORDMENU"; ++screens) clerk.Type("<Esc>");
        EXPECT_THAT(clerk, IsIn("ORDMENU")) << key;
    }
}

/// Runs `work` in a child process as a user whom the permissions of files bind: nobody, when this is root.
/// Returns the lines that it returns.
std::vector<std::string> AsUserBoundByPermissions(const std::function<std::vector<std::string>()>& work) {
    std::array<int, 2> pipe{};
    // The child's memory is its own, and a failed expectation there would not reach this process,
    // so what it saw comes back through a pipe and is judged here.
    if (::pipe(pipe.data()) != 0) throw LastHostError("pipe");
    const Descriptor reading{pipe[0]};
    Descriptor writing{pipe[1]};
    const pid_t child = ::fork();
    if (child == 0) {
        // The groups must go before the user, since a process that has given up root may no longer
        // change them. When this is not root, the permissions bind the user already.
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(2);
        int exitCode = 0;
        std::string lines;
        try {
            // A zero byte ends each entry, because a screen contains line ends of its own.
            for (const std::string& line : work()) lines += line + '\0';
        } catch (const std::exception& error) {
            lines = Concat(error.what(), '\0');
            exitCode = 1;
        }
        // A write to a pipe may take less than it is given, so the rest is offered again.
        for (std::string_view rest = lines; !rest.empty();) {
            const ssize_t written = ::write(writing.get(), rest.data(), rest.size());
            if (written <= 0) ::_exit(3);
            rest.remove_prefix(written);
        }
        ::_exit(exitCode);
    }
    // The read below ends when no process holds the writing end open. Without this line it would
    // wait forever on this process's own copy.
    writing = Descriptor{};
    std::string lines;
    std::array<char, 4096> buffer{};
    // Everything is read before waitpid. A child whose text is larger than the pipe can hold would
    // otherwise block in write while this process waits for it to exit.
    for (ssize_t got = 0; (got = ::read(reading.get(), buffer.data(), buffer.size())) > 0;)
        lines.append(buffer.data(), got);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << ": " << lines;
    std::vector<std::string> result;
    for (std::size_t end = 0; (end = lines.find('\0')) != std::string::npos; lines.erase(0, end + 1))
        result.push_back(lines.substr(0, end));
    return result;
}

/// With one file of the books write-protected at a time, a program that would write it is refused before
/// anything is typed, naming the file, and changes nothing.
TEST(ReadOnlyFile, KeepsOutEveryProgramThatWouldWriteItBeforeAnythingIsTyped) {
    namespace fs = std::filesystem;
    const struct {
        std::string_view name;
        bool chargeEntryOpens;  // The lock file is only read by the programs that share the books.
    } cases[]{{kLockFile, true}, {"MBMASTER.IDX", false}, {"MBLOGA01.DAT", false}};
    for (const auto& [name, chargeEntryOpens] : cases) {
        const Office office;
        office.Write("MBLOGA01.DAT", "");
        // Everyone may write everything but the one file.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator{office.path()})
            fs::permissions(entry.path(), entry.is_directory() ? fs::perms{0777} : fs::perms{0666});
        fs::permissions(office.path(), fs::perms{0777});
        // Must follow the loop, which would give this file back its write permission. The
        // directory stays writable, so the mode of this one file is all that stands in the way.
        fs::permissions(office.path(std::string{name}), fs::perms{0444});

        // For each program, the screen that it shows first, and whether it changed the books.
        const std::vector<std::string> seen = AsUserBoundByPermissions([&] {
            Operator clerk{office};
            std::vector<std::string> shown;
            for (const char* keys : {"1", "B"}) {
                const auto before = office.Snapshot("");
                clerk.Type(keys);
                shown.push_back(Concat(clerk.program(), '\n', clerk.screenText()));
                for (int screen = 0; screen < 3 && clerk.program() != "ORDMENU"; ++screen)
                    clerk.Type("<Esc>");
                shown.emplace_back(office.Snapshot("") == before ? "unchanged" : "changed");
            }
            return shown;
        });
        // Two entries for each key typed: the program's name with its screen, then whether the
        // books changed. The checks below index all four.
        ASSERT_EQ(seen.size(), 4) << name << testing::PrintToString(seen);
        if (chargeEntryOpens) {
            EXPECT_THAT(seen[0],
                        AllOf(StartsWith("CHGENTRY\n"), HasSubstr("<F1>=Add"), Not(HasSubstr("Error 70"))));
        } else {
            EXPECT_THAT(seen[0], AllOf(StartsWith("CHGENTRY\n"), HasSubstr(kReadOnly), HasSubstr(name),
                                       Not(HasSubstr("<F1>=Add"))))
                << name;
            EXPECT_EQ(seen[1], "unchanged") << name;
        }
        EXPECT_THAT(seen[2], AllOf(StartsWith("ORDMENU\n"), HasSubstr(kReadOnly), HasSubstr(name))) << name;
        EXPECT_EQ(seen[3], "unchanged") << name;
    }
}

}  // namespace
}  // namespace ordax::test
