// A save of a charge and its entries in the station's log are one unit: whatever stops it, the next program
// finds the master and the log agreeing.
#include <filesystem>

#include "engine/form_filling.h"
#include "store/keyed_file.h"
#include "store/save_record.h"

namespace ordax::test {
namespace {

// The keys are split in two so that a gate can be set once the form is filled in. It then hears of
// the changes that the saving key makes, and not of those made while the program starts.
struct Save {
    const char* name;
    std::string prepare;  ///< From the entry menu of CHGENTRY to the key that saves.
    std::string key;
};

// The order matters: kChange and kDelete further down refer to the second and third element by
// index.
const Save kSaves[] = {
    {"Add", "<F1>" + NewCharge("12", "newspaper") + "1000<Enter>", "<F9>"},
    {"Change", FindContract("BF-2001") + "<F2>" + Pass(6) + "h", "<F9>"},
    {"Delete", FindContract("BF-2001") + "<F3>y", "<Enter>"},
};

struct Mishap {
    const char* name;
    ChangeGate (*at)(int nth);
};

void PrintTo(const Save& save, std::ostream* stream) { *stream << save.name; }
void PrintTo(const Mishap& mishap, std::ostream* stream) { *stream << mishap.name; }

const Mishap kMishaps[] = {{"Death", DeathAt}, {"FullDisk", DiskFullFrom}, {"Failure", FailureAt}};

// The files are compared byte by byte, stamps included, so books of two different offices are
// equal only if both started from the same data and the same time. The indexes are left out;
// CheckKeyedFile looks after them.
struct Books {
    std::string master;
    std::string log;

    explicit Books(const Office& office)
        : master{office.Read("MBMASTER.DAT")}, log{office.Read("MBLOGA01.DAT")} {}
    bool operator==(const Books&) const = default;
};

const FileDefinition& LogFile() {
    static const FileDefinition log = [] {
        // The pattern's name stands for the logs of all stations. A copy with the name of station
        // A01 is what CheckKeyedFile can open.
        FileDefinition file = AuditLogPattern();
        file.name = AuditLogName("A01");
        return file;
    }();
    return log;
}

/// Types the save with the mishap at its `nth` change. False when it made fewer changes than that.
bool StopSave(const Office& office, const Save& save, const Mishap& mishap, int nth) {
    Operator clerk{office, {.program = "CHGENTRY"}};
    clerk.Type(save.prepare);
    int changes = 0;
    // The change is counted before it is passed on, because the mishap may throw from the gate.
    // Counted afterwards, the nth change would be missing and the caller would take the save for
    // one that was not stopped.
    clerk.SetGate([&changes, gate = mishap.at(nth)](Change change, std::string_view name) {
        ++changes;
        gate(change, name);
    });
    clerk.Type(save.key);
    // A clerk who survived the mishap may be at a message or in a form, and <Esc> leads back to
    // the menu step by step. The limit of four turns a program that does not let go into a failed
    // test instead of an endless loop.
    for (int screens = 0; screens < 4 && !clerk.died() && clerk.program() != "ORDMENU"; ++screens)
        clerk.Type("<Esc>");
    EXPECT_TRUE(clerk.died() || clerk.program() == "ORDMENU") << clerk.screenText();
    return changes >= nth;
}

class SaveStopped : public testing::TestWithParam<std::tuple<Save, Mishap>> {};

TEST_P(SaveStopped, AtAnyChangeLeavesTheChargeWithAllItsEntriesOrNeither) {
    const auto& [save, mishap] = GetParam();
    const Office undisturbed;
    Operator{undisturbed, {.program = "CHGENTRY"}}.Type(save.prepare + save.key);
    const Books after{undisturbed};
    int savesMade = 0;
    int savesUndone = 0;
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        const Office office;
        Operator{office, {.program = "CHGENTRY"}}.Type(save.prepare);
        // Read after the program has started and the form is filled in, so that whatever this
        // alone does to the files is not taken for a part of the save. StopSave then types the
        // same keys again in the same office.
        const Books before{office};
        ASSERT_NE(before, after);
        // nth grows until the save makes fewer changes than that, so each change has been the
        // point of the mishap once. Ending at more than 10 shows that the gate really heard the
        // save; a loop that ended at once would have tested nothing.
        if (!StopSave(office, save, mishap, nth)) {
            EXPECT_GT(nth, 10);
            break;
        }

        // Starting the next program is what settles a save left behind, so the books must be read
        // after this line.
        const Operator next{office};
        EXPECT_THAT(next, IsIn("ORDMENU"));
        const Books found{office};
        EXPECT_TRUE(found == before || found == after);
        savesMade += found == after;
        savesUndone += found == before;
        EXPECT_NO_THROW(CheckKeyedFile(office.files(), MasterFile()));
        EXPECT_NO_THROW(CheckKeyedFile(office.files(), LogFile()));
        EXPECT_FALSE(IsSavePending(office.files()));
    }
    // Stopped early, a save is undone; stopped late, it is completed.
    EXPECT_GT(savesMade, 0);
    EXPECT_GT(savesUndone, 0);
}

INSTANTIATE_TEST_SUITE_P(, SaveStopped,
                         testing::Combine(testing::ValuesIn(kSaves), testing::ValuesIn(kMishaps)),
                         [](const auto& info) {
                             return Concat(std::get<0>(info.param).name, std::get<1>(info.param).name);
                         });

// The gate is asked before a change is made, so the named change does not happen while those
// before it have. DeathAt(1) is made anew at a match and dies at the first change it hears of. The
// name is copied because the gate outlives the call and a view might not.
ChangeGate DeathBefore(Change fatal, std::string_view file) {
    return [=, file = std::string{file}](Change change, std::string_view name) {
        if (change == fatal && name == file) DeathAt(1)(change, name);
    };
}

const Save& kChange = kSaves[1];

TEST(SaveCutOff, IsCompletedByAStationAtWorkBeforeItReadsTheCharge) {
    const Office office;
    Operator other{office, {.program = "CHGENTRY", .station = "B02"}};
    Operator clerk{office, {.program = "CHGENTRY"}};
    // Dying before the removal leaves both files written and the save record still in place. The
    // other clerk's program is already running, so it is the search for the charge that must
    // notice the record. Two log entries, not four, show that completing the save does not append
    // them again.
    clerk.Type(kChange.prepare).SetGate(DeathBefore(Change::Remove, "MBMASTER.SAV")).Type(kChange.key);
    ASSERT_TRUE(clerk.died());
    ASSERT_TRUE(IsSavePending(office.files()));

    other.Type(FindContract("BF-2001"));
    EXPECT_THAT(other.row(5), testing::HasSubstr("Status       H"));
    EXPECT_FALSE(IsSavePending(office.files()));
    const std::vector<AuditRecord> log = office.Records<AuditRecord>("MBLOGA01.DAT");
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[1].action.str(), "CHG TO ");
    EXPECT_NO_THROW(CheckKeyedFile(office.files(), MasterFile()));
}

TEST(SaveCutOff, IsReportedAtTheMenuOfTheNextProgramToStart) {
    const Office office;
    Operator{office, {.program = "CHGENTRY", .gate = DeathBefore(Change::Flush, "MBMASTER.DAT")}}.Type(
        kChange.prepare + kChange.key);
    const Operator next{office, {.program = "AUDITPR"}};
    EXPECT_THAT(
        next, testing::AllOf(IsIn("ORDMENU"), Shows("An interrupted save of a charge has been completed.")));
    EXPECT_EQ(office.Records<AuditRecord>("MBLOGA01.DAT").size(), 2);
}

TEST(SaveCutOff, LeftFromASaveThatWasCompletedOrMadeUpIsRefusedAndChangesNothing) {
    const Office office;
    std::vector<std::string> records;
    Operator clerk{office, {.program = "CHGENTRY"}};
    // A save record exists only during its save, so its text is copied at the moment before it is
    // removed. The keys after the first save make a second change to the same charge, which gives
    // two records and four log entries.
    clerk.Type(kChange.prepare).SetGate([&](Change change, std::string_view name) {
        if (change == Change::Remove && name == kSaveRecord) records.push_back(office.Read(name));
    });
    clerk.Type(kChange.key + "<F2>" + Pass(6) + "b<F9><Esc><Esc>");
    ASSERT_EQ(records.size(), 2);
    ASSERT_EQ(office.Records<AuditRecord>("MBLOGA01.DAT").size(), 4);
    const Books after{office};
    // The last save, as if it were of a record far past the end.
    SaveRecord madeUp = SaveRecord::Parse(records.back());
    madeUp.recordNumber = 40000;

    // The first record is genuine, but a later save has moved the books on. The second differs
    // from the last save's in nothing but its record number. In both cases the books and the
    // refused record itself must stay as they were.
    const std::pair<std::string, std::string_view> kLeft[] = {
        {records.front(), "does not belong to these books"}, {madeUp.Text(), "is damaged"}};
    for (const auto& [left, words] : kLeft) {
        office.Write(kSaveRecord, left);
        Operator next{office};
        EXPECT_THAT(next, Shows(Concat("The save record MBMASTER.SAV ", words)));
        EXPECT_EQ(Books{office}, after);
        EXPECT_EQ(office.Read(kSaveRecord), left);
        // Deleted once the books are checked, it keeps nothing out, and nothing is said to have completed it.
        office.files().Remove(kSaveRecord);
        EXPECT_THAT(next.Type("1"), IsIn("CHGENTRY"));
    }
}

TEST(SaveCutOff, ThatCannotBeCompletedIsNeverSaidToHaveBeenCompletedElsewhere) {
    const Office office;
    Operator clerk{office, {.program = "CHGENTRY"}};
    clerk.Type(kChange.prepare + kChange.key + "<F2>" + Pass(6) + "b");
    clerk.SetGate(DeathBefore(Change::Remove, "MBMASTER.SAV")).Type("<F9>");
    ASSERT_TRUE(clerk.died());
    // The first change's two entries, of which the save record counts on both.
    office.Write("MBLOGA01.DAT", office.Read("MBLOGA01.DAT").substr(0, sizeof(AuditRecord)));

    Operator next{office};
    EXPECT_THAT(next, Shows("The interrupted save of a charge cannot be completed yet."));
    // The entry form, and a report from its options screen.
    for (const char* keys : {"1", "V<F9>"}) {
        // Both ways in meet the pending save, fail to complete it and fall back to the menu. The
        // record has to outlast every such attempt, as the check after the loop confirms.
        next.Type(keys);
        EXPECT_THAT(next, testing::AllOf(IsIn("ORDMENU"), Shows("cannot be completed yet"),
                                         testing::Not(Shows("completed at another workstation"))));
    }
    EXPECT_TRUE(IsSavePending(office.files()));
}

TEST(SaveCutOff, WhoseCompletionCannotFlushTheRemovalOfItsRecordIsSaidToBeCompleted) {
    const Office office;
    Operator clerk{office, {.program = "CHGENTRY"}};
    clerk.Type(kChange.prepare).SetGate(DeathBefore(Change::Remove, "MBMASTER.SAV")).Type(kChange.key);
    ASSERT_TRUE(clerk.died());
    const Books after{office};

    bool removed = false;
    const Operator next{office, {.gate = [&](Change change, std::string_view name) {
                            // Completing a save flushes the directory earlier too, after it
                            // renames the indexes, and those flushes must succeed. The flag lets
                            // the gate fail only the one that follows the removal. By then the
                            // record is gone and the books are right, so the save counts as
                            // completed.
                            removed = removed || (change == Change::Remove && name == kSaveRecord);
                            if (removed && change == Change::Flush && name.empty())
                                throw ProgramError{ErrDeviceIo, "The disk is failing."};
                        }}};
    EXPECT_THAT(next, testing::AllOf(Shows("An interrupted save of a charge has been completed."),
                                     testing::Not(Shows("cannot be completed yet"))));
    EXPECT_EQ(Books{office}, after);
    EXPECT_FALSE(IsSavePending(office.files()));
}

TEST(SaveCutOff, ByARenameThatTookEffectAndReportedAFailureIsLeftToBeCompletedAsTheScreenSays) {
    for (const Save& save : kSaves) {
        SCOPED_TRACE(save.name);
        const Office undisturbed;
        Operator{undisturbed, {.program = "CHGENTRY"}}.Type(save.prepare + save.key);
        const Office office;
        Operator clerk{office, {.program = "CHGENTRY"}};
        clerk.Type(save.prepare).SetGate([&office](Change change, std::string_view name) {
            // The record is under its name, and the host says that the rename failed all the same.
            if (change == Change::Rename && name == kSaveRecord) {
                std::filesystem::rename(office.path(kSaveRecordDraft), office.path(kSaveRecord));
                throw ProgramError{ErrDeviceIo, "The disk is failing."};
            }
        });
        // Told that the save failed, the operator would type it again, and have it twice.
        EXPECT_THAT(clerk.Type(save.key), Shows("The interrupted save of a charge cannot be completed yet."));
        // The gate is taken away first, so that the return to the menu can complete the save.
        // Equality with the undisturbed books shows that it was made exactly once.
        EXPECT_THAT(
            clerk.SetGate({}).Type("<Esc>"),
            testing::AllOf(IsIn("ORDMENU"), Shows("An interrupted save of a charge has been completed.")));
        EXPECT_EQ(Books{office}, Books{undisturbed});
        EXPECT_FALSE(IsSavePending(office.files()));
    }
}

TEST(SaveRecord, IsWrittenAsideAndEachStepOfItIsOnTheDiskBeforeTheNext) {
    const Office office;
    Operator clerk{office, {.program = "CHGENTRY"}};
    std::vector<std::string> steps;
    clerk.Type(kChange.prepare).SetGate([&](Change change, std::string_view name) {
        // The prefix takes in the draft, MBMASTER.SAV.TMP, as well as the record, and an empty
        // name is the directory. The draft is flushed before the rename, so that a host going down
        // cannot leave a half-written record under the final name.
        if (!name.starts_with("MBMASTER.SAV") && !(change == Change::Flush && name.empty())) return;
        constexpr std::array kVerbs{"create ", "write ", "flush ", "rename to ", "remove ", "check "};
        steps.push_back(Concat(kVerbs.at(static_cast<std::size_t>(change)), name.empty() ? "/" : name));
    });
    clerk.Type(kChange.key);
    EXPECT_THAT(steps, testing::ElementsAre("create MBMASTER.SAV.TMP", "write MBMASTER.SAV.TMP",
                                            "flush MBMASTER.SAV.TMP", "rename to MBMASTER.SAV", "flush /",
                                            "remove MBMASTER.SAV", "flush /"));
}

/// The changes that `gate` hears of, as "write MBMASTER.DAT", with "/" for the directory.
std::function<void(Change, std::string_view)> Listing(std::vector<std::string>& steps,
                                                      std::function<bool(std::string_view)> shown) {
    return [&steps, shown](Change change, std::string_view name) {
        if (!shown(name)) return;
        // The verbs are indexed by the value of Change and must stay in the order of its
        // enumerators. The comparison below folds a run of equal steps into one, so a file written
        // in several pieces is listed once.
        constexpr std::array kVerbs{"create ", "write ", "flush ", "rename to ", "remove ", "check "};
        std::string step = Concat(kVerbs.at(static_cast<std::size_t>(change)), name.empty() ? "/" : name);
        if (steps.empty() || steps.back() != step) steps.push_back(std::move(step));
    };
}

/// Where a writer died once its record was in place.
struct LeftAt {
    const char* name;
    Change change;
    const char* file;
};

void PrintTo(const LeftAt& left, std::ostream* stream) { *stream << left.name; }

class SaveLeft : public testing::TestWithParam<LeftAt> {};

TEST_P(SaveLeft, IsCompletedEntriesFirstAndEachFileIsOnTheDiskBeforeTheRecordGoes) {
    const Office office;
    Operator clerk{office, {.program = "CHGENTRY"}};
    clerk.Type(kChange.prepare).SetGate(DeathBefore(GetParam().change, GetParam().file)).Type(kChange.key);
    ASSERT_TRUE(clerk.died());
    ASSERT_TRUE(IsSavePending(office.files()));

    std::vector<std::string> steps;
    // The same steps are expected wherever the writer died: the completion writes and flushes
    // again even what seems to be in the files already. Drafts of the indexes have other endings
    // and are not listed, so only their renames appear. The record goes last, because until then
    // it is what a further attempt would work from.
    const Operator next{office, {.gate = Listing(steps, [](std::string_view name) {
                                     return name.empty() || name.ends_with(".DAT") ||
                                            name.ends_with(".IDX") || name == kSaveRecord;
                                 })}};
    EXPECT_THAT(next, Shows("An interrupted save of a charge has been completed."));
    // The master's record as the save leaves it may be no sign that the save has begun, so the entries are
    // on the disk first; each index is rebuilt aside and put in place.
    EXPECT_THAT(steps,
                testing::ElementsAre("write MBLOGA01.DAT", "flush MBLOGA01.DAT", "write MBMASTER.DAT",
                                     "flush MBMASTER.DAT", "rename to MBLOGA01.IDX", "flush /",
                                     "rename to MBMASTER.IDX", "flush /", "remove MBMASTER.SAV", "flush /"));
}

// What the dead writer wrote and did not flush may never reach the disk: the host can still go down.
INSTANTIATE_TEST_SUITE_P(, SaveLeft,
                         testing::Values(LeftAt{"BeforeAnyWrite", Change::Write, "MBLOGA01.IDX"},
                                         LeftAt{"WithItsEntriesNotFlushed", Change::Flush, "MBLOGA01.DAT"},
                                         LeftAt{"WithTheMastersRecordNotFlushed", Change::Flush,
                                                "MBMASTER.DAT"}),
                         [](const auto& info) { return info.param.name; });

/// Gives the index back the bytes that it had, as a host that went down before they reached the disk can.
void LoseWrites(const Office& office, std::string_view name, const std::string& bytes) {
    // Writing from the start does not shorten a file, so an index that has grown in the meantime
    // is cut back to its old length afterwards.
    office.files().Open(name, OpenMode::Update).Write(0, bytes);
    office.files().Open(name, OpenMode::Update).Truncate(bytes.size());
}

TEST(SaveCutOff, WhoseCompletionIsCutOffAnywhereIsCompletedByTheNext) {
    const Save& kDelete = kSaves[2];
    int cut = 0;
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        const Office office;
        Operator clerk{office, {.program = "CHGENTRY"}};
        clerk.Type(kDelete.prepare);
        const std::string index = office.Read("MBMASTER.IDX");
        clerk.SetGate(DeathBefore(Change::Remove, "MBMASTER.SAV")).Type(kDelete.key);
        ASSERT_TRUE(clerk.died());
        // The delete in the index, and the writer's mark, were lost with the host.
        LoseWrites(office, "MBMASTER.IDX", index);

        // This operator starts only to complete the save, and dies at the nth change of doing so.
        // Once it survives, nth is past the last change and the loop ends. A second start must
        // then finish the work, and the single log entry shows that repeated attempts do not add
        // the deletion twice.
        if (!Operator{office, {.gate = DeathAt(nth)}}.died()) break;
        ++cut;
        const Operator next{office};
        EXPECT_THAT(next, IsIn("ORDMENU"));
        EXPECT_FALSE(IsSavePending(office.files()));
        EXPECT_NO_THROW(CheckKeyedFile(office.files(), MasterFile()));
        EXPECT_NO_THROW(CheckKeyedFile(office.files(), LogFile()));
        EXPECT_EQ(office.Records<AuditRecord>("MBLOGA01.DAT").size(), 1);
    }
    EXPECT_GT(cut, 5);
}

TEST(SaveRecord, IsOnlyTheMastersAndOtherFilesEndingSoAreLeftAlone) {
    const Office office;
    office.Write("NOTES.SAV", "Call the printer on Monday.\n");
    office.Write("CLIENT.SAV", office.Read("CLIENT.DAT"));
    Operator clerk{office};
    EXPECT_THAT(clerk, testing::Not(Shows("interrupted")));
    // Rebuilding the indexes goes through the office's files, so it is tried here as well as the
    // start of the programs: neither may take these files for save records.
    clerk.Type("I");
    EXPECT_THAT(clerk, Shows("Indexes rebuilt."));
    clerk.Type("1");
    EXPECT_THAT(clerk, IsIn("CHGENTRY"));
    EXPECT_FALSE(IsSavePending(office.files()));
    EXPECT_EQ(office.Read("NOTES.SAV"), "Call the printer on Monday.\n");
    EXPECT_EQ(office.Read("CLIENT.SAV"), office.Read("CLIENT.DAT"));
}

}  // namespace
}  // namespace ordax::test
