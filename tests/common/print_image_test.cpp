/*
 * Checks the layout of values by a print image, in which number signs and backslashes mark fields
 * and the rest is printed as it stands. The tables go from values that fit, through numbers wider
 * than their field, to images with more or fewer fields than values.
 */
#include "common/print_image.h"

#include <gtest/gtest.h>

namespace ordax::test {
namespace {

TEST(PrintImage, PlacesNumbersSignsCommasAndDollarSigns) {
    // The field's width includes its commas, point and dollar signs. Rounding comes before the
    // layout, so 999.996 becomes 1,000.00 with a comma, and -0.5 in four places gives up its
    // leading zero to fit.
    const std::tuple<const char*, double, const char*> cases[]{
        {"#,###,###.##", 0.5, "        0.50"},
        {"#,###,###.##", -12.5, "      -12.50"},
        {"#,###,###.##", 1234567.891, "1,234,567.89"},
        {"#,###,###.##", 999.996, "    1,000.00"},
        {"#######,.##", 12345, "  12,345.00"},
        {"####.##", 1234.5, "1234.50"},
        {"#.##", -0.5, "-.50"},
        {"##", 7, " 7"},
        {"##", 6.7, " 7"},
        {"$$##.##", 5, "  $5.00"},
        {"$$##.##", 123.45, "$123.45"},
        {"$$##.##", -5, " -$5.00"},
        {"$$#,###,###.##", 1234.5, "     $1,234.50"},
    };
    for (const auto& [image, value, text] : cases) EXPECT_EQ(FormatPrintImage(image, value), text) << image;
}

TEST(PrintImage, ANumberTooWideIsPrintedInFullAndPushesTheLineRight) {
    EXPECT_EQ(FormatPrintImage("## units", 123), "%123 units");
    EXPECT_EQ(FormatPrintImage("##", -10), "%-10");
    // The number needs 13 places and the field has 12, so it is printed whole after a percent
    // sign.
    EXPECT_EQ(FormatPrintImage("#,###,###.##", 10000000), "%10,000,000.00");
    EXPECT_EQ(FormatPrintImage("$$##.##", -123.45), "%-$123.45");
}

TEST(PrintImage, AnAmountNeverStartsRightAfterADigitAndPushesTheLineRightInstead) {
    // An image with one field is used again for the second value. A blank is put in only where a
    // digit would touch the next amount: "12" and "-5" get one, while the bar or the x already
    // separates theirs.
    const std::tuple<const char*, double, double, const char*> cases[]{
        {"##,###,###.##", 12027115, 12027115, "12,027,115.00 12,027,115.00"},
        {"##,###,###.##|", 0, 10222788.5, "         0.00|10,222,788.50|"},
        {"##,###,###.##", 0, 10222788.5, "         0.00 10,222,788.50"},
        {"##", 12, -5, "12 -5"},
        {"##", 12, 345, "12 %345"},
        {"$$##.##", 5, 123.45, "  $5.00 $123.45"},
        {"#,###,###.## #,###,###.##", 9999999.99, 1, "9,999,999.99         1.00"},
        {"##x", 12, 34, "12x34x"},
    };
    for (const auto& [image, first, second, text] : cases)
        EXPECT_EQ(FormatPrintImage(image, first, second), text) << image;
    EXPECT_EQ(FormatPrintImage(R"(\  \##)", "No.7", 42), "No.7 42");
    // The 4 is padded to two places and so brings its own blank; none is added.
    EXPECT_EQ(FormatPrintImage(R"(\  \##)", "No.7", 4), "No.7 4");
}

TEST(PrintImage, CutsAndPadsTextsAndNeverReadsThemAsFields) {
    // Both backslashes count towards the width, so three blanks between them make a field of five.
    EXPECT_EQ(FormatPrintImage(R"(\   \|\   \|)", "ABCDEFG", "AB"), "ABCDE|AB   |");
    EXPECT_EQ(FormatPrintImage(R"(\\-\\)", "ABC", "D"), "AB-D ");
    EXPECT_EQ(FormatPrintImage(R"(\  \ ##)", "#\\\\", 7), R"(#\\   7)");
}

TEST(PrintImage, StopsBeforeAFieldWithoutAValueAndStartsAgainForValuesLeftOver) {
    EXPECT_EQ(FormatPrintImage("Page ## of ## pages", 3), "Page  3 of ");
    EXPECT_EQ(FormatPrintImage("[##]", 1, 2, 3), "[ 1][ 2][ 3]");
    // An image without a field can never use up the value, so it is printed once and not repeated.
    EXPECT_EQ(FormatPrintImage("no field", 1), "no field");
}

}  // namespace
}  // namespace ordax::test
