// The developer options' commands, called as the page calls them, on a gameplay world built from
// the shipped assets.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/controller/controller_test_support.h"
#include "core/events/event_manager.h"
#include "data/enums/item_enums.h"
#include "engine/settings.h"
#include "services/ads/ad_manager.h"
#include "services/ads/rewarded_video.h"
#include "ui/dev/dev_commands.h"
#include "ui/register_ads.h"

namespace {

using controller_test::BattleWorld;
using Kestrel::Ads::RewardedVideo;

// Tests call Prepare themselves, which leaves room to change level data or the player's progress
// before Play starts the battle.
class DevCommandsTest : public ::testing::Test {
 protected:
  BattleWorld w;
};

TEST_F(DevCommandsTest, CurrenciesAreAddedThroughTheProfile) {
  w.Prepare();
  struct Case {
    const char* name;
    // Pairs a command with the profile field it should change, as a function pointer and a member
    // pointer, so one loop covers the three currencies.
    bool (*add)(const engine::BigInteger&);
    engine::BigInteger PlayerProfile::*field;
  };
  const Case cases[] = {
      {"gold", &DevCommands::AddGold, &PlayerProfile::currentGold},
      {"diamonds", &DevCommands::AddDiamonds, &PlayerProfile::currentDiamond},
      {"train tickets", &DevCommands::AddTrainTickets, &PlayerProfile::trainTicket},
  };
  for (const Case& c : cases) {
    // A copy, not a reference: the command changes this very field, and the sum below needs the
    // old value.
    const engine::BigInteger before = (*w.player).*c.field;
    // Thirty digits do not fit a 64-bit integer, so passing the amount through a built-in integer
    // type anywhere on the way would break the equality below.
    const engine::BigInteger huge = engine::BigInteger::Parse("123456789012345678901234567890");
    EXPECT_TRUE(c.add(huge)) << c.name;
    EXPECT_EQ((*w.player).*c.field, before + huge) << c.name;
  }
}

TEST_F(DevCommandsTest, AddingGoldTellsTheGoldCounter) {
  w.Prepare();
  struct Listener {
    void OnGold(GoldChangedEvent& e) { seen.push_back(e.curGold); }
    std::vector<engine::BigInteger> seen;
  } listener;
  auto& events = Kestrel::Core::Runtime::EventManager::Instance();
  events.AddListener(&listener, &Listener::OnGold);
  ASSERT_TRUE(DevCommands::AddGold(engine::BigInteger(500)));
  // The listener lives on this test's stack while the event manager is reached through a
  // singleton, so the registration has to end before the listener does.
  events.RemoveListener(&listener, &Listener::OnGold);
  ASSERT_EQ(listener.seen.size(), 1u);
  // The event carries the new total, not the 500 that were added.
  EXPECT_EQ(listener.seen[0], w.player->currentGold);
}

TEST_F(DevCommandsTest, AmountsBelowOneAreRefusedAndChangeNothing) {
  w.Prepare();
  // Names the error text that this test provokes on purpose through both refused commands.
  w.expectedErrors = {"must be more than 0"};
  const engine::BigInteger gold = w.player->currentGold;
  const engine::BigInteger diamonds = w.player->currentDiamond;
  EXPECT_FALSE(DevCommands::AddGold(engine::BigInteger(0)));
  EXPECT_FALSE(DevCommands::AddDiamonds(engine::BigInteger(-5)));
  EXPECT_EQ(w.player->currentGold, gold);
  EXPECT_EQ(w.player->currentDiamond, diamonds);
  // The message names the currency and the refused amount, so the zero gold above does not match
  // this text and the count stays at one.
  EXPECT_EQ(w.eng.GetLog().Count(engine::LogLevel::Error, "the diamonds to add must be more than 0, got -5"), 1u);
}

TEST(DevCommandsNoGame, WithoutAProfileNothingIsAdded) {
  // An engine with no game loaded on it: the commands have to find out for themselves that there
  // is no profile or battle controller, and report it instead of using a null pointer. A missing
  // profile is logged as an error, a missing battle as a warning.
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  EXPECT_FALSE(DevCommands::AddTrainTickets(engine::BigInteger(3)));
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Error, "no player profile is loaded"), 1u);
  EXPECT_FALSE(DevCommands::WinLevel());
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Warning, "win level: no battle controller"), 1u);
}

TEST_F(DevCommandsTest, WinEndsTheBattleAsWonWithItsRewards) {
  w.Prepare();
  w.Play();
  // Read after Play and before the win, so the difference at the end comes from the win's rewards.
  const engine::BigInteger diamonds = w.player->currentDiamond;
  const LevelRewardList rewards = w.stages->GetLevelReward(1, 1);
  ASSERT_TRUE(DevCommands::WinLevel());
  EXPECT_EQ(w.controller->state, GameState::GameOver);
  EXPECT_TRUE(w.controller->postBattleEvent.isVictory);
  EXPECT_EQ(w.player->currentGameLevel, 2);
  EXPECT_EQ(w.tracking->Starting("event finish_level"), std::vector<std::string>{"event finish_level level=1-1 result=Win"});
  engine::BigInteger diamondReward(0);
  // The list may hold several diamond entries or none, so they are summed. With none the sum stays
  // 0 and the balance is expected not to move.
  for (const auto& [type, amount] : rewards) {
    if (type == ItemType::Diamond) diamondReward += amount;
  }
  EXPECT_EQ(w.player->currentDiamond, diamonds + diamondReward);
  // A pending action that converts to true means the result screen has something to press.
  // LoseLevel's test presses it to start the retry.
  EXPECT_TRUE(static_cast<bool>(w.controller->PendingResultAction()));

  // Once over, a second win is refused: it would advance the campaign twice.
  EXPECT_FALSE(DevCommands::WinLevel());
  EXPECT_EQ(w.player->currentGameLevel, 2);
  EXPECT_EQ(w.eng.GetLog().Count(engine::LogLevel::Warning, "win level: only during a normal-mode battle"), 1u);
}

TEST_F(DevCommandsTest, LoseEndsTheBattleAsLostAndTheRetryReplaysTheLevel) {
  w.Prepare();
  w.Play();
  ASSERT_TRUE(DevCommands::LoseLevel());
  EXPECT_EQ(w.controller->state, GameState::GameOver);
  EXPECT_FALSE(w.controller->postBattleEvent.isVictory);
  EXPECT_EQ(w.player->currentGameLevel, 1);
  EXPECT_EQ(w.tracking->Starting("event finish_level"), std::vector<std::string>{"event finish_level level=1-1 result=Lose"});
  // Pressing the result action after a loss goes straight back to the Battle state on the same
  // level, without WaitForBattle.
  ASSERT_TRUE(w.controller->PressPendingResultAction());
  EXPECT_EQ(w.controller->state, GameState::Battle);
  EXPECT_EQ(w.controller->curLevel.level, 1);
}

TEST_F(DevCommandsTest, SkipStartsTheNextLevelWithoutResultOrRewards) {
  w.Prepare();
  w.Play();
  // One kill makes the kill count non-zero, so the zero checked after the skip shows that it was
  // reset. The balances are read after the kill, which keeps anything it paid out of the
  // comparison.
  ASSERT_TRUE(w.KillNormal(1));
  const engine::BigInteger gold = w.player->currentGold;
  const engine::BigInteger diamonds = w.player->currentDiamond;
  ASSERT_TRUE(DevCommands::SkipLevel());
  EXPECT_EQ(w.player->currentGameLevel, 2);
  // The profile and the current level have moved on as soon as SkipLevel returns, but the new
  // level's zombies are counted only after WaitForBattle.
  EXPECT_EQ(w.controller->curLevel.level, 2);
  w.WaitForBattle();
  EXPECT_EQ(w.controller->killZombieCount, 0);
  EXPECT_EQ(static_cast<int>(w.LiveNormalZombies().size()), w.Level(1, 2).initEnemy);
  EXPECT_EQ(w.player->currentGold, gold);
  EXPECT_EQ(w.player->currentDiamond, diamonds);
  EXPECT_TRUE(w.tracking->Starting("event finish_level").empty());
  // The skip logs no finish_level for the level left behind, yet the next level still logs its
  // normal start.
  EXPECT_EQ(w.tracking->Starting("event play_level").back(), "event play_level level=1-2");
  EXPECT_FALSE(w.controller->PendingResultAction());
}

TEST_F(DevCommandsTest, ASkippedBossFightLeavesNoTimerToEndTheNextLevel) {
  w.Prepare();
  LevelData& level = w.Level(1, 5);
  // These values have to be in place before Play. Two kills then bring on the boss, and the boss
  // fight lasts 3 seconds.
  level.targetEnemyKill = 2;
  w.config->bossFightTime = 3;
  w.player->currentGameLevel = 5;
  w.Play();
  ASSERT_TRUE(w.KillNormal(2));
  ASSERT_TRUE(w.controller->isBossLevel);
  // Makes sure that the countdown really runs before the skip; otherwise finding it stopped
  // afterwards would prove nothing.
  ASSERT_TRUE(BattleWorld::Running(w.controller->bossFightCountDown));

  ASSERT_TRUE(DevCommands::SkipLevel());
  // Skipping from level 5 of stage 1 wraps to level 1 of stage 2.
  EXPECT_EQ(w.player->currentGameStage, 2);
  EXPECT_EQ(w.player->currentGameLevel, 1);
  EXPECT_FALSE(BattleWorld::Running(w.controller->bossFightCountDown));
  w.WaitForBattle();
  EXPECT_FALSE(w.controller->isBossLevel);
  EXPECT_FALSE(w.controller->isBossLevelLost);
  // Longer than the boss fight's time, shorter than the new level's.
  ASSERT_GT(w.Level(2, 1).timeOut, 5);
  // A boss countdown of 3 seconds left running would end within these 4 and take the new level out
  // of the Battle state, while the level's own limit of more than 5 seconds cannot interfere.
  w.Advance(4);
  EXPECT_EQ(w.controller->state, GameState::Battle);
  EXPECT_TRUE(w.tracking->Starting("event finish_level").empty());
}

TEST_F(DevCommandsTest, SkipIsRefusedOnTheResultScreen) {
  w.Prepare();
  w.Play();
  // Losing is the quick way to the result screen; the skip must then leave the level number as it
  // is.
  ASSERT_TRUE(DevCommands::LoseLevel());
  EXPECT_FALSE(DevCommands::SkipLevel());
  EXPECT_EQ(w.player->currentGameLevel, 1);
}

TEST(DevCommandsAds, SimulatedAdsGrantAtOnceAndStoppingRestoresTheDoor) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  RewardedVideo& video = RewardedVideo::Of(eng);
  int realShows = 0;
  // Stands in for the real way to show a video: it counts the calls and reports that nothing was
  // shown, without touching the reward callback.
  video.show = [&realShows](RewardedVideo::RewardCallback) {
    ++realShows;
    return false;  // no fill
  };
  int rewards = 0;
  EXPECT_FALSE(video.Show("test", [&rewards] { ++rewards; }));

  DevCommands::SetSimulateAds(eng, true);
  EXPECT_TRUE(DevCommands::SimulatingAds(eng));
  EXPECT_TRUE(video.Show("test", [&rewards] { ++rewards; }));
  // The reward has arrived by the time Show returns, with no engine step in between.
  EXPECT_EQ(rewards, 1);
  // If the second switch-on saved the current show function again, it would save the simulated
  // one, and switching off could no longer bring back the counting function.
  DevCommands::SetSimulateAds(eng, true);  // twice on: the real door is still kept
  EXPECT_EQ(realShows, 1);

  DevCommands::SetSimulateAds(eng, false);
  EXPECT_FALSE(DevCommands::SimulatingAds(eng));
  EXPECT_FALSE(video.Show("test", [&rewards] { ++rewards; }));
  // The count rises from 1 to 2, which proves that the original function is back in place and was
  // not called while ads were simulated.
  EXPECT_EQ(realShows, 2);
  EXPECT_EQ(rewards, 1);
}

TEST(DevCommandsAds, WithTheAdManagerTheToggleIsItsSimulatedAds) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  // Registers an ad manager with its ad module turned off, so a video can pay out here only
  // through the simulation.
  RegisterAds(eng, engine::Settings::FromJson(nlohmann::json{{"ads", {{"module", "off"}}}}));
  Kestrel::Ads::AdManager* ads = Kestrel::Ads::AdManager::Of(eng);
  ASSERT_NE(ads, nullptr);
  RewardedVideo& video = RewardedVideo::Of(eng);
  int rewards = 0;
  EXPECT_FALSE(video.Show("test", [&rewards] { ++rewards; })) << "no ad network: nothing plays";

  DevCommands::SetSimulateAds(eng, true);
  // With a manager present the toggle sets the manager's own flag, and SimulatingAds agrees with
  // it.
  EXPECT_TRUE(ads->isFakeAds);
  EXPECT_TRUE(DevCommands::SimulatingAds(eng));
  EXPECT_TRUE(video.Show("test", [&rewards] { ++rewards; }));
  EXPECT_EQ(rewards, 1);

  DevCommands::SetSimulateAds(eng, false);
  EXPECT_FALSE(DevCommands::SimulatingAds(eng));
  // Switching off restores the state from before: nothing plays and the reward count stays at 1.
  EXPECT_FALSE(video.Show("test", [&rewards] { ++rewards; }));
  EXPECT_EQ(rewards, 1);
}

}  // namespace
