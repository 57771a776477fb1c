// Each file that each job reads is damaged in each way. The operator follows the screen's advice, and must
// end with the result of the sound files, or with a refusal that names the file and has changed nothing.
#include <filesystem>

#include "index/tree_reader.h"
#include "suite/data_directory.h"
#include "support/operator.h"

namespace ordax::test {
namespace {

using testing::AnyOf;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;
using testing::Value;

using Snapshot = std::map<std::string, std::string>;

// A job as an operator starts it, with the base names of the files it reads. For a keyed file both
// the .DAT and the .IDX are damaged, for one of the others the .DAT alone. The name becomes part
// of the test's name, so it must be unique and made of letters, digits or underscores.
struct Job {
    const char* name;
    std::vector<std::string> keys;  ///< From the menu back to it, a screen at a time. None for the import.
    std::vector<std::string> keyedFiles;
    std::vector<std::string> otherFiles;
};

const Job kJobs[]{
    {"Billing",
     {"B2<F9>", "<Enter>", "<Enter>"},
     {"MBMASTER", "MBTYPE", "MBAPPRVD", "CLIENT", "MBCTL", "MB2GL", "ARCHARG", "APXREF"},
     {"ORPARM", "ORIDX", "MBGLTRAN", "PRPOST"}},
    {"Reprint", {"R", "<Enter>Y"}, {"CLIENT", "MBTYPE", "MBCTL"}, {"MBINKEYS", "MBINVCE", "MBEXT"}},
    {"MonthEnd", {"E", "<Enter>", "Y<Enter>"}, {"MBCTL"}, {"MBGLTRAN"}},
    {"Verification",
     {"F1<Enter>1<Enter><Enter>", " ", " N<Enter>"},
     {"MBMASTER", "MBTYPE", "CLIENT"},
     {"ORIDX"}},
    {"Worksheets", {"W<PgDn>P<F9>"}, {"MBMASTER", "MBTYPE", "CLIENT", "EMPLOYEE"}},
    {"Reconciliation", {"CP<F9>"}, {"MBMASTER", "CLIENT"}},
    {"AuditList", {"VP<F9>", "Y<Enter>"}, {"MBLOGA01"}},
    {"MasterList", {"M<PgDn>P<F9>"}, {"MBMASTER"}},
    {"TypeList", {"T<PgDn>P<F9>"}, {"MBTYPE", "CLIENT"}},
    {"Import", {}, {"CLIENT"}, {"ORIDX"}},
};

// Used to cut a data file at or inside a record. A file that is named in kJobs but not here makes
// at() throw.
const std::map<std::string, int> kRecordLengths{
    {"MBMASTER", 476}, {"MBTYPE", 207}, {"MBAPPRVD", 39}, {"CLIENT", 320}, {"EMPLOYEE", 96},
    {"MBCTL", 750},    {"MB2GL", 48},   {"ARCHARG", 256}, {"APXREF", 64},  {"MBLOGA01", 484},
    {"ORPARM", 256},   {"ORIDX", 379},  {"MBGLTRAN", 75}, {"PRPOST", 48},  {"MBINKEYS", 54},
    {"MBINVCE", 476},  {"MBEXT", 20}};

/// Adds copies of a record, numbered in one field, until the index needs more than one leaf.
template <RecordLayout Record, typename Member>
void Enlarge(const Office& office, const KeyedFileOf<Record>& file, Member field, int copies,
             Record model = {}) {
    // The numbers from 800 on are zero-filled to the full width of the field. The root of the
    // index must end up above the leaves, because DamagesOfIndex damages one node of each kind;
    // too few copies make its first check fail.
    std::vector<Record> records = office.Records(file);
    for (int number = 800; number < 800 + copies; ++number) {
        model.*field = ZeroFilled(number, sizeof(model.*field));
        records.push_back(model);
    }
    office.Fill(file, records);
}

/// The sample agency after one billing run, with its charges entered and approved once more.
void Prepare(const Office& office) {
    // Read before the run, so that the charges go back in as they were then. The X before their
    // contract numbers keeps them apart from those already billed and gives the next run something
    // to bill.
    const std::vector<BillingRecord> charges = office.Records(MasterFile());
    Operator{office}.Type("B<F9><Enter><Enter>");
    std::vector<BillingRecord> master = office.Records(MasterFile());
    std::string log;
    for (BillingRecord charge : charges) {
        charge.contractNumber = Concat('X', charge.contractNumber);
        master.push_back(charge);
        for (int time = 0; time < 2; ++time) log += ImageOf(AuditRecord{charge, Text<7>{AuditAction::Added}});
    }
    office.Fill(MasterFile(), master);
    WriteKeyedFile(office.files(), "MBLOGA01", log);
    std::vector<ApprovalRecord> approvals;
    // The clients must be read before Enlarge adds its 40. Otherwise the approvals would already
    // hold the codes from 800 on, and enlarging the approval file below would bring the same codes
    // a second time.
    for (const ClientRecord& client : office.Records(ClientFile())) approvals.push_back({client.clientCode});
    office.Fill(ApprovalFile(), approvals);

    Enlarge(office, ClientFile(), &ClientRecord::clientCode, 40);
    Enlarge(office, EmployeeFile(), &EmployeeRecord::employeeCode, 50);
    Enlarge(office, MediaTypeFile(), &MediaTypeRecord::clientCode, 15);
    Enlarge(office, ApprovalFile(), &ApprovalRecord::clientCode, 15);
    Enlarge(office, GlSummaryFile(), &GlSummaryRecord::glAccount, 20);
    Enlarge(office, ArChargeFile(), &ArChargeRecord::clientCode, 21);
    Enlarge(office, ApCrossRefFile(), &ApCrossRefRecord::vendorCode, 12);
}

struct Damage {
    std::string name;
    std::string file;
    std::optional<std::string> content;  ///< Nothing: the file is missing.
};

std::vector<Damage> DamagesOfData(const Office& sound, const std::string& base) {
    const std::string file = base + ".DAT";
    const std::string content = sound.Read(file);
    const std::size_t length = kRecordLengths.at(base);
    // Half of the records, rounded down, in bytes. Seven records of 75 bytes give 525 / 75 / 2 *
    // 75 = 225, and the cut inside a record then falls at 225 + 37 = 262. A single record gives 0,
    // so the cut at a record leaves an empty file.
    const std::size_t half = content.size() / length / 2 * length;
    std::vector<Damage> damages{{"cut inside a record", file, content.substr(0, half + length / 2)}};
    // Nothing records how long these two should be, and a missing log is an empty one.
    if (base == "MBGLTRAN" || base == "PRPOST") return damages;
    // The records that are left are whole, so nothing in the data itself shows the loss.
    damages.push_back({"cut at a record", file, content.substr(0, half)});
    if (base != "MBLOGA01") damages.push_back({"missing", file});
    return damages;
}

std::vector<Damage> DamagesOfIndex(const Office& sound, const std::string& base) {
    const std::string file = base + ".IDX";
    const std::string content = sound.Read(file);
    std::vector<Damage> damages{{"missing", file},
                                {"cut at a record", file, content.substr(0, content.size() - 256)},
                                {"cut inside a record", file, content.substr(0, content.size() - 100)}};
    // The first 256-byte block is the header, which gives the number of the root and the length of
    // a key. The control file is too small for more than one leaf, so its root may be node 2
    // itself; the set below then damages that node once.
    const TreeReader tree{content};
    const int root = tree.number(1, 2);
    const int keyLength = tree.number(1, 6);
    EXPECT_TRUE(tree.kind(root) == 'I' || base == "MBCTL") << base;
    for (const int node : std::set{2, root}) {
        for (const auto& [part, offset] : {std::pair{"key", keyLength / 4}, {"pointer", keyLength}}) {
            std::string changed = content;
            // Nodes are numbered from 1, and the first entry starts 3 bytes into its node, the key
            // before the pointer. With keys of 12 bytes, node 2 has its key changed at 256 + 3 + 3
            // = 262 and its pointer at 256 + 3 + 12 = 271. One flipped bit leaves the length of
            // the file as it was.
            changed.at((node - 1) * 256 + 3 + offset) ^= 1;
            damages.push_back({Concat(part, " in node ", tree.kind(node)), file, changed});
        }
    }
    return damages;
}

/// Returns the words with which the job was refused; nothing when it ran.
std::optional<std::string> Attempt(const Job& job, const Office& office) {
    if (job.keys.empty()) {
        try {
            office.Import("clients",
                          "code,name,address1,address2,city_line,contact,total_due_phrase\n12,New,,,,,\n");
            return std::nullopt;
        } catch (const ProgramError& error) {
            return error.what();
        }
    }
    Operator clerk{office};
    std::optional<std::string> refusal;
    for (auto keys = job.keys.begin(); keys != job.keys.end() && !refusal; ++keys) {
        std::string screen = clerk.Type(*keys).screenText();
        // Back at the menu, the two message rows alone are searched, so that the text of the menu
        // itself cannot pass for a refusal.
        if (clerk.program() == "ORDMENU") screen = clerk.row(22) + clerk.row(23);
        if (Value(screen, ContainsRegex("backup|Rebuild Indexes|RECREATED|reindexed|key file")))
            refusal = screen;
    }
    // Only a refused job is helped back to the menu; one that ran must get there with its own
    // keys. The limit turns a program that cannot be left into a failed check instead of an
    // endless loop.
    for (int screens = 0; refusal && screens < 5 && clerk.program() != "ORDMENU"; ++screens)
        clerk.Type("<Esc>");
    EXPECT_THAT(clerk, IsIn("ORDMENU"));
    return refusal;
}

/// The data files and all that has been printed.
Snapshot ResultIn(const Office& office) {
    Snapshot result = office.Snapshot();
    result.erase("MBNMAST.DAT");  // The verification's working file.
    for (const std::string& job : office.PrintJobs()) result["printed"] += job;
    return result;
}

void Copy(const Office& from, const Office& to) {
    // The target must be an empty office, made with Contents::Nothing, because this copy reports
    // an error for a file that already exists.
    std::filesystem::copy(from.path(), to.path(), std::filesystem::copy_options::recursive);
}

void ExpectLossToBeTold(const Job& job, const Office& office, const std::string& file) {
    const Snapshot before = ResultIn(office);
    // The second attempt comes after an index rebuild. A rebuild that made an index to fit the
    // shortened data would let the job run then, with records missing and no word about it. A job
    // that runs returns no refusal, and the empty text fails the check.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const std::string refusal = Attempt(job, office).value_or("");
        EXPECT_THAT(refusal, testing::AllOf(HasSubstr(file), HasSubstr("backup"), Not(HasSubstr("Rebuild"))));
        EXPECT_TRUE(ResultIn(office) == before);
        Operator{office}.Type("I");  // It must not wipe out the evidence.
    }
}

void ExpectSoundResult(const Job& job, const Office& office, const std::string& file,
                       const Snapshot& expected) {
    const Snapshot before = ResultIn(office);
    // A damaged index loses no data, so the job may run in spite of it, or refuse and run after
    // the rebuild that it advises. Both ways must end in the expected result.
    if (const std::optional<std::string> refusal = Attempt(job, office)) {
        EXPECT_THAT(*refusal, testing::AllOf(AnyOf(HasSubstr(file), HasSubstr("An index is missing")),
                                             Not(HasSubstr("backup"))));
        EXPECT_TRUE(ResultIn(office) == before);
        EXPECT_THAT(Operator{office}.Type("I"), Shows("Indexes rebuilt."));
        EXPECT_EQ(Attempt(job, office), std::nullopt);
    }
    EXPECT_TRUE(ResultIn(office) == expected);
}

class DamagedFile : public testing::TestWithParam<Job> {};

TEST_P(DamagedFile, NeverGivesAWrongResultOrHidesALoss) {
    const Job& job = GetParam();
    const Office sound;
    Prepare(sound);
    const Office undamaged{Contents::Nothing};
    Copy(sound, undamaged);
    ASSERT_EQ(Attempt(job, undamaged), std::nullopt);
    const Snapshot expected = ResultIn(undamaged);
    // A job that changed and printed nothing would make the comparisons below prove nothing.
    ASSERT_TRUE(expected != ResultIn(sound));

    std::vector<Damage> damages;
    const auto add = [&](const std::vector<Damage>& more) {
        damages.insert(damages.end(), more.begin(), more.end());
    };
    for (const std::string& base : job.keyedFiles) {
        add(DamagesOfIndex(sound, base));
        add(DamagesOfData(sound, base));
    }
    for (const std::string& base : job.otherFiles) add(DamagesOfData(sound, base));

    for (const Damage& damage : damages) {
        SCOPED_TRACE(Concat(damage.file, ": ", damage.name));
        const Office office{Contents::Nothing};
        Copy(sound, office);
        // The sound copy of the file goes first in any case; without content to write in its
        // place, it stays missing.
        office.files().Remove(damage.file);
        if (damage.content) office.Write(damage.file, *damage.content);
        if (damage.file.ends_with(".DAT")) {
            ExpectLossToBeTold(job, office, damage.file);
        } else {
            ExpectSoundResult(job, office, damage.file, expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, DamagedFile, testing::ValuesIn(kJobs),
                         [](const auto& job) { return job.param.name; });

}  // namespace
}  // namespace ordax::test
