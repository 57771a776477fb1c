/*
 * Checks the reading of numbers from typed text, their shortest written form, and the cutting of
 * amounts to cents.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

namespace ordax::test {
namespace {

TEST(Numbers, ATextIsReadWithoutItsBlanksUpToTheFirstStrayCharacter) {
    // Blanks are dropped even between digits, so "1 2 3" gives 123. A second point or a sign after
    // a digit ends the number, and a text with no number at its start gives 0.
    const std::pair<const char*, double> cases[]{
        {"-     5.00", -5},
        {"       .05", 0.05},
        {"1 2 3", 123},
        {"9999999.99", 9999999.99},
        {"+7", 7},
        {"12AB34", 12},
        {"1.5.5", 1.5},
        {"4-5", 4},
        {"", 0},
        {"    ", 0},
        {"A1", 0},
        {"--1", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(NumberValue(text), value) << text;
    // Twenty nines do not fit in 64 bits; the result must stay large and not wrap round.
    EXPECT_GT(IntegerValue("99999999999999999999"), kMaxRecords);
}

TEST(Numbers, AreWrittenInTheirShortestForm) {
    const std::pair<double, const char*> cases[]{{5, "5"},    {-5, "-5"},     {0, "0"},
                                                 {-0.0, "0"}, {12.5, "12.5"}, {1000000, "1000000"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(TrimNumber(value), text);
    EXPECT_EQ(RunningNumber(61), " 61 ");
    EXPECT_EQ(RunningNumber(-1), "-1 ");
}

TEST(Numbers, CuttingToCentsWorksOnTheMagnitudeAndKeepsTheSign) {
    // The second argument is added to the magnitude before the cut: 9.996 + 0.005 = 10.001, which
    // gives 10.00 and gets its minus back.
    EXPECT_EQ(CutToCents(12.344, 0.005), "12.34");
    EXPECT_EQ(CutToCents(12.346, 0.005), "12.35");
    EXPECT_EQ(CutToCents(-9.996, 0.005), "-10.00");
    EXPECT_EQ(CutToCents(-0.001, 0.005), "-0.00");
    EXPECT_EQ(Cents(0.1 + 0.2 - 0.3), 0);
}

}  // namespace
}  // namespace ordax::test
