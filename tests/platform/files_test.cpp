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
    const Files& files = office.files();
};

TEST_F(DataDirectory, NamesMatchWithoutRegardToCaseAndKeepTheirSpelling) {
    office.write("MBEXT.DAT", "old");
    EXPECT_EQ(office.read("mbext.dat"), "old");
    office.write("work.new", "new");
    files.rename("WORK.NEW", "MbExt.Dat");
    EXPECT_THAT(office.snapshot(""), ElementsAre(Pair("MBEXT.DAT", "new")));
    files.remove("mbext.dat");
    EXPECT_THAT(files.list(), ElementsAre());
}

TEST_F(DataDirectory, AFailureHasTheNumberThatTheProgramsKnow) {
    std::filesystem::create_directory(office.path("FOLDER.DAT"));
    ::mkfifo(office.path("PIPE.DAT").c_str(), 0600);
    const std::pair<const char*, int> cases[]{
        {"NONE.DAT", 53},    {"FOLDER.DAT", 57}, {"PIPE.DAT", 57}, {"../X.DAT", 64},
        {"/etc/passwd", 64}, {"..", 64},         {"C:X.DAT", 64},  {"", 64}};
    for (const auto& [name, number] : cases) EXPECT_EQ(ErrorOf([&] { office.read(name); }), number) << name;
    EXPECT_EQ(ErrorOf([] { Files{""}.writeAll("ANY.DAT", ""); }), 53);
}

TEST_F(DataDirectory, ALinkIsNeverFollowed) {
    const Office home{Contents::Nothing};
    home.write("DIARY", "mine");
    std::filesystem::create_symlink(home.path("DIARY"), office.path("LINK.DAT"));
    std::filesystem::create_symlink(home.path("NEW"), office.path("LOOSE.DAT"));
    for (const char* name : {"LINK.DAT", "LOOSE.DAT"}) {
        for (const OpenMode mode : {OpenMode::Read, OpenMode::Update, OpenMode::UpdateOrCreate})
            EXPECT_EQ(ErrorOf([&] { files.open(name, mode); }), 57) << name;
        office.write(name, "theirs");
    }
    EXPECT_THAT(home.snapshot(""), ElementsAre(Pair("DIARY", "mine")));
}

TEST_F(DataDirectory, AReplacedFileKeepsItsPermissionsAndANewOneIsTheGroupsIfTheDirectoryIs) {
    using std::filesystem::perms;
    const auto permissionsOf = [&](const char* name) {
        return std::filesystem::status(office.path(name)).permissions();
    };
    const mode_t usual = ::umask(077);
    office.write("LIVE.DAT", "old");
    EXPECT_EQ(permissionsOf("LIVE.DAT"), perms{0600});
    std::filesystem::permissions(office.path("LIVE.DAT"), perms{0664});
    files.writeAtomically("LIVE.DAT", "new");
    EXPECT_EQ(permissionsOf("LIVE.DAT"), perms{0664});

    std::filesystem::permissions(office.path(), perms{0770});
    office.write("NEW.DAT", "");
    files.open("SECRET.INI", OpenMode::ReplacePrivate);
    EXPECT_EQ(permissionsOf("NEW.DAT"), perms{0660});
    EXPECT_EQ(permissionsOf("SECRET.INI"), perms{0600});
    ::umask(usual);
}

TEST_F(DataDirectory, AnAtomicWriteThatFailsLeavesTheOldContentAndNoDraft) {
    office.write("LIVE.DAT", "old");
    int nth = 1;
    for (; ErrorOf([&] { Files{office.path(), FailureAt(nth)}.writeAtomically("LIVE.DAT", "new"); }); ++nth)
        EXPECT_THAT(office.snapshot(""), ElementsAre(Pair("LIVE.DAT", "old"))) << nth;
    EXPECT_GT(nth, 1);
    EXPECT_THAT(office.snapshot(""), ElementsAre(Pair("LIVE.DAT", "new")));
}

TEST_F(DataDirectory, EveryKindOfBufferingWritesTheSameFile) {
    constexpr int kRecords = 3000;  // More than a stream keeps in memory.
    std::vector<Text<476>> expected;
    for (int number = 1; number <= kRecords; ++number) expected.emplace_back(ZeroFilled(number, 476));

    for (const Buffering buffering : {Buffering::Whole, Buffering::Sparse, Buffering::Stream}) {
        RecordFile<Text<476>> file{files, "WORK.DAT", OpenMode::Replace, buffering};
        for (const Text<476>& record : expected) file.append(record);
        for (const int number : {138, 1, kRecords}) file.write(number, expected[number - 1] = "changed");
        EXPECT_EQ(file.read(2), expected[1]);
        file.flush();
        EXPECT_TRUE(office.read("WORK.DAT") == Office::Images(expected));
    }
}

TEST_F(DataDirectory, ARecordFileEndsAtRecord32767AndNeverInsideARecord) {
    office.write("TORN.DAT", "..?");
    EXPECT_EQ(ErrorOf([&] { RecordFile<Text<2>>{files, "TORN.DAT"}.append(Text<2>{"no"}); }), 62);

    office.write("FULL.DAT", Repeat('.', 2 * 32766));
    RecordFile<Text<2>> file{files, "FULL.DAT"};
    EXPECT_EQ(ErrorOf([&] { file.read(32767); }), 62);
    EXPECT_EQ(file.append(Text<2>{"ok"}), 32767);
    EXPECT_EQ(ErrorOf([&] { file.append(Text<2>{"no"}); }), 61);
    file.flush();
    EXPECT_TRUE(office.read("FULL.DAT") == Repeat('.', 2 * 32766) + "ok");
}

}  // namespace
}  // namespace ordax::test
