// The normal battle's level loop, played headless on the shipped data through the calls and
// buttons a player uses: wins by kills, the boss fight of a stage's last level, losses by time and
// by boss time, and the untimed retry of a lost boss fight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "controller_test_support.h"
#include "data/enums/item_enums.h"

namespace {

using controller_test::BattleWorld;

class GameControllerFlowTest : public ::testing::Test {
 protected:
  std::vector<std::string> Finishes() const { return w.tracking->Starting("event finish_level"); }

  BattleWorld w;
};

engine::BigInteger RewardOf(const LevelRewardList& rewards, ItemType type) {
  for (const auto& [t, amount] : rewards) {
    if (t == type) return amount;
  }
  return engine::BigInteger(0);
}

TEST_F(GameControllerFlowTest, TheKillTargetWinsAtOnceAndTheContinueStartsTheNextLevel) {
  w.Prepare();
  w.Level(1, 1).targetEnemyKill = 3;
  std::vector<int> shownTimes;
  w.EnterGameplay([&](GameControllerLinks& links) { links.showLevelTime = [&](int t) { shownTimes.push_back(t); }; });
  w.WaitForBattle();
  EXPECT_EQ(w.tracking->Starting("event play_level"), std::vector<std::string>{"event play_level level=1-1"});
  EXPECT_EQ(w.controller->curLevel.level, 1);
  EXPECT_TRUE(w.train->IsMoving());

  const LevelRewardList rewards = w.stages->GetLevelReward(1, 1);
  const engine::BigInteger diamonds = w.player->currentDiamond;
  const engine::BigInteger tickets = w.player->trainTicket;
  const engine::BigInteger gold = w.player->currentGold;

  // The third kill ends the battle; the fourth, in the same frame, is not counted.
  ASSERT_TRUE(w.KillNormal(4));
  EXPECT_EQ(w.controller->state, GameState::GameOver);
  EXPECT_EQ(w.controller->killZombieCount, 3);
  EXPECT_EQ(Finishes(), std::vector<std::string>{"event finish_level level=1-1 result=Win"});
  EXPECT_TRUE(w.controller->postBattleEvent.isVictory);
  EXPECT_FALSE(w.train->IsMoving());
  EXPECT_FALSE(w.train->CanFireNow());
  EXPECT_EQ(w.player->currentGameStage, 1);
  EXPECT_EQ(w.player->currentGameLevel, 2);
  EXPECT_EQ(w.controller->curLevel.level, 2);

  // No win screen: its rewards are paid into the profile, its continue waits to be pressed.
  EXPECT_EQ(w.player->currentDiamond, diamonds + RewardOf(rewards, ItemType::Diamond));
  EXPECT_EQ(w.player->trainTicket, tickets + RewardOf(rewards, ItemType::TrainTicket));
  EXPECT_GE(w.player->currentGold, gold + RewardOf(rewards, ItemType::Gold));
  ASSERT_TRUE(static_cast<bool>(w.controller->PendingResultAction()));

  // Pressed in the same frame. Level 2 is on the same map: it starts at once, without the
  // transition or the pause.
  shownTimes.clear();
  ASSERT_TRUE(w.controller->PressPendingResultAction());
  EXPECT_EQ(w.controller->state, GameState::Battle);
  w.HoldFire();
  EXPECT_EQ(w.controller->killZombieCount, 0);
  EXPECT_EQ(static_cast<int>(w.LiveNormalZombies().size()), w.Level(1, 2).initEnemy);
  EXPECT_EQ(w.tracking->Starting("event play_level").back(), "event play_level level=1-2");
  EXPECT_FALSE(w.controller->PendingResultAction());

  // The new level's timer counts whole seconds, once: the old timer was still in the manager's
  // list when the new one was launched.
  w.Advance(1.5);
  const int timeOut = static_cast<int>(w.Level(1, 2).timeOut);
  EXPECT_EQ(shownTimes, (std::vector<int>{timeOut, timeOut - 1}));
}

TEST_F(GameControllerFlowTest, KillsOutsideABattleAreIgnored) {
  w.Prepare();
  w.Level(1, 1).targetEnemyKill = 2;
  w.Play();
  ASSERT_TRUE(w.KillNormal(2));
  ASSERT_EQ(w.controller->state, GameState::GameOver);
  w.Advance(2);
  EXPECT_EQ(w.controller->state, GameState::GameOver) << "the continue is not pressed for the player";
  // The zombies left on the field die after the battle: nothing is counted and nothing ends again.
  for (Soldier* s : w.LiveNormalZombies()) BattleWorld::Kill(s);
  EXPECT_EQ(w.controller->killZombieCount, 2);
  EXPECT_EQ(Finishes().size(), 1u);
  EXPECT_EQ(w.player->currentGameLevel, 2);
}

TEST_F(GameControllerFlowTest, AKillTargetReachedJustAfterTheTimerShowedZeroStartsTheBossFight) {
  w.Prepare();
  const int lastLevel = static_cast<int>(w.stages->GetStageData(1)->levels.size());
  LevelData& level = w.Level(1, lastLevel);
  level.timeOut = 2;
  level.targetEnemyKill = 2;
  level.initEnemy = 5;
  w.player->currentGameLevel = lastLevel;
  bool zeroShown = false;
  w.EnterGameplay([&](GameControllerLinks& links) { links.showLevelTime = [&](int t) { zeroShown |= t == 0; }; });
  w.WaitForBattle();
  for (int guard = 0; !zeroShown && guard < 600; ++guard) w.eng.Step(controller_test::FRAME);
  ASSERT_TRUE(zeroShown);
  ASSERT_EQ(w.controller->state, GameState::Battle) << "the timer reports its end on the next frame";
  ASSERT_TRUE(w.KillNormal(2));
  ASSERT_TRUE(w.controller->isBossLevel);
  w.Advance(0.5);
  EXPECT_EQ(w.controller->state, GameState::Battle) << "the finished level timer must not end the boss fight";
  EXPECT_FALSE(w.controller->isBossLevelLost);
  EXPECT_TRUE(Finishes().empty());
}

TEST_F(GameControllerFlowTest, TheLastLevelsKillTargetStartsTheBossFightAndTheBossWinsTheStage) {
  w.Prepare();
  const int lastLevel = static_cast<int>(w.stages->GetStageData(4)->levels.size());
  LevelData& level = w.Level(4, lastLevel);
  level.initEnemy = 20;
  level.maxEnemy = 25;
  level.targetEnemyKill = 20;
  w.player->currentGameStage = 4;
  w.player->currentGameLevel = lastLevel;
  std::vector<bool> interstitials;
  std::vector<int> bossTimes;
  w.EnterGameplay([&](GameControllerLinks& links) {
    links.setShouldShowInter = [&](bool on) { interstitials.push_back(on); };
    links.showBossTime = [&](int t) { bossTimes.push_back(t); };
  });
  w.WaitForBattle();

  ASSERT_TRUE(w.KillNormal(19));
  EXPECT_FALSE(w.controller->isBossLevel);
  EXPECT_TRUE(BattleWorld::Running(w.controller->levelCountDown));
  EXPECT_EQ(w.LiveBoss(), nullptr);

  ASSERT_TRUE(w.KillNormal(1));
  EXPECT_EQ(w.controller->state, GameState::Battle);
  EXPECT_TRUE(w.controller->isBossLevel);
  EXPECT_FALSE(BattleWorld::Running(w.controller->levelCountDown));
  EXPECT_TRUE(BattleWorld::Running(w.controller->bossFightCountDown));
  EXPECT_EQ(bossTimes, std::vector<int>{w.config->bossFightTime});
  EXPECT_FALSE(w.train->IsMoving());
  EXPECT_TRUE(Finishes().empty());
  BossZombie* boss = w.LiveBoss();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(w.controller->bossCount, 1);
  EXPECT_NEAR(glm::distance(boss->GetTransform().Position(), w.train->GetTransform().Position()), 10.f, 0.01f);

  // Normal zombies keep coming during the fight.
  const std::size_t before = w.LiveNormalZombies().size();
  w.Advance(w.config->spawnZombieInterval + 0.1);
  EXPECT_GT(w.LiveNormalZombies().size(), before);

  BattleWorld::Kill(boss);
  EXPECT_EQ(w.controller->state, GameState::GameOver);
  EXPECT_EQ(Finishes(), std::vector<std::string>{"event finish_level level=4-boss result=Win"});
  EXPECT_FALSE(BattleWorld::Running(w.controller->bossFightCountDown));
  EXPECT_FALSE(w.controller->isBossLevelLost);
  EXPECT_EQ(w.player->currentGameStage, 5);
  EXPECT_EQ(w.player->currentGameLevel, 1);
  EXPECT_EQ(w.controller->curStage.stage, 5);
  EXPECT_EQ(w.controller->curLevel.level, 1);
  // Start, then the new stage re-evaluates the interstitial switch.
  EXPECT_EQ(interstitials, (std::vector<bool>{4 >= w.config->levelShowInterAds, 5 >= w.config->levelShowInterAds}));

  ASSERT_TRUE(w.controller->PressPendingResultAction());
  w.WaitForBattle();
  EXPECT_EQ(w.tracking->Starting("event play_level").back(), "event play_level level=5-1");
}

TEST_F(GameControllerFlowTest, ALostBossFightIsRetriedWithoutTimerUntilTheButtonStartsIt) {
  w.Prepare();
  LevelData& level = w.Level(1, 5);
  level.targetEnemyKill = 2;
  level.timeOut = 3;
  w.config->bossFightTime = 3;
  w.player->currentGameLevel = 5;
  std::vector<bool> timeLimited;
  std::vector<int> bossTimes;
  w.EnterGameplay([&](GameControllerLinks& links) {
    links.setBattlePanelInfo = [&](int, int, const LevelData&, bool limited) { timeLimited.push_back(limited); };
    links.showBossTime = [&](int t) { bossTimes.push_back(t); };
  });
  w.WaitForBattle();
  ASSERT_TRUE(w.KillNormal(2));
  ASSERT_TRUE(w.controller->isBossLevel);

  // The boss outlives its time.
  w.Advance(5);
  EXPECT_EQ(w.controller->state, GameState::GameOver);
  EXPECT_EQ(Finishes(), std::vector<std::string>{"event finish_level level=1-boss result=Lose"});
  EXPECT_TRUE(w.controller->isBossLevelLost);
  EXPECT_EQ(w.player->currentGameLevel, 5);

  // The retry replays the level without a timer; the kill target does nothing.
  ASSERT_TRUE(w.controller->PressPendingResultAction());
  EXPECT_EQ(w.controller->state, GameState::Battle);
  w.HoldFire();
  EXPECT_EQ(timeLimited, (std::vector<bool>{true, false}));
  EXPECT_FALSE(w.controller->isBossLevel);
  EXPECT_EQ(w.LiveBoss(), nullptr) << "the lost boss went back to its pool";
  EXPECT_FALSE(BattleWorld::Running(w.controller->levelCountDown));
  EXPECT_FALSE(BattleWorld::Running(w.controller->bossFightCountDown));
  ASSERT_TRUE(w.KillNormal(3));
  w.Advance(5);
  EXPECT_EQ(w.controller->state, GameState::Battle);
  EXPECT_FALSE(w.controller->isBossLevel);
  EXPECT_EQ(Finishes().size(), 1u);

  // The battle panel's button: the boss fight, with double time while its tutorial runs.
  w.controller->links.tutorialInProgress = [] { return std::string("UseSummonBossFirstTime"); };
  w.controller->StartBossLevel();
  EXPECT_TRUE(w.controller->isBossLevel);
  EXPECT_TRUE(BattleWorld::Running(w.controller->bossFightCountDown));
  EXPECT_EQ(bossTimes, (std::vector<int>{3, 6}));
  ASSERT_NE(w.LiveBoss(), nullptr);
  w.controller->StartBossLevel();  // a second press while the fight runs
  EXPECT_EQ(w.controller->bossCount, 1);
  w.Advance(4);
  EXPECT_EQ(w.controller->state, GameState::Battle);

  BattleWorld::Kill(w.LiveBoss());
  EXPECT_EQ(Finishes().back(), "event finish_level level=1-boss result=Win");
  EXPECT_FALSE(w.controller->isBossLevelLost);
  EXPECT_EQ(w.player->currentGameStage, 2);
  EXPECT_EQ(w.player->currentGameLevel, 1);
}

TEST_F(GameControllerFlowTest, TheLevelTimerRunningOutLosesAndTheRetryReplaysTheLevel) {
  w.Prepare();
  w.Level(1, 1).timeOut = 3;
  w.Level(1, 1).targetEnemyKill = 100;
  std::vector<int> shownTimes;
  w.EnterGameplay([&](GameControllerLinks& links) { links.showLevelTime = [&](int t) { shownTimes.push_back(t); }; });
  w.WaitForBattle();
  ASSERT_TRUE(w.KillNormal(1));

  w.Advance(5);
  EXPECT_EQ(w.controller->state, GameState::GameOver);
  EXPECT_EQ(Finishes(), std::vector<std::string>{"event finish_level level=1-1 result=Lose"});
  EXPECT_FALSE(w.controller->postBattleEvent.isVictory);
  EXPECT_EQ(shownTimes, (std::vector<int>{3, 2, 1, 0})) << "the time below 0 is not shown";
  EXPECT_EQ(w.player->currentGameLevel, 1);
  EXPECT_FALSE(w.controller->isBossLevelLost);

  // Retried straight away: the same level, the same map, a fresh timer that runs its full time.
  ASSERT_TRUE(w.controller->PressPendingResultAction());
  EXPECT_EQ(w.controller->state, GameState::Battle);
  w.HoldFire();
  EXPECT_EQ(w.controller->killZombieCount, 0);
  EXPECT_EQ(static_cast<int>(w.LiveNormalZombies().size()), w.Level(1, 1).initEnemy);
  EXPECT_TRUE(BattleWorld::Running(w.controller->levelCountDown));
  w.Advance(2.5);
  EXPECT_EQ(w.controller->state, GameState::Battle);
  w.Advance(2.5);
  EXPECT_EQ(Finishes().size(), 2u);
  EXPECT_EQ(w.player->currentGameLevel, 1);
}

}  // namespace
