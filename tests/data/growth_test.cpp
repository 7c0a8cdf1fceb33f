/*
 * Pins how a growth factor becomes a whole percent and how a percent becomes a factor, both in
 * single precision.
 */
#include "data/growth.h"

#include <gtest/gtest.h>

TEST(GrowthPercent, CutsTheSinglePrecisionProductTowardZero) {
  const struct {
    float factor;
    int percent;
  } cases[] = {
      {1.05f, 104},  // 1.05 is just below 1.05 in binary
      {1.06f, 105}, {1.1f, 110}, {1.2f, 120}, {1.15f, 115}, {1.5f, 150}, {1.0f, 100}, {1.01f, 101}, {1.015f, 101},
  };
  // 1.05f and 1.15f both lie just below their decimals, but times 100 the first rounds to about
  // 104.99999 and the second to exactly 115.
  for (const auto& c : cases) EXPECT_EQ(GrowthPercent(c.factor), c.percent) << c.factor;
}

TEST(GrowthPercent, SaturatesInsteadOfOverflowing) {
  EXPECT_EQ(GrowthPercent(1e30f), std::numeric_limits<int>::max());
  EXPECT_EQ(GrowthPercent(-1e30f), std::numeric_limits<int>::min());
}

TEST(PercentStep, IsOnePlusAHundredthInSinglePrecision) {
  EXPECT_EQ(PercentStep(0), 1.0f);
  EXPECT_EQ(PercentStep(12), 1.0f + 12.0f / 100.0f);
  EXPECT_EQ(PercentStep(-50), 0.5f);
}
