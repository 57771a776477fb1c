/*
 * Drives the check of the billing master from the menu by keystrokes, then compares the screens,
 * the print job and the bytes of the files left behind. The check drops unprintable records and
 * charges whose media type or, if chosen, client is not on file. The rest goes to MBNMAST.DAT,
 * which takes the place of MBMASTER.DAT before the index is rebuilt. DamagedOffice supplies a
 * master with a record of each kind. The last tests break off the run at one change after another
 * and let the menu bring master and index back into agreement.
 */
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
// The first digit chooses between printing the bad records (1) and just counting them (2), the
// second between checking media type and client (1) and media type alone (2). The last Enter
// accepts the summary. The next key starts the check.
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
    // Walks the index instead of the data file, so a record the index does not know is left out
    // and an index that does not match its master shows up. The numbers have a fixed width and are
    // trimmed for comparison.
    KeyedFile<BillingRecord> master{office.files(), MasterFile()};
    Lines contracts;
    for (IndexResult entry = master.index().IndexFirst(); entry; entry = master.index().IndexNext())
        contracts.emplace_back(TrimRight(master.Read(entry).contractNumber));
    return contracts;
}

/// Two good charges, two unprintable records, a charge without a media type and one without a client.
struct DamagedOffice : ReportOffice {
    // The members good and withoutClient are declared below but are ready here, because their
    // initializers run before the body. Media type RADIO exists for client 0099, so NO CLIENT
    // fails the client check and nothing else.
    DamagedOffice() : ReportOffice{{}, {MediaType("0012", "RADIO"), MediaType("0099", "RADIO")}} {
        BillingRecord garbled = Charge("0012", "RADIO", "0326", "GARBLED");
        // A single unprintable byte outside the key is enough to make the record count as
        // unprintable.
        garbled.reserved4 = "   \x7F";
        Fill(MasterFile(), {RecordFrom<BillingRecord>(std::string(476, '\0')), good[0], garbled,
                            Charge("0012", "TV", "0326", "NO TYPE"), good[1], withoutClient});
    }

    // C-2 comes before C-1 on purpose: file order and index order then differ, and the tests can
    // tell which one was kept.
    const std::vector<BillingRecord> good{Charge("0012", "RADIO", "0326", "C-2"),
                                          Charge("0012", "RADIO", "0326", "C-1")};
    const BillingRecord withoutClient = Charge("0099", "RADIO", "0326", "NO CLIENT");
};

TEST(MasterFix, ListsAndRemovesTheBadRecordsAndKeepsTheGoodOnesInTheirOrder) {
    const DamagedOffice office;
    // A copy left over from an earlier run must be replaced, not added to. Otherwise its nine
    // charges would turn up in the new master.
    office.Write("MBNMAST.DAT", Office::Images(RadioCharges(9)));
    Operator clerk{office};
    EXPECT_THAT(clerk.Type(kPrintAndVerifyAll).row(6),
                HasSubstr("Check your printer and paper.  Press any key to continue."));
    EXPECT_THAT(clerk.Type(" ").row(6), HasSubstr("File verification successfully completed."));
    EXPECT_THAT(clerk.row(20), HasSubstr("Press any key to reindex the Media Billing master."));
    EXPECT_EQ(clerk.Type(" ").row(12), At(11, "Do you want to print your master ? (Y/N)"));
    EXPECT_THAT(clerk.Type("n<Enter>").trail(),
                ElementsAre("ORDMENU", "MASTFIX", "QLXROPTS", "MASTFIX", "QLXREIDX", "MASTFIX", "ORDMENU"));

    // The two unprintable records are counted but not listed, since the listing names just the two
    // charges that failed a check.
    EXPECT_EQ(office.LastJob(),
              Joined({kBadRecordHeader,
                      {At({{4, "0012"}, {10, "TV"}, {25, "NO TYPE"}, {49, "Not in media type file"}}),
                       At({{4, "0099"}, {10, "RADIO"}, {25, "NO CLIENT"}, {49, "Not in client file"}}), " ",
                       " *****  2  Blank or unprintable records were removed. *****", " ",
                       " *****  2  Invalid records were removed. *****", kLastLine + kReset}}));
    EXPECT_EQ(office.Read(kMaster), Office::Images(office.good));
    EXPECT_THAT(IndexedContracts(office), ElementsAre("C-1", "C-2"));
    EXPECT_FALSE(office.files().Exists("MASTFIX.A01") || office.files().Exists("MBNMAST.DAT"));
}

// Checking media types alone spares NO CLIENT, so one record is invalid instead of two, and the
// charge keeps its place after C-2 and C-1 in the file.
TEST(MasterFix, CanShowTheCountsInsteadAndSpareChargesWhoseClientIsMissing) {
    const DamagedOffice office;
    Operator clerk{office};
    EXPECT_THAT(clerk.Type(kQuietlyVerifyTypes).Type(" ").row(6),
                HasSubstr(" ***  2 Blank or unprintable records were removed. ***"));
    EXPECT_THAT(clerk.row(8), HasSubstr(" *****  1 Invalid records were removed. *****"));
    // The counts take a screen of their own, so one key more is needed here than in a printed run
    // before the question about the listing.
    EXPECT_THAT(clerk.Type("  N<Enter>"), IsIn("ORDMENU"));
    EXPECT_EQ(office.Read(kMaster), Concat(Office::Images(office.good), ImageOf(office.withoutClient)));
    EXPECT_THAT(office.PrintJobs(), IsEmpty());
}

TEST(MasterFix, AsksUntilItHasAChoiceAndSumsTheChoicesUp) {
    const DamagedOffice office;
    // Taken before the first key, so that leaving with Esc can be shown to have changed no file at
    // all.
    const auto before = office.Snapshot();
    Operator clerk{office};
    clerk.Type("F");
    // A number out of range, a letter and an empty answer are treated alike: one beep, and the
    // cursor returns to an emptied field.
    for (const char* noChoice : {"3<Enter>", "x<Enter>", "<Enter>"}) {
        EXPECT_EQ(clerk.Type(noChoice).row(17), "           Choice ?");
        EXPECT_EQ(clerk.cursor(), std::pair(17, 21));
        EXPECT_EQ(clerk.TakeBeeps(), 1);
    }
    EXPECT_EQ(clerk.Type("1<Enter>").row(9), At(16, "Second options"));
    EXPECT_EQ(clerk.Type("2<Enter>").row(11), At(12, "Remove bad records and print out bad records."));
    EXPECT_EQ(clerk.row(13), At(12, "Verify media type only."));
    EXPECT_EQ(clerk.row(15), At(26, "Turn on your printer now."));
    EXPECT_THAT(clerk.Type("<Esc>"), IsIn("ORDMENU"));
    EXPECT_EQ(office.Snapshot(), before);
}

TEST(MasterFix, CanBeSuspendedAndAStopLeavesTheMasterAsItWas) {
    const DamagedOffice office;
    const auto master = std::pair{office.Read(kMaster), office.Read("MBMASTER.IDX")};
    Operator clerk{office};
    // F10 arrives after three records, so the run pauses at the fourth, NO TYPE. The unprintable
    // records are included in both the total of 6 and the running number.
    clerk.Type(kPrintAndVerifyAll).InterruptAfter(3, "<F10>").Type(" ");
    EXPECT_EQ(clerk.row(12), At(20, " There are  6  records to process."));
    EXPECT_EQ(clerk.row(14), At({{21, "Checking record #"}, {42, "4"}}));
    EXPECT_THAT(clerk.row(25), HasSubstr("Press <F10> to continue printing."));
    EXPECT_THAT(clerk.InterruptAfter(0, "<Esc>").Type("<F10>").row(6),
                HasSubstr("File verification aborted."));
    EXPECT_THAT(clerk.Type(" "), IsIn("ORDMENU"));
    EXPECT_THAT(Between(office.LastJob(), 5, 9), ElementsAre(HasSubstr("NO TYPE"), kReset));
    EXPECT_EQ(std::pair(office.Read(kMaster), office.Read("MBMASTER.IDX")), master);
}

TEST(MasterFix, RemovesNothingWhenThePrinterIsGivenUp) {
    const DamagedOffice office;
    const std::string master = office.Read(kMaster);
    // The command false does nothing but report failure, so the job cannot be printed. Records
    // must not be removed if the list of them never reached paper.
    office.Set("print_command", "false");
    Operator clerk{office};
    EXPECT_THAT(clerk.Type(kPrintAndVerifyAll).Type(" <Enter>"), Shows("Problem with printer."));
    EXPECT_THAT(clerk.Type("<Esc>"), IsIn("ORDMENU"));
    EXPECT_EQ(office.Read(kMaster), master);
}

TEST(MasterFix, APageHoldsFiftySixBadRecords) {
    const ReportOffice office{RadioCharges(57), {MediaType("0012", "TV")}};
    EXPECT_THAT(Operator(office).Type(kPrintAndVerifyAll).Type("  N<Enter>"), IsIn("ORDMENU"));
    EXPECT_THAT(Between(office.LastJob(), 60, 65),
                ElementsAre(HasSubstr("C-056"), '\f' + kBadRecordHeader[0], " ", kBadRecordHeader[2], " ",
                            HasSubstr("C-057")));
    EXPECT_THAT(office.Read(kMaster), IsEmpty());
}

TEST(MasterFix, ListsWhatIsLeftFiftyToAPageUnlessItIsStopped) {
    const ReportOffice office{RadioCharges(51)};
    const auto line = [](std::string_view contract) {
        return At({{4, "0012"}, {14, "RADIO"}, {32, contract}});
    };
    Operator clerk{office};
    // The three spaces start the check, leave the counts and start the reindexing. A small y is
    // accepted as well as a capital.
    EXPECT_THAT(clerk.Type(kQuietlyVerifyTypes).Type("   y<Enter>"), IsIn("ORDMENU"));
    EXPECT_EQ(Between(office.LastJob(), 1, 8), Joined({ListingHeader(1), {line("C-001")}}));
    EXPECT_EQ(Between(office.LastJob(), 57, 99),
              Joined({{line("C-050")}, ListingHeader(2), {line("C-051"), '\f' + kReset}}));

    // The listing can be paused and stopped like the check. Stopped after its first charge, it
    // still ends with a form feed and the reset.
    clerk.Type(kQuietlyVerifyTypes).Type("   Y").InterruptAfter(0, "<F10>").Type("<Enter>");
    EXPECT_THAT(clerk.row(25), HasSubstr("Press <F10> to continue processing."));
    EXPECT_THAT(clerk.InterruptAfter(0, "<Esc>").Type("<F10>"), IsIn("ORDMENU"));
    EXPECT_EQ(office.LastJob(), Joined({ListingHeader(1), {line("C-001"), '\f' + kReset}}));
}

TEST(MasterFix, MendsAMasterThatHasNoIndexAndTheSameKeyTwice) {
    const ReportOffice office;
    // The file holds C-001, C-002 and C-001 again. Neither the missing index nor the repeated key
    // counts as damage to a record, so all three charges stay and the new index lists both copies.
    office.Write(kMaster, Office::Images(RadioCharges(2)) + Office::Images(RadioCharges(1)));
    office.files().Remove("MBMASTER.IDX");
    EXPECT_THAT(Operator(office).Type(kQuietlyVerifyTypes).Type("   N<Enter>"), IsIn("ORDMENU"));
    EXPECT_THAT(IndexedContracts(office), ElementsAre("C-001", "C-001", "C-002"));
}

TEST(MasterFix, AFileOfMediaTypesOrClientsThatCannotBeReadStopsTheCheck) {
    const ReportOffice office{RadioCharges(2), {MediaType("0012", "PRESS"), MediaType("0012", "RADIO")}};
    const ReportOffice another{{}, {MediaType("0012", "PRESS"), MediaType("0012", "TV")}};
    const std::string types = office.Read("MBTYPE.DAT");
    // No value means the file is missing, which differs from an empty one. The index of the other
    // office fits a file with TV in place of RADIO, so it disagrees with the data. Trusting it
    // would make good RADIO charges look invalid.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"MBTYPE.DAT", std::nullopt},
        {"MBTYPE.DAT", ""},
        {"MBTYPE.DAT", types.substr(0, 207)},
        {"MBTYPE.DAT", types.substr(0, 300)},
        {"MBTYPE.DAT", Repeat('x', Length(types))},
        {"MBTYPE.IDX", another.Read("MBTYPE.IDX")},
        {"CLIENT.DAT", std::nullopt},
        {"CLIENT.DAT", Repeat('\0', 640)},
    };
    for (const auto& [name, damaged] : cases) {
        const std::string sound = office.Read(name);
        office.files().Remove(name);
        if (damaged) office.Write(name, *damaged);
        Operator clerk{office};
        // The error shows before the key that starts the check, so an unreadable file is noticed
        // before a charge is judged by it.
        EXPECT_THAT(clerk.Type(kPrintAndVerifyAll), Shows("Error ")) << name;
        EXPECT_THAT(clerk.Type(" "), IsIn("ORDMENU"));
        EXPECT_EQ(office.Read(kMaster), Office::Images(RadioCharges(2)));
        // The office is shared by the cases, so each file is put back before the next one is
        // damaged.
        office.Write(name, sound);
    }
}

TEST(MasterFix, TheErrorWindowNamesTheCopyThatCannotBeWritten) {
    const ReportOffice office{RadioCharges(2)};
    Operator clerk{office};
    // The gate is set after the choices are typed, so the first change it meets belongs to the
    // check itself.
    clerk.Type(kQuietlyVerifyTypes).SetGate(DiskFullFrom(1));
    EXPECT_THAT(clerk.Type(" "), Shows("File MBNMAST.DAT"));
}

TEST(MasterFix, AFailedRenameIsReportedAsOperation78AndTheMenuCompletesIt) {
    const DamagedOffice office;
    Operator clerk{office};
    // The error is thrown without a file name, so the name and the operation in the window must
    // come from the program.
    clerk.Type(kPrintAndVerifyAll).SetGate([](Change change, std::string_view name) {
        if (change == Change::Rename && (name == kMaster || name == "MBNMAST.DAT"))
            throw ProgramError{ErrDeviceIo, "Input/output error"};
    });
    EXPECT_THAT(clerk.Type(" "), Shows("File MBMASTER.DAT  Operation 78"));
    // With the gate removed, returning to the menu finishes the exchange and rebuilds the index,
    // so the work already done is not lost.
    EXPECT_THAT(clerk.SetGate({}).Type(" "), Shows("An interrupted file verification has been completed."));
    EXPECT_THAT(IndexedContracts(office), ElementsAre("C-1", "C-2"));
}

/// Cuts the job short at each of its changes in turn, and then starts the menu.
void ExpectTheOldMasterOrTheNewOneWithItsIndex(ChangeGate (*gateAt)(int nth)) {
    // Five entries for six records: the record of zero bytes is in the file but not in its index.
    const Lines oldIndex{"C-1", "C-2", "GARBLED", "NO TYPE", "NO CLIENT"};
    std::set<Lines> outcomes;
    // A new office is made for each round, so that one interrupted run cannot affect the next. The
    // loop ends when a run makes fewer than nth changes, which means the gate was never reached.
    for (int nth = 1;; ++nth) {
        const DamagedOffice office;
        const std::string oldMaster = office.Read(kMaster);
        int changes = 0;
        {
            Operator clerk{office};
            clerk.SetGate([&, gate = gateAt(nth)](Change change, std::string_view name) {
                // Counted before the gate is called, because the gate may throw and the change
                // that fails has to count too.
                ++changes;
                gate(change, name);
            });
            clerk.Type("F2<Enter>1<Enter><Enter>   N<Enter>");
        }
        if (changes < nth) break;
        // Starting the menu is what triggers the recovery, so the files may be examined only after
        // this line.
        const Operator next{office};
        const bool replaced = office.Read(kMaster) != oldMaster;
        EXPECT_THAT(office.Read(kMaster), AnyOf(oldMaster, Office::Images(office.good))) << nth;
        EXPECT_EQ(IndexedContracts(office), (replaced ? Lines{"C-1", "C-2"} : oldIndex)) << nth;
        EXPECT_FALSE(office.files().Exists("ORDAX.CMT")) << nth;
        outcomes.insert(IndexedContracts(office));
    }
    // Both outcomes must have occurred. If each round gave the same one, the loop would not have
    // crossed the point where the new master takes over.
    EXPECT_EQ(outcomes.size(), 2U);
}

TEST(MasterFix, SurvivesDyingAtAnyChange) { ExpectTheOldMasterOrTheNewOneWithItsIndex(DeathAt); }

TEST(MasterFix, SurvivesTheFailureOfAnyChange) { ExpectTheOldMasterOrTheNewOneWithItsIndex(FailureAt); }

TEST(MasterFix, SurvivesADiskThatFillsAtAnyChange) {
    ExpectTheOldMasterOrTheNewOneWithItsIndex(DiskFullFrom);
}

}  // namespace
}  // namespace ordax::test
