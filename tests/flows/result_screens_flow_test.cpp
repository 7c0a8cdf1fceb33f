// The result screens on a headless gameplay world from the shipped data, driven through their
// buttons: the mission card, the win screen with its rewards, continue and more reward, the lose
// screen with its countdown, and the clouds that cover the first map load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/loading_ui.h"
#include "data/enums/item_enums.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "services/ads/rewarded_video.h"
#include "ui/screens/results/item_rewarded.h"
#include "ui/screens/results/level_mission_panel.h"
#include "ui/screens/results/lose_panel.h"
#include "ui/screens/results/result_screens.h"
#include "ui/screens/results/win_panel.h"
#include "ui/screens/screens_test_support.h"

namespace {

using Kestrel::Ads::RewardedVideo;
using screens_test::FRAME;
using screens_test::ScreenWorld;

engine::BigInteger RewardOf(const LevelRewardList& rewards, ItemType type) {
  for (const auto& [t, amount] : rewards) {
    if (t == type) return amount;
  }
  return engine::BigInteger(0);
}

class ResultScreensFlowTest : public ::testing::Test {
 protected:
  // Prepared with the result screens; `setUp` changes the data before the first frame.
  void Start(const std::function<void()>& setUp = {}) {
    w.screens = {.main = false, .results = true};
    w.Prepare();
    if (HasFatalFailure()) return;
    if (setUp) setUp();
    w.EnterGameplay();
    if (HasFatalFailure()) return;
    screens = ResultScreens::Find(w.eng);
    ASSERT_NE(screens, nullptr);
    // The profile as the win screen found it, and as it left it.
    GameControllerLinks& links = w.controller->links;
    auto shown = links.showWinScreen;
    ASSERT_TRUE(static_cast<bool>(shown));
    links.showWinScreen = [this, shown](const LevelRewardList& items, GameControllerLinks::Action next, int target,
                                        int timeOut, bool boss, bool showReward, int rescue) {
      goldBefore = w.player->currentGold;
      diamondsBefore = w.player->currentDiamond;
      shown(items, std::move(next), target, timeOut, boss, showReward, rescue);
      goldAfter = w.player->currentGold;
      diamondsAfter = w.player->currentDiamond;
    };
    w.WaitForBattle();
  }

  // Kills the level's target (zombies keep coming; the guns are off).
  void WinLevel() {
    for (int guard = 0; w.controller->state == GameState::Battle && guard < 3000; ++guard) {
      for (Soldier* s : w.LiveNormalZombies()) {
        if (w.controller->state == GameState::Battle) ScreenWorld::Kill(s);
      }
      w.eng.Step(FRAME);
    }
    ASSERT_EQ(w.controller->state, GameState::GameOver);
  }

  // Level 1-1 with a kill target of 3, won; its win screen shown.
  void WinAThreeKillLevelAndOpenTheWinScreen() {
    Start([this] { w.Level(1, 1).targetEnemyKill = 3; });
    if (HasFatalFailure()) return;
    WinLevel();
    if (HasFatalFailure()) return;
    w.Advance(WinPanel::WAIT_TIME + 0.4);
  }

  void StepUntil(const std::function<bool()>& done, double limit) {
    const double end = w.eng.GetTime().RealtimeSinceStartup() + limit;
    while (!done() && w.eng.GetTime().RealtimeSinceStartup() < end) w.eng.Step(FRAME);
  }

  ScreenWorld w;
  ResultScreens* screens = nullptr;
  engine::BigInteger goldBefore, goldAfter, diamondsBefore, diamondsAfter;
};

TEST_F(ResultScreensFlowTest, ANewPlayerSeesTheMissionCardOfLevelOneOne) {
  Start([this] {
    w.Level(1, 1).targetEnemyKill = 30;
    w.Level(1, 1).timeOut = 45;
  });
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(w.driver.IsVisible("MissionPanel"));
  EXPECT_EQ(w.driver.TextOf("MissionTitle"), "Mission 1-1");
  EXPECT_EQ(w.driver.TextOf("MissionKillZombieValue"), "30/30");
  EXPECT_EQ(w.driver.TextOf("MissionTimeLimitValue"), "45s");
  EXPECT_FALSE(w.driver.IsVisible("MissionKillBoss"));
  // It hides by itself and never takes a tap meant for the battle.
  w.Advance(LevelMissionPanel::WAIT_TO_HIDE_TIME + 0.5);
  EXPECT_FALSE(w.driver.IsVisible("MissionPanel"));
}

TEST_F(ResultScreensFlowTest, CloudsCoverTheFirstMapLoadAndOpenAgain) {
  w.screens = {.main = false, .results = true};
  w.Prepare();
  w.EnterGameplay();
  ASSERT_FALSE(HasFatalFailure());
  LoadingUI* loading = w.eng.FindObjectOfType<LoadingUI>();
  ASSERT_NE(loading, nullptr);
  // Once the map loads under them: both banks at the centre, drawn, opaque.
  StepUntil([&] { return w.controller->currentMap.has_value(); }, 3);
  ASSERT_TRUE(loading->IsShown());
  for (const char* name : {"LeftCloud", "RightCloud"}) {
    EXPECT_TRUE(w.driver.IsVisible(name)) << name;
    auto* image = w.driver.Find(name)->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr) << name;
    EXPECT_FLOAT_EQ(image->Color().a, 1.f);
    // Each bank spans its half of the 1080-wide canvas from the centre.
    EXPECT_GE(engine::RectTransformOf(*w.driver.Find(name)).SizeDelta().x, 540.f);
  }
  EXPECT_NEAR(loading->leftCloud->AnchoredPosition().x, 0.f, 1e-3f);
  EXPECT_NEAR(loading->rightCloud->AnchoredPosition().x, 0.f, 1e-3f);
  StepUntil([&] { return !loading->IsShown(); }, 5);
  EXPECT_FALSE(loading->IsShown());
  EXPECT_FLOAT_EQ(loading->leftCloud->AnchoredPosition().x, -LoadingUI::CLOUD_START_X);
  w.WaitForBattle();
}

TEST_F(ResultScreensFlowTest, AWinGrantsTheRewardsAndContinueStartsLevelTwo) {
  Start([this] { w.Level(1, 1).targetEnemyKill = 3; });
  ASSERT_FALSE(HasFatalFailure());
  const LevelRewardList rewards = w.stages->GetLevelReward(1, 1);
  ASSERT_GT(RewardOf(rewards, ItemType::Gold), 0);
  WinLevel();
  ASSERT_FALSE(HasFatalFailure());

  // Granted the moment the screen is set up.
  EXPECT_EQ(goldAfter - goldBefore, RewardOf(rewards, ItemType::Gold));
  EXPECT_EQ(diamondsAfter - diamondsBefore, RewardOf(rewards, ItemType::Diamond));
  EXPECT_FALSE(w.driver.IsVisible("WinPanel"));
  w.Advance(WinPanel::WAIT_TIME + 0.4);
  ASSERT_TRUE(w.driver.IsVisible("WinPanel"));
  // The goals of the level just won, not of the next one the controller has moved on to.
  EXPECT_EQ(w.driver.TextOf("WinKillZombieValue"), "3/3");
  EXPECT_EQ(w.driver.TextOf("WinTimeLimitValue"), std::to_string(static_cast<int>(w.Level(1, 1).timeOut)) + "s");
  EXPECT_EQ(w.driver.TextOf("WinReward0/Value"), ItemRewarded::AmountText(rewards.front().second));

  const engine::BigInteger gold = w.player->currentGold;
  ASSERT_TRUE(w.Press("ButtonContinue"));
  EXPECT_FALSE(w.driver.IsInteractable("ButtonMoreReward"));
  // Gold flies for 1.25 s before the screen closes and the next level starts.
  w.Advance(1.0);
  EXPECT_TRUE(w.driver.IsVisible("WinPanel"));
  EXPECT_EQ(w.controller->state, GameState::GameOver);
  StepUntil([&] { return w.controller->state == GameState::Battle; }, 3);
  ASSERT_EQ(w.controller->state, GameState::Battle);
  w.HoldFire();
  EXPECT_FALSE(screens->winPanel->IsVisible());
  w.Advance(0.3);
  EXPECT_FALSE(w.driver.IsVisible("WinPanel"));
  EXPECT_EQ(w.controller->curLevel.level, 2);
  EXPECT_EQ(w.player->currentGameLevel, 2);
  EXPECT_EQ(w.player->currentGold, gold);  // nothing granted twice
  EXPECT_EQ(w.driver.TextOf("MissionTitle"), "Mission 1-2");
  EXPECT_TRUE(w.driver.IsVisible("MissionPanel"));
}

TEST_F(ResultScreensFlowTest, MoreRewardTriplesTheGoldThroughARewardedVideo) {
  int videos = 0;
  RewardedVideo::Of(w.eng).show = [&](RewardedVideo::RewardCallback earned) {
    ++videos;
    earned();
    return true;
  };
  WinAThreeKillLevelAndOpenTheWinScreen();
  ASSERT_FALSE(HasFatalFailure());
  const engine::BigInteger reward = RewardOf(w.stages->GetLevelReward(1, 1), ItemType::Gold);
  const engine::BigInteger gold = w.player->currentGold;
  const int watched = w.player->watchedAdsCount;

  ASSERT_TRUE(w.Press("ButtonMoreReward"));
  EXPECT_EQ(videos, 1);
  EXPECT_EQ(w.player->currentGold - gold, reward * 2);
  EXPECT_EQ(w.player->watchedAdsCount, watched + 1);
  EXPECT_EQ(w.tracking->Starting("event reward_completed"),
            std::vector<std::string>{"event reward_completed ad_position=reward_win_level_bonus"});
  EXPECT_FALSE(w.driver.IsInteractable("ButtonContinue"));
  // The cell counts up to three times the amount.
  w.Advance(0.9);
  EXPECT_EQ(w.driver.TextOf("WinReward0/Value"), ItemRewarded::AmountText(reward * 3));
  StepUntil([&] { return w.controller->state == GameState::Battle; }, 3);
  EXPECT_EQ(w.controller->curLevel.level, 2);
}

TEST_F(ResultScreensFlowTest, VideosThatReportLatePayTheBonusOnce) {
  std::vector<RewardedVideo::RewardCallback> pending;
  RewardedVideo::Of(w.eng).show = [&](RewardedVideo::RewardCallback earned) {
    pending.push_back(std::move(earned));
    return true;
  };
  WinAThreeKillLevelAndOpenTheWinScreen();
  ASSERT_FALSE(HasFatalFailure());
  const engine::BigInteger reward = RewardOf(w.stages->GetLevelReward(1, 1), ItemType::Gold);
  const engine::BigInteger gold = w.player->currentGold;
  const int watched = w.player->watchedAdsCount;
  // Two presses while the first video still plays; then both report their reward.
  ASSERT_TRUE(w.Press("ButtonMoreReward"));
  ASSERT_TRUE(w.Press("ButtonMoreReward"));
  ASSERT_EQ(pending.size(), 2u);
  for (auto& earned : pending) earned();
  EXPECT_EQ(w.player->currentGold - gold, reward * 2);
  EXPECT_EQ(w.player->watchedAdsCount, watched + 1);
  EXPECT_EQ(w.tracking->Starting("event reward_completed").size(), 1u);
}

TEST_F(ResultScreensFlowTest, TheTripledCellCountsInPlainDigitsBelowTenThousand) {
  RewardedVideo::Of(w.eng).show = [](RewardedVideo::RewardCallback earned) {
    earned();
    return true;
  };
  Start([this] {
    w.Level(1, 1).targetEnemyKill = 3;
    for (ItemRewardData& r : w.stages->LevelItemRewards) {
      if (r.rewardType == ItemType::Gold) r.baseQuantity = 500;
    }
  });
  ASSERT_FALSE(HasFatalFailure());
  const engine::BigInteger reward = RewardOf(w.stages->GetLevelReward(1, 1), ItemType::Gold);
  // Three times it lands between 1000 and 9999, where the short text ("1.50 K") is not what the cell shows.
  ASSERT_GE(reward * 3, 1000);
  ASSERT_LE(reward * 3, 9999);
  WinLevel();
  ASSERT_FALSE(HasFatalFailure());
  w.Advance(WinPanel::WAIT_TIME + 0.4);
  ASSERT_TRUE(w.Press("ButtonMoreReward"));
  long last = reward.ToInt64Saturated();
  for (int i = 0; i < 50; ++i) {
    w.eng.Step(FRAME);
    const std::string shown = w.driver.TextOf("WinReward0/Value");
    ASSERT_EQ(shown.find_first_not_of("0123456789"), std::string::npos) << shown;
    const long v = std::stol(shown);
    EXPECT_GE(v, last) << "the count only goes up";
    EXPECT_LE(v, (reward * 3).ToInt64Saturated());
    last = v;
  }
  EXPECT_EQ(w.driver.TextOf("WinReward0/Value"), ItemRewarded::AmountText(reward * 3));
}

TEST_F(ResultScreensFlowTest, WithoutAVideoTheWinScreenStaysAndContinueStillWorks) {
  Start([this] { w.Level(1, 1).targetEnemyKill = 3; });
  ASSERT_FALSE(HasFatalFailure());
  w.expectedErrors.push_back("reward_win_level_bonus");
  WinLevel();
  ASSERT_FALSE(HasFatalFailure());
  w.Advance(WinPanel::WAIT_TIME + 0.4);
  const engine::BigInteger gold = w.player->currentGold;
  ASSERT_TRUE(w.Press("ButtonMoreReward"));
  EXPECT_EQ(w.player->currentGold, gold);
  EXPECT_TRUE(w.driver.IsVisible("WinPanel"));
  EXPECT_TRUE(w.driver.IsInteractable("ButtonContinue"));
  ASSERT_TRUE(w.Press("ButtonContinue"));
  StepUntil([&] { return w.controller->state == GameState::Battle; }, 3);
  EXPECT_EQ(w.controller->curLevel.level, 2);
}

TEST_F(ResultScreensFlowTest, ALossByTimeRetriesByItselfAfterTheCountdown) {
  Start([this] {
    w.Level(1, 1).timeOut = 4;
    w.Level(1, 1).targetEnemyKill = 30;
  });
  ASSERT_FALSE(HasFatalFailure());
  StepUntil([&] { return w.controller->state == GameState::GameOver; }, 6);
  ASSERT_EQ(w.controller->state, GameState::GameOver);
  EXPECT_FALSE(w.controller->postBattleEvent.isVictory);
  const int kills = w.controller->killZombieCount;

  w.Advance(LosePanel::WAIT_TIME + 0.3);
  ASSERT_TRUE(w.driver.IsVisible("LosePanel"));
  EXPECT_EQ(w.driver.RichTextOf("LoseKillZombieValue"),
            "<color=#FF0000>" + std::to_string(kills) + "</color>/30");
  EXPECT_EQ(w.driver.TextOf("ButtonRetryText"), "Retry(5)");
  w.Advance(2.0);
  EXPECT_EQ(w.controller->state, GameState::GameOver);
  EXPECT_EQ(w.driver.TextOf("ButtonRetryText"), "Retry(3)");

  // The countdown ends: the same level starts again. It never reads below Retry(0).
  for (int i = 0; i < static_cast<int>(3.2 / FRAME); ++i) {
    w.eng.Step(FRAME);
    const std::string shown = w.driver.TextOf("ButtonRetryText");
    EXPECT_EQ(shown.find('-'), std::string::npos) << shown;
  }
  EXPECT_EQ(w.controller->state, GameState::Battle);
  w.HoldFire();
  EXPECT_EQ(w.controller->curLevel.level, 1);
  EXPECT_EQ(w.controller->killZombieCount, 0);
  EXPECT_FALSE(w.driver.IsVisible("LosePanel"));
  EXPECT_EQ(w.tracking->Starting("event finish_level").size(), 1u);
}

TEST_F(ResultScreensFlowTest, RetryPressedRestartsAtOnceAndOnlyOnce) {
  Start([this] { w.Level(1, 1).timeOut = 3; });
  ASSERT_FALSE(HasFatalFailure());
  StepUntil([&] { return w.controller->state == GameState::GameOver; }, 5);
  w.Advance(LosePanel::WAIT_TIME + 0.3);
  ASSERT_EQ(w.eng.GetLog().Count(engine::LogLevel::Info, "Battle started"), 1u);
  ASSERT_TRUE(w.Press("ButtonRetry"));
  EXPECT_EQ(w.controller->state, GameState::Battle);
  w.HoldFire();
  EXPECT_FALSE(screens->losePanel->IsCountingDown());
  // Neither a second press while it closes nor the old countdown restarts the battle again.
  w.driver.Click("ButtonRetry");
  w.Advance(6);
  EXPECT_EQ(w.eng.GetLog().Count(engine::LogLevel::Info, "Battle started"), 2u);
}

}  // namespace
