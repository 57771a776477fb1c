/*
 * Checks file access in a real directory that each test gets afresh: how names match, which error
 * numbers failures carry, what links and permissions do, and what remains of a write that fails.
 * DataDirectory gives two ways into that directory, office to set up and look at files, and files
 * to do what is tested. The later tests cover RecordFile, whose records count from 1 to 32767, and
 * the size bounds that readers give.
 */
#include <sys/stat.h>

#include <filesystem>

#include "platform/record_file.h"
#include "support/operator.h"

namespace ordax::test {
namespace {

using testing::ElementsAre;
using testing::Pair;

class DataDirectory : public testing::Test {
protected:
    const Office office{Contents::Nothing};
    // Refers into office, so it must be declared after it.
    const Files& files = office.files();
};

TEST_F(DataDirectory, NamesMatchWithoutRegardToCaseAndKeepTheirSpelling) {
    office.Write("MBEXT.DAT", "old");
    EXPECT_EQ(office.Read("mbext.dat"), "old");
    office.Write("work.new", "new");
    // The target is spelled differently from the file already there; the content is replaced but
    // the name stays MBEXT.DAT.
    files.Rename("WORK.NEW", "MbExt.Dat");
    EXPECT_THAT(office.Snapshot(""), ElementsAre(Pair("MBEXT.DAT", "new")));
    files.Remove("mbext.dat");
    EXPECT_THAT(files.List(), ElementsAre());
}

TEST_F(DataDirectory, AFailureHasTheNumberThatTheProgramsKnow) {
    std::filesystem::create_directory(office.path("FOLDER.DAT"));
    ::mkfifo(office.path("PIPE.DAT").c_str(), 0600);
    // 53 is for a missing file, 57 for something that is not a plain file, 64 for a name that is
    // malformed or leads out of the directory. A pipe must be refused without waiting, as opening
    // one to read can block until a writer comes.
    const std::pair<const char*, int> cases[]{
        {"NONE.DAT", 53},    {"FOLDER.DAT", 57}, {"PIPE.DAT", 57}, {"../X.DAT", 64},
        {"/etc/passwd", 64}, {"..", 64},         {"C:X.DAT", 64},  {"", 64}};
    for (const auto& [name, number] : cases) EXPECT_EQ(ErrorOf([&] { office.Read(name); }), number) << name;
    EXPECT_EQ(ErrorOf([] { Files{""}.WriteAll("ANY.DAT", ""); }), 53);
}

TEST_F(DataDirectory, ALinkIsNeverFollowed) {
    const Office home{Contents::Nothing};
    home.Write("DIARY", "mine");
    std::filesystem::create_symlink(home.path("DIARY"), office.path("LINK.DAT"));
    // This link's target does not exist, so following it with UpdateOrCreate would make a file in
    // the other directory.
    std::filesystem::create_symlink(home.path("NEW"), office.path("LOOSE.DAT"));
    for (const char* name : {"LINK.DAT", "LOOSE.DAT"}) {
        for (const OpenMode mode : {OpenMode::Read, OpenMode::Update, OpenMode::UpdateOrCreate})
            EXPECT_EQ(ErrorOf([&] { files.Open(name, mode); }), 57) << name;
        // Succeeds, but must not write through the link; the snapshot of home below proves it.
        office.Write(name, "theirs");
    }
    EXPECT_THAT(home.Snapshot(""), ElementsAre(Pair("DIARY", "mine")));
}

TEST_F(DataDirectory, AReplacedFileKeepsItsPermissionsAndANewOneIsTheGroupsIfTheDirectoryIs) {
    using std::filesystem::perms;
    const auto permissionsOf = [&](const char* name) {
        return std::filesystem::status(office.path(name)).permissions();
    };
    // Takes all rights from group and others, so the 0660 expected below can come only from the
    // directory's own permissions. The mask belongs to the whole process and is therefore put back
    // at the end.
    const mode_t usual = ::umask(077);
    office.Write("LIVE.DAT", "old");
    EXPECT_EQ(permissionsOf("LIVE.DAT"), perms{0600});
    std::filesystem::permissions(office.path("LIVE.DAT"), perms{0664});
    files.WriteAtomically("LIVE.DAT", "new");
    EXPECT_EQ(permissionsOf("LIVE.DAT"), perms{0664});

    std::filesystem::permissions(office.path(), perms{0770});
    office.Write("NEW.DAT", "");
    files.Open("SECRET.INI", OpenMode::ReplacePrivate);
    EXPECT_EQ(permissionsOf("NEW.DAT"), perms{0660});
    EXPECT_EQ(permissionsOf("SECRET.INI"), perms{0600});
    ::umask(usual);
}

TEST_F(DataDirectory, AnAtomicWriteThatFailsLeavesTheOldContentAndNoDraft) {
    office.Write("LIVE.DAT", "old");
    int nth = 1;
    // Fails one change later in each round; ErrorOf returns 0 once nth lies past the last change,
    // and the write that got through ends the loop.
    for (; ErrorOf([&] { Files{office.path(), FailureAt(nth)}.WriteAtomically("LIVE.DAT", "new"); }); ++nth)
        EXPECT_THAT(office.Snapshot(""), ElementsAre(Pair("LIVE.DAT", "old"))) << nth;
    EXPECT_GT(nth, 1);
    EXPECT_THAT(office.Snapshot(""), ElementsAre(Pair("LIVE.DAT", "new")));
}

TEST_F(DataDirectory, EveryKindOfBufferingWritesTheSameFile) {
    constexpr int kRecords = 3000;  // More than a stream keeps in memory.
    std::vector<Text<476>> expected;
    for (int number = 1; number <= kRecords; ++number) expected.emplace_back(ZeroFilled(number, 476));

    for (const Buffering buffering : {Buffering::Whole, Buffering::Sparse, Buffering::Stream}) {
        RecordFile<Text<476>> file{files, "WORK.DAT", OpenMode::Replace, buffering};
        for (const Text<476>& record : expected) file.Append(record);
        // Goes back to earlier records after the appends, the last of which may still be in
        // memory. The assignment inside the call keeps expected in step with the file.
        for (const int number : {138, 1, kRecords}) file.Write(number, expected[number - 1] = "changed");
        EXPECT_EQ(file.Read(2), expected[1]);
        file.Flush();
        // Compared inside EXPECT_TRUE, so that a failure does not print both images of 3000 times
        // 476 bytes.
        EXPECT_TRUE(office.Read("WORK.DAT") == Office::Images(expected));
    }
}

TEST_F(DataDirectory, ARecordFileEndsAtRecord32767AndNeverInsideARecord) {
    // Three bytes are one and a half records of two bytes, so there is no sound place to append.
    office.Write("TORN.DAT", "..?");
    EXPECT_EQ(ErrorOf([&] { RecordFile<Text<2>>{files, "TORN.DAT"}.Append(Text<2>{"no"}); }), 62);

    // One record short of full: reading 32767 is past the end, the next append gets that number,
    // and the one after it is refused with 61.
    office.Write("FULL.DAT", Repeat('.', 2 * 32766));
    RecordFile<Text<2>> file{files, "FULL.DAT"};
    EXPECT_EQ(ErrorOf([&] { file.Read(32767); }), 62);
    EXPECT_EQ(file.Append(Text<2>{"ok"}), 32767);
    EXPECT_EQ(ErrorOf([&] { file.Append(Text<2>{"no"}); }), 61);
    file.Flush();
    EXPECT_TRUE(office.Read("FULL.DAT") == Repeat('.', 2 * 32766) + "ok");

    // One that holds more is not full but damaged, for no writer can have made it.
    office.Write("OVER.DAT", Repeat('.', 2 * 32768));
    EXPECT_EQ(ErrorOf([&] { RecordFile<Text<2>>{files, "OVER.DAT"}.count(); }), 62);
}

TEST_F(DataDirectory, ReadsStampsOrCopiesAWholeFileOnlyWithinTheBoundThatItsReaderGives) {
    office.Write("SMALL.DAT", "four");
    // The bound is inclusive: 4 admits a file of four bytes and 3 does not.
    EXPECT_EQ(files.ReadAll("SMALL.DAT", 4), "four");
    const std::function<void()> beyond[] = {
        [&] { files.ReadAll("SMALL.DAT", 3); },
        [&] { files.StampOf("SMALL.DAT", 3); },
        [&] { files.Copy("SMALL.DAT", "COPY.DAT", 3); },
    };
    for (const std::function<void()>& read : beyond) {
        try {
            read();
            ADD_FAILURE() << "read";
        } catch (const ProgramError& error) {
            EXPECT_STREQ(error.what(),
                         "SMALL.DAT is larger than its format allows: records are lost.  Restore a backup.");
            EXPECT_TRUE(error.recordsLost());
        }
    }
    EXPECT_FALSE(files.Exists("COPY.DAT"));
}

}  // namespace
}  // namespace ordax::test
