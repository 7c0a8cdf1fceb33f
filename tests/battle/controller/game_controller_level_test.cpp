// The battle controller's level set-up on the shipped data: the map change under the cloud
// transition, zombies placed beside the track and topped up to the level's maximum, a player who
// quits in the middle of a level, and the extra modes refused while none is registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "app/loading_ui.h"
#include "battle/map/map_controller.h"
#include "controller_test_support.h"
#include "data/enemy_data.h"
#include "engine/big_integer.h"
#include "engine/track/spline_follower.h"
#include "engine/ui/canvas.h"
#include "progression/upgrade_manager.h"

namespace {

using controller_test::BattleWorld;
using controller_test::FRAME;

// The first two levels get different map ids, so going from 1-1 to 1-2 has to swap scenes, and a
// kill target of 1 lets a single kill end the first level.
TEST(GameControllerLevelTest, AMapChangeRunsUnderTheCloudsAndReplacesTheOldMap) {
  BattleWorld w;
  w.Prepare();
  w.Level(1, 1).targetEnemyKill = 1;
  w.Level(1, 1).mapId = 1;
  w.Level(1, 2).mapId = 2;
  const std::string firstMap = w.config->GetMap(1);
  const std::string secondMap = w.config->GetMap(2);
  // If both ids led to one scene name, no map change would happen and the scene checks below could
  // not tell old from new.
  ASSERT_NE(firstMap, secondMap);

  // Filled in by the callback, which has to have run by the time EnterGameplay returns, because
  // the pointer is dereferenced straight afterwards. The callback leaves the links alone and just
  // uses the moment to build a canvas with the loading screen on it.
  LoadingUI* loading = nullptr;
  w.EnterGameplay([&](GameControllerLinks&) {
    engine::GameObject& canvas = w.eng.CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    loading = &LoadingUI::Create(canvas.GetTransform());
  });
  // The first level loads its map under the clouds too.
  EXPECT_TRUE(loading->IsShown());
  double start = w.eng.GetTime().RealtimeSinceStartup();
  w.WaitForBattle();
  EXPECT_GE(w.eng.GetTime().RealtimeSinceStartup() - start, 3.0) << "clouds in, clouds out, then 1 s";
  EXPECT_FALSE(loading->IsShown());
  EXPECT_EQ(w.controller->currentMap, firstMap);
  ASSERT_NE(w.eng.GetSceneByName(firstMap), nullptr);

  ASSERT_TRUE(w.KillNormal(1));
  ASSERT_TRUE(w.controller->PressPendingResultAction());
  EXPECT_NE(w.controller->state, GameState::Battle);
  EXPECT_TRUE(loading->IsShown());
  // The clock restarts at the button press, so the 3 s below cover the second transition alone.
  start = w.eng.GetTime().RealtimeSinceStartup();
  bool bothLoaded = false;
  // The 10 s limit turns a transition that hangs into a failed assertion below instead of an
  // endless loop.
  while (w.controller->state != GameState::Battle && w.eng.GetTime().RealtimeSinceStartup() - start < 10) {
    w.eng.Step(FRAME);
    // Sampled after each step and latched, because an overlap of the two scenes could last a few
    // frames and leave no trace in the final state.
    bothLoaded |= w.eng.GetSceneByName(firstMap) && w.eng.GetSceneByName(secondMap);
  }
  ASSERT_EQ(w.controller->state, GameState::Battle);
  EXPECT_GE(w.eng.GetTime().RealtimeSinceStartup() - start, 3.0);
  EXPECT_FALSE(bothLoaded) << "the old map goes before the new one comes";
  EXPECT_EQ(w.eng.GetSceneByName(firstMap), nullptr);
  engine::Scene* second = w.eng.GetSceneByName(secondMap);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(w.controller->currentMap, secondMap);

  // The train rides the new map's track, from its start.
  MapController* map = MapController::ExistingInstance();
  ASSERT_NE(map, nullptr);
  // Checking the scene as well as the pointer shows that the instance belongs to the second map
  // and is not a leftover of the first.
  EXPECT_EQ(map->GetGameObject().GetScene(), second);
  ASSERT_NE(w.controller->splineComputer.Get(), nullptr);
  EXPECT_EQ(w.controller->splineComputer.Get(), map->splineComputer.Get());
  // Controller, map and train have to agree on one spline. A follower still holding the first
  // map's track would refer to a scene that is gone.
  EXPECT_EQ(w.train->SplineFollower()->Spline(), map->splineComputer.Get());
  // A small range rather than exactly 0, since the train may already have rolled a little when the
  // loop notices the battle state.
  EXPECT_LT(w.train->SplineFollower()->Percent(), 0.05);
  EXPECT_EQ(w.tracking->Starting("event play_level").back(), "event play_level level=1-2");
}

// From stage 206 of the shipped campaign a zombie's health is beyond int: the log said
// "hp -2147483648" for 206-2.
TEST(GameControllerLevelTest, AZombieFarIntoTheGeneratedStagesLogsItsWholeHealth) {
  BattleWorld w;
  w.Prepare();
  w.player->currentGameStage = 206;
  w.player->currentGameLevel = 2;
  w.Play();
  const std::vector<Soldier*> zombies = w.LiveNormalZombies();
  ASSERT_FALSE(zombies.empty());
  float highest = 0;
  for (Soldier* z : zombies) {
    ASSERT_TRUE(std::isfinite(z->info.Hp));
    highest = std::max(highest, z->info.Hp);
    // The text runs on to the opening bracket, so the whole number has to match: a log cut to "hp
    // 12" would not pass for "hp 123 (".
    const std::string logged = "spawned, hp " + engine::BigInteger::FromDouble(z->info.Hp).ToString() + " (";
    EXPECT_GE(w.eng.GetLog().Count(engine::LogLevel::Info, logged), 1u) << logged;
  }
  // As a float the literal rounds up to 2147483648, one more than the largest int. Being strictly
  // above it proves that the stage really exercises values an int can't hold.
  EXPECT_GT(highest, 2147483647.f);
  EXPECT_EQ(w.eng.GetLog().Count(engine::LogLevel::Info, "spawned, hp -"), 0u);
}

// The kill target and time limit of 100 keep the level from ending during the roughly 10.5 s this
// test plays, so the counts change through spawns and the one kill alone.
TEST(GameControllerLevelTest, ZombiesStartBesideTheTrackAndAreToppedUpToTheLevelsMaximum) {
  BattleWorld w;
  w.Prepare();
  LevelData& level = w.Level(1, 1);
  level.initEnemy = 5;
  level.maxEnemy = 8;
  level.targetEnemyKill = 100;
  level.timeOut = 100;
  w.config->spawnZombieInterval = 2;
  w.Play();

  ASSERT_EQ(w.controller->currentZombieCount, 5);
  EXPECT_EQ(w.controller->spawnedZombieCount, 5);
  const std::vector<Soldier*> first = w.LiveNormalZombies();
  ASSERT_EQ(first.size(), 5u);
  engine::SplineComputer* track = w.controller->splineComputer.Get();
  ASSERT_NE(track, nullptr);
  const auto enemies = w.gm->GetData<EnemyData>();
  for (Soldier* z : first) {
    // Spawned 10 to 15 to the left of the point of the track it walks to, facing the track's right.
    const glm::vec3 position = z->GetTransform().Position();
    // Projecting the destination onto the track and evaluating there gives the nearest track
    // point. A gap under 0.05 means the zombie walks to the track itself, and the sample's right
    // vector is then the one valid at that spot.
    const engine::SplineSample onTrack = track->Evaluate(track->Project(z->destination));
    EXPECT_LT(glm::distance(onTrack.position, z->destination), 0.05f);
    const float distance = glm::distance(position, z->destination);
    EXPECT_GE(distance, 10.f - 0.01f);
    EXPECT_LE(distance, 15.f + 0.01f);
    // A negative dot product with the right vector puts the spawn point on the left side, whatever
    // way the track runs there.
    EXPECT_LT(glm::dot(position - z->destination, onTrack.right), 0.f);
    EXPECT_EQ(z->team, TeamType::Enemy);
    EXPECT_FALSE(z->isBoss);
    const RawEnemy* stats = enemies->GetEnemyData(EnemyType::ZombieSmall1);
    ASSERT_NE(stats, nullptr);
    EXPECT_FLOAT_EQ(z->info.Hp, stats->BaseHp * level.hpBonusMultiplier);
    EXPECT_FLOAT_EQ(z->info.gold, stats->BaseGold * level.goldBonusMultiplier);
    EXPECT_FLOAT_EQ(z->info.Damage, 0.f);
  }

  // One more every 2 s until 8 stand.
  w.Advance(0.5);
  // The half second before the loop puts the checks at about 2.5, 4.5, 6.5 and 8.5 s, between the
  // 2 s spawn moments, so a frame of rounding can't change a count. The repeated 8 shows that the
  // maximum holds.
  const std::vector<int> expected{6, 7, 8, 8};
  for (int count : expected) {
    w.Advance(2);
    EXPECT_EQ(w.controller->currentZombieCount, count);
    EXPECT_EQ(static_cast<int>(w.LiveNormalZombies().size()), count);
  }
  // A kill makes room for the next one.
  ASSERT_TRUE(w.KillNormal(1));
  EXPECT_EQ(w.controller->currentZombieCount, 7);
  w.Advance(2);
  EXPECT_EQ(w.controller->currentZombieCount, 8);
  // This counter is a running total that a kill does not lower: 5 at the start, 3 top-ups and 1
  // replacement make 9, while 8 are standing.
  EXPECT_EQ(w.controller->spawnedZombieCount, 9);
  EXPECT_EQ(w.controller->killZombieCount, 1);

  // No extra-mode controller is registered yet: the battle goes on.
  w.expectedErrors = {"no controller for the mode BossHunt"};
  // The refusal must leave no half-made switch behind: the mode, both on the controller and
  // through the free function, and the battle state stay as they were.
  EXPECT_FALSE(w.controller->StartExtraMode(GameMode::BossHunt, 1));
  EXPECT_TRUE(w.eng.GetLog().Contains(engine::LogLevel::Error, "no controller for the mode BossHunt"));
  EXPECT_EQ(w.controller->GetExtraModeController(GameMode::BossHunt), nullptr);
  EXPECT_EQ(w.controller->gameMode, GameMode::Normal);
  EXPECT_EQ(CurrentGameMode(), GameMode::Normal);
  EXPECT_EQ(w.controller->state, GameState::Battle);
}

// Two worlds are built one after the other on the same preferences file. The inner scope destroys
// the first before the second opens, so the file is what carries progress across.
TEST(GameControllerLevelTest, APlayerWhoQuitsMidLevelFindsTheSameLevelGoldAndWagons) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // saves, and removing the folder first clears what an earlier run with the same id may have
  // left.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("caboose_controller_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  const std::filesystem::path file = folder / "prefs.db";

  int stage = 0, level = 0;
  engine::BigInteger gold;
  std::vector<int> wagons;
  {
    BattleWorld first(file);
    first.Prepare();
    first.player->currentGameLevel = 3;
    // Enough gold for the wagon bought below, so the saved wagon list differs from the one a new
    // profile starts with.
    first.player->AddGold(engine::BigInteger(100000));
    first.EnterGameplay();
    first.WaitForBattle();
    const std::size_t before = first.train->WagonLevels().size();
    ASSERT_TRUE(UpgradeManager::Instance().CheckUpgrade(UpgradeType::BuyWagon, false));
    EXPECT_GT(first.train->WagonLevels().size(), before);
    ASSERT_TRUE(first.KillNormal(2));
    // Taken after the purchase and the kills, which may change gold and wagons, and copied into
    // outer variables because the first world ends with this scope.
    stage = first.player->currentGameStage;
    level = first.player->currentGameLevel;
    gold = first.player->currentGold;
    wagons = first.player->wagons;
    // The profile and the train must agree before saving, or the comparison after the reload would
    // not say which of them was restored.
    EXPECT_EQ(wagons, first.train->WagonLevels());
    // The window's close: the game manager saves on quit.
    first.gm->OnApplicationQuit();
  }

  BattleWorld again(file);
  again.Prepare();
  again.EnterGameplay();
  again.WaitForBattle();
  EXPECT_EQ(again.player->currentGameStage, stage);
  EXPECT_EQ(again.player->currentGameLevel, level);
  EXPECT_EQ(again.controller->curLevel.level, 3);
  EXPECT_EQ(again.player->currentGold, gold);
  EXPECT_EQ(again.player->wagons, wagons);
  EXPECT_EQ(again.train->WagonLevels(), wagons);
  EXPECT_EQ(again.tracking->Starting("event play_level").back(), "event play_level level=1-3");
  std::filesystem::remove_all(folder);
}

}  // namespace
