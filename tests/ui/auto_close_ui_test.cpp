/*
 * Drives an AutoCloseUI, attached to a recording panel, through simulated time and compares the
 * seconds it reports, its terminate callback and the panel's visibility. The fixture opens the
 * panel but starts no countdown; a test does that through Start or StartAutoClose, then moves the
 * clock with Advance. The two callbacks given by Start write into ticks and terminated, which the
 * assertions read afterwards.
 */
#include <gtest/gtest.h>

#include "ui/auto_close_ui.h"
#include "ui/ui_fw_fixture.h"

namespace {

class AutoCloseUITest : public UiFwTest {
 protected:
  void SetUp() override {
    panel = &MakePanel("Rate");
    autoClose = panel->GetGameObject().AddComponent<AutoCloseUI>();
    panel->Show();
  }
  void Start(float delay) {
    autoClose->StartAutoClose(
        delay, [this](int s) { ticks.push_back(s); }, [this] { ++terminated; });
  }

  RecordingPanel* panel = nullptr;
  AutoCloseUI* autoClose = nullptr;
  std::vector<int> ticks;
  int terminated = 0;
};

TEST_F(AutoCloseUITest, CountsDownInWholeSecondsThenClosesThePanel) {
  // The fraction is dropped: 3.7 is reported as 3, and the run is over by 3.15 s rather than
  // lasting until 3.7 s.
  Start(3.7f);
  EXPECT_EQ(ticks, (std::vector<int>{3})) << "the start value is reported at once";
  // Two whole seconds plus a small margin, so that frame rounding cannot leave the second tick
  // just short.
  Advance(2.05f);
  EXPECT_EQ(ticks, (std::vector<int>{3, 2, 1}));
  EXPECT_TRUE(panel->IsVisible());
  Advance(1.05f);
  EXPECT_EQ(ticks, (std::vector<int>{3, 2, 1, 0}));
  Advance(0.05f);
  EXPECT_EQ(terminated, 1);
  EXPECT_FALSE(panel->IsVisible());
  EXPECT_FALSE(autoClose->IsRunning());
  Advance(2.f);
  EXPECT_EQ(terminated, 1);
  EXPECT_EQ(ticks.back(), 0) << "nothing below the end is reported";
}

TEST_F(AutoCloseUITest, MinusOneMeansTheDefaultDelay) {
  autoClose->SetDelayAutoClose(2.f);
  Start(AutoCloseUI::USE_DEFAULT_DELAY);
  EXPECT_EQ(ticks, (std::vector<int>{2}));
}

TEST_F(AutoCloseUITest, ClosingByHandStillRunsTheTerminateCallbackWithinASecond) {
  Start(5.f);
  Advance(0.5f);
  Advance(0.3f);
  // The press comes 0.8 s into the run, between two ticks. The callback waits for the countdown to
  // notice the closed panel, and the tick for 4 is still reported.
  ASSERT_TRUE(Press("RateClose"));
  EXPECT_EQ(terminated, 0);
  Advance(1.05f);
  EXPECT_EQ(terminated, 1);
  EXPECT_EQ(ticks, (std::vector<int>{5, 4}));
  Advance(5.f);
  EXPECT_EQ(terminated, 1);
}

TEST_F(AutoCloseUITest, DisposeEndsTheRunAndClosesThePanel) {
  Start(5.f);
  autoClose->DisposeProcessAutoClose();
  Advance(0.05f);
  EXPECT_EQ(terminated, 1);
  EXPECT_FALSE(panel->IsVisible());
}

TEST_F(AutoCloseUITest, ClearedCallbackClosesWithoutTheTimeoutAction) {
  Start(5.f);
  // Has to come before the dispose, because ending the run is what calls the callback.
  autoClose->SetOnTerminate(nullptr);
  autoClose->DisposeProcessAutoClose();
  Advance(0.05f);
  EXPECT_EQ(terminated, 0);
  EXPECT_FALSE(panel->IsVisible());
}

TEST_F(AutoCloseUITest, RestartEndsThePreviousRunButKeepsThePanelOpen) {
  Start(5.f);
  Advance(1.05f);
  int secondTerminated = 0;
  std::vector<int> secondTicks;
  autoClose->StartAutoClose(
      2.f, [&](int s) { secondTicks.push_back(s); }, [&] { ++secondTerminated; });
  // No time has passed since the restart, so StartAutoClose itself ends the old run and calls its
  // callback before returning.
  EXPECT_EQ(terminated, 1) << "the old run's callback ran";
  EXPECT_TRUE(panel->IsVisible());
  Advance(1.05f);
  EXPECT_EQ(ticks, (std::vector<int>{5, 4})) << "the old run is silent";
  EXPECT_EQ(secondTicks, (std::vector<int>{2, 1}));
  Advance(1.1f);
  EXPECT_EQ(secondTerminated, 1);
  EXPECT_EQ(terminated, 1);
  EXPECT_FALSE(panel->IsVisible());
}

TEST_F(AutoCloseUITest, WithoutAProcessRunnerItRefusesToStart) {
  // The component was already added in SetUp, so the runner has to be looked up when the countdown
  // starts.
  UIGameHooks::Of(eng).processRunner = nullptr;
  Start(3.f);
  EXPECT_EQ(Errors("AutoCloseUI: there is no process runner to count down on"), 1u);
  EXPECT_TRUE(ticks.empty());
  EXPECT_FALSE(autoClose->IsRunning());
}

}  // namespace
