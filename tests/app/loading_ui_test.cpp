/*
 * Steps LoadingUI through one complete load at 60 frames a second and checks its timing and the
 * path of the clouds. A fake load routine notes where the clouds are when it starts, and a sample
 * taken after each step feeds the later checks.
 */
#include "app/loading_ui.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace {

// Has no behaviour of its own; it is there to run the coroutine.
class Host final : public engine::Component {};

struct Sample {
  double t;
  float left;
  float right;
  bool shown;
};

TEST(LoadingUI, CloudsCoverTheLoadAndUncoverAfterIt) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  auto& canvas = *eng.CreateGameObject("Canvas").AddComponent<engine::Canvas>();
  LoadingUI& ui = LoadingUI::Create(canvas.GetTransform());
  EXPECT_FALSE(ui.IsShown());
  auto* host = eng.CreateGameObject("Host").AddComponent<Host>();

  bool loadStarted = false, loadEnded = false;
  float leftAtLoad = -1, rightAtLoad = -1;
  double loadStart = 0;
  // The captures live in the lambda object, not in the coroutine's frame, so the lambda and the
  // locals it refers to must outlast the routine.
  auto load = [&]() -> engine::Routine {
    loadStarted = true;
    loadStart = eng.GetTime().TimeSinceStart();
    leftAtLoad = ui.leftCloud->AnchoredPosition().x;
    rightAtLoad = ui.rightCloud->AnchoredPosition().x;
    co_await engine::WaitSeconds{0.5f};
    loadEnded = true;
  };
  host->StartRoutine(ui.CoLoading(load));
  EXPECT_TRUE(ui.IsShown());
  EXPECT_FLOAT_EQ(ui.leftCloud->AnchoredPosition().x, -LoadingUI::CLOUD_START_X);
  EXPECT_FLOAT_EQ(ui.rightCloud->AnchoredPosition().x, LoadingUI::CLOUD_START_X);

  std::vector<Sample> samples;
  // The cap is 240 / 60 = 4 s, above the 1 + 0.5 + 1 s that the sequence takes, so a panel that
  // never hides fails the test instead of looping forever.
  for (int i = 0; i < 240 && (ui.IsShown() || !loadEnded); ++i) {
    eng.Step(1 / 60.f);
    samples.push_back({eng.GetTime().TimeSinceStart(), ui.leftCloud->AnchoredPosition().x,
                       ui.rightCloud->AnchoredPosition().x, ui.IsShown()});
  }
  ASSERT_TRUE(loadStarted);
  ASSERT_TRUE(loadEnded);
  // The load runs behind closed clouds, after the one-second move in.
  EXPECT_FLOAT_EQ(leftAtLoad, 0.f);
  EXPECT_FLOAT_EQ(rightAtLoad, 0.f);
  EXPECT_NEAR(loadStart, LoadingUI::CLOUD_MOVE_TIME, 0.05);

  // Out-back overshoots the centre on the way in; in-back first steps back toward it on the way
  // out; the clouds move as mirror images.
  float maxLeftIn = -1e9f, maxLeftOut = -1e9f;
  for (const Sample& s : samples) {
    EXPECT_NEAR(s.left, -s.right, 0.01f);
    // The left cloud comes from negative x and rests at 0, so a positive value means it went past
    // the centre.
    if (s.t < loadStart) maxLeftIn = std::max(maxLeftIn, s.left);
    if (s.t > loadStart + 0.5) maxLeftOut = std::max(maxLeftOut, s.left);
  }
  EXPECT_GT(maxLeftIn, 1.f);
  EXPECT_GT(maxLeftOut, 1.f);

  ASSERT_FALSE(ui.IsShown());
  EXPECT_FLOAT_EQ(ui.leftCloud->AnchoredPosition().x, -LoadingUI::CLOUD_START_X);
  EXPECT_FLOAT_EQ(ui.rightCloud->AnchoredPosition().x, LoadingUI::CLOUD_START_X);
  // The loop stops on the step that hides the panel, so the last sample carries that time.
  const double hiddenAt = samples.back().t;
  EXPECT_NEAR(hiddenAt - loadStart, 0.5 + LoadingUI::CLOUD_MOVE_TIME, 0.1);
}

}  // namespace
