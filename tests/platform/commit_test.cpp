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
                               files.writeAtomically("INDEX.DAT",
                                                     "of " + files.readAll(Concat(baseName, ".DAT")));
                           }};

void RunJob(const Files& files) {
    files.writeAll("BOOKS.NEW", "new");
    Commit{"job"}
        .replace("BOOKS.NEW", "BOOKS.DAT")
        .patch("FLAGS.DAT", 2, " x")
        .write("NOTE.DAT", kAwkwardBytes)
        .remove("JOURNAL.DAT")
        .reindex("BOOKS")
        .run(files, kReindexer);
}

void Recover(const Files& files) {
    if (const std::optional<Commit> commit = Commit::pending(files)) commit->finish(files, kReindexer);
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
        for (const auto& [name, content] : kBefore) office.write(name, content);
        died = DiesAt(nth, office, RunJob);

        committed = committed || Commit::isPending(office.files());
        for (int again = 1; DiesAt(again, office, Recover);) ++again;
        EXPECT_EQ(office.snapshot(), committed ? kAfter : kBefore) << nth;
        EXPECT_FALSE(Commit::isPending(office.files())) << nth;
    }
    EXPECT_TRUE(committed);
}

TEST(Commit, FlushesEachThingBeforeAnythingReliesOnIt) {
    const Office office{Contents::Nothing};
    office.write("BOOKS.NEW", "new");
    office.write("BOOKS.DAT", "old");
    std::vector<std::string> changes;
    const Files files{office.path(), [&](Change change, std::string_view name) {
                          if (change == Change::Flush) changes.push_back(Concat("flush /", name));
                          if (change == Change::Rename) changes.push_back(Concat("rename to ", name));
                          if (change == Change::Remove) changes.push_back(Concat("remove ", name));
                      }};
    Commit{"job"}.reindex("BOOKS").replace("BOOKS.NEW", "BOOKS.DAT").run(files, kReindexer);
    EXPECT_THAT(changes, testing::ElementsAre("flush /BOOKS.NEW", "flush /", "flush /ORDAX.CMT.TMP",
                                              "rename to ORDAX.CMT", "flush /", "flush /INDEX.DAT.TMP",
                                              "rename to INDEX.DAT", "flush /", "rename to BOOKS.DAT",
                                              "flush /", "remove ORDAX.CMT", "flush /"));
}

TEST(Commit, ADamagedRecordIsNeverCarriedOut) {
    const Office office{Contents::Nothing};
    office.write("BOOKS.DAT", "old");
    for (const char* rest :
         {"", "erase X 0 \nend\n", "write X 0 %4\nend\n", "patch X -1 a\nend\n", "replace X 0 %1B\nend\n"}) {
        office.write(kCommitRecord, Concat("job\n\nremove BOOKS.DAT 0 \n", rest));
        EXPECT_NE(ErrorOf([&] { Recover(office.files()); }), 0) << rest;
        EXPECT_TRUE(office.files().exists("BOOKS.DAT")) << rest;
    }
    office.write(kCommitRecord, "\x1b[2Jjob\n\nend\n");
    EXPECT_EQ(Commit::pending(office.files())->job(), "?[2Jjob");
}

}  // namespace
}  // namespace ordax::test
