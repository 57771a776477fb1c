// The save record that a dead station leaves completes only the books that it was written for. Over a
// restored backup, over later work, or when it is torn or damaged, the real programs refuse the books, naming
// the record, and change nothing.
#include <array>
#include <csignal>
#include <cstdlib>

#include "common/checksum.h"
#include "records/keyed_files.h"
#include "store/keyed_file.h"
#include "store/reindex.h"
#include "store/save_record.h"
#include "support/jobs.h"
#include "support/office.h"
#include "support/terminal_driver.h"

namespace ordax::test {
namespace {

constexpr std::string_view kMenu = "<Esc>=Leave";
constexpr std::string_view kForeign = "MBMASTER.SAV does not belong to these books";
constexpr std::string_view kDamaged = "The save record MBMASTER.SAV is damaged.";
constexpr std::string_view kCompleted = "An interrupted save of a charge has been completed.";
constexpr std::string_view kEarlier = "MBMASTER.SAV is of an earlier version of the programs";

/// From the menu, a change of the description of BF-2001 to `text`, saved; back at the menu.
std::string ChangeTo(std::string_view text) {
    return Concat("1<F4><Enter>BF-2001<F9><F2><Enter><Enter><Enter><Enter><Enter><Enter>", text,
                  "<F9><Esc><Esc>");
}
const std::string kDelete = "1<F4><Enter>BF-2001<F9><F3>y<Enter><Esc>";
const std::string kAdd =
    "1<F1>12<Enter>NEW-1<Enter>newspaper<Enter><Enter><Enter>c<Enter><Enter>Spots"
    "<Enter><Enter><Enter><Enter><Enter><Enter>1000<Enter><F9><Esc><Esc>";
/// The delete of the charge that `kAdd` adds.
const std::string kDeleteNew = "1<F4><Enter>NEW-1<F9><F3>y<Enter><Esc>";

/// Every file of the books, without the save record.
std::map<std::string, std::string> Books(const Office& office) {
    std::map<std::string, std::string> books = office.Snapshot("");
    books.erase(std::string{kSaveRecord});
    return books;
}

/// Keys that lead from the menu back to it, and what is shown once they have.
struct Keys {
    std::string keys;
    std::string_view shown = kMenu;  ///< Nothing for keys after which the screen stays as it was.
};

/// Starts the menu, types each piece of keys, and leaves. Returns the screen that the menu showed first.
std::string AtMenu(const Office& office, std::initializer_list<Keys> pieces = {},
                   std::string_view station = "A01") {
    TerminalDriver terminal{{"ordax", "--data", office.path(), "--station", std::string{station}}};
    terminal.Await(kMenu);
    const std::string first = terminal.screenText();
    for (const auto& [keys, shown] : pieces) {
        if (shown.empty()) {
            terminal.TypeUnseen(keys);
        } else {
            terminal.Step(keys, shown);
        }
    }
    terminal.Type("<Esc>");
    EXPECT_EQ(terminal.AwaitExit(), 0);
    return first;
}

/// Types `keys` from the menu, and is killed at the flush of the directory that puts the save record in
/// place: the record is on the disk, and nothing of the books has changed yet.
void LeaveSave(const Office& office, std::string_view keys) {
    TerminalDriver terminal{KilledAtCall(office.path(), "fsync", 1)};
    terminal.Await(kMenu).Type(keys);
    EXPECT_EQ(terminal.AwaitExit(), 128 + SIGKILL);
    ASSERT_TRUE(office.files().Exists(kSaveRecord));
}

/// `cp -a FROM/. TO/`, as an operator copies a data directory, or restores one over the files that are there.
void CopyInto(const std::string& from, const std::string& to) {
    ASSERT_EQ(std::system(Concat("cp -a ", from, ". ", to).c_str()), 0);
}

class LeftSave : public testing::Test {
protected:
    void SetUp() override {
        if (!CanTrace()) GTEST_SKIP() << "This host lets no program trace another.";
    }
};

/// Keys typed at a station.
struct Visit {
    std::string_view station;
    Keys keys;
};

struct Restore {
    const char* name;
    std::vector<Visit> afterBackup;  ///< Work between the backup and the save that dies.
    std::string save;
    /// The contract that the backup holds at the record that the save changes; none for a free record or one
    /// past the end.
    std::string_view held = "BF-2001";
    std::vector<Visit> beforeBackup = {};
    /// The backup holds the charge at that record as the save makes it, as it does when the save changes it
    /// back within the minute of its stamp to what it was when the backup was taken.
    bool holdsTheSavesRecord = false;
};

void PrintTo(const Restore& restore, std::ostream* stream) { *stream << restore.name; }

class LeftSaveOverABackup : public LeftSave, public testing::WithParamInterface<Restore> {};

TEST_P(LeftSaveOverABackup, IsRefusedAndTheRestoredBooksStayAsTheBackupHoldsThem) {
    const Restore& restore = GetParam();
    const Office office;
    AtMenu(office, {{ChangeTo("b")}});
    for (const auto& [station, keys] : restore.beforeBackup) AtMenu(office, {keys}, station);
    const Office backup{Contents::Nothing};
    CopyInto(office.path(), backup.path());
    for (const auto& [station, keys] : restore.afterBackup) AtMenu(office, {keys}, station);
    LeaveSave(office, restore.save);
    const SaveRecord left = SaveRecord::Parse(office.Read(kSaveRecord));
    if (restore.holdsTheSavesRecord) {
        backup.files().Open(MasterFile().dataFile(), OpenMode::Update).Write(left.offset(), left.after);
    }

    CopyInto(backup.path(), office.path());
    const auto restored = Books(office);
    // The backup holds BF-2001 at the record that the save changes: it changes or deletes it, or adds over
    // it. Or it holds nothing there, which is what a delete leaves.
    const auto charges = office.Records(MasterFile());
    if (restore.held.empty()) {
        if (std::cmp_greater_equal(charges.size(), left.recordNumber)) {
            EXPECT_TRUE(IsAllZero(ImageOf(charges.at(left.recordNumber - 1))));
        }
    } else {
        ASSERT_GE(charges.size(), left.recordNumber);
        EXPECT_EQ(TrimRight(charges.at(left.recordNumber - 1).contractNumber), restore.held);
    }

    // The menu, and the program that it would start, which sends it back.
    EXPECT_THAT(AtMenu(office, {{"1", ""}}), testing::HasSubstr(kForeign));
    EXPECT_EQ(Books(office), restored);
    EXPECT_TRUE(office.files().Exists(kSaveRecord));
}

INSTANTIATE_TEST_SUITE_P(
    , LeftSaveOverABackup,
    testing::Values(
        Restore{"ByADelete", {{"A01", {ChangeTo("h")}}, {"A01", {"I", "Indexes rebuilt."}}}, kDelete},
        Restore{"ByAnAddThatReusesARecord", {{"A01", {kDelete}}}, kAdd},
        // The charge and this station's log are as the backup holds them: only the master as a
        // whole has changed since, at another station.
        Restore{"ByAChangeAfterWorkAtAnotherStation",
                {{"B02",
                  {"1<F4><Enter>CC-3001<F9><F2><Enter><Enter><Enter><Enter><Enter><Enter>x<F9><Esc><Esc>"}}},
                ChangeTo("h")},
        // The backup never held the charge that the save deletes: its master ends before the charge's record,
        // or has it free. Either reads as the zeros that the delete leaves.
        Restore{"ByADeleteOfAChargeAddedSince", {{"A02", {kAdd}}}, kDeleteNew, ""},
        Restore{"ByADeleteOfAChargeAddedSinceInAFreeRecord",
                {{"A02", {kAdd}}},
                kDeleteNew,
                "",
                {{"A01", {kDelete}}}},
        // Only the entries, flushed before the master changes, can tell that such a change has begun.
        Restore{"ByAChangeToWhatTheBackupHolds", {}, ChangeTo("h"), "BF-2001", {}, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(LeftSave, CarriedIntoTheBooksOfAnotherAgencyIsRefusedAndTheyStayAsTheyAre) {
    const Office office;
    AtMenu(office, {{ChangeTo("b")}});
    AtMenu(office, {{kAdd}}, "A02");
    LeaveSave(office, kDeleteNew);
    const Office other;
    other.Write(kSaveRecord, office.Read(kSaveRecord));
    const auto books = Books(other);

    EXPECT_THAT(AtMenu(other, {{"1", ""}}), testing::HasSubstr(kForeign));
    EXPECT_EQ(Books(other), books);
    EXPECT_TRUE(other.files().Exists(kSaveRecord));
}

class OldSaveRecord : public LeftSave, public testing::WithParamInterface<int> {};

TEST_P(OldSaveRecord, BroughtBackAfterLaterChangesIsRefusedAndRightAwayOnlyGoes) {
    const int laterChanges = GetParam();
    const Office office;
    AtMenu(office, {{ChangeTo("h")}});
    LeaveSave(office, ChangeTo("b"));
    const std::string left = office.Read(kSaveRecord);
    EXPECT_THAT(AtMenu(office), testing::HasSubstr(kCompleted));
    ASSERT_FALSE(office.files().Exists(kSaveRecord));
    // Each a status that the form takes, another than the one before, and never the one that the save left.
    constexpr std::array<std::string_view, 3> kStatuses{"h", "c", "h"};
    for (int change = 0; change < laterChanges; ++change) AtMenu(office, {{ChangeTo(kStatuses.at(change))}});
    const auto books = Books(office);

    // As a backup taken while it lay there could bring it back.
    office.Write(kSaveRecord, left);
    const std::string screen = AtMenu(office);
    EXPECT_EQ(Books(office), books);
    if (laterChanges == 0) {
        EXPECT_FALSE(office.files().Exists(kSaveRecord));
    } else {
        EXPECT_THAT(screen, testing::HasSubstr(kForeign));
        EXPECT_TRUE(office.files().Exists(kSaveRecord));
    }
}

INSTANTIATE_TEST_SUITE_P(, OldSaveRecord, testing::Values(0, 1, 2, 3));

// Damaged records

/// The record with its checksum made good again, so that only the other checks can find what is wrong.
std::string Signed(std::string_view text) {
    const std::string_view body = text.substr(0, text.rfind("SUM "));
    return Concat(body, "SUM ", ChecksumText(ChecksumOf(body)), '\n');
}

/// The record with word `index` of the line that begins with `keyword` made `value`, and signed again.
std::string WithWord(std::string_view record, std::string_view keyword, std::size_t index,
                     std::string_view value) {
    const std::size_t begin = record.find(Concat('\n', keyword, ' ')) + 1;
    const std::size_t end = record.find('\n', begin);
    std::vector<std::string_view> words = Split(record.substr(begin, end - begin), ' ');
    words.at(index) = value;
    std::string line;
    for (const std::string_view word : words) line += Concat(line.empty() ? "" : " ", word);
    return Signed(Concat(record.substr(0, begin), line, record.substr(end)));
}

/// The offset in the record of the first byte after `marker`.
std::size_t After(std::string_view text, std::string_view marker) {
    return text.find(marker) + marker.size();
}

std::string Flipped(std::string text, std::size_t at) {
    text.at(at) = static_cast<char>(text.at(at) ^ 0x01);
    return text;
}

struct Damage {
    std::string name;
    /// From the record and the number of records in the master.
    std::function<std::string(const std::string& record, int charges)> damage;
    std::string_view named = kDamaged;  ///< What the menu says of the record.
};

std::vector<Damage> Cuts() {
    const auto cutAt = [](std::string name, std::function<std::size_t(std::string_view)> at) {
        return Damage{std::move(name),
                      [at](const std::string& record, int) { return record.substr(0, at(record)); }};
    };
    const auto header = [](std::string_view record) { return After(record, "\nENTRIES "); };
    const auto images = [header](std::string_view record) { return record.find('\n', header(record)) + 1; };
    return {
        cutAt("ToNothing", [](std::string_view) { return 0; }),
        cutAt("InTheFirstLine", [](std::string_view) { return 5; }),
        cutAt("AfterTheFirstLine", [](std::string_view record) { return After(record, "\n"); }),
        cutAt("InTheJob", [](std::string_view record) { return After(record, "JOB save"); }),
        cutAt("InTheFileLine", [](std::string_view record) { return After(record, "FILE MB"); }),
        cutAt("InTheEntriesLine", header),
        cutAt("InTheRecordBefore", [images](std::string_view record) { return images(record) + 100; }),
        cutAt("InTheRecordAfter", [images](std::string_view record) { return images(record) + 500; }),
        cutAt("InTheEntries", [images](std::string_view record) { return images(record) + 1000; }),
        cutAt("BeforeTheChecksum", [](std::string_view record) { return record.rfind("SUM "); }),
        cutAt("InTheChecksum", [](std::string_view record) { return record.rfind("SUM ") + 10; }),
        cutAt("ByItsLastByte", [](std::string_view record) { return record.size() - 1; }),
    };
}

std::vector<Damage> Flips() {
    const auto flipAt = [](std::string name, std::function<std::size_t(std::string_view)> at) {
        return Damage{std::move(name),
                      [at](const std::string& record, int) { return Flipped(record, at(record)); }};
    };
    const auto images = [](std::string_view record) {
        return record.find('\n', After(record, "\nENTRIES ")) + 1;
    };
    return {
        flipAt("TheFirstLine", [](std::string_view) { return 7; }),
        flipAt("TheJob", [](std::string_view record) { return After(record, "JOB "); }),
        flipAt("TheFile", [](std::string_view record) { return After(record, "FILE "); }),
        flipAt("TheRecordLength", [](std::string_view record) { return After(record, "FILE MBMASTER "); }),
        flipAt("TheFoundMaster", [](std::string_view record) { return After(record, "FOUND ") + 1; }),
        flipAt("TheRecordNumber",
               [](std::string_view record) { return record.find('\n', After(record, "FILE ")) - 1; }),
        flipAt("TheLog", [](std::string_view record) { return After(record, "ENTRIES "); }),
        flipAt("TheLogsRecordLength",
               [](std::string_view record) { return After(record, "ENTRIES MBLOGA01 "); }),
        flipAt("TheLogsSize", [](std::string_view record) { return After(record, "ENTRIES MBLOGA01 484 "); }),
        flipAt("TheEntryBytes", [images](std::string_view record) { return images(record) - 2; }),
        flipAt("TheRecordBefore", [images](std::string_view record) { return images(record) + 40; }),
        flipAt("TheRecordAfter", [images](std::string_view record) { return images(record) + 476 + 40; }),
        flipAt("TheEntries", [images](std::string_view record) { return images(record) + 2 * 476 + 40; }),
        flipAt("TheChecksum", [](std::string_view record) { return record.size() - 2; }),
    };
}

Damage Word(std::string name, std::string_view keyword, std::size_t index, std::string value) {
    return {std::move(name), [keyword, index, value](const std::string& record, int) {
                return WithWord(record, keyword, index, value);
            }};
}

constexpr std::string_view kAllBits = "18446744073709551615";

std::vector<Damage> Numbers() {
    const auto logSize = [](const std::string& record, int more) {
        return WithWord(record, "ENTRIES", 3, std::to_string(SaveRecord::Parse(record).companionSize + more));
    };
    return {
        Word("RecordNumberZero", "FILE", 3, "0"),
        Word("RecordNumberPastTheLargestFile", "FILE", 3, "32768"),
        Word("RecordNumberOfAllBits", "FILE", 3, std::string{kAllBits}),
        Word("RecordNumberThatOverflows", "FILE", 3, "18446744073709551620"),
        Word("RecordNumberNegative", "FILE", 3, "-4"),
        Word("RecordNumberWithASign", "FILE", 3, "+4"),
        Word("RecordLengthOfAllBits", "FILE", 2, std::string{kAllBits}),
        Word("LogRecordLengthOfAllBits", "ENTRIES", 2, std::string{kAllBits}),
        {"LogSizeInsideARecord", [logSize](const std::string& record, int) { return logSize(record, 1); }},
        Word("LogSizeOfAllBits", "ENTRIES", 3, std::string{kAllBits}),
        Word("EntryBytesOfAllBits", "ENTRIES", 4, std::string{kAllBits}),
        Word("NoEntryBytes", "ENTRIES", 4, "0"),
        Word("AWordTooMany", "FILE", 3, "4 4"),
        Word("AFoundMasterThatOverflows", "FOUND", 2, "18446744073709551620"),
        // Within the numbers that a file can have, but not in these books.
        Damage{"RecordNumberOnePastTheEnd",
               [](const std::string& record, int charges) {
                   return WithWord(record, "FILE", 3, std::to_string(charges + 1));
               },
               kForeign},
        Damage{"LogSizeOneRecordMore",
               [logSize](const std::string& record, int) { return logSize(record, 484); }, kForeign},
    };
}

std::vector<Damage> Names() {
    return {
        Word("AnotherFile", "FILE", 1, "CLIENT"),
        Word("TheNewMaster", "FILE", 1, "MBMASNEW"),
        Word("ANameWithABlank", "FILE", 1, "PRCAT NEW"),
        Word("AnotherFileForTheEntries", "ENTRIES", 1, "CLIENT"),
        Word("ALogWithAFlippedLetter", "ENTRIES", 1, "LBLOGA01"),
        Word("ALogWithoutAStation", "ENTRIES", 1, "MBLOG"),
        Word("ALogNamedInSmallLetters", "ENTRIES", 1, "mblogA01"),
        Word("ALogOutsideTheDirectory", "ENTRIES", 1, "../MBLOGA01"),
        Word("TheEntriesForANameWithABlank", "ENTRIES", 1, "PRCAT NEW"),
        {"OfTheEarlierVersion",
         [](const std::string& record, int) {
             return Concat("ORDAX SAVE 1\n", record.substr(record.find('\n') + 1));
         },
         kEarlier},
    };
}

struct Damages {
    const char* name;
    std::vector<Damage> cases;
};

void PrintTo(const Damages& damages, std::ostream* stream) { *stream << damages.name; }

class DamagedSaveRecord : public LeftSave, public testing::WithParamInterface<Damages> {};

TEST_P(DamagedSaveRecord, IsNamedAndTheBooksStayAsTheyAre) {
    const Office base;
    AtMenu(base, {{ChangeTo("b")}});
    LeaveSave(base, ChangeTo("h"));
    const std::string record = base.Read(kSaveRecord);
    // The master written and the log not: a record that went silently would leave the two disagreeing for
    // good.
    const SaveRecord save = SaveRecord::Parse(record);
    ASSERT_EQ(save.recordNumber, 4);
    base.files()
        .Open(MasterFile().dataFile(), OpenMode::Update)
        .Write((save.recordNumber - 1) * save.after.size(), save.after);
    const int charges = static_cast<int>(base.Records(MasterFile()).size());

    for (const Damage& damage : GetParam().cases) {
        SCOPED_TRACE(damage.name);
        const Office office{Contents::Nothing};
        CopyInto(base.path(), office.path());
        const std::string damaged = damage.damage(record, charges);
        ASSERT_NE(damaged, record);
        office.Write(kSaveRecord, damaged);
        const auto books = Books(office);

        EXPECT_THAT(AtMenu(office, {{"1", ""}}), testing::HasSubstr(damage.named));
        EXPECT_EQ(Books(office), books);
        EXPECT_EQ(office.Read(kSaveRecord), damaged);
    }
}

INSTANTIATE_TEST_SUITE_P(, DamagedSaveRecord,
                         testing::Values(Damages{"CutShort", Cuts()}, Damages{"WithAByteFlipped", Flips()},
                                         Damages{"WithNumbersOutOfRange", Numbers()},
                                         Damages{"NamingAnotherFile", Names()}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LeftSave, ATornDraftOfTheRecordIsDeletedAndChangesNothing) {
    const Office office;
    AtMenu(office, {{ChangeTo("b")}});
    LeaveSave(office, ChangeTo("h"));
    std::string torn = office.Read(kSaveRecord);
    torn.replace(512, 512, 512, '\0');  // As a power cut can leave it.
    office.files().Remove(kSaveRecord);
    office.Write(kSaveRecordDraft, torn);
    auto books = Books(office);
    books.erase(std::string{kSaveRecordDraft});

    EXPECT_THAT(AtMenu(office), testing::Not(testing::HasSubstr("MBMASTER.SAV")));
    EXPECT_FALSE(office.files().Exists(kSaveRecordDraft));
    EXPECT_EQ(Books(office), books);
}

// A power cut writes the sectors of one write in any order, as the master's record may be left a mix of its
// two images. The log's entries are no different: what is past the old end of the log and not yet written
// reads as zeros.
TEST_F(LeftSave, WhoseEntriesAPowerCutLeftWithTheirFirstSectorUnwrittenIsCompleted) {
    const Office office;
    AtMenu(office, {{ChangeTo("b")}});
    LeaveSave(office, ChangeTo("h"));
    const SaveRecord save = SaveRecord::Parse(office.Read(kSaveRecord));
    // Of the entries, the sectors after the one in which they begin reached the disk, and that one did not,
    // so that what was past the end of the log reads as zeros. The master changes only once they are all
    // flushed.
    const std::size_t unwritten = 512 - save.companionSize % 512;
    ASSERT_LT(unwritten, save.entries.size());
    std::string torn = save.entries;
    torn.replace(0, unwritten, unwritten, '\0');
    const std::string log = Concat(save.companion, ".DAT");
    office.files().Open(log, OpenMode::UpdateOrCreate).Write(save.companionSize, torn);

    EXPECT_THAT(AtMenu(office), testing::HasSubstr(kCompleted));
    EXPECT_FALSE(office.files().Exists(kSaveRecord));
    EXPECT_EQ(office.Read(log).substr(save.companionSize), save.entries);
}

// A master or a log grown past what its format allows, to a terabyte, is damage. It is named before the save
// is judged, whether or not the save had begun, and nothing is written: not the master's record, not the
// entries, and no index.
TEST_F(LeftSave, OverAMasterOrALogGrownToATerabyteNamesThatFileAndChangesNothing) {
    constexpr std::uint64_t kTerabyte = std::uint64_t{1} << 40;
    const struct {
        std::string_view grown;
        bool entriesWritten;  ///< The save had written its entries, and not yet the master's record.
    } rows[] = {
        {"MBMASTER.DAT", false},
        {"MBMASTER.DAT", true},
        {"MBLOGA01.DAT", false},
        {"MBLOGA01.DAT", true},
    };
    for (const auto& [grown, entriesWritten] : rows) {
        SCOPED_TRACE(Concat(grown, entriesWritten ? ", the entries written" : ", nothing written"));
        const Office office;
        AtMenu(office, {{ChangeTo("b")}});
        LeaveSave(office, ChangeTo("h"));
        const SaveRecord save = SaveRecord::Parse(office.Read(kSaveRecord));
        if (entriesWritten) {
            office.files()
                .Open(Concat(save.companion, ".DAT"), OpenMode::Update)
                .Write(save.companionSize, save.entries);
        }
        const std::string held = office.Read(grown);
        office.files().Open(grown, OpenMode::Update).Truncate(kTerabyte);
        const auto books = BooksBut(office, grown);

        // The message is wider than the screen: it breaks after these words.
        EXPECT_THAT(AtMenu(office), testing::HasSubstr(Concat(grown, " is larger")));
        EXPECT_EQ(BooksBut(office, grown), books);
        std::string start(held.size(), '\0');
        office.files().Open(grown, OpenMode::Read).Read(0, start);
        EXPECT_EQ(start, held);
    }
}

// Power cuts

/// The books as a save leaves them, from a record and the books as it found them: what its completion must
/// give.
struct Written {
    std::string master;
    std::string log;
};

Written WrittenBy(const SaveRecord& save, const Office& found) {
    std::string master = found.Read(MasterFile().dataFile());
    master.resize(std::max<std::size_t>(master.size(), save.offset() + save.after.size()), '\0');
    master.replace(save.offset(), save.after.size(), save.after);
    return {master, Concat(found.Read(Concat(save.companion, ".DAT")), save.entries)};
}

FileDefinition LogOf(const SaveRecord& save) {
    FileDefinition log = AuditLogPattern();
    log.name = save.companion;
    return log;
}

/// What a power cut left of the save's writes, in the books as it found them.
struct Kept {
    std::size_t entries = 0;      ///< How many bytes of the entries reached the log.
    bool entriesAsZeros = false;  ///< The log grew by them, and their bytes were lost.
    std::size_t record = 0;       ///< How many bytes of the master's record reached it.
    /// The indexes of both files reached the disk, as the completed save leaves them, with no mark: they
    /// count every record that the save writes.
    bool indexes = true;
};

struct PowerCut {
    const char* name;
    const std::string* save;
    /// From the record: what the cut kept.
    std::function<Kept(const SaveRecord& save)> kept;
    /// The record is of a writer of an earlier build, which wrote the master's record before the entries and
    /// flushed both at once, so that the master could change while none of the entries reached the disk.
    bool ofTheMasterFirstWriter = false;
};

void PrintTo(const PowerCut& cut, std::ostream* stream) { *stream << cut.name; }

/// The bytes of the entries up to the first 512-byte boundary of the log inside them.
std::size_t ToTheFirstSector(const SaveRecord& save) {
    const std::size_t bytes = 512 - save.companionSize % 512;
    EXPECT_LT(bytes, save.entries.size());
    return bytes;
}
/// The bytes of the record up to the first 512-byte boundary of the master inside it.
std::size_t ToTheFirstSectorOfTheRecord(const SaveRecord& save) { return 512 - save.offset() % 512; }

class LeftSaveCutByAPowerCut : public LeftSave, public testing::WithParamInterface<PowerCut> {};

TEST_P(LeftSaveCutByAPowerCut, IsCompletedToTheBooksThatTheSaveLeaves) {
    const PowerCut& cut = GetParam();
    const Office office;
    AtMenu(office, {{ChangeTo("b")}});
    LeaveSave(office, *cut.save);
    if (cut.ofTheMasterFirstWriter) {
        const std::string record = office.Read(kSaveRecord);
        office.Write(kSaveRecord, Signed(Concat("ORDAX SAVE 2\n", record.substr(record.find('\n') + 1))));
    }
    const SaveRecord save = SaveRecord::Parse(office.Read(kSaveRecord));
    const Written written = WrittenBy(save, office);
    const std::string logName = Concat(save.companion, ".DAT");
    ASSERT_EQ(office.Read(logName).size(), save.companionSize);
    const Kept kept = cut.kept(save);
    ASSERT_LE(kept.entries, save.entries.size());
    ASSERT_LE(kept.record, save.after.size());

    if (kept.indexes) {
        // As the save leaves them, built aside.
        const Office aside{Contents::Nothing};
        CopyInto(office.path(), aside.path());
        aside.files().Remove(kSaveRecord);
        aside.Write(MasterFile().dataFile(), written.master);
        aside.Write(logName, written.log);
        for (const FileDefinition& file : {FileDefinition{MasterFile()}, LogOf(save)}) {
            RebuildIndex(aside.files(), file);
            office.Write(file.indexFile(), aside.Read(file.indexFile()));
        }
    }
    if (kept.entries > 0) {
        const std::string bytes =
            kept.entriesAsZeros ? std::string(kept.entries, '\0') : save.entries.substr(0, kept.entries);
        office.files().Open(logName, OpenMode::Update).Write(save.companionSize, bytes);
    }
    if (kept.record > 0) {
        office.files()
            .Open(MasterFile().dataFile(), OpenMode::Update)
            .Write(save.offset(), save.after.substr(0, kept.record));
    }

    EXPECT_THAT(AtMenu(office), testing::HasSubstr(kCompleted));
    EXPECT_FALSE(office.files().Exists(kSaveRecord));
    EXPECT_EQ(office.Read(MasterFile().dataFile()), written.master);
    EXPECT_EQ(office.Read(logName), written.log);
    EXPECT_NO_THROW(CheckKeyedFile(office.files(), MasterFile()));
    EXPECT_NO_THROW(CheckKeyedFile(office.files(), LogOf(save)));
}

const std::string kChange = ChangeTo("h");

INSTANTIATE_TEST_SUITE_P(
    , LeftSaveCutByAPowerCut,
    testing::Values(
        PowerCut{"AChangeWhoseIndexesAloneReachedTheDisk", &kChange,
                 [](const SaveRecord&) { return Kept{}; }},
        PowerCut{"AChangeWhoseLogIsTornInsideTheEntriesWithItsMarkLost", &kChange,
                 [](const SaveRecord& save) { return Kept{.entries = ToTheFirstSector(save)}; }},
        PowerCut{"AChangeOfTheMasterFirstWriterWhoseEntriesWereLostWhileTheLogsIndexCountsThem", &kChange,
                 [](const SaveRecord& save) { return Kept{.record = save.after.size()}; }, true},
        PowerCut{"AChangeOfTheMasterFirstWriterWhoseLogIsTornInsideTheEntriesWithItsMarkLost", &kChange,
                 [](const SaveRecord& save) {
                     return Kept{.entries = ToTheFirstSector(save), .record = save.after.size()};
                 },
                 true},
        PowerCut{"AChangeOfTheMasterFirstWriterWhoseEntriesReadAsZeros", &kChange,
                 [](const SaveRecord& save) {
                     return Kept{
                         .entries = save.entries.size(), .entriesAsZeros = true, .record = save.after.size()};
                 },
                 true},
        PowerCut{
            "AChangeWhoseEntriesAloneAreTorn", &kChange,
            [](const SaveRecord& save) { return Kept{.entries = ToTheFirstSector(save), .indexes = false}; }},
        PowerCut{"ADeleteWhoseEntriesWereLostWhileTheLogsIndexCountsThem", &kDelete,
                 [](const SaveRecord&) { return Kept{}; }},
        PowerCut{"ADeleteWhoseEntriesAloneReachedTheDisk", &kDelete,
                 [](const SaveRecord& save) { return Kept{.entries = save.entries.size()}; }},
        PowerCut{"ADeleteWhoseRecordIsTornAt512Bytes", &kDelete,
                 [](const SaveRecord& save) {
                     return Kept{.entries = save.entries.size(), .record = ToTheFirstSectorOfTheRecord(save)};
                 }},
        PowerCut{"AnAddWhoseNewChargeWasLostWhileItsEntriesAreOnTheDisk", &kAdd,
                 [](const SaveRecord& save) { return Kept{.entries = save.entries.size()}; }},
        PowerCut{"AnAddWhoseNewChargeIsTornAt512Bytes", &kAdd,
                 [](const SaveRecord& save) {
                     return Kept{.entries = save.entries.size(), .record = ToTheFirstSectorOfTheRecord(save)};
                 }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ordax::test
