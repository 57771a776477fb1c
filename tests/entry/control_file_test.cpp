/*
 * Plays a clerk at the entry programs for the control records: scripted keystrokes go in, and the
 * screen, cursor, beeps and stored bytes are checked. A test makes an Office, starts an Operator
 * on one program in it, and types. Each call to Type goes on from where the last one left the
 * cursor, so the steps within a test cannot be reordered. Record bytes count from 1, and both ends
 * of a range are included.
 */
#include "engine/form_filling.h"

namespace ordax::test {
namespace {

using testing::AllOf;
using testing::Not;
using testing::Value;

class InvoiceFormatEntry : public testing::Test {
protected:
    // Must stay before the clerk: members are initialised in the order of declaration, and the
    // clerk is made from the office.
    const Office office;
    Operator clerk{office, {.program = "FORMENTR"}};
};

TEST_F(InvoiceFormatEntry, ALineNumberThatWouldMakeTheBlocksOverlapIsRefusedWithAPointer) {
    // A refused number keeps the cursor in its field; an accepted one clears row 4 and moves on.
    // With 66 lines per page, 66 lines to print is refused and 65 taken. With the title on 8, the
    // client name passes on 12 (8 + 4) but not on 11, and the separator on 19 (12 + 7) but not on
    // 18. Once the separator is set back to 0, the next field is measured against the client name
    // instead, and again 18 fails and 19 passes.
    const std::pair<const char*, const char*> steps[] = {
        {"<Enter>66", "               ^ The Lines To Print must be less than the Lines Per Page."},
        {"65", ""},
        {"65", "   Must be less than LTP ^"},
        {"8<Enter>11", "                                         ^ Must be 4 greater than the title"},
        {"12", ""},
        {"18", "         Must be 0 or 7 greater than the Client Name ^"},
        {"19", ""},
        {"19", "                            This number must be larger than the Separator ^"},
        {"<Up>0<Enter>18", "                       This number must be 7 greater than the Client Name ^"},
        {"65", "                                                    Must be less than LTP ^"},
        {"19", ""},
    };
    for (const auto& [keys, message] : steps) EXPECT_EQ(clerk.Type(Concat(keys, "<Enter>")).row(4), message);
    clerk.Type("<F9>");
    EXPECT_EQ(BytesAt(office.Format(), 1, 13), "2666508120019");
}

TEST_F(InvoiceFormatEntry, TextsAreStoredCentredOrAtTheRightAsTheyWillBePrinted) {
    clerk.Type(Pass(6) + " Four<Enter>Fives<Enter>Six" + Pass(3) + "BILL" + Pass(3) +
               " Head<Enter>Under<Enter>");
    clerk.Type("$ by mm-dd-yy<Enter>Fee<Enter>Due<Enter>Back<F9>");
    const InvoiceFormat format = office.Format();
    // Each text has 50 bytes and loses its leading blank. An odd remainder is split so that the
    // left part is even: Fives leaves 45, or 22 and 23, and Six leaves 47, or 24 and 23.
    EXPECT_EQ(BytesAt(format, 14, 163),
              Concat(Blanks(23), "Four", Blanks(23 + 22), "Fives", Blanks(23 + 24), "Six", Blanks(23)));
    EXPECT_EQ(BytesAt(format, 264, 293), Concat(Blanks(13), "BILL", Blanks(13)));
    // Here the leading blank of Head is kept, and Due ends at the right of its 50 bytes. The
    // phrase is typed before Fee but stored after it.
    EXPECT_EQ(BytesAt(format, 354, 750),
              Concat(LeftJustify(" Head", 79), LeftJustify("Under", 79), LeftJustify("Fee", 50),
                     LeftJustify("$ by mm-dd-yy", 70), Blanks(47), "Due", LeftJustify("Back", 50 + 19)));
}

TEST_F(InvoiceFormatEntry, TheDiscountPhraseNeedsAnAmountAndTheStationsDateCode) {
    EXPECT_EQ(clerk.Type(Pass(16) + "by mm-dd-yy<Enter>").row(17),
              "  Discount phrase: * Missing Amount code '$'in discount phrase. *");
    EXPECT_EQ(clerk.Type("$ by DD-MM-YY<Enter>").row(17),
              "  Discount phrase: * Missing Date format code (MM-DD-YY) in discount phrase. *");

    office.Set("date_order", "day-first");
    Operator abroad{office, {.program = "FORMENTR", .station = "B02"}};
    // F9 from the first field also checks the stored phrase, which nobody has typed in here, and
    // leaves the cursor on it, so the next text goes straight into the phrase.
    EXPECT_THAT(abroad.Type("<F9>"), Shows("Missing Date format code (DD-MM-YY)"));
    EXPECT_THAT(abroad.Type("$ by DD-MM-YY<F9>"), IsIn("ORDMENU"));
}

TEST_F(InvoiceFormatEntry, PassingTheLastFieldAsksBeforeWriting) {
    clerk.Type("70<PgDn><Enter>");
    EXPECT_EQ(TextAt(clerk, 25, 25, 33), " Are you done with this record? Y");
    // Column 57 holds the answer, the last of the 33 characters from column 25. An x leaves the
    // cursor there, while n and Esc go back to the first field without writing, so the file still
    // has 66 although the form shows 70.
    EXPECT_THAT(clerk.Type("x<Enter>"), HasCursorAt(25, 57));
    EXPECT_THAT(clerk.Type("n<Enter>"), HasCursorAt(3, 7));
    EXPECT_THAT(clerk.Type("<PgDn><Enter><Esc>"), HasCursorAt(3, 7));
    EXPECT_EQ(BytesAt(office.Format(), 2, 3), "66");
    EXPECT_THAT(clerk.Type("<PgDn><Enter><Enter>"), IsIn("ORDMENU"));
    EXPECT_EQ(BytesAt(office.Format(), 2, 3), "70");
}

TEST(EmptyControlFile, GetsItsRecordsInTheirOrderWhicheverProgramComesFirst) {
    const std::string control = Blanks(750);
    const std::pair<const char*, std::string> cases[] = {{"FORMENTR", control + LeftJustify("2", 750)},
                                                         {"CTLENTRY", control}};
    for (const auto& [program, records] : cases) {
        const Office office{Contents::Fresh};
        office.Fill(ControlFile(), {});
        // Esc at once, with nothing saved, shows that starting the program is enough to create the
        // records: both for FORMENTR, only the first for CTLENTRY.
        Operator{office, {.program = program}}.Type("<Esc>");
        EXPECT_EQ(office.Read("MBCTL.DAT"), records) << program;
    }
}

class TypeDefaultsEntry : public testing::Test {
protected:
    const Office office;
    Operator clerk{office, {.program = "CTLENTRY"}};
};

TEST_F(TypeDefaultsEntry, EveryFieldGoesToItsOwnBytesAndOnlyGrossHasAPresentation) {
    // Method n makes the cursor skip row 8, the presentation. After the change to g, F9 stops
    // there instead of saving, because Gross needs one.
    EXPECT_THAT(clerk.Type("n<Enter>"), HasCursorAt(9, 26));
    EXPECT_THAT(clerk.Type("<Up>g<F9>"), HasCursorAt(8, 26));
    clerk.Type("s<Enter>n<Enter>5<Enter>1200<Enter>100<Enter>7.5<Enter>1250<Enter>200<Enter>");
    clerk.Type("4000<Enter>300<Enter>4100<Enter>400<F9>");
    // The accounts typed last, 4100 and 400, are stored before 4000 and 300. Bytes 56 to 75 are
    // the ones GLNENTRY fills in, and must come through unchanged.
    EXPECT_EQ(BytesAt(office.Control(), 1, 75), Concat(" G SN", "05.001200.00100", "07.501250.00200",
                                                       "4100.00400", "4000.00300", "1200.00       032026"));
}

TEST_F(TypeDefaultsEntry, NamesTheAccountOrCategoryThatIsLeftAndTheNextOne) {
    // A refusal keeps the cursor in its field and gives the reason in place of the name. Up may
    // leave a category that is not on file, as 7 shows. In the last step the first Enter passes
    // the blanked account and the second is refused at 007, so the cursor ends at column 56.
    const struct {
        std::string keys;
        const char *account, *category;
        int column;
    } steps[] = {
        {Pass(4), "ACCT - 4200.00 Markup income", "", 36},
        {"9000<Enter>", "ACCT - 9000.00 *** MEMO account not allowed", "", 36},
        {"4000<Enter>", "ACCT - 4000.00 Media billings", "PRC  - 300     Markups and fees", 56},
        {"500<Enter>", "ACCT - 4000.00 Media billings", "PRC  - 500     This number must be below 500", 56},
        {"7<Up>", "ACCT - 4000.00 Media billings", "PRC  - 007     *** Not in file ***", 36},
        {" <Enter><Enter>", "", "PRC  - 007     *** Not in file ***", 56},
    };
    for (const auto& [keys, account, category, column] : steps) {
        EXPECT_THAT(clerk.Type(keys), HasCursorAt(12, column)) << keys;
        EXPECT_EQ(Mid(clerk.row(17), 26, 80), account);
        EXPECT_EQ(Mid(clerk.row(18), 26, 80), category);
    }
}

TEST(GlNumbersEntry, TheFirstPeriodIsFreeFrom1984To2083) {
    const Office office{Contents::Fresh};
    office.Set("general_ledger", "no");
    Operator clerk{office, {.program = "GLNENTRY"}};
    // The three beeps are for month 13 and the years 1983 and 2084. Account 12 passes without one,
    // as there is no ledger to look it up in.
    clerk.Type("12<Enter><Enter>13<Enter>7<Enter>1983<Enter>2084<Enter>");
    EXPECT_EQ(Mid(clerk.row(7), 41, 80), "0012.00 *** G/L NOT INSTALLED");
    EXPECT_EQ(Mid(clerk.row(8), 49, 80), "(Not currently used)");
    EXPECT_EQ(clerk.TakeBeeps(), 3);
    clerk.Type("2083<F9>");
    EXPECT_EQ(BytesAt(office.Control(), 56, 75), "0012.00       072083");
}

TEST(GlNumbersEntry, F5OnEitherAccountListsEveryLedgerAccountAndOnThePeriodNothing) {
    const Office office;
    Operator clerk{office, {.program = "GLNENTRY"}};
    const std::vector<std::string> accounts{"1200.00  Accounts receivable", "1250.00  Unbilled media",
                                            "4000.00  Media billings",      "4100.00  Commission income",
                                            "4200.00  Markup income",       "4300.00  Commission rebates",
                                            "9000.00  Media budget (memo)"};
    const std::tuple<const char*, const char*, bool> fields[] = {
        {"Charges billed", "", true},
        {"Unbilled charges", "<Enter>", true},
        {"Billing month", "<Enter>", false},
    };
    for (const auto& [field, keys, lists] : fields) {
        SCOPED_TRACE(field);
        clerk.Type(Concat(keys, "<F5>"));
        EXPECT_EQ(Value(clerk, Shows("General ledger accounts")), lists);
        for (const std::string& account : accounts) EXPECT_EQ(Value(clerk, Shows(account)), lists) << account;
        EXPECT_EQ(clerk.TakeBeeps(), lists ? 0 : 1);
        // Esc closes the list with the cursor still in its field, so the Enter of the next case
        // moves on by exactly one.
        if (lists) clerk.Type("<Esc>");
    }
}

class StoredPeriod : public testing::Test {
protected:
    static Launch At(const char* station) { return {.program = "GLNENTRY", .station = station}; }

    /// Changes the month, and gets past the warning.
    static void Attempt(Operator& someone) {
        // Pass(2) reaches the month only from the first field, so the caller has to have the
        // cursor there.
        someone.Type(Pass(2) + "4<F9><Enter>");
        EXPECT_EQ(someone.row(17),
                  Centred("***Warning you should never change the accounting period.  Only the"));
        EXPECT_EQ(someone.row(18),
                  Centred("Ordax Supervisor with the Support staff can change it. Press ESC."));
        someone.Type("<Esc>");
    }

    static auto IsBackAtTheStoredPeriod() {
        return AllOf(Shows("03-2026"), HasCursorAt(11, 44), Not(Shows("Warning")));
    }

    const Office office;
};

TEST_F(StoredPeriod, NobodyMayChangeItUntilASupervisorIsNamed) {
    Operator clerk{office, At("A01")};
    EXPECT_THAT(clerk.Type("9000<Enter>"), AllOf(HasCursorAt(7, 41), Shows("*** MEMO account not allowed")));
    Attempt(clerk.Type("1200"));
    EXPECT_THAT(clerk, IsBackAtTheStoredPeriod());
    EXPECT_THAT(clerk.Type("<F9>"), IsIn("ORDMENU"));
}

TEST_F(StoredPeriod, OnlyTheSupervisorsStationMayChangeItWithAWordThatIsNotShown) {
    office.Write("SUPERVSR.INI", "supervisor_station = S01\nperiod_change_word = QZ\n");
    Operator clerk{office, At("A01")};
    Attempt(clerk);
    EXPECT_THAT(clerk, IsBackAtTheStoredPeriod());

    Operator supervisor{office, At("S01")};
    Attempt(supervisor);
    EXPECT_THAT(supervisor.Type("qzz<Enter>"), IsBackAtTheStoredPeriod());
    // The refusal left the cursor on the year, and PgUp brings it back to the first field, where
    // Attempt has to begin.
    Attempt(supervisor.Type("<PgUp>"));
    // Read before Enter, while the word is still being typed: the row shows the new period and
    // nothing of the word.
    EXPECT_EQ(Mid(supervisor.Type("qz").row(11), 41, 80), "04-2026");
    supervisor.Type("<Enter>");
    EXPECT_EQ(BytesAt(office.Control(), 70, 75), "042026");
}

}  // namespace
}  // namespace ordax::test
