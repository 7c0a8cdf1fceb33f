/*
 * Checks the easing curves as plain functions, with no engine involved. One test walks the enum by
 * number and checks both end points and the trip from ease to name and back; the other compares
 * chosen points with precomputed values and checks the overshoot factor and the time clamp.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Relies on the enumerators running without gaps from 0 to InOutBounce; an ease added after that
  // one would go untested.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(ease)));
    EXPECT_NEAR(EvaluateEase(ease, 0.f), 0.f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(ease, 1.f), 1.f, 1e-6f);
    EXPECT_EQ(ParseEase(EaseName(ease)), ease);
  }
  EXPECT_EQ(ParseEase("Wobbly"), std::nullopt);
}

TEST(EaseTest, KnownMidpoints) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // For example, OutQuad at 0.5 is 1 - 0.5² = 0.75, and InOutCubic at 0.75 is 1 - 4·0.25³ =
  // 0.9375. The back and elastic rows leave the range 0 to 1, so results must not be clamped.
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},         {Ease::InSine, 0.5f, 0.29289322f},  {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::OutQuart, 0.5f, 0.9375f},    {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutElastic, 0.5f, 1.015625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
  }
  // Back eases overshoot less with a smaller factor; out of range times are clamped.
  EXPECT_LT(EvaluateEase(Ease::OutBack, 0.5f, 0.5f), EvaluateEase(Ease::OutBack, 0.5f));
  EXPECT_EQ(EvaluateEase(Ease::OutCubic, -3.f), 0.f);
  EXPECT_EQ(EvaluateEase(Ease::OutCubic, 7.f), 1.f);
}
