/*
 * Cuts a job short at each of its changes to the disk, recovers from the record it left, and
 * checks that the books end as they were or as the job meant them. DiesAt runs RunJob or Recover
 * over files that fail at the nth change, while the Office underneath outlives each death, as a
 * disk does. The other tests write a record with Begin or by hand, alter the files, and expect
 * recovery to complete the job or to throw.
 */
#include "platform/commit.h"

#include "common/checksum.h"
#include "support/operator.h"

namespace ordax::test {
namespace {

using Snapshot = std::map<std::string, std::string>;

// The length is given because a plain C string would end at the zero byte, after six of the eight.
// Percent sign, space and newline have a meaning in the record's text, so they must survive it.
const std::string kAwkwardBytes{"100% \n\0\xFF", 8};
/// More than any file of these tests holds.
constexpr std::uint64_t kMost = 1024;
const Snapshot kBefore{{"BOOKS.DAT", "old"}, {"FLAGS.DAT", "-----"}, {"JOURNAL.DAT", "lines"}};
// Two bytes patched in at offset 2, counted from 0, make "-- x-" of "-----". "of new" proves that
// the index was rebuilt after BOOKS.DAT was replaced.
const Snapshot kAfter{
    {"BOOKS.DAT", "new"}, {"FLAGS.DAT", "-- x-"}, {"INDEX.DAT", "of new"}, {"NOTE.DAT", kAwkwardBytes}};

const Reindexer kReindexer{[](const Files&, std::string_view, std::uint64_t) {},
                           [](const Files& files, std::string_view baseName) {
                               files.WriteAtomically("INDEX.DAT",
                                                     "of " + files.ReadAll(Concat(baseName, ".DAT"), kMost));
                           }};

// The draft is written before the commit exists, so a death there leaves no record and the old
// books stand. Reindex follows Replace because steps run in the order they were added.
void RunJob(const Files& files) {
    files.WriteAll("BOOKS.NEW", "new");
    Commit{"job"}
        .Replace("BOOKS.NEW", "BOOKS.DAT", kMost)
        .Patch("FLAGS.DAT", 2, " x", kMost)
        .Write("NOTE.DAT", kAwkwardBytes, kMost)
        .Remove("JOURNAL.DAT")
        .Reindex("BOOKS")
        .Run(files, kReindexer);
}

/// As whoever finds the record of a dead process.
void Recover(const Files& files) {
    if (const std::optional<Commit> commit = Commit::Pending(files)) {
        // Asked before the first step is carried out, so that a refusal leaves the files as they
        // were found.
        if (const std::optional<std::string> file = commit->FileOutOfStep(files))
            throw Commit::NotOfTheseBooks(*file);
        commit->Finish(files, kReindexer);
    }
}

// Tells whether the staged death cut the work short. When nth lies past the last change the work
// completes and false comes back, which ends the loops below.
bool DiesAt(int nth, const Office& office, void (*work)(const Files&)) {
    try {
        work(Files{office.path(), DeathAt(nth)});
        return false;
    } catch (const ProgramError&) {
        // A refusal or a damaged record is the program's own finding and must fail the test, not
        // pass for the staged death.
        throw;
    } catch (const std::exception&) {
        return true;
    }
}

TEST(Commit, IsAllOrNothingWhereverTheJobAndThenItsRecoveryDie) {
    bool committed = false;
    // The death comes one change later in each round, until a run gets through undisturbed.
    for (int nth = 1, died = true; died; ++nth) {
        const Office office{Contents::Nothing};
        for (const auto& [name, content] : kBefore) office.Write(name, content);
        died = DiesAt(nth, office, RunJob);

        // Stays true once set: a death after the record has been removed must also end in the new
        // state, though IsPending is then false again.
        committed = committed || Commit::IsPending(office.files());
        // Recovery is killed at its first change, then at its second, each try going on from what
        // the last one left, until one survives.
        for (int again = 1; DiesAt(again, office, Recover);) ++again;
        EXPECT_EQ(office.Snapshot(), committed ? kAfter : kBefore) << nth;
        EXPECT_FALSE(Commit::IsPending(office.files())) << nth;
    }
    EXPECT_TRUE(committed);
}

TEST(Commit, FlushesEachThingBeforeAnythingReliesOnIt) {
    const Office office{Contents::Nothing};
    office.Write("BOOKS.NEW", "new");
    office.Write("BOOKS.DAT", "old");
    office.Write("FLAGS.DAT", "-----");
    std::vector<std::string> changes;
    // The directory itself has an empty name, so its flush reads "flush /". Of the writes only
    // those to FLAGS.DAT are noted, for a patch changes a live file in place.
    const Files files{office.path(), [&](Change change, std::string_view name) {
                          if (change == Change::Flush) changes.push_back(Concat("flush /", name));
                          if (change == Change::Rename) changes.push_back(Concat("rename to ", name));
                          if (change == Change::Remove) changes.push_back(Concat("remove ", name));
                          if (change == Change::Write && name == "FLAGS.DAT") changes.emplace_back("patch");
                      }};
    Commit{"job"}
        .Reindex("BOOKS")
        .Patch("FLAGS.DAT", 1, "x", kMost)
        .Replace("BOOKS.NEW", "BOOKS.DAT", kMost)
        .Patch("FLAGS.DAT", 3, "y", kMost)
        .Run(files, kReindexer);
    // The draft and its directory entry are flushed first, for the record relies on them. The
    // record is flushed under a temporary name, renamed, and the directory flushed, before the
    // first step runs. The rename to BOOKS.DAT and the patches are flushed before the record goes,
    // or a power cut could lose a step with nothing left to repeat it.
    EXPECT_THAT(changes, testing::ElementsAre("flush /BOOKS.NEW", "flush /", "flush /ORDAX.CMT.TMP",
                                              "rename to ORDAX.CMT", "flush /", "flush /INDEX.DAT.TMP",
                                              "rename to INDEX.DAT", "flush /", "patch", "flush /FLAGS.DAT",
                                              "rename to BOOKS.DAT", "patch", "flush /FLAGS.DAT", "flush /",
                                              "remove ORDAX.CMT", "flush /"));
}

/// A record with the closing line that vouches for it.
std::string Sealed(std::string_view lines) {
    return Concat(lines, "end ", ChecksumText(ChecksumOf(lines)), '\n');
}

std::string Refusal(std::string_view file) {
    return Concat("The commit record ORDAX.CMT does not belong to these books: ", file,
                  " is not as its job found or left it.  Once they are checked, it can be deleted.");
}

// Once the record is written, the files are put in one of three states. As found or as left, they
// must lead to the same end, so a step already done can be met again; the third state must be
// refused.
TEST(Commit, IsCompletedOnlyWhereEachStepFindsItsFileAsTheJobFoundOrLeftIt) {
    const struct {
        const char* verb;
        void (*add)(Commit& commit);
        Snapshot found;    ///< As the job found the files.
        Snapshot left;     ///< As the step leaves them.
        // In the first case the draft is gone though BOOKS.DAT is still old; in the second the
        // draft waits, but BOOKS.DAT is neither the old version nor the new.
        Snapshot neither;  ///< As no run of the job could leave them.
        const char* named;
    } cases[] = {
        {"replace over a backup",
         [](Commit& c) { c.Replace("BOOKS.NEW", "BOOKS.DAT", kMost); },
         {{"BOOKS.NEW", "new"}, {"BOOKS.DAT", "old"}},
         {{"BOOKS.DAT", "new"}},
         {{"BOOKS.DAT", "old"}},
         "BOOKS.DAT"},
        {"replace over later work",
         [](Commit& c) { c.Replace("BOOKS.NEW", "BOOKS.DAT", kMost); },
         {{"BOOKS.NEW", "new"}, {"BOOKS.DAT", "old"}},
         {{"BOOKS.DAT", "new"}},
         {{"BOOKS.NEW", "new"}, {"BOOKS.DAT", "older"}},
         "BOOKS.DAT"},
        {"write",
         [](Commit& c) { c.Write("NOTE.DAT", kAwkwardBytes, kMost); },
         {},
         {{"NOTE.DAT", kAwkwardBytes}},
         {{"NOTE.DAT", "another note"}},
         "NOTE.DAT"},
        {"patch",
         [](Commit& c) { c.Patch("FLAGS.DAT", 2, " x", kMost); },
         {{"FLAGS.DAT", "-----"}},
         {{"FLAGS.DAT", "-- x-"}},
         {{"FLAGS.DAT", "x----"}},
         "FLAGS.DAT"},
    };
    for (const auto& [verb, add, found, left, neither, named] : cases) {
        for (const Snapshot* state : {&found, &left, &neither}) {
            SCOPED_TRACE(Concat(verb, state == &found  ? ", before"
                                      : state == &left ? ", after"
                                                       : ", neither"));
            const Office office{Contents::Nothing};
            for (const auto& [name, content] : found) office.Write(name, content);
            // A step that comes first, and that is carried out only with the other.
            Commit commit{"job"};
            // Were FIRST.DAT to appear in a refused case, steps would have begun before all had
            // been checked.
            commit.Write("FIRST.DAT", "done", kMost);
            add(commit);
            commit.Begin(office.files());
            // Clears away what the three states name, so that BOOKS.NEW does not linger where it
            // should have been renamed. Names come up twice, so Remove has to accept a missing
            // file.
            for (const Snapshot* files : {&found, &left, &neither}) {
                for (const auto& file : *files) office.files().Remove(file.first);
            }
            for (const auto& [name, content] : *state) office.Write(name, content);
            const Snapshot books = office.Snapshot("");

            if (state != &neither) {
                EXPECT_NO_THROW(Recover(office.files()));
                Snapshot done = left;
                done.emplace("FIRST.DAT", "done");
                EXPECT_EQ(office.Snapshot(""), done);
                continue;
            }
            try {
                Recover(office.files());
                ADD_FAILURE() << "carried out";
            } catch (const ProgramError& error) {
                EXPECT_EQ(error.what(), Refusal(named));
            }
            EXPECT_EQ(office.Snapshot(""), books);
        }
    }
}

TEST(Commit, IsCompletedWhateverStateAPowerCutLeftAFileThatAStepOnlyRemoves) {
    // The job has not flushed it, so it may be kept, emptied, torn or lost. A record of the earlier version
    // states it as its job found it, and is completed all the same.
    const std::string earlier = Sealed(
        Concat("job\n\nreplace BOOKS.NEW 0 3:", ChecksumText(ChecksumOf("old")),
               " 3:", ChecksumText(ChecksumOf("new")),
               " BOOKS.DAT\nremove JOURNAL.DAT 0 5:", ChecksumText(ChecksumOf("lines")), " absent \n"));
    // The hand-made record states size and checksum of "lines" in its remove step, and must not
    // hold recovery to them.
    for (const bool ofEarlierVersion : {false, true}) {
        // The cast gives the list one element type, which a bare nullptr beside string literals
        // would prevent. Null stands for the lost file.
        for (const char* const left :
             {"lines", "", "li", "lines and more", static_cast<const char*>(nullptr)}) {
            SCOPED_TRACE(Concat(ofEarlierVersion ? "earlier, " : "", left ? Concat('"', left, '"') : "lost"));
            const Office office{Contents::Nothing};
            office.Write("BOOKS.NEW", "new");
            office.Write("BOOKS.DAT", "old");
            office.Write("JOURNAL.DAT", "lines");
            if (ofEarlierVersion) {
                office.Write(kCommitRecord, earlier);
            } else {
                Commit{"job"}
                    .Replace("BOOKS.NEW", "BOOKS.DAT", kMost)
                    .Remove("JOURNAL.DAT")
                    .Begin(office.files());
            }
            office.files().Remove("JOURNAL.DAT");
            if (left) office.Write("JOURNAL.DAT", left);

            EXPECT_NO_THROW(Recover(office.files()));
            EXPECT_EQ(office.Snapshot(""), (Snapshot{{"BOOKS.DAT", "new"}}));
        }
    }
}

TEST(Commit, TellsAFileGrownToTerabytesFromWhatItsRecordStatesAtOnce) {
    const Office office{Contents::Nothing};
    office.Write("BOOKS.NEW", "new");
    office.Write("BOOKS.DAT", "old");
    Commit{"job"}.Replace("BOOKS.NEW", "BOOKS.DAT", kMost).Begin(office.files());
    // 2 to the power 43 bytes are 8 TiB. The record states 3 bytes for the old content and 3 for
    // the new, so the size alone settles it; reading for a checksum would stall the test.
    office.files().Open("BOOKS.DAT", OpenMode::Update).Truncate(std::uint64_t{1} << 43);
    try {
        Recover(office.files());
        ADD_FAILURE() << "carried out";
    } catch (const ProgramError& error) {
        EXPECT_EQ(error.what(), Refusal("BOOKS.DAT"));
    }
    EXPECT_EQ(office.Read("BOOKS.NEW"), "new");
}

TEST(Commit, IsNeverBegunOverAFileThatIsLargerThanItsStepSaysThatItsFormatAllows) {
    const Office office{Contents::Nothing};
    office.Write("BOOKS.NEW", "new");
    office.Write("BOOKS.DAT", "old");
    // This is 1 TiB against the 1024 bytes that the step allows. The file belongs to the second
    // step, yet neither a record nor any effect of the first may be there afterwards.
    office.files().Open("FLAGS.DAT", OpenMode::UpdateOrCreate).Truncate(std::uint64_t{1} << 40);
    try {
        Commit{"job"}
            .Replace("BOOKS.NEW", "BOOKS.DAT", kMost)
            .Patch("FLAGS.DAT", 2, " x", kMost)
            .Begin(office.files(), kReindexer);
        ADD_FAILURE() << "begun";
    } catch (const ProgramError& error) {
        EXPECT_STREQ(error.what(),
                     "FLAGS.DAT is larger than its format allows: records are lost.  Restore a backup.");
    }
    EXPECT_FALSE(Commit::IsPending(office.files()));
    EXPECT_EQ(office.Read("BOOKS.DAT"), "old");
}

TEST(Commit, ExpectsNothingOfTheIndexThatItsOwnReindexStepMakesNorOfTheOneThatItReplaces) {
    const Office office{Contents::Nothing};
    office.Write("BOOKS.DAT", "old");
    office.Write("BOOKS.IDX", "of old");
    office.Write("NEWBOOKS.DAT", "new");
    const Reindexer indexer{[](const Files&, std::string_view, std::uint64_t) {},
                            [](const Files& files, std::string_view baseName) {
                                files.WriteAtomically(Concat(baseName, ".IDX"),
                                                      "of " + files.ReadAll(Concat(baseName, ".DAT"), kMost));
                            }};
    Commit{"job"}
        .Reindex("NEWBOOKS")
        .Replace("NEWBOOKS.DAT", "BOOKS.DAT", kMost)
        .Replace("NEWBOOKS.IDX", "BOOKS.IDX", kMost)
        .Begin(office.files(), indexer);
    indexer.rebuild(office.files(), "NEWBOOKS");  // As the job goes on to do, and dies.
    // Its last write, which nothing flushed, lost in a power cut.
    office.Write("BOOKS.IDX", "of ol");

    // NEWBOOKS.IDX now exists and BOOKS.IDX is torn. Neither counts as out of step, since the one
    // is made again from NEWBOOKS.DAT and the other is then replaced by it.
    const std::optional<Commit> left = Commit::Pending(office.files());
    EXPECT_EQ(left->FileOutOfStep(office.files()), std::nullopt);
    left->Finish(office.files(), indexer);
    EXPECT_EQ(office.Snapshot(""), (Snapshot{{"BOOKS.DAT", "new"}, {"BOOKS.IDX", "of new"}}));
}

TEST(Commit, ARecordThatIsTornOrChangedOrNamesAFileBadlyIsDamagedAndNeverCarriedOut) {
    const Office office{Contents::Nothing};
    // Writes both files anew each time, so that a record wrongly carried out in one case cannot
    // spoil the next.
    const auto expectDamaged = [&](std::string_view record, std::string_view what) {
        office.Write("BOOKS.DAT", "old");
        office.Write("PRCAT.DAT", "categories");
        office.Write(kCommitRecord, record);
        try {
            Recover(office.files());
            ADD_FAILURE() << "carried out: " << what;
        } catch (const ProgramError& error) {
            EXPECT_STREQ(error.what(), "The commit record ORDAX.CMT is damaged.") << what;
        }
        EXPECT_EQ(office.Snapshot(), (Snapshot{{"BOOKS.DAT", "old"}, {"PRCAT.DAT", "categories"}})) << what;
    };

    office.Write("BOOKS.DAT", "old");
    Commit{"job"}.Remove("BOOKS.DAT").Begin(office.files());
    const std::string record = office.Read(kCommitRecord);
    for (std::size_t length = 0; length < record.size(); ++length)
        expectDamaged(record.substr(0, length), Concat("cut to ", std::to_string(length)));
    // Flips the lowest bit of one byte at a time, in the checksum and the closing line as well as
    // in the step.
    for (std::size_t at = 0; at < record.size(); ++at) {
        std::string changed = record;
        changed[at] ^= 1;
        expectDamaged(changed, Concat("changed at ", std::to_string(at)));
    }

    // A step has a verb, a name, a number, the file as found, the file as left, and an argument,
    // here empty after the last space. A state is size and checksum: 3 is the length of "old".
    const std::string remove =
        "job\n\nremove BOOKS.DAT 0 3:" + ChecksumText(ChecksumOf("old")) + " absent \n";
    office.Write(kCommitRecord, Sealed(remove));
    Recover(office.files());
    // Proves the remove line sound, so that the refusals below are due to the line added after it.
    ASSERT_FALSE(office.files().Exists("BOOKS.DAT")) << "A sound record is carried out.";
    // Each line is sealed with a right checksum, so it is the content that is refused, such as a
    // name with an escaped space, a path out of the directory, an unknown verb or a cut escape.
    // BOOKS.DAT must outlive the sound step before it, which shows that the whole record is read
    // before a step is taken.
    for (const char* rest :
         {"remove PRCAT%20NEW 0 any any \n", "replace PRCAT.NEW 0 any any PRCAT%20NEW\n",
          "replace PRCAT%20NEW 0 any any PRCAT.DAT\n", "remove ../PRCAT.DAT 0 any any \n",
          "erase X 0 any any \n", "write X 0 any any %4\n", "patch X -1 any any a\n",
          "remove X 0 any absent\n", "remove X 0 3 absent \n", "remove X 0 3:12 absent \n",
          // Numbers past their range.
          "patch X 18446744073709551615 any any a\n",
          "patch X 9999999999999999999999999999999999999999 any any a\n", "patch X 1000000000 any any a\n",
          "patch X 1048575 any any ab\n", "remove X 1 any absent \n",
          "remove X 0 18446744073709551616:0123456789ABCDEF absent \n"}) {
        expectDamaged(Sealed(Concat(remove, rest)), rest);
    }
    expectDamaged(Sealed("job\n"), "no note");
    office.Write(kCommitRecord, Sealed(remove));
    office.files().Open(kCommitRecord, OpenMode::Update).Truncate(std::uint64_t{1} << 43);
    try {
        Recover(office.files());
        ADD_FAILURE() << "carried out a record of terabytes";
    } catch (const ProgramError& error) {
        EXPECT_STREQ(error.what(), "The commit record ORDAX.CMT is damaged.");
    }
    expectDamaged(Concat(remove, "end\n"), "unsealed");

    // The escape character comes back as a question mark and the rest as it stands, so that
    // showing the job's name cannot command a terminal.
    office.Write(kCommitRecord, Sealed("\x1b[2Jjob\n\n"));
    EXPECT_EQ(Commit::Pending(office.files())->job(), "?[2Jjob");
}

}  // namespace
}  // namespace ordax::test
