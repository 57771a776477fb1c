/*
 * Types keys into entry forms as an operator would and checks where the cursor lands, how often
 * the terminal beeps and what is on the screen or in the stored record. Most tests use the form
 * for charges, one uses the form for approvals, and the last group runs a small form of two pages
 * that is defined here. Positions are given as row and column, so a change to a form's layout also
 * changes the numbers here.
 */
#include "engine/entry_program.h"
#include "engine/form_filling.h"

namespace ordax::test {
namespace {

using testing::Not;

class FieldEditing : public testing::Test {
protected:
    // Must be declared before the operator, whose initializer uses it.
    const Office office;
    Operator clerk{office, {.program = "CHGENTRY"}};
};

TEST_F(FieldEditing, F9ChecksEveryRemainingFieldAndStopsAtABlankRequiredOne) {
    // The client in row 3 is accepted; the contract in row 4 is still blank, so the cursor stops
    // there with one beep.
    clerk.Type("<F1>12<F9>");
    EXPECT_THAT(clerk, HasCursorAt(4, 18));
    EXPECT_EQ(clerk.TakeBeeps(), 1);
    EXPECT_THAT(clerk.Type("k1<Enter>"), HasCursorAt(5, 18)) << "the refusal has ended the passing";
}

TEST_F(FieldEditing, ARefusedValueStaysAndOnlyLetsTheCursorGoBack) {
    clerk.Type("<F1>" + NewCharge("12", "newspaper") + "100<Enter>");
    // Each value is typed over the refused one before it, which is why only "1x" is left in the
    // field at the end.
    for (const std::string refused : {"-1", "100", "1.234", "1x"}) {
        EXPECT_THAT(clerk.Type(refused + "<Enter>"), HasCursorAt(13, 39)) << refused;
        EXPECT_EQ(clerk.TakeBeeps(), 1) << refused;
    }
    // Going back is allowed without a check, but the bad text stays in the field, so <F9> stops at
    // it again.
    EXPECT_THAT(clerk.Type("<Up>"), HasCursorAt(13, 11));
    EXPECT_EQ(TextAt(clerk, 13, 39, 5), "1x   ");
    EXPECT_THAT(clerk.Type("<F9>"), HasCursorAt(13, 39));
    EXPECT_THAT(clerk.Type(" <Enter>"), HasCursorAt(13, 47)) << "a blank is in every range";
}

TEST_F(FieldEditing, GoingBackPassesOverTheStampsAndStopsAtTheFirstField) {
    clerk.Type(FindContract("BF-1001") + "<F2>" + kToDescription);
    EXPECT_THAT(clerk.Type("<ShiftTab>"), HasCursorAt(5, 60));
    EXPECT_THAT(clerk.Type("x<Enter>"), HasCursorAt(5, 60)) << "X is no status";
    EXPECT_THAT(clerk.Type("h<PgUp><Up>"), HasCursorAt(3, 18));
}

TEST_F(FieldEditing, PgDnPassesToTheLastFieldAndCtrlDownToTheNextRow) {
    clerk.Type(FindContract("BF-1001") + "<F2>" + kToGross);
    // The two keys differ in reach: from the gross amount in row 13 the first gets to row 15, the
    // second to the end of the form.
    EXPECT_THAT(clerk.Type("<CtrlDown>"), HasCursorAt(15, 20));
    EXPECT_THAT(clerk.Type("<PgDn>"), HasCursorAt(22, 20));
}

TEST_F(FieldEditing, F10TakesTheFieldFromTheLastRecordThatWasCompleted) {
    EXPECT_THAT(clerk.Type("<F1>12<F10>"), HasCursorAt(3, 18)) << "there is none yet";
    // The charge for client 25 is completed with <F9>. The 40 belongs to the next record, which
    // <Esc> abandons, so <F10> must bring back 0025 and not 0040.
    clerk.Type(NewCharge("25", "tv") + "100<F9>40<Enter><Esc>");
    clerk.Type("<F1><F10>k2<Enter><F10>");
    EXPECT_EQ(TextAt(clerk, 3, 18, 4), "0025");
    EXPECT_EQ(TextAt(clerk, 5, 18, 4), "TV  ");
}

TEST_F(FieldEditing, AValueFromAListOrTheCalculatorIsCheckedLikeATypedOne) {
    // The calculator hands its result, 1000.00, to the field in which it was opened.
    clerk.Type("<F1>" + NewCharge("12", "newspaper") + "<F12>40*25<F9>");
    EXPECT_EQ(TextAt(clerk, 13, 11, 10), "   1000.00");
    // <End> goes to the last account in the list. Choosing it does not get round the field's own
    // check, and the cursor stays for another choice.
    EXPECT_THAT(clerk.Type(Pass(5) + "<F5><End><Enter>"), Shows("9000.00 = *** MEMO account not allowed"));
    EXPECT_THAT(clerk, HasCursorAt(16, 42));
    EXPECT_THAT(clerk.Type("?"), Shows("It is required when the line has an amount."));
    EXPECT_THAT(clerk.Type("<Esc><F5><Esc>"), HasCursorAt(16, 42));
}

TEST_F(FieldEditing, ABlankRequiredDayIsRefusedQuietlyButAMonthIsNot) {
    // The 2 goes into the month at column 62; <F9> then stops at the blank day at column 65
    // without a beep.
    clerk.Type("<F1>" + NewCharge("12", "newspaper") + "100<Enter>" + Pass(4 + 3 + 3 + 1 + 1) + "2<F9>");
    EXPECT_THAT(clerk, HasCursorAt(21, 65));
    EXPECT_EQ(clerk.TakeBeeps(), 0);
    EXPECT_THAT(clerk.Type("<Up> <Enter>"), HasCursorAt(21, 62));
    EXPECT_EQ(clerk.TakeBeeps(), 1);
}

TEST(DateFields, ADayFirstStationEntersTheDayFirstAndStillStoresTheMonthFirst) {
    const Office office;
    office.Set("date_order", "day-first");
    Operator clerk{office, {.program = "APRENTRY"}};
    clerk.Type("<F1>12" + Pass(3));
    // The form offers 5 March 2026, with the day at column 35 and the month at column 38.
    EXPECT_EQ(TextAt(clerk, 12, 35, 8), "05-03-26");
    EXPECT_THAT(clerk, HasCursorAt(12, 35));
    // The day is accepted by itself; it is the month that is refused once both are known. With 1
    // for January the 31st is valid.
    EXPECT_THAT(clerk.Type("31<Enter>4<Enter>"), HasCursorAt(12, 38)) << "April has no 31st";
    EXPECT_THAT(clerk.Type("1<Enter><Up><Up>"), HasCursorAt(12, 35));
    clerk.Type("<F9>");
    // The screen shows 31-01-26, while the record holds month, day and year in that order.
    EXPECT_EQ(BytesAt(office.Records(ApprovalFile()).at(0), 20, 25), "013126");
}

/// A form with what none of the real ones has.
class TwoPageProgram final : public EntryProgram {
public:
    // The help file named here does not exist, which the last test relies on.
    explicit TwoPageProgram(Workstation& workstation) : EntryProgram{workstation, "NOHELP"} {}

    FormDefinition DefineForm() override {
        using enum FieldType;
        MediaTypeRecord& type = types_.record;
        // The "$$EOS" line divides the text into pages, and fields of the second have page 1. The
        // client code takes values from B to M, and the number has -2 decimals. Both fields of the
        // second page are for hidden input, the last one in row 0.
        return {"Two pages",
                {"First page", "$$EOS", "Second page"},
                {{type.clientCode, TextField, 4, 1, kOptional, 0, "", "B", "M"},
                 {type.defaults.netGlAccount, NumericField, 5, 1, kRightJustify, -2},
                 {.value = type.mediaType, .row = 4, .column = 1, .decimals = 1, .page = 1},
                 {.value = type.attention, .row = 0, .column = 1, .page = 1}}};
    }
    // These are the bytes of the same record that the fields refer to and that the file reads and
    // writes, so nothing has to be copied between form and file.
    std::span<char> recordBuffer() override { return BytesOf(types_.record); }
    HookResult HookOpenFiles() override { return AcceptIf(types_.Succeeds(RecordOp::OpenFile)); }
    RecordStatus HookAccessMainFile(RecordOp op) override { return types_.Perform(op); }
    void HookCloseFiles() override { types_.Close(); }

private:
    MediaTypeFileAccess types_{station, call};
};

class TwoPages : public testing::Test {
protected:
    const Office office{Contents::Fresh};
    Operator clerk{office, {.instead = [](Workstation& station) {
                       // The program lives in this function for as long as it runs, in place of
                       // one started by its name.
                       TwoPageProgram program{station};
                       return RunEntryProgram(program);
                   }}};
};

TEST_F(TwoPages, ThePageKeysTurnThePageInTheMenuAndInTheFields) {
    // The pages follow each other in a circle, so <PgUp> on the first leads to the second. Each
    // entry goes on from where the one before it stopped: <Up> in the last one returns to the
    // first page, and <Enter> moves forward again.
    for (const char* keys : {"<PgUp>", "<PgDn>n", "<F1><PgUp><PgDn>", "<Up><Enter>"}) {
        EXPECT_EQ(clerk.Type(keys).row(3), "Second page") << keys;
    }
    EXPECT_EQ(clerk.Type("<PgUp>").row(3), "First page");
    EXPECT_THAT(clerk, HasCursorAt(4, 1));
}

TEST_F(TwoPages, ATextHasARangeAndANumberMayKeepTheDecimalsThatWereTyped) {
    // A lies before the range and N after it, which makes two beeps; C is accepted.
    EXPECT_EQ(clerk.Type("<F1>A<Enter>N<Enter>C<Enter>").TakeBeeps(), 2);
    // Decimals beyond two are kept as typed, but fewer are filled up to two, so 12 becomes 12.00.
    EXPECT_EQ(clerk.Type("1.2345<Up>").row(5), " 1.2345");
    EXPECT_EQ(clerk.Type("<Enter>12<Up>").row(5), "  12.00");
}

TEST_F(TwoPages, HiddenInputIsStoredButNeverShown) {
    clerk.Type("<F1>C<PgDn>");
    EXPECT_THAT(clerk.Type("secret"), Not(Shows("secret")));
    EXPECT_THAT(clerk.Type("<Enter>secret"), Not(Shows("secret")));
    clerk.Type("<Enter>");
    const MediaTypeRecord stored = office.Records(MediaTypeFile()).at(0);
    // The client code takes four bytes, so the first hidden text begins at byte 5.
    EXPECT_EQ(BytesAt(stored, 1, 10), "C   secret");
    EXPECT_EQ(BytesAt(stored, 64, 69), "secret");
}

TEST_F(TwoPages, WithoutAHelpFileTheHelpWindowStillOpens) {
    EXPECT_THAT(clerk.Type("?"), Shows("No help is available."));
    EXPECT_THAT(clerk.Type("<Esc>"), IsAtEntryMenu());
}

}  // namespace
}  // namespace ordax::test
