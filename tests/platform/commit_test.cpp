#include "platform/commit.h"

#include "support/operator.h"

namespace ordax::test {
namespace {

using Snapshot = std::map<std::string, std::string>;

const std::string kAwkwardBytes{"100% \n\0\xFF", 8};
const Snapshot kBefore{{"BOOKS.DAT", "old"}, {"FLAGS.DAT", "-----"}, {"JOURNAL.DAT", "lines"}};
const Snapshot kAfter{
    {"BOOKS.DAT", "new"}, {"FLAGS.DAT", "-- x-"}, {"INDEX.DAT", "of new"}, {"NOTE.DAT", kAwkwardBytes}};

const Reindexer kReindexer{[](const Files&, std::string_view, std::uint64_t) {},
                           [](const Files& files, std::string_view baseName) {
                               files.WriteAtomically("INDEX.DAT",
                                                     "of " + files.ReadAll(Concat(baseName, ".DAT")));
                           }};

void RunJob(const Files& files) {
    files.WriteAll("BOOKS.NEW", "new");
    Commit{"job"}
        .Replace("BOOKS.NEW", "BOOKS.DAT")
        .Patch("FLAGS.DAT", 2, " x")
        .Write("NOTE.DAT", kAwkwardBytes)
        .Remove("JOURNAL.DAT")
        .Reindex("BOOKS")
        .Run(files, kReindexer);
}

void Recover(const Files& files) {
    if (const std::optional<Commit> commit = Commit::Pending(files)) commit->Finish(files, kReindexer);
}

bool DiesAt(int nth, const Office& office, void (*work)(const Files&)) {
    try {
        work(Files{office.path(), DeathAt(nth)});
        return false;
    } catch (const ProgramError&) {
        throw;
    } catch (const std::exception&) {
        return true;
    }
}

TEST(Commit, IsAllOrNothingWhereverTheJobAndThenItsRecoveryDie) {
    bool committed = false;
    for (int nth = 1, died = true; died; ++nth) {
        const Office office{Contents::Nothing};
        for (const auto& [name, content] : kBefore) office.Write(name, content);
        died = DiesAt(nth, office, RunJob);

        committed = committed || Commit::IsPending(office.files());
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
    std::vector<std::string> changes;
    const Files files{office.path(), [&](Change change, std::string_view name) {
                          if (change == Change::Flush) changes.push_back(Concat("flush /", name));
                          if (change == Change::Rename) changes.push_back(Concat("rename to ", name));
                          if (change == Change::Remove) changes.push_back(Concat("remove ", name));
                      }};
    Commit{"job"}.Reindex("BOOKS").Replace("BOOKS.NEW", "BOOKS.DAT").Run(files, kReindexer);
    EXPECT_THAT(changes, testing::ElementsAre("flush /BOOKS.NEW", "flush /", "flush /ORDAX.CMT.TMP",
                                              "rename to ORDAX.CMT", "flush /", "flush /INDEX.DAT.TMP",
                                              "rename to INDEX.DAT", "flush /", "rename to BOOKS.DAT",
                                              "flush /", "remove ORDAX.CMT", "flush /"));
}

TEST(Commit, ADamagedRecordIsNeverCarriedOut) {
    const Office office{Contents::Nothing};
    office.Write("BOOKS.DAT", "old");
    for (const char* rest :
         {"", "erase X 0 \nend\n", "write X 0 %4\nend\n", "patch X -1 a\nend\n", "replace X 0 %1B\nend\n"}) {
        office.Write(kCommitRecord, Concat("job\n\nremove BOOKS.DAT 0 \n", rest));
        EXPECT_NE(ErrorOf([&] { Recover(office.files()); }), 0) << rest;
        EXPECT_TRUE(office.files().Exists("BOOKS.DAT")) << rest;
    }
    office.Write(kCommitRecord, "\x1b[2Jjob\n\nend\n");
    EXPECT_EQ(Commit::Pending(office.files())->job(), "?[2Jjob");
}

}  // namespace
}  // namespace ordax::test
