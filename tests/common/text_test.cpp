/*
 * Checks the helpers that turn text from one form into another: fields of fixed width, the
 * characters of the code page, CSV rows, and dates. The tests are independent of each other and
 * concentrate on the edges, such as bytes that are control characters, quotes that do not close
 * and the turn of a century.
 */
#include "common/text.h"

#include <gmock/gmock.h>

#include "common/code_page.h"
#include "common/csv.h"
#include "common/dates.h"

namespace ordax::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::StartsWith;
using testing::ThrowsMessage;

TEST(Text, IsBlankOnlyWhenItHoldsNothingButBlanks) {
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank("   "));
    EXPECT_FALSE(IsBlank(" A "));
    EXPECT_FALSE(IsBlank(Repeat('\0', 3)));
}

TEST(Text, AFieldPadsAndCutsWhatItIsGivenEvenAPieceOfItself) {
    Text<5> field{"ABCDEFG"};
    EXPECT_EQ(field.view(), "ABCDE");
    // The view points into the field that is being assigned, so source and target overlap: "CDE"
    // has to move two places forward before the rest is filled with blanks.
    field = field.view().substr(2);
    EXPECT_EQ(field.view(), "CDE  ");
}

TEST(CodePage, NoByteReachesTheTerminalAsAControlCharacter) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string_view glyph = GlyphOf(static_cast<char>(byte));
        // An assertion that stops the test, because the next check reads the first byte of the
        // glyph.
        ASSERT_FALSE(glyph.empty()) << byte;
        // The cast matters where char is signed: the first byte of a glyph such as é would be
        // negative and seem to lie below the blank.
        EXPECT_TRUE(static_cast<unsigned char>(glyph[0]) >= ' ' && glyph[0] != '\x7F') << byte;
    }
    EXPECT_EQ(Concat(GlyphOf('\x1B'), GlyphOf('['), GlyphOf('\x82'), GlyphOf('\xC9'), GlyphOf('\xFE')),
              "←[é╔■");
}

TEST(CodePage, TakesInOnlyTheCharactersItHas) {
    EXPECT_EQ(FromUtf8("Café Ñ"), "Caf\x82 \xA5");
    // The arrow is refused although it is the glyph shown for the byte 1B, and the last text is a
    // UTF-8 sequence cut off after its first byte.
    for (const char* text : {"€", "a\tb", "←", "\xC3"}) EXPECT_EQ(FromUtf8(text), std::nullopt) << text;
}

TEST(Csv, ReadsQuotedItemsAndKnowsTheLineEachRowBeginsOn) {
    EXPECT_THAT(ParseCsv("\xEF\xBB\xBF"
                         "a,\"b,c\",\r\n\n\"say \"\"hi\"\"\",\"two\nlines\"\nlast"),
                ElementsAre(FieldsAre(1, ElementsAre("a", "b,c", "")),
                            FieldsAre(3, ElementsAre("say \"hi\"", "two\nlines")),
                            FieldsAre(5, ElementsAre("last"))));
    // Both faults are in the second line, and the error must name that line.
    for (const char* text : {"a\n\"open", "a\n\"closed\"early"})
        EXPECT_THAT([&] { ParseCsv(text); }, ThrowsMessage<LineError>(StartsWith("line 2: "))) << text;
}

TEST(Dates, AreWrittenInTheFormsOfTheScreensAndTheReports) {
    const DateTime moment{2004, 2, 9, 7, 5, 3};
    EXPECT_EQ(moment.dateText(), "02-09-2004");
    EXPECT_EQ(moment.timeText(), "07:05:03");
    EXPECT_EQ(moment.reportDate(), "09FEB04 ");
    EXPECT_EQ(DateInOrder("02", "09", "04", DateOrder::DayFirst), "09-02-04");
}

TEST(Dates, TwoDigitYearsRunFrom1984To2083) {
    EXPECT_EQ(FullYear(84), 1984);
    EXPECT_EQ(FullYear(83), 2083);
    EXPECT_EQ(DaysInMonth(2, 2000), 29);
    EXPECT_EQ(DaysInMonth(2, 2026), 28);
    // Periods are numbered without a gap, so January 2027 follows December 2026.
    EXPECT_EQ(PeriodNumber("27", "01"), PeriodNumber("26", "12") + 1);
}

}  // namespace
}  // namespace ordax::test
