/*
 * Follows records through adding, searching, browsing, changing and deleting, with one station and
 * with two that have the same record on the screen. The usual pattern is to take a snapshot of the
 * office, type keys, and compare, so that a refusal is shown to have written nothing. Browsing
 * follows the order of the keys: <F5> and <F6> go to the next and previous match, <F7> and <F8> to
 * the next and previous record whether it matches or not. That order differs from the order in
 * which records are stored.
 */
#include "engine/form_filling.h"

namespace ordax::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Not;

constexpr const char* kDuplicate =
    "Record already exists.  Duplicates not allowed.  Press <Esc> to continue.";
constexpr const char* kDelete = "<F3>y<Enter>";

class RecordFlows : public testing::Test {
protected:
    /// The first record of the master, which is BF-1001 until a test changes it.
    BillingRecord FirstCharge() const { return office.Records(MasterFile()).at(0); }

    /// The contract on the screen now, and after each of the keys.
    std::vector<std::string> ContractsAfter(std::initializer_list<const char*> steps) {
        // The list begins with the contract already on the screen, so it has one entry more than
        // there are steps.
        std::vector<std::string> shown{ContractShown(clerk)};
        for (const char* keys : steps) shown.push_back(ContractShown(clerk.Type(keys)));
        return shown;
    }

    const Office office;
    Operator clerk{office, {.program = "CHGENTRY"}};
};

TEST_F(RecordFlows, ADuplicateIsNotAddedAndStaysOnTheScreenForCorrection) {
    const auto before = office.Snapshot();
    // The contract is typed in small letters and must still be recognised as the stored BF-1001.
    clerk.Type("<F1>" + NewCharge("12", "newspaper", "bf-1001") + "100<F9>");
    EXPECT_EQ(clerk.row(25), Centred(kDuplicate));
    EXPECT_EQ(clerk.TakeBeeps(), 1);
    EXPECT_EQ(office.Snapshot(), before);

    // The first key only dismisses the message; the rest of the entry is still there, so a new
    // contract number is enough.
    clerk.Type("x<Enter>k2<F9>");
    // The new charge is the fourteenth record. Its contract fills 18 bytes, and the description
    // follows directly.
    EXPECT_EQ(BytesAt(office.Records(MasterFile()).at(13), 31, 53), "K2                Spots");
    EXPECT_EQ(ContractShown(clerk), "") << "the next record has begun";
}

TEST_F(RecordFlows, CriteriaMatchAnywhereInTheirFieldsInEitherCaseWhateverTheStamps) {
    // Moves the clock away from the sample's times, so that a stamp taken as a criterion would
    // spoil the match.
    clerk.now().minute = 59;
    clerk.Type("<F4>" + kToDescription + "PAGE<F9>");
    // The fifth <F5> finds no further match and leaves TC-7002 on the screen.
    EXPECT_THAT(ContractsAfter({"<F5>", "<F5>", "<F5>", "<F5>", "<F5>"}),
                ElementsAre("BF-1001", "BF-1002", "BF-1003", "NS-6001", "TC-7002", "TC-7002"));
    EXPECT_THAT(clerk, Shows("no more records after"));
    // <F8> steps back to TC-7001, which is no match, <F6> goes back to the match before it, and
    // <F7> takes the record that follows in the file.
    EXPECT_THAT(ContractsAfter({"<F8>", "<F6>", "<F7>"}),
                ElementsAre("TC-7002", "TC-7001", "NS-6001", "NS-5001"));
}

TEST_F(RecordFlows, EveryCriterionMustMatch) {
    clerk.Type("<F4>25<Enter><Enter><Enter>5<F9>");
    // CC-4002 is the only match, so both match keys stay on it, while <F7> goes past the criteria.
    EXPECT_THAT(ContractsAfter({"<F6>", "<F5>", "<F7>"}),
                ElementsAre("CC-4002", "CC-4002", "CC-4002", "NS-6001"));

    // Client 25 and contracts with BF both exist, but no record has the two together.
    clerk.Type("<Esc><F4>25<Enter>BF<F9>");
    EXPECT_EQ(clerk.row(25), Centred("Record not found.  Press any key to continue."));
    EXPECT_THAT(clerk.Type("x"), IsAtEntryMenu());

    // Only a client's whole code narrows the scan; the start of a media type is a criterion like any other.
    clerk.Type("<F4>12<Enter><Enter>MAG<F9>");
    EXPECT_THAT(ContractsAfter({"<F5>"}), ElementsAre("BF-2001", "BF-2001"));
    EXPECT_THAT(clerk, Shows("no more records after"));
}

TEST(LongSearch, EscStopsAScanSilentlyAndAKeySparesItTheScan) {
    const Office office;
    std::vector<BillingRecord> charges(500, office.Records(MasterFile()).at(0));
    // The copies get the contracts 000 to 499, so a search for 499 has to go through the whole
    // file.
    for (int number = 0; BillingRecord & charge : charges) charge.contractNumber = ZeroFilled(number++, 3);
    // A client of its own, so that its code leads to the last record without a scan.
    charges.back().clientCode = "0063";
    office.Fill(MasterFile(), charges);

    Operator clerk{office, {.program = "CHGENTRY"}};
    EXPECT_THAT(clerk.InterruptAfter(0, "<Esc>").Type(FindContract("499")), IsAtEntryMenu());
    // The same <Esc> is waiting, but the record is found by its key before a scan could be
    // stopped.
    EXPECT_EQ(ContractShown(clerk.InterruptAfter(0, "<Esc>").Type("<F4>63<F9>")), "499");
}

TEST_F(RecordFlows, EscAbandonsAChangeAndLeavesTheRecordMenu) {
    const auto before = office.Snapshot();
    EXPECT_THAT(clerk.Type(FindContract("BF-1001") + "<F2><Enter>k9<Enter><Esc>"), IsAtEntryMenu());
    EXPECT_EQ(office.Snapshot(), before);
}

TEST_F(RecordFlows, AKeyIsChangedOnlyToOneThatIsFreeAndBrowsingGoesOnFromItsOldPlace) {
    const auto before = office.Snapshot();
    // "BF-10" also fits other contracts; BF-1001 is the first of them.
    clerk.Type(FindContract("BF-10") + "<F2><Enter>bf-1002<F9>");
    EXPECT_EQ(clerk.row(25), Centred(kDuplicate));
    EXPECT_EQ(office.Snapshot(), before);

    clerk.Type("x<Enter>bf-1009<F9>");
    // The screen has already gone on to BF-1002, the record after the old place. The changed
    // record is then met again under its new key, before BF-1003.
    EXPECT_THAT(ContractsAfter({"<F5>", "<F5>"}), ElementsAre("BF-1002", "BF-1009", "BF-1003"));
}

TEST_F(RecordFlows, OnlyTheAnswerYDeletes) {
    const auto before = office.Snapshot();
    // The x is no answer, so the question stays open for the first keys of the loop below.
    clerk.Type(FindContract("BF-1001") + "<F3>x<Enter>");
    EXPECT_THAT(clerk, AllOf(Shows("Should I delete this record? (Y/N)"), HasCursorAt(25, 59)));
    // A y counts only when <Enter> ends it; with <Esc> or <F10> the record stays.
    for (const char* keys : {"n<Enter>", ".y<Esc>", "<Del>y<F10>"})
        EXPECT_THAT(clerk.Type(keys), IsAtRecordMenu());
    EXPECT_EQ(office.Snapshot(), before);

    EXPECT_THAT(clerk.Type("dy<Enter>"), IsAtEntryMenu()) << "it was the only match";
    EXPECT_THAT(clerk.Type(FindContract("BF-1001")), Shows("Record not found."));
}

TEST_F(RecordFlows, AfterADeleteTheNeighbourInTheDirectionOfBrowsingIsShown) {
    clerk.Type("<F4><F9>");
    // The first delete shows the record that follows. The three keys end with a step back, so the
    // second delete shows the one before, BF-1001. Nothing is left before that one, so the third
    // turns round to BF-1003.
    EXPECT_THAT(ContractsAfter({kDelete, "<F5><F5><F6>", kDelete, kDelete}),
                ElementsAre("BF-2001", "BF-1001", "BF-1002", "BF-1001", "BF-1003"));
    clerk.Type(Times(9, "<F7>"));
    // Nine steps forward reach the last record, and deleting it can only show the one before.
    EXPECT_THAT(ContractsAfter({kDelete}), ElementsAre("TC-7002", "TC-7001"));
}

/// Both stations have BF-1001 on the screen.
class TwoStations : public RecordFlows {
protected:
    // Both stations load the record before either changes it, so whichever saves second holds an
    // old version.
    TwoStations() {
        clerk.Type(FindContract("BF-1001"));
        other.Type(FindContract("BF-1001"));
    }

    static std::string Describe(std::string_view text) {
        return Concat("<F2>", kToDescription, text, "<F9>");
    }

    Operator other{office, {.program = "CHGENTRY", .station = "B02"}};
};

TEST_F(TwoStations, TheSecondChangeIsShownTheFirstAndCanThenBeMade) {
    other.Type(Describe("Theirs"));
    // <PgDn> goes to another field than the one the other station has changed, so both changes can
    // stand in the end.
    clerk.Type("<F2><PgDn>Mine<Enter>");
    EXPECT_THAT(clerk, AllOf(Shows("another user"), Shows("Theirs"), Not(Shows("Mine"))));
    EXPECT_EQ(office.Read("MBLOGA01.DAT"), "");

    // The refusal has loaded the stored version and left the change open. Saving it now keeps
    // "Theirs" and adds "Mine".
    EXPECT_THAT(clerk.Type("x<PgDn>Mine<Enter>"), IsAtRecordMenu());
    EXPECT_EQ(BytesAt(FirstCharge(), 49, 55), "Theirs ");
    EXPECT_EQ(BytesAt(FirstCharge(), 358, 362), "Mine ");
    // The refused attempt has logged nothing, so the single successful change accounts for the
    // whole size.
    EXPECT_EQ(office.Read("MBLOGA01.DAT").size(), 2 * 484);
}

TEST_F(TwoStations, AChangedRecordIsNeitherDeletedNorGivenAnotherKey) {
    for (const std::string attempt : {kDelete, "<F2><Enter>k9<F9>"}) {
        // The two characters, F3 or F2, only serve as a description that differs in each round, so
        // that the record really changes.
        other.Type(Describe(attempt.substr(1, 2)));
        const auto before = office.Snapshot();
        EXPECT_THAT(clerk.Type(attempt), Shows("Changed or removed by another user."));
        EXPECT_THAT(clerk.Type("x"), IsAtEntryMenu());
        EXPECT_EQ(office.Snapshot(), before);
        // Loads the version just stored, so that the next round again starts from a record both
        // stations have seen.
        clerk.Type(FindContract("BF-1001"));
    }
}

TEST_F(TwoStations, ADeletedRecordIsNotWrittenOverTheOneThatTookItsPlace) {
    // Deleting the only match leads to the entry menu, where <F1> can add the new charge at once.
    other.Type(kDelete + ("<F1>" + NewCharge("25", "tv")) + "100<F9>");
    const auto before = office.Snapshot();
    EXPECT_THAT(clerk.Type(Describe("Mine")), Shows("Changed or removed by another user."));
    EXPECT_THAT(clerk.Type("x"), IsAtEntryMenu());
    EXPECT_EQ(office.Snapshot(), before);
}

TEST(SingleRecord, ARefusedRewriteLoadsTheStoredVersionSoThatTheNextSucceeds) {
    const Office office;
    Operator clerk{office, {.program = "CTLENTRY"}};
    // Both programs edit the one control record, but different parts of it.
    Operator{office, {.program = "GLNENTRY", .station = "B02"}}.Type("<Enter>1250<F9>");
    EXPECT_THAT(clerk.Type("n<F9>"), Shows("another user"));
    // The second attempt starts from the stored version, so the letter is saved without losing the
    // amount of 1250.00.
    EXPECT_THAT(clerk.Type("xo<F9>"), IsIn("ORDMENU"));
    EXPECT_EQ(BytesAt(office.Control(), 2, 2), "O");
    EXPECT_EQ(BytesAt(office.Control(), 63, 69), "1250.00");
}

TEST_F(RecordFlows, AFullDiskIsReportedAndLeavesTheMasterWhole) {
    // The index is compared along with the data, as the two must still agree after a failed write.
    const auto master = [&] { return std::pair{office.Read("MBMASTER.DAT"), office.Read("MBMASTER.IDX")}; };
    const auto before = master();
    clerk.Type("<F1>" + NewCharge("12", "newspaper"));
    // Set only after the form is filled in; it fails each write to the master's data file and lets
    // all others pass.
    clerk.SetGate([](Change change, std::string_view name) {
        if (change == Change::Write && name.ends_with("MBMASTER.DAT"))
            throw ProgramError{ErrDiskFull, "Full"};
    });
    EXPECT_THAT(clerk.Type("100<F9>"), Shows("Error 61"));
    EXPECT_THAT(clerk.Type("x"), IsIn("ORDMENU"));
    EXPECT_EQ(master(), before);
    EXPECT_EQ(office.Read("MBLOGA01.DAT"), "");
}

}  // namespace
}  // namespace ordax::test
