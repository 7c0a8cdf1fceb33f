#include "services/visibility_freeze.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

// Hiding and showing the game leaves a running tutorial frozen and double speed as it was.
TEST(VisibilityFreeze, ShowingTheGameLiftsOnlyItsOwnFreeze) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  engine::TimeScale& scale = eng.GetTimeScale();
  ASSERT_TRUE(scale.SetGameSpeed(2));
  VisibilityFreeze visibility(scale);

  visibility.OnVisibilityChanged(false);
  visibility.OnVisibilityChanged(false);  // a repeated report holds one freeze
  EXPECT_EQ(scale.FreezeCount(), 1u);
  EXPECT_EQ(eng.GetTime().TimeScale(), 0.f);
  visibility.OnVisibilityChanged(true);
  EXPECT_EQ(eng.GetTime().TimeScale(), 2.f) << "double speed comes back";

  auto tutorial = scale.Freeze("Tutorial");
  visibility.OnVisibilityChanged(false);
  visibility.OnVisibilityChanged(true);
  visibility.OnVisibilityChanged(true);
  EXPECT_EQ(eng.GetTime().TimeScale(), 0.f) << "the tutorial still holds the game";
  EXPECT_FALSE(visibility.Holding());
  tutorial.Release();
  EXPECT_EQ(eng.GetTime().TimeScale(), 2.f);
}

}  // namespace
