#include <set>

#include "report_office.h"
#include "store/keyed_file.h"

namespace ordax::test {
namespace {

using testing::AnyOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr std::string_view kMaster = "MBMASTER.DAT";
/// From the menu to the last key before the check.
constexpr std::string_view kPrintAndVerifyAll = "F1<Enter>1<Enter><Enter>";
constexpr std::string_view kQuietlyVerifyTypes = "F2<Enter>2<Enter><Enter>";

const Lines kBadRecordHeader{
    kReset + "   Media Billing master file  BAD RECORDS AS OF 03-05-2026  14:07:09", " ",
    At({{3, "Client"}, {12, "Media Type"}, {26, "Contract Number"}, {50, "Reason"}}), " "};

Lines ListingHeader(int page) {
    return {(page == 1 ? "" : "\f") + kReset,
            At({{3, "03-05-26"},
                {13, "14:07"},
                {25, "MEDIA BILLING MASTER FILE LIST"},
                {60, "Page"},
                {67, std::to_string(page)}}),
            "",
            "",
            "",
            At({{3, "Client"}, {15, "Media Type"}, {32, "Contract Number"}}),
            At({{3, "------"}, {14, Repeat('-', 12)}, {32, Repeat('-', 18)}})};
}

/// The master in the order of its index.
Lines IndexedContracts(const Office& office) {
    KeyedFile<BillingRecord> master{office.files(), MasterFile()};
    Lines contracts;
    for (IndexResult entry = master.index().IndexFirst(); entry; entry = master.index().IndexNext())
        contracts.emplace_back(TrimRight(master.read(entry).contractNumber));
    return contracts;
}

/// Two good charges, two unprintable records, a charge without a media type and one without a client.
struct DamagedOffice : ReportOffice {
    DamagedOffice() : ReportOffice{{}, {MediaType("0012", "RADIO"), MediaType("0099", "RADIO")}} {
        BillingRecord garbled = Charge("0012", "RADIO", "0326", "GARBLED");
        garbled.reserved4 = "   \x7F";
        fill(MasterFile(), {RecordFrom<BillingRecord>(std::string(476, '\0')), good[0], garbled,
                            Charge("0012", "TV", "0326", "NO TYPE"), good[1], withoutClient});
    }

    const std::vector<BillingRecord> good{Charge("0012", "RADIO", "0326", "C-2"),
                                          Charge("0012", "RADIO", "0326", "C-1")};
    const BillingRecord withoutClient = Charge("0099", "RADIO", "0326", "NO CLIENT");
};

TEST(MasterFix, ListsAndRemovesTheBadRecordsAndKeepsTheGoodOnesInTheirOrder) {
    const DamagedOffice office;
    office.write("MBNMAST.DAT", Office::Images(RadioCharges(9)));
    Operator clerk{office};
    EXPECT_THAT(clerk.type(kPrintAndVerifyAll).row(6),
                HasSubstr("Check your printer and paper.  Press any key to continue."));
    EXPECT_THAT(clerk.type(" ").row(6), HasSubstr("File verification successfully completed."));
    EXPECT_THAT(clerk.row(20), HasSubstr("Press any key to reindex the Media Billing master."));
    EXPECT_EQ(clerk.type(" ").row(12), At(11, "Do you want to print your master ? (Y/N)"));
    EXPECT_THAT(clerk.type("n<Enter>").trail(),
                ElementsAre("ORDMENU", "MASTFIX", "QLXROPTS", "MASTFIX", "QLXREIDX", "MASTFIX", "ORDMENU"));

    EXPECT_EQ(office.lastJob(),
              Joined({kBadRecordHeader,
                      {At({{4, "0012"}, {10, "TV"}, {25, "NO TYPE"}, {49, "Not in media type file"}}),
                       At({{4, "0099"}, {10, "RADIO"}, {25, "NO CLIENT"}, {49, "Not in client file"}}), " ",
                       " *****  2  Blank or unprintable records were removed. *****", " ",
                       " *****  2  Invalid records were removed. *****", kLastLine + kReset}}));
    EXPECT_EQ(office.read(kMaster), Office::Images(office.good));
    EXPECT_THAT(IndexedContracts(office), ElementsAre("C-1", "C-2"));
    EXPECT_FALSE(office.files().exists("MASTFIX.A01") || office.files().exists("MBNMAST.DAT"));
}

TEST(MasterFix, CanShowTheCountsInsteadAndSpareChargesWhoseClientIsMissing) {
    const DamagedOffice office;
    Operator clerk{office};
    EXPECT_THAT(clerk.type(kQuietlyVerifyTypes).type(" ").row(6),
                HasSubstr(" ***  2 Blank or unprintable records were removed. ***"));
    EXPECT_THAT(clerk.row(8), HasSubstr(" *****  1 Invalid records were removed. *****"));
    EXPECT_THAT(clerk.type("  N<Enter>"), IsIn("ORDMENU"));
    EXPECT_EQ(office.read(kMaster), Concat(Office::Images(office.good), ImageOf(office.withoutClient)));
    EXPECT_THAT(office.printJobs(), IsEmpty());
}

TEST(MasterFix, AsksUntilItHasAChoiceAndSumsTheChoicesUp) {
    const DamagedOffice office;
    const auto before = office.snapshot();
    Operator clerk{office};
    clerk.type("F");
    for (const char* noChoice : {"3<Enter>", "x<Enter>", "<Enter>"}) {
        EXPECT_EQ(clerk.type(noChoice).row(17), "           Choice ?");
        EXPECT_EQ(clerk.cursor(), std::pair(17, 21));
        EXPECT_EQ(clerk.beeps(), 1);
    }
    EXPECT_EQ(clerk.type("1<Enter>").row(9), At(16, "Second options"));
    EXPECT_EQ(clerk.type("2<Enter>").row(11), At(12, "Remove bad records and print out bad records."));
    EXPECT_EQ(clerk.row(13), At(12, "Verify media type only."));
    EXPECT_EQ(clerk.row(15), At(26, "Turn on your printer now."));
    EXPECT_THAT(clerk.type("<Esc>"), IsIn("ORDMENU"));
    EXPECT_EQ(office.snapshot(), before);
}

TEST(MasterFix, CanBeSuspendedAndAStopLeavesTheMasterAsItWas) {
    const DamagedOffice office;
    const auto master = std::pair{office.read(kMaster), office.read("MBMASTER.IDX")};
    Operator clerk{office};
    clerk.type(kPrintAndVerifyAll).interruptAfter(3, "<F10>").type(" ");
    EXPECT_EQ(clerk.row(12), At(20, " There are  6  records to process."));
    EXPECT_EQ(clerk.row(14), At({{21, "Checking record #"}, {42, "4"}}));
    EXPECT_THAT(clerk.row(25), HasSubstr("Press <F10> to continue printing."));
    EXPECT_THAT(clerk.interruptAfter(0, "<Esc>").type("<F10>").row(6),
                HasSubstr("File verification aborted."));
    EXPECT_THAT(clerk.type(" "), IsIn("ORDMENU"));
    EXPECT_THAT(Between(office.lastJob(), 5, 9), ElementsAre(HasSubstr("NO TYPE"), kReset));
    EXPECT_EQ(std::pair(office.read(kMaster), office.read("MBMASTER.IDX")), master);
}

TEST(MasterFix, RemovesNothingWhenThePrinterIsGivenUp) {
    const DamagedOffice office;
    const std::string master = office.read(kMaster);
    office.set("print_command", "false");
    Operator clerk{office};
    EXPECT_THAT(clerk.type(kPrintAndVerifyAll).type(" <Enter>"), Shows("Problem with printer."));
    EXPECT_THAT(clerk.type("<Esc>"), IsIn("ORDMENU"));
    EXPECT_EQ(office.read(kMaster), master);
}

TEST(MasterFix, APageHoldsFiftySixBadRecords) {
    const ReportOffice office{RadioCharges(57), {MediaType("0012", "TV")}};
    EXPECT_THAT(Operator(office).type(kPrintAndVerifyAll).type("  N<Enter>"), IsIn("ORDMENU"));
    EXPECT_THAT(Between(office.lastJob(), 60, 65),
                ElementsAre(HasSubstr("C-056"), '\f' + kBadRecordHeader[0], " ", kBadRecordHeader[2], " ",
                            HasSubstr("C-057")));
    EXPECT_THAT(office.read(kMaster), IsEmpty());
}

TEST(MasterFix, ListsWhatIsLeftFiftyToAPageUnlessItIsStopped) {
    const ReportOffice office{RadioCharges(51)};
    const auto line = [](std::string_view contract) {
        return At({{4, "0012"}, {14, "RADIO"}, {32, contract}});
    };
    Operator clerk{office};
    EXPECT_THAT(clerk.type(kQuietlyVerifyTypes).type("   y<Enter>"), IsIn("ORDMENU"));
    EXPECT_EQ(Between(office.lastJob(), 1, 8), Joined({ListingHeader(1), {line("C-001")}}));
    EXPECT_EQ(Between(office.lastJob(), 57, 99),
              Joined({{line("C-050")}, ListingHeader(2), {line("C-051"), '\f' + kReset}}));

    clerk.type(kQuietlyVerifyTypes).type("   Y").interruptAfter(0, "<F10>").type("<Enter>");
    EXPECT_THAT(clerk.row(25), HasSubstr("Press <F10> to continue processing."));
    EXPECT_THAT(clerk.interruptAfter(0, "<Esc>").type("<F10>"), IsIn("ORDMENU"));
    EXPECT_EQ(office.lastJob(), Joined({ListingHeader(1), {line("C-001"), '\f' + kReset}}));
}

TEST(MasterFix, MendsAMasterThatHasNoIndexAndTheSameKeyTwice) {
    const ReportOffice office;
    office.write(kMaster, Office::Images(RadioCharges(2)) + Office::Images(RadioCharges(1)));
    office.files().remove("MBMASTER.IDX");
    EXPECT_THAT(Operator(office).type(kQuietlyVerifyTypes).type("   N<Enter>"), IsIn("ORDMENU"));
    EXPECT_THAT(IndexedContracts(office), ElementsAre("C-001", "C-001", "C-002"));
}

TEST(MasterFix, AFileOfMediaTypesOrClientsThatCannotBeReadStopsTheCheck) {
    const ReportOffice office{RadioCharges(2), {MediaType("0012", "PRESS"), MediaType("0012", "RADIO")}};
    const ReportOffice another{{}, {MediaType("0012", "PRESS"), MediaType("0012", "TV")}};
    const std::string types = office.read("MBTYPE.DAT");
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"MBTYPE.DAT", std::nullopt},
        {"MBTYPE.DAT", ""},
        {"MBTYPE.DAT", types.substr(0, 207)},
        {"MBTYPE.DAT", types.substr(0, 300)},
        {"MBTYPE.DAT", Repeat('x', Length(types))},
        {"MBTYPE.IDX", another.read("MBTYPE.IDX")},
        {"CLIENT.DAT", std::nullopt},
        {"CLIENT.DAT", Repeat('\0', 640)},
    };
    for (const auto& [name, damaged] : cases) {
        const std::string sound = office.read(name);
        office.files().remove(name);
        if (damaged) office.write(name, *damaged);
        Operator clerk{office};
        EXPECT_THAT(clerk.type(kPrintAndVerifyAll), Shows("Error ")) << name;
        EXPECT_THAT(clerk.type(" "), IsIn("ORDMENU"));
        EXPECT_EQ(office.read(kMaster), Office::Images(RadioCharges(2)));
        office.write(name, sound);
    }
}

TEST(MasterFix, TheErrorWindowNamesTheCopyThatCannotBeWritten) {
    const ReportOffice office{RadioCharges(2)};
    Operator clerk{office};
    clerk.type(kQuietlyVerifyTypes).setGate(DiskFullFrom(1));
    EXPECT_THAT(clerk.type(" "), Shows("File MBNMAST.DAT"));
}

TEST(MasterFix, AFailedRenameIsReportedAsOperation78AndTheMenuCompletesIt) {
    const DamagedOffice office;
    Operator clerk{office};
    clerk.type(kPrintAndVerifyAll).setGate([](Change change, std::string_view name) {
        if (change == Change::Rename && (name == kMaster || name == "MBNMAST.DAT"))
            throw ProgramError{ErrDeviceIo, "Input/output error"};
    });
    EXPECT_THAT(clerk.type(" "), Shows("File MBMASTER.DAT  Operation 78"));
    EXPECT_THAT(clerk.setGate({}).type(" "), Shows("An interrupted file verification has been completed."));
    EXPECT_THAT(IndexedContracts(office), ElementsAre("C-1", "C-2"));
}

/// Cuts the job short at each of its changes in turn, and then starts the menu.
void ExpectTheOldMasterOrTheNewOneWithItsIndex(ChangeGate (*gateAt)(int nth)) {
    const Lines oldIndex{"C-1", "C-2", "GARBLED", "NO TYPE", "NO CLIENT"};
    std::set<Lines> outcomes;
    for (int nth = 1;; ++nth) {
        const DamagedOffice office;
        const std::string oldMaster = office.read(kMaster);
        int changes = 0;
        {
            Operator clerk{office};
            clerk.setGate([&, gate = gateAt(nth)](Change change, std::string_view name) {
                ++changes;
                gate(change, name);
            });
            clerk.type("F2<Enter>1<Enter><Enter>   N<Enter>");
        }
        if (changes < nth) break;
        const Operator next{office};
        const bool replaced = office.read(kMaster) != oldMaster;
        EXPECT_THAT(office.read(kMaster), AnyOf(oldMaster, Office::Images(office.good))) << nth;
        EXPECT_EQ(IndexedContracts(office), (replaced ? Lines{"C-1", "C-2"} : oldIndex)) << nth;
        EXPECT_FALSE(office.files().exists("ORDAX.CMT")) << nth;
        outcomes.insert(IndexedContracts(office));
    }
    EXPECT_EQ(outcomes.size(), 2U);
}

TEST(MasterFix, SurvivesDyingAtAnyChange) { ExpectTheOldMasterOrTheNewOneWithItsIndex(DeathAt); }

TEST(MasterFix, SurvivesTheFailureOfAnyChange) { ExpectTheOldMasterOrTheNewOneWithItsIndex(FailureAt); }

TEST(MasterFix, SurvivesADiskThatFillsAtAnyChange) {
    ExpectTheOldMasterOrTheNewOneWithItsIndex(DiskFullFrom);
}

}  // namespace
}  // namespace ordax::test
