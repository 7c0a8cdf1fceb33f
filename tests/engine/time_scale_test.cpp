/*
 * Pins how TimeScale combines a game speed, a tester speed and any held freezes into the single
 * scale of the engine's time. The scale is the product of both speeds, or 0 as long as at least
 * one FreezeToken is held; when the last one goes, the product returns with whatever speeds were
 * set meanwhile. The fixture reads the result from the engine's time object as well as from the
 * deltas of a stepped frame, so a scale that is reported but not applied would be noticed.
 */
#include "engine/time_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "engine_fixture.h"

namespace {

using engine::TimeScale;

class TimeScaleTest : public EngineTest {
 protected:
  TimeScale& Scale() { return eng.GetTimeScale(); }
  float OnTime() const { return eng.GetTime().TimeScale(); }
  // The scale as a frame sees it, not only as the owner reports it.
  float StepScale() {
    // The deltas describe a frame, so one has to be stepped first; each call therefore moves the
    // engine on. Unscaled time keeps running during a freeze, which keeps the divisor above zero.
    eng.Step(0.1f);
    return eng.GetTime().DeltaTime() / eng.GetTime().UnscaledDeltaTime();
  }
};

TEST_F(TimeScaleTest, GameSpeedTimesTesterSpeed) {
  struct Case {
    int game;
    double tester;
    float scale;
  };
  // Both speeds are set in each case, so nothing carries over from the one before. 0.05 and 20 are
  // accepted here, while the range test sees 0.04 and 20.5 refused.
  for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{1, 4, 4}, Case{2, 4, 8}, Case{2, 0.05, 0.1f}, Case{1, 20, 20}}) {
    SCOPED_TRACE(std::to_string(c.game) + " x " + std::to_string(c.tester));
    ASSERT_TRUE(Scale().SetGameSpeed(c.game));
    ASSERT_TRUE(Scale().SetTesterSpeed(c.tester));
    EXPECT_FLOAT_EQ(Scale().Value(), c.scale);
    EXPECT_FLOAT_EQ(OnTime(), c.scale);
    EXPECT_NEAR(StepScale(), c.scale, 1e-4f);
  }
}

TEST_F(TimeScaleTest, ATesterSpeedSurvivesAFreezeAndItsRelease) {
  ASSERT_TRUE(Scale().SetTesterSpeed(4));
  auto panel = Scale().Freeze("panel");
  EXPECT_FLOAT_EQ(OnTime(), 0.f);
  EXPECT_FLOAT_EQ(StepScale(), 0.f);
  // The game's own speed changes while frozen: it waits for the release.
  ASSERT_TRUE(Scale().SetGameSpeed(2));
  EXPECT_FLOAT_EQ(OnTime(), 0.f);
  EXPECT_TRUE(panel.Release());
  // Game speed 2, set during the freeze, times tester speed 4.
  EXPECT_FLOAT_EQ(OnTime(), 8.f);
  ASSERT_TRUE(Scale().SetGameSpeed(1));
  EXPECT_FLOAT_EQ(OnTime(), 4.f) << "back to the tester's speed, not to 1";
  EXPECT_NEAR(StepScale(), 4.f, 1e-4f);
}

TEST_F(TimeScaleTest, EveryFreezeNeedsItsOwnRelease) {
  auto panel = Scale().Freeze("panel");
  auto tutorial = Scale().Freeze("tutorial");
  EXPECT_EQ(Scale().FreezeCount(), 2u);
  EXPECT_TRUE(panel.Release());
  EXPECT_TRUE(Scale().Frozen());
  EXPECT_FLOAT_EQ(OnTime(), 0.f) << "the tutorial still holds the game";
  EXPECT_TRUE(tutorial.Held());
  EXPECT_TRUE(tutorial.Release());
  EXPECT_FALSE(Scale().Frozen());
  EXPECT_FLOAT_EQ(OnTime(), 1.f);
}

TEST_F(TimeScaleTest, AStaleOrRepeatedReleaseLiftsNothing) {
  auto panel = Scale().Freeze("panel");
  ASSERT_TRUE(panel.Release());
  auto ad = Scale().Freeze("ad");
  EXPECT_FALSE(panel.Release()) << "a second release must not lift the ad's freeze";
  EXPECT_FALSE(panel.Held());

  TimeScale::FreezeToken never;
  EXPECT_FALSE(never.Release());
  TimeScale::FreezeToken movedTo = std::move(ad);
  EXPECT_FALSE(ad.Release()) << "the moved-from token holds nothing";
  EXPECT_TRUE(Scale().Frozen());
  EXPECT_FLOAT_EQ(OnTime(), 0.f);

  movedTo = Scale().Freeze("ad again");  // assigning over a held token releases the old one
  // The new freeze is taken before the assignment lets go of the old one, so the count goes from 1
  // to 2 and back to 1, and the game does not run in between.
  EXPECT_EQ(Scale().FreezeCount(), 1u);
  { TimeScale::FreezeToken scoped = std::move(movedTo); }
  EXPECT_FALSE(Scale().Frozen()) << "a token lifts its freeze when it goes";
  EXPECT_FLOAT_EQ(OnTime(), 1.f);
}

TEST_F(TimeScaleTest, SpeedsOutOfRangeAreRefusedAndChangeNothing) {
  ASSERT_TRUE(Scale().SetGameSpeed(2));
  ASSERT_TRUE(Scale().SetTesterSpeed(4));
  for (int game : {0, 3, -1}) EXPECT_FALSE(Scale().SetGameSpeed(game)) << game;
  // Zero is no valid speed; stopping the game is left to freezes. NaN compares false with
  // everything, so a check for "too low or too high" alone would let it through.
  for (double tester : {0.0, 0.04, 20.5, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(Scale().SetTesterSpeed(tester)) << tester;
  }
  EXPECT_EQ(Scale().GameSpeed(), 2);
  EXPECT_DOUBLE_EQ(Scale().TesterSpeed(), 4);
  EXPECT_FLOAT_EQ(OnTime(), 8.f);
  // One error for each refusal: three game speeds and six tester speeds.
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Error, "refused"), 9u);
}

TEST(TimeScaleTokens, ATokenThatOutlivesItsEngineDoesNothing) {
  std::optional<TimeScale::FreezeToken> token;
  {
    engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
    token = eng.GetTimeScale().Freeze("component");
    EXPECT_TRUE(token->Held());
  }
  // The engine ended with the block above while the token lived on, so the token has to notice
  // that its owner is gone and not reach into it.
  EXPECT_FALSE(token->Held());
  EXPECT_FALSE(token->Release());
}

}  // namespace
