/*
 * Checks how a charge's amounts become text with two decimals, and that amounts computed later
 * start from the rounded text of earlier ones.
 */
#include "records/charge_amounts.h"

#include <gtest/gtest.h>

namespace ordax::test {
namespace {

TEST(ChargeAmounts, AreRoundedUpFromAbove45HundredthsOfACent) {
    // The sign plays no part in the rounding: -15.0046 goes to -15.01 just as 15.0046 goes to
    // 15.01, and -0.004 loses its digits but keeps its minus.
    const std::pair<double, const char*> cases[] = {
        {12.345, "12.35"}, {12.3445, "12.34"}, {15.0046, "15.01"},   {15.0045, "15.00"},
        {0.999, "1.00"},   {-0.004, "-0.00"},  {-15.0046, "-15.01"}, {0, "0.00"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(ChargeAmountText(amount), text);
}

TEST(ChargeAmounts, LaterAmountsFollowFromTheRoundedOnes) {
    BillingRecord charge;
    charge.grossAmount = "100.03";
    charge.commissionPercent = "15.00";
    charge.markupPercent = "50.00";
    charge = RecomputeAmounts(charge, AmountChange::GrossOrCommissionPercent, BillingMethod::Open).value();
    EXPECT_EQ(charge.vendorCommission.view(), "     15.00");  // 15.0045
    EXPECT_EQ(charge.netAmount.view(), "     85.03");
    EXPECT_EQ(charge.markupAmount.view(), "     42.52");  // 42.515, where the exact net would give 42.513.
}

}  // namespace
}  // namespace ordax::test
