/*
 * Checks keyed files through the record manager: reading and changing records, sharing a file
 * between stations, and recovering from damage and interrupted writes. Categories plays one
 * station, so two of them on one office show what each sees of the other's changes. FillWith
 * writes the data file in a given order and builds its index. A walk through the records also
 * compares the index with the data, so an expected list of records proves both files. The
 * interrupted writes repeat one operation with the trouble moved one change further each time.
 */
#include "store/record_manager.h"

#include <sys/wait.h>

#include "store/keyed_file.h"
#include "store/reindex.h"
#include "support/operator.h"

namespace ordax::test {
namespace {

using enum RecordOp;
using enum RecordStatus;
using testing::AnyOf;
using testing::ElementsAre;

/// One workstation's use of the category file, whose records are written here as "100Name".
class Categories {
public:
    explicit Categories(const Office& office, ChangeGate gate = {})
        : files_{office.path(), std::move(gate)} {}

    // The buffer serves both ways: it brings in the key or the new record and takes the record
    // that is read. It is overwritten even for operations that need no text, while call keeps the
    // position from one operation to the next.
    RecordStatus Perform(RecordOp op, std::string_view text = "") {
        record_ = text;
        call.recordOp = op;
        return manager_.PerformRecordOp(call, record_.bytes());
    }

    /// The record that is read, or "none".
    std::string Read(RecordOp op, std::string_view key = "") {
        return Perform(op, key) == StatusOk ? std::string{TrimRight(record_)} : "none";
    }

    /// In key order. The index must list exactly what the data file holds.
    std::vector<std::string> All() {
        std::vector<std::string> records;
        manager_.ForEach("", [&](std::string_view image) { records.emplace_back(TrimRight(image)); });
        CheckKeyedFile(files_, ProfCategoryFile());
        return records;
    }

    RecordCall call;

private:
    Files files_;
    // Built from files_, which must therefore be declared before it.
    RecordManager manager_{files_, "PRCAT", 33};
    Text<33> record_;
};

void FillWith(const Office& office, const std::vector<std::string>& records) {
    std::string images;
    for (const std::string& record : records) images += LeftJustify(record, 33);
    office.Write("PRCAT.DAT", images);
    IndexNewFile(office.files(), "PRCAT");
}

class ManagedFile : public testing::Test {
protected:
    // Deliberately not in key order: 300 is record 1, 100 is record 2 and 200 is record 3, so
    // reading in key order and in file order give different results.
    ManagedFile() { FillWith(office, {"300Fees", "100Media", "200Commission"}); }

    const Office office{Contents::Fresh};
};

TEST_F(ManagedFile, IsReadByKeyAndInKeyOrderFromAPositionThatCanBeSaved) {
    Categories file{office};
    // A step that finds nothing does not move the position: after ReadPrevious fails at 100,
    // ReadNext goes on to 200. That position is saved, so ReturnToPosition finds 200 again
    // although 300 and 100 were read in between.
    const std::tuple<RecordOp, const char*, const char*> steps[]{
        {ReadByKey, "150", "none"},      {ReadKeyAtLeast, "301", "none"},
        {ReadFirst, "", "100Media"},     {ReadPrevious, "", "none"},
        {ReadNext, "", "200Commission"}, {SavePosition, "", ""},
        {ReadLast, "", "300Fees"},       {ReadNext, "", "none"},
        {ReadByKey, "100", "100Media"},  {ReturnToPosition, "", "200Commission"},
        {ReadNext, "", "300Fees"},       {ReadKeyAtLeast, "101", "200Commission"},
    };
    for (const auto& [op, key, record] : steps) EXPECT_EQ(file.Read(op, key), record) << static_cast<int>(op);
    EXPECT_EQ(file.call.position.recordNumber, 3);
}

TEST_F(ManagedFile, AnOperationThatItDoesNotPerformIsError252AndReadsNothing) {
    Categories file{office};
    file.Read(ReadByKey, "200");
    for (const RecordOp op :
         {ResetManager, OpenFile, CloseFile, CreateFile, RecordOp{8}, RecordOp{10}, RecordOp{11},
          RecordOp{15}, RecordOp{21}, RecordOp{24}, RecordOp{25}, RecordOp{29}}) {
        EXPECT_EQ(ErrorOf([&] { file.Perform(op, "150Typed"); }), 252) << static_cast<int>(op);
    }
    // The refused operations have left the position at 200.
    EXPECT_EQ(file.Read(ReadNext), "300Fees");
    EXPECT_THAT(file.All(), ElementsAre("100Media", "200Commission", "300Fees"));
}

TEST_F(ManagedFile, RefusesATakenKeyZeroesADeletedRecordAndReusesItsPlace) {
    Categories file{office};
    EXPECT_EQ(file.Perform(AddRecord, "200Again"), DuplicateKey);
    // Rewriting and deleting act on the record read last, so each needs a read before it.
    file.Read(ReadByKey, "300");
    EXPECT_EQ(file.Perform(RewriteRecord, "200Again"), DuplicateKey);
    EXPECT_EQ(file.Perform(RewriteRecord, "050Fees"), StatusOk);
    file.Read(ReadByKey, "100");
    EXPECT_EQ(file.Perform(DeleteRecord), StatusOk);
    // The rewrite with a new key left its record in place 1. Record 2, which held 100Media, is the
    // one deleted, and the next add takes its place instead of making the file longer.
    EXPECT_EQ(office.Read("PRCAT.DAT").substr(33, 33), Repeat('\0', 33));

    EXPECT_EQ(file.Perform(AddRecord, "400Rebates"), StatusOk);
    EXPECT_EQ(office.Read("PRCAT.DAT"),
              LeftJustify("050Fees", 33) + LeftJustify("400Rebates", 33) + LeftJustify("200Commission", 33));
    EXPECT_THAT(file.All(), ElementsAre("050Fees", "200Commission", "400Rebates"));
}

TEST_F(ManagedFile, NeverOverwritesOrDeletesWhatAnotherStationHasChanged) {
    Categories mine{office};
    Categories theirs{office};
    for (const RecordOp theirChange : {RewriteRecord, DeleteRecord}) {
        mine.Read(ReadByKey, "200");
        theirs.Read(ReadByKey, "200");
        theirs.Perform(theirChange, "200Theirs");
        EXPECT_EQ(mine.Perform(RewriteRecord, "200Mine"), ChangedByOtherUser);
        EXPECT_EQ(mine.Perform(DeleteRecord), ChangedByOtherUser);
    }
    EXPECT_THAT(mine.All(), ElementsAre("100Media", "300Fees"));
}

TEST_F(ManagedFile, AWalkSeesWhatOthersAddAndGoesOnFromARecordTheyDelete) {
    Categories mine{office};
    Categories theirs{office};
    mine.Read(ReadFirst);
    theirs.Perform(AddRecord, "150New");
    EXPECT_EQ(mine.Read(ReadNext), "150New");
    mine.Perform(SavePosition);
    theirs.Perform(DeleteRecord);
    // The saved record is gone, but its place in key order still counts: the next read goes on
    // from 150 to 200.
    EXPECT_EQ(mine.Read(ReturnToPosition), "none");
    EXPECT_EQ(mine.Read(ReadNext), "200Commission");

    theirs.Read(ReadByKey, "200");
    theirs.Perform(DeleteRecord);
    EXPECT_EQ(mine.Read(ReadPrevious), "100Media");

    // Nothing follows a last record that is gone.
    mine.Read(ReadLast);
    theirs.Read(ReadByKey, "300");
    theirs.Perform(DeleteRecord);
    EXPECT_EQ(mine.Read(ReadNext), "none");
    // Record 200 was deleted earlier, so the one before the lost 300 is 100.
    EXPECT_EQ(mine.Read(ReadPrevious), "100Media");
}

TEST_F(ManagedFile, AMissingIndexIsRebuiltButMissingDataIsNeverHidden) {
    office.files().Remove("PRCAT.IDX");
    EXPECT_THAT(Categories{office}.All(), ElementsAre("100Media", "200Commission", "300Fees"));

    // One record where the index lists three is noticed as soon as the file is opened. The 99
    // bytes of nines below have the right length for three records, so that damage comes out only
    // when a key is looked up and read.
    office.Write("PRCAT.DAT", LeftJustify("300Fees", 33));
    EXPECT_EQ(ErrorOf([&] { Categories{office}; }), 62);
    office.Write("PRCAT.DAT", Repeat('9', 99));
    EXPECT_EQ(ErrorOf([&] { Categories{office}.Read(ReadFirst); }), 247);
    office.files().Remove("PRCAT.DAT");
    EXPECT_EQ(ErrorOf([&] { Categories{office}; }), 53);
    EXPECT_FALSE(office.files().Exists("PRCAT.DAT"));
}

TEST_F(ManagedFile, AWritersMarkExcusesAPieceOfANewRecordButNoLoss) {
    const std::string records = office.Read("PRCAT.DAT");
    // The mark of a writer at work takes 4 bytes at offset 20 of the index. With it, 80 bytes of
    // data are still a loss, two records and 14 bytes where three were listed. The 6 bytes behind
    // three whole records are merely an add that was cut short, and are dropped.
    const std::string marked = office.Read("PRCAT.IDX").replace(20, 4, "BUSY");
    office.Write("PRCAT.IDX", marked);
    office.Write("PRCAT.DAT", records.substr(0, 80));
    EXPECT_EQ(ErrorOf([&] { Categories{office}; }), 62);
    EXPECT_EQ(office.Read("PRCAT.IDX"), marked);

    office.Write("PRCAT.DAT", records + "400Hal");
    EXPECT_THAT(Categories{office}.All(), ElementsAre("100Media", "200Commission", "300Fees"));
}

TEST(IndexLeftMarked, IsRebuiltByTheCheckOfABatchJobAndThePieceOfARecordIsDropped) {
    const Office office;
    const std::string records = office.Read("CLIENT.DAT");
    const std::string index = office.Read("CLIENT.IDX");
    ManagerHeader marked = ReadManagerHeader(office.files(), "CLIENT.IDX");
    marked.BeginWrite();
    const std::pair<const char*, std::function<void()>> checks[]{
        {"records", [&] { EXPECT_EQ(CheckRecords(office.files(), ClientFile()), IndexState::Current); }},
        {"whole", [&] { CheckKeyedFile(office.files(), ClientFile()); }},
    };
    for (const auto& [name, check] : checks) {
        SCOPED_TRACE(name);
        // As an add leaves the file when its writer dies in the middle of the record.
        office.Write("CLIENT.IDX", Concat(ImageOf(marked), index.substr(sizeof(ManagerHeader))));
        office.Write("CLIENT.DAT", Concat(records, "0099Half a clie"));
        check();
        EXPECT_EQ(office.Read("CLIENT.DAT"), records);
        EXPECT_EQ(office.Read("CLIENT.IDX"), index);
    }
}

TEST_F(ManagedFile, ThatIsCutOrReplacedWhileOpenTakesNoMoreRecords) {
    Categories cut{office};
    Categories replaced{office};
    // Both stations opened the file with three records. A new record must not be added behind a
    // cut, nor to a file that has since been replaced by another.
    office.files().Open("PRCAT.DAT", OpenMode::Update).Truncate(33);
    EXPECT_EQ(ErrorOf([&] { cut.Perform(AddRecord, "400Rebates"); }), 62);
    FillWith(office, {"300Fees"});
    EXPECT_EQ(ErrorOf([&] { replaced.Perform(AddRecord, "400Rebates"); }), 57);
}

TEST_F(ManagedFile, AnEmptyLogWithoutAnIndexTakesTheSameChargeTwice) {
    office.Write("MBLOGB07.DAT", "");
    RecordManager log{office.files(), "MBLOGB07", 484};
    Text<484> entry{"0012"};
    RecordCall add{.recordOp = AddRecord};
    // In the category file a second record with the same key is refused as a duplicate; the log
    // has to keep both.
    for (int time = 0; time < 2; ++time) EXPECT_EQ(log.PerformRecordOp(add, entry.bytes()), StatusOk);
    EXPECT_EQ(office.Read("MBLOGB07.DAT").size(), 2 * 484);
}

TEST_F(ManagedFile, Record32768IsError61AndChangesNothing) {
    std::vector<std::string> records;
    // The number is spread over two bytes behind an A, which makes 32766 different keys of 3
    // characters. One more add gives record 32767, the last that fits.
    for (int number = 1; number <= 32766; ++number)
        records.push_back({'A', static_cast<char>(number / 256), static_cast<char>(number)});
    FillWith(office, records);
    Categories file{office};
    EXPECT_EQ(file.Perform(AddRecord, "100Last"), StatusOk);
    const auto before = office.Snapshot("");
    EXPECT_EQ(ErrorOf([&] { file.Perform(AddRecord, "200Too many"); }), 61);
    EXPECT_TRUE(office.Snapshot("") == before);

    // The failed add has not moved the position from 100Last, so that record is deleted and its
    // place becomes free for one more.
    file.Perform(DeleteRecord);
    EXPECT_EQ(file.Perform(AddRecord, "200Room again"), StatusOk);
}

TEST_F(ManagedFile, TwoProcessesAddingAtOnceLoseNothingAndTakeEachKeyOnce) {
    FillWith(office, {});
    // Each has 250 keys of its own, and both try for 250 more.
    const auto addAll = [&](int own) {
        // Opened after the fork, so that each process has files and locks of its own.
        Categories file{office};
        int added = 0;
        for (int number = 0; number < 750; ++number) {
            if (number % 3 == 0 || number % 3 == own)
                added += file.Perform(AddRecord, ZeroFilled(number, 3)) == StatusOk ? 1 : 0;
        }
        // Of the 750 numbers, 250 are multiples of three that both processes try for, and 250
        // belong to this one. What is left after taking off its own is the number of shared keys
        // it won, from 0 to 250, which still fits in an exit status. The two shares must add up to
        // 250.
        return added - 250;
    };
    const pid_t child = ::fork();
    if (child == 0) ::_exit(addAll(1));
    const int wonHere = addAll(2);
    int status = 0;
    ::waitpid(child, &status, 0);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(wonHere + WEXITSTATUS(status), 250);
    EXPECT_EQ(Categories{office}.All().size(), 750);
}

/// A file whose one index node is full, so that an add splits it, and a write that is cut short.
class InterruptedWrite : public testing::TestWithParam<std::pair<RecordOp, const char*>> {
protected:
    InterruptedWrite() {
        // The 49 keys run from 101 to 149. A rewrite or delete takes the first of them, the record
        // that ReadFirst finds, and the new key 500 sorts behind the rest, so both lists are in
        // key order.
        for (int number = 101; number <= 149; ++number) before.push_back(std::to_string(number));
        after = before;
        if (GetParam().first != AddRecord) after.erase(after.begin());
        if (GetParam().first != DeleteRecord) after.emplace_back(GetParam().second);
    }

    /// Tries the write with the trouble at each of its changes. `check` gets what a station that has had the
    /// file open all along then finds.
    void AtEachChange(ChangeGate (*trouble)(int),
                      const std::function<void(const std::vector<std::string>&)>& check) const {
        // Each round starts from a fresh file and lets the trouble strike one change later, until
        // the write gets through without meeting it. That last round must show the finished
        // result.
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(nth);
            FillWith(office, before);
            Categories bystander{office};
            try {
                Categories writer{office, trouble(nth)};
                writer.Read(ReadFirst);
                writer.Perform(GetParam().first, GetParam().second);
            } catch (const std::exception&) {
                // The writer is already destroyed here, so its files are closed. The other station
                // must find a usable file and be able to add to it.
                check(bystander.All());
                EXPECT_EQ(bystander.Perform(AddRecord, "999"), StatusOk);
                continue;
            }
            // At least three rounds must have failed, or the trouble would hardly have been tried
            // inside the write.
            EXPECT_GT(nth, 3);
            EXPECT_EQ(bystander.All(), after);
            return;
        }
    }

    const Office office{Contents::Fresh};
    std::vector<std::string> before;
    std::vector<std::string> after;
};

TEST_P(InterruptedWrite, ThatFailsLeavesTheFileAsItWas) {
    // After a single failure the writer can still undo its changes, so the old records are the one
    // accepted result.
    AtEachChange(FailureAt, [&](const auto& found) { EXPECT_EQ(found, before); });
}

TEST_P(InterruptedWrite, ByDeathOrADiskThatStaysFullIsWhollyMadeOrNotAtAll) {
    // Here the writer may be unable to undo anything, so the finished write is accepted too, but
    // no mixture of the two.
    for (const auto trouble : {DeathAt, DiskFullFrom})
        AtEachChange(trouble, [&](const auto& found) { EXPECT_THAT(found, AnyOf(before, after)); });
}

INSTANTIATE_TEST_SUITE_P(AddRewriteDelete, InterruptedWrite,
                         testing::Values(std::pair{AddRecord, "500New"}, std::pair{RewriteRecord, "500Moved"},
                                         std::pair{DeleteRecord, ""}));

}  // namespace
}  // namespace ordax::test
