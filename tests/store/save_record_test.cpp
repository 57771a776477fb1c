// What the books beside a left save hold of it, judged by the save record alone: each state that the save
// can leave them in, a power cut included, and the ways to fall outside them.
#include "store/save_record.h"

#include <gtest/gtest.h>

namespace ordax::test {
namespace {

using enum SaveState;

/// Record 3 of a master of 4-byte records, and two 4-byte entries for a log of 20 bytes.
constexpr int kRecordNumber = 3;
constexpr std::uint64_t kLogSize = 20;
constexpr FileIdentity kFoundMaster{.inode = 7, .changed = 1000};
const std::string kZeros(4, '\0');

struct Save {
    std::string before, after;
};

const Save kAdd{kZeros, "WXYZ"};
const Save kChange{"ABCD", "WXYZ"};
const Save kDelete{"ABCD", kZeros};

TEST(SaveState, OfTheBooksIsOneThatTheSaveCanLeaveAndAnythingElseIsNotTheseBooks) {
    const struct {
        const char* books;
        const Save& save;
        std::uint64_t masterSize;
        std::string record;  ///< Of the master, at the save's record.
        std::uint64_t logSize;
        std::string tail;  ///< Of the log, from its size before the save, up to one byte past the entries.
        SaveState state;
        bool sameMaster = true;
        bool entriesFirst = true;
    } cases[] = {
        {"as the save found them", kChange, 40, "ABCD", 20, "", NotBegun},
        {"the log grown by zeros", kChange, 40, "ABCD", 24, kZeros, NotBegun},
        {"a copy of the master", kChange, 40, "ABCD", 20, "", NotTheseBooks, false},
        {"the first entry", kChange, 40, "ABCD", 24, "1111", PartWritten},
        {"a piece of an entry", kChange, 40, "ABCD", 28, Concat("1", std::string(7, '\0')), PartWritten},
        {"the entries", kChange, 40, "ABCD", 28, "11112222", PartWritten},
        {"the entries and a piece of the record", kChange, 40, "WXCD", 28, "11112222", PartWritten},
        {"all of the save", kChange, 40, "WXYZ", 28, "11112222", Complete},
        {"all of the save, and a later entry", kChange, 40, "WXYZ", 32, "111122223",
         CompleteWithTheLogGoneOn},
        {"a later entry, and a later change", kChange, 40, "QRST", 32, "111122223", NotTheseBooks},
        {"other entries past the first", kChange, 40, "WXYZ", 32, "111133334", NotTheseBooks},
        {"the record as after, without all the entries", kChange, 40, "WXYZ", 24, "1111", NotTheseBooks},
        {"the same, of a writer of the master first", kChange, 40, "WXYZ", 24, "1111", PartWritten, true,
         false},
        {"a third value in the record", kChange, 40, "ABQD", 28, "11112222", NotTheseBooks},
        {"a third value in the log", kChange, 40, "ABCD", 24, "1x11", NotTheseBooks},
        {"the log shorter than the save found it", kChange, 40, "ABCD", 16, "", NotTheseBooks},
        {"an add's master ending where its record goes", kAdd, 8, kZeros, 20, "", NotBegun},
        {"a piece of an add's record", kAdd, 10, Concat("WX", std::string(2, '\0')), 28, "11112222",
         PartWritten},
        {"an add's master shorter than the save found it", kAdd, 4, kZeros, 28, "11112222", NotTheseBooks},
        {"a delete's entries", kDelete, 12, "ABCD", 28, "11112222", PartWritten},
        {"all of a delete", kDelete, 12, kZeros, 28, "11112222", Complete},
        {"a delete's master ending before its record", kDelete, 8, kZeros, 28, "11112222", NotTheseBooks},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.books);
        const SaveRecord save{.job = "save of a charge",
                              .recordNumber = kRecordNumber,
                              .master = kFoundMaster,
                              .before = test.save.before,
                              .after = test.save.after,
                              .companion = "MBLOGA01",
                              .companionSize = kLogSize,
                              .entries = "11112222",
                              .entriesFirst = test.entriesFirst};
        const FoundBooks found{.masterSize = test.masterSize,
                               .masterRecord = test.record,
                               .master = test.sameMaster ? kFoundMaster : FileIdentity{.inode = 8},
                               .logSize = test.logSize,
                               .logTail = test.tail};
        EXPECT_EQ(StateOf(save, found), test.state);
    }
}

}  // namespace
}  // namespace ordax::test
