/*
 * Drives the entry program for media types by keystrokes and checks what it shows, where it stops
 * and what it stores. A new type is begun with F1 and a client number, which fills in defaults;
 * the remaining fields are then typed or passed, and F9 or the last Enter saves. The tests find
 * the saved record at the end of the media type file. Most of them count fields with Pass, so a
 * field added to the form shifts their keys.
 */
#include <set>

#include "engine/form_filling.h"

namespace ordax::test {
namespace {

class MediaTypeEntry : public testing::Test {
protected:
    const Office office;
    Operator clerk{office, {.program = "TYPENTRY"}};
};

TEST_F(MediaTypeEntry, EveryFieldGoesToItsOwnBytes) {
    clerk.Type(
        "<F1>63<Enter>web<Enter>Banners<Enter>102<Enter>Tom<Enter>po 1<Enter>g<Enter>b<Enter>s<Enter>n<Enter>");
    clerk.Type("5<Enter>1200<Enter>100<Enter>7.5<Enter>1250<Enter>200<Enter>");
    clerk.Type("4000<Enter>300<Enter>4100<Enter>400<Enter>");
    // Codes are stored in upper case and the client with four digits. The fourth line of the form,
    // 4100 and 400, is stored before the third, 4000 and 300. The ten digits after them were not
    // typed but added by the program.
    EXPECT_EQ(ImageOf(office.Records(MediaTypeFile()).back()),
              Concat("0063WEB         ", LeftJustify("Banners", 44), "102", LeftJustify("Tom", 32),
                     LeftJustify("PO 1", 20), "GBSN", "05.001200.00100", "07.501250.00200", "4100.00400",
                     "4000.00300", "0305261407", Blanks(28)));
}

TEST_F(MediaTypeEntry, ANewTypeStartsFromTheClientsDefaultRecordOrElseTheControlRecord) {
    // Gives the default record of client 12 the method C. The control record has G, so row 13
    // tells below which of the two a new type was filled in from.
    clerk.Type("<F4>12<F9><F2>" + Pass(6) + "c<Enter>z<F9><Esc>");
    clerk.Type("<F1>12<Enter>");
    EXPECT_EQ(TextAt(clerk, 6, 27, 12) + TextAt(clerk, 7, 27, 12), Blanks(24));
    EXPECT_EQ(TextAt(clerk, 11, 27, 7), "PO 7731");
    EXPECT_EQ(TextAt(clerk, 13, 27, 1) + TextAt(clerk, 14, 27, 1), "CZ");

    EXPECT_EQ(TextAt(clerk.Type("web<Up><Enter>"), 6, 27, 3), "WEB")
        << "the same client is not filled in again";

    // Client 25 has no default record, so what client 12 brought has to go as well: the purchase
    // order on row 11 is blank again.
    clerk.Type("<Up>25<Enter>");
    EXPECT_EQ(TextAt(clerk, 6, 27, 3) + TextAt(clerk, 7, 27, 3) + TextAt(clerk, 11, 27, 3), Blanks(9));
    EXPECT_EQ(TextAt(clerk, 13, 27, 1) + TextAt(clerk, 14, 27, 1), "GZ");
    EXPECT_EQ(clerk.row(19), "     Markup               17.65%    4200.00             300");
}

TEST_F(MediaTypeEntry, CodesMustBeOnFileExceptTheAgencysOwn) {
    const struct {
        std::string keys;
        int row, column;
        const char* text;
        int beeps;
    } steps[] = {
        {"<F1>7", 5, 40, "*** Not in file ***", 1},
        {"0", 5, 40, "AGENCY MEDIA TYPES", 0},
        {"web<Enter>Banners<Enter>0", 9, 40, "* Not Assigned  *", 1},
        {"9", 9, 40, "* Not in Employee file *", 1},
        {"103", 9, 40, "Mei Lindqvist", 0},
        {Pass(7) + "9000", 23, 23, "9000.00 *** MEMO account not allowed", 1},
        {"4200", 23, 22, "4200.00 Markup income", 0},
        {"499", 23, 24, "499 *** Not in file ***", 1},
    };
    for (const auto& [keys, row, column, text, beeps] : steps) {
        EXPECT_EQ(Mid(clerk.Type(keys + "<Enter>").row(row), column, 80), text);
        EXPECT_EQ(clerk.TakeBeeps(), beeps) << text;
    }
}

TEST_F(MediaTypeEntry, AnAccountOrCategoryThatIsTypedIsLookedUpEvenWhereTheMethodNeedsNone) {
    // Pass(7) covers row 16 and the percentage, account and category on rows 19 and 20, and so
    // ends at the account on row 21.
    clerk.Type("<F1>25<Enter>web<Enter>Banners<Enter>102" + Pass(3) + "g<Enter><Enter>s<Enter>" + Pass(7));
    ASSERT_THAT(clerk, HasCursorAt(21, 37)) << "at the rebate account, which Gross billing does not need";
    const struct {
        const char* typed;
        const char* shown;
        std::pair<int, int> cursor;
        int beeps;
    } steps[] = {
        {"1234", "1234.00 *** Not in file ***", {21, 37}, 1},
        {"9000", "9000.00 *** MEMO account not allowed", {21, 37}, 1},
        {"4300", "4300.00 Commission rebates", {21, 57}, 0},
        {"499", "499 *** Not in file ***", {21, 57}, 1},
        {"400", "400 Rebates", {22, 37}, 0},
    };
    for (const auto& [typed, shown, cursor, beeps] : steps) {
        clerk.Type(Concat(typed, "<Enter>"));
        EXPECT_EQ(Trim(clerk.row(23)), shown);
        EXPECT_EQ(clerk.cursor(), cursor) << typed;
        EXPECT_EQ(clerk.TakeBeeps(), beeps) << typed;
    }
    clerk.Type("<F9><Esc>");
    // Bytes 160 to 169 hold the account and category of row 21, kept although Gross does not
    // require them.
    EXPECT_EQ(BytesAt(office.Records(MediaTypeFile()).back(), 160, 169), "4300.00400");
}

TEST(MediaTypeMethods, EachRequiresTheDefaultsOfItsOwnLines) {
    const Office office;
    // Blank defaults, so that a field the method requires is empty and F9 has to stop at it.
    office.Store(ControlRecord{});
    Operator clerk{office, {.program = "TYPENTRY"}};
    const std::pair<const char*, std::set<int>> rowsByMethod[] = {
        {"n", {22}},         {"g", {15, 19, 20, 22}}, {"o", {19, 20, 21, 22}},
        {"c", {19, 20, 22}}, {"r", {19, 20, 21, 22}}, {"b", {19, 20, 22}},
    };
    const std::map<int, std::string> valueByColumn{{37, "4000"}, {57, "100"}};
    for (const auto& [method, rows] : rowsByMethod) {
        // The method doubles as the type code, which makes each round a different type for client
        // 25.
        clerk.Type(Concat("<F1>25<Enter>", method, "<Enter>Banners<Enter>102", Pass(3), method, "<F9>"));
        std::set<int> required;
        // F9 goes to the next required field that is empty; its row is noted, a valid value typed
        // and F9 pressed again. A saved record puts the cursor back on row 5 or above, which ends
        // the loop. The longest case has ten fields, so 12 stops are enough, and the limit ends
        // the loop if a value is never accepted.
        for (int stops = 0; stops < 12 && clerk.cursor().first > 5; ++stops) {
            const auto [row, column] = clerk.cursor();
            required.insert(row);
            clerk.Type((column != 27 ? valueByColumn.at(column) : row == 15 ? "s" : "15") + "<F9>");
        }
        EXPECT_EQ(required, rows) << method;
        clerk.Type("<Esc>");
    }
}

TEST_F(MediaTypeEntry, OnlyGrossBillingKeepsAPresentationButASearchCanAlwaysAskForOne) {
    // From the method on row 13, two Enters reach row 16, so row 15, the presentation, was
    // skipped. In the search below, eight fields are passed to type into that same row.
    EXPECT_THAT(clerk.Type("<F1>12<Enter>web<Enter>Banners" + Pass(4) + "n" + Pass(2)), HasCursorAt(16, 27));
    clerk.Type("<F9><Esc>");
    EXPECT_EQ(BytesAt(office.Records(MediaTypeFile()).back(), 116, 119), "N  Y");
    EXPECT_THAT(clerk.Type("<F4>" + Pass(8) + "s<F9>"), Shows("Magazine advertising"));
}

}  // namespace
}  // namespace ordax::test
