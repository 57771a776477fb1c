// The real programs, after a power cut at each call that a job which commits makes to the data directory:
// a save, a billing run, the month ends, an import and the verification of the master. Each job is run once,
// undisturbed, under a tracer; from the directory as it found it and the trace, the states that a cut can
// leave are built (see support/power_cut.h): any write since its file's last flush kept, lost or torn at 512
// bytes, any change of a name since the directory's last flush undone, an index ahead of its data. The menu
// is started on each state, once.
//
// The rule. Each job has one record that makes it a unit: MBMASTER.SAV for a save, ORDAX.CMT for the
// others. The job changes nothing live before its record is on the disk, and removes the record only once all
// it changed is on the disk. A kill leaves every call made: until the record is in place the next start
// leaves the books as the job found them, or as the job leaves them for its next run (a billing run takes
// its invoice numbers first); from then on it completes the job. A cut leaves less than the kill at the
// same moment, and only of what came after the last flushes, so:
//   - a state that holds the record is completed to the books of the undisturbed job;
//   - a state without the record, cut before the job removed it, holds the books from before the job,
//     as it found them or as the kill just before its record leaves them: the record was never in place,
//     or the cut undid its rename, and nothing live had changed;
//   - a state without the record, cut after the job removed it, holds the books of the undisturbed job.
// In every state the menu comes up, refuses nothing, says of no file that records are lost, and leaves no
// record behind. The books of a save are the charges of the master and the station's log, each index that
// is there sound; those of the others are all their files but the station's lists for the utilities, and
// of a job that has not begun its working files may remain in any state, for the next run removes them.
#include "support/power_cut.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/commit.h"
#include "platform/files.h"
#include "records/keyed_files.h"
#include "records/selections.h"
#include "store/keyed_file.h"
#include "store/save_record.h"
#include "support/jobs.h"
#include "support/office.h"
#include "support/temporary_folder.h"
#include "support/terminal_driver.h"

namespace ordax::test {
namespace {

/// What the start says of a left record that it will not complete, or of a file whose records are lost.
constexpr std::string_view kRefusals[] = {"cannot be completed", "does not belong",   "is damaged",
                                          "records are lost",    "Restore a backup",  "earlier version",
                                          "is shorter than",     "ends in the middle"};

enum class Expected { Before, After };

struct Unit {
    std::string name;
    std::string record;
    std::function<int(std::vector<std::string>)> run;
    /// The files in which the books of `office` differ from those of `expected`, the books after the job or
    /// from before it; empty when they are the same. `before` is the directory as the job found it.
    std::function<std::string(const Office& office, const Office& expected, Expected which,
                              const Office& before)>
        differences;
    /// Makes a state written into a fresh directory one that the job could have left there.
    std::function<void(const Office& office)> settle = [](const Office&) {};
    /// A save done before the job, to the end.
    std::optional<Save> earlier;
    /// What else is done to the books before the job.
    std::function<void(const Office& office)> prepare = [](const Office&) {};
    /// Of a command other than the menu, its arguments.
    std::vector<std::string> arguments;
    /// The parts in which its states are tried, each a test case of its own.
    int parts = 1;
};

/// Before the save has written anything, its record expects the very master that it found: the same file,
/// unchanged since. A copy is another file, so the record in the new directory is made to name the copy of
/// that master, as if the state had been left in place. (A cut that loses a write to the master is taken
/// to lose the change of its status with it.)
void NameTheCopiedMaster(const Office& office) {
    if (!office.files().Exists(kSaveRecord)) return;
    SaveRecord save = SaveRecord::Parse(office.Read(kSaveRecord));
    save.master = office.files().Open(MasterFile().dataFile(), OpenMode::Read).identity();
    office.Write(kSaveRecord, save.Text());
}

/// An index that is missing is made again from its data file by whoever opens the file next.
void CheckIfIndexed(const Files& files, const FileDefinition& definition) {
    if (files.Exists(definition.indexFile())) CheckKeyedFile(files, definition);
}

std::string ChargeDifferences(const Office& office, const Office& expected, Expected, const Office&) {
    const ChargeBooks found{office};
    const ChargeBooks wanted{expected};
    std::string differences;
    if (found.master != wanted.master) differences += "MBMASTER.DAT ";
    if (found.log != wanted.log) differences += "MBLOGA01.DAT ";
    FileDefinition log = AuditLogPattern();
    log.name = AuditLogName("A01");
    for (const FileDefinition& file : {static_cast<const FileDefinition&>(MasterFile()), log}) {
        try {
            if (office.files().Exists(file.dataFile())) CheckIfIndexed(office.files(), file);
        } catch (const ProgramError&) {
            differences += Concat(file.indexFile(), " ");
        }
    }
    return differences;
}

/// The books of a job that commits: every file but the lists that the station hands to the copy and
/// re-index utilities, which are never flushed, and which each run writes afresh, and the drafts of files
/// that are written whole, which nothing reads, and the next such write replaces.
std::map<std::string, std::string> BillingBooks(const Office& office) {
    std::map<std::string, std::string> books = BilledBooks(office);
    books.erase(CopyListName("A01"));
    books.erase("BILLPOST.A01");
    books.erase("MASTFIX.A01");
    std::erase_if(books, [](const auto& file) {
        const std::string_view name = file.first;
        return name.ends_with(".TMP") && name.substr(0, name.size() - 4).find('.') != name.npos;
    });
    return books;
}

std::string BillingDifferences(const Office& office, const Office& expected, Expected which,
                               const Office& before) {
    std::map<std::string, std::string> found = BillingBooks(office);
    std::map<std::string, std::string> wanted = BillingBooks(expected);
    // Of a run that has not begun, its working files may remain, in any state.
    if (which == Expected::Before) {
        const std::map<std::string, std::string> live = BillingBooks(before);
        const auto working = [&](const auto& file) { return !live.contains(file.first); };
        std::erase_if(found, working);
        std::erase_if(wanted, working);
    }
    std::string differences;
    for (const auto& [name, content] : found) {
        if (!wanted.contains(name) || wanted[name] != content) differences += Concat(name, " ");
    }
    for (const auto& [name, content] : wanted) {
        if (!found.contains(name)) differences += Concat(name, " (missing) ");
    }
    return differences;
}

/// From the menu, types the keys of each step and waits for its text; then leaves.
int RunFromMenu(std::vector<std::string> command,
                std::initializer_list<std::pair<std::string_view, std::string_view>> steps) {
    TerminalDriver terminal{std::move(command)};
    try {
        terminal.Await(kMenu);
        for (const auto& [keys, text] : steps) terminal.Step(keys, text);
        terminal.Type("<Esc>");
    } catch (const std::runtime_error&) {
        // It has died on the way.
    }
    return terminal.AwaitExit();
}

int CloseTheMonth(std::vector<std::string> command) {
    return RunFromMenu(std::move(command),
                       {{"E", "ENTER to continue"}, {"<Enter>", "(Y/N)"}, {"Y<Enter>", kMenu}});
}

/// With nothing billed since the last month end, only the date is advanced.
int AdvanceTheDate(std::vector<std::string> command) {
    return RunFromMenu(
        std::move(command),
        {{"E", "ENTER to continue"}, {"<Enter>", "update Media Billing date"}, {"<Enter>", kMenu}});
}

/// The verification that removes bad records and prints none, of every field, and no list of the master.
int VerifyTheMaster(std::vector<std::string> command) {
    return RunFromMenu(std::move(command), {{"F", "First options"},
                                            {"2<Enter>", "Second options"},
                                            {"1<Enter>", "key to begin"},
                                            {"<Enter>", "Press any key"},
                                            {" ", "Invalid records"},
                                            {" ", "to reindex"},
                                            {" ", "print your master"},
                                            {"N<Enter>", kMenu}});
}

/// Clients to import: one that replaces the sample's client 12, and new ones, enough to span sectors.
const std::string& ClientsToImport() {
    static const TemporaryFolder folder;
    static const std::string path = [] {
        std::string csv =
            "code,name,address1,address2,city_line,contact,total_due_phrase\n"
            "12,Aspen Mills,1 Weir Road,,\"Bath, ME\",,\n";
        for (int code = 7001; code <= 7012; ++code)
            csv += Concat(std::to_string(code), ",Client ", std::to_string(code), ",1 Main Street,,Saco,,\n");
        const std::string file = folder.path() + "clients.csv";
        std::ofstream{file, std::ios::binary} << csv;
        return file;
    }();
    return path;
}

int Import(std::vector<std::string> command) {
    TerminalDriver terminal{std::move(command)};
    return terminal.AwaitExit();
}

std::vector<Unit> Units() {
    std::vector<Unit> units;
    const auto save = [](const Save& save) {
        return Unit{save.name, std::string{kSaveRecord},
                    [save](std::vector<std::string> command) { return RunSave(std::move(command), save); },
                    ChargeDifferences, NameTheCopiedMaster};
    };
    for (const Save& one : kSaves) units.push_back(save(one));
    // Whose entries go on from the middle of a sector, so that a cut can tear them.
    Unit deleteAfterAChange = save(kSaves[2]);
    deleteAfterAChange.name = "DeleteAfterAChange";
    deleteAfterAChange.earlier = kSaves[1];
    units.push_back(deleteAfterAChange);
    const auto commit = [](std::string name, std::function<int(std::vector<std::string>)> run) {
        return Unit{std::move(name), std::string{kCommitRecord}, std::move(run), BillingDifferences};
    };
    Unit billingRun = commit("BillingRun", Bill);
    billingRun.parts = 8;
    units.push_back(billingRun);
    Unit monthEnd = commit("MonthEnd", CloseTheMonth);
    monthEnd.prepare = BillAndPrint;
    units.push_back(monthEnd);
    Unit withoutALedger = commit("MonthEndWithoutALedger", CloseTheMonth);
    withoutALedger.prepare = [](const Office& office) {
        office.Set("general_ledger", "no");
        BillAndPrint(office);
    };
    units.push_back(withoutALedger);
    units.push_back(commit("DateOnlyAdvance", AdvanceTheDate));
    Unit import = commit("ImportOfClients", Import);
    import.arguments = {"import", "clients", ClientsToImport()};
    units.push_back(import);
    // A charge deleted leaves a blank record, which the verification removes.
    Unit verification = commit("VerifyMasterFile", VerifyTheMaster);
    verification.earlier = kSaves[2];
    units.push_back(verification);
    return units;
}

std::string ReadText(const std::string& path) {
    std::ifstream file{path, std::ios::binary};
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

/// Starts the menu, and leaves it. What it showed as it came up, or why it never did.
std::string MenuAfter(const Office& office) {
    TerminalDriver menu{{"ordax", "--data", office.path()}};
    try {
        menu.Await(kMenu);
    } catch (const std::runtime_error&) {
        return Concat("no menu:\n", menu.screenText());
    }
    const std::string screen = menu.screenText();
    menu.Type("<Esc>");
    if (const int status = menu.AwaitExit(); status != 0)
        return Concat("exit ", std::to_string(status), screen);
    return screen;
}

/// The lines of a screen that hold any of the refusals.
std::string Refusal(const std::string& screen) {
    std::string found;
    for (const std::string_view line : SplitLines(screen)) {
        if (std::ranges::any_of(kRefusals,
                                [&](std::string_view text) { return line.find(text) != line.npos; }))
            found += Concat(Trim(line), " ");
    }
    if (screen.starts_with("no menu") || screen.starts_with("exit "))
        found += screen.substr(0, screen.find('\n'));
    return found;
}

/// A job run undisturbed under the tracer, and what a cut at each of its calls can leave.
struct TracedJob {
    const Office before;
    const Office after{Contents::Nothing};
    const TemporaryFolder traces;
    std::string trace;
    std::optional<PowerCuts> cuts;

    explicit TracedJob(const Unit& unit) {
        if (unit.earlier) {
            EXPECT_EQ(RunSave({"ordax", "--data", before.path()}, *unit.earlier), 0);
        }
        unit.prepare(before);
        CopyInto(before, after);
        const std::string traceFile = traces.path() + "trace";
        EXPECT_EQ(unit.run(Traced(after.path(), traceFile, unit.arguments)), 0);
        trace = ReadText(traceFile);
        cuts.emplace(StateOf(before.path()), trace, after.path());
    }

    /// The number of the first call, from 1, that is `kind` of `name`; 0 if there is none.
    int FirstCall(TracedCall::Kind kind, std::string_view name) const {
        const std::vector<TracedCall>& calls = cuts->calls();
        const auto found = std::ranges::find_if(
            calls, [&](const TracedCall& call) { return call.kind == kind && call.name == name; });
        return found == calls.end() ? 0 : static_cast<int>(found - calls.begin()) + 1;
    }
};

class PowerCut : public testing::Test {
protected:
    void SetUp() override {
        if (!CanTrace()) GTEST_SKIP() << "This host lets no program trace another.";
    }
};

struct Shard {
    Unit unit;
    int number;
    int of;
};

void PrintTo(const Shard& shard, std::ostream* stream) { *stream << shard.unit.name << shard.number; }

class PowerCutOfAJob : public PowerCut, public testing::WithParamInterface<Shard> {};

TEST_P(PowerCutOfAJob, AtAnyCallLeavesTheBooksOfTheJobOrThoseFromBeforeIt) {
    const auto& [unit, shard, shards] = GetParam();
    const TracedJob job{unit};
    const Office& before = job.before;
    const std::vector<TracedCall>& calls = job.cuts->calls();
    const int placedAt = job.FirstCall(TracedCall::Kind::Rename, unit.record);
    const int removedAt = job.FirstCall(TracedCall::Kind::Remove, unit.record);
    ASSERT_GT(placedAt, 0);
    ASSERT_GT(removedAt, placedAt);
    const auto expected = [&](const CutState& state) {
        if (state.call < placedAt) return Expected::Before;
        if (state.files.contains(unit.record) || state.call >= removedAt) return Expected::After;
        return Expected::Before;
    };

    const Office beforeRecord{Contents::Nothing};
    WriteState(beforeRecord.path(), job.cuts->Killed(placedAt - 1), before.path());
    unit.settle(beforeRecord);
    ASSERT_THAT(Refusal(MenuAfter(beforeRecord)), testing::IsEmpty());

    const std::vector<CutState> states = job.cuts->States(
        [&](const CutState& state) { return expected(state) == Expected::After ? "after" : "before"; });
    int tried = 0;
    int failed = 0;
    for (std::size_t number = shard; number < states.size(); number += shards) {
        const CutState& state = states[number];
        const Office office{Contents::Nothing};
        WriteState(office.path(), state.files, before.path());
        unit.settle(office);
        const Expected wanted = expected(state);
        ++tried;

        const std::string refusal = Refusal(MenuAfter(office));
        std::string differences =
            unit.differences(office, wanted == Expected::After ? job.after : before, wanted, before);
        if (wanted == Expected::Before && !differences.empty() &&
            unit.differences(office, beforeRecord, wanted, before).empty())
            differences.clear();
        const bool left = office.files().Exists(unit.record);
        if (refusal.empty() && differences.empty() && !left) continue;
        ++failed;
        ADD_FAILURE() << "At call " << state.call << " of " << calls.size() << ", " << state.what << ": "
                      << (refusal.empty() ? "" : Concat("the menu says \"", refusal, "\"; "))
                      << (differences.empty()
                              ? ""
                              : Concat("the books are not those ",
                                       wanted == Expected::After ? "of the job" : "from before it", ": ",
                                       differences, "; "))
                      << (left ? Concat(unit.record, " is left") : "");
    }
    EXPECT_GT(tried, 0);
    EXPECT_EQ(failed, 0) << "of the " << tried << " states of this part; " << states.size()
                         << " in all, cut after one of " << calls.size() << " calls";
}

/// The parts of each job's states.
std::vector<Shard> Shards() {
    std::vector<Shard> shards;
    for (const Unit& unit : Units()) {
        for (int number = 0; number < unit.parts; ++number) shards.push_back({unit, number, unit.parts});
    }
    return shards;
}

INSTANTIATE_TEST_SUITE_P(, PowerCutOfAJob, testing::ValuesIn(Shards()), [](const auto& info) {
    return Concat(info.param.unit.name,
                  info.param.of > 1 ? Concat("Part", std::to_string(info.param.number + 1)) : "");
});

/// The call that the tracer names, for a kind of call that the programs make in one way only.
std::optional<std::string_view> SystemCallOf(TracedCall::Kind kind) {
    switch (kind) {
        case TracedCall::Kind::Write: return "pwrite64";
        case TracedCall::Kind::Flush: return "fdatasync";
        case TracedCall::Kind::FlushDirectory: return "fsync";
        case TracedCall::Kind::Rename: return "rename";
        case TracedCall::Kind::Remove: return "unlink";
        default: return std::nullopt;
    }
}

/// The save record or its draft in a state, where it is one that a writer finished.
std::optional<SaveRecord> WholeSaveRecord(const DirectoryState& state, std::string_view name) {
    const auto file = state.find(std::string{name});
    if (file == state.end()) return std::nullopt;
    try {
        return SaveRecord::Parse(*file->second);
    } catch (const ProgramError&) {
        return std::nullopt;
    }
}

/// What a kill and the model must agree on: the size of each file, and what a save record or its draft
/// says, but for what the host and the clock hand out. Each directory has its own copy of the master, which
/// the record names by its inode and its time of change, numbers of any length; and the charge and its
/// entries bear the moment of the save, which the two runs make at different times.
std::map<std::string, std::string> Comparable(const DirectoryState& state) {
    std::map<std::string, std::string> comparable;
    for (const auto& [name, content] : state) comparable[name] = std::to_string(content->size());
    for (const std::string_view record : {kSaveRecord, kSaveRecordDraft}) {
        if (std::optional<SaveRecord> save = WholeSaveRecord(state, record)) {
            save->master = {};
            save->before = WithoutItsMoment(save->before);
            save->after = WithoutItsMoment(save->after);
            std::string entries;
            const std::size_t length = AuditLogPattern().recordLength;
            for (std::size_t at = 0; at < save->entries.size(); at += length)
                entries += WithoutItsMoment(save->entries.substr(at, length));
            save->entries = entries;
            comparable[std::string{record}] = save->Text();
        }
    }
    return comparable;
}

// The states are only as good as the model of the trace. A kill leaves every call made, so the state that
// the model keeps all of just before a call is the one that a kill at that call leaves.
TEST_F(PowerCut, TheModelKeepingEverythingIsWhatAKillAtThatCallLeaves) {
    const Unit unit = Units().at(1);
    ASSERT_EQ(unit.name, "Change");
    const TracedJob job{unit};
    const std::vector<TracedCall>& calls = job.cuts->calls();
    std::map<std::string_view, int> seen;
    int compared = 0;
    for (std::size_t number = 0; number < calls.size(); ++number) {
        const std::optional<std::string_view> call = SystemCallOf(calls[number].kind);
        if (!call) continue;
        const int nth = ++seen[*call];
        // Only where every such call in the trace is one of the directory's, so that the nth is the same.
        const auto traced = std::ranges::count_if(SplitLines(job.trace), [&](std::string_view line) {
            return line.find(Concat(" ", *call, "(")) != line.npos && line.find("resumed>") == line.npos;
        });
        const auto modelled = std::ranges::count_if(
            calls, [&](const TracedCall& one) { return SystemCallOf(one.kind) == call; });
        if (traced != modelled) continue;
        SCOPED_TRACE(Concat("killed at ", calls[number].text()));

        const Office killed{Contents::Nothing};
        CopyInto(job.before, killed);
        ASSERT_EQ(unit.run(KilledAtCall(killed.path(), *call, nth)), 128 + SIGKILL);
        const DirectoryState found = StateOf(killed.path());
        const DirectoryState built = job.cuts->Killed(static_cast<int>(number));
        EXPECT_EQ(Comparable(found), Comparable(built));
        // The one thing in which they must differ: the record names the master of its own directory.
        for (const std::string_view record : {kSaveRecord, kSaveRecordDraft}) {
            if (const std::optional<SaveRecord> save = WholeSaveRecord(found, record)) {
                const FileIdentity master =
                    killed.files().Open(MasterFile().dataFile(), OpenMode::Read).identity();
                EXPECT_EQ(save->master.inode, master.inode) << record;
            }
        }
        const Office office{Contents::Nothing};
        WriteState(office.path(), built, job.before.path());
        EXPECT_EQ(ChargeBooks{office}, ChargeBooks{killed});
        ++compared;
    }
    EXPECT_GE(compared, 15);
}

}  // namespace
}  // namespace ordax::test
