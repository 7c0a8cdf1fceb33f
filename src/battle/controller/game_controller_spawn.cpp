// The battle controller's zombies: the spawn loop, placing and setting up a zombie or boss, the kill
// count, the boss fight and the wagons the upgrades buy.
#include <string>

#include <glm/geometric.hpp>

#include "app/game_manager.h"
#include "audio/sound_manager.h"
#include "battle/controller/game_controller.h"
#include "battle/core/agent.h"
#include "battle/map/camera_controller.h"
#include "battle/train/train.h"
#include "battle/units/boss_zombie.h"
#include "battle/units/soldier.h"
#include "core/pool/fast_pool_extension.h"
#include "data/enemy_data.h"
#include "engine/schema/enum_names.h"
#include "data/game_config.h"
#include "engine/big_integer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profiles/player_profile.h"
#include "profiles/tutorial_profile.h"
#include "progression/upgrade_manager.h"

using Kestrel::Core::Runtime::FastPoolExtension;

namespace {

constexpr const char* LOG = "battle";
constexpr float BUY_WAGON_VOLUME = 1.f;
constexpr const char* BOSS_TUTORIAL = "UseSummonBossFirstTime";
// Multiplies the configured boss time while that tutorial runs: a bossFightTime of 30 becomes 60.
constexpr int BOSS_TUTORIAL_TIME_FACTOR = 2;

// Copies the table row's base values unscaled. SpawnZombie applies the level's multipliers to the
// returned copy, so the shared row stays as it is for the next spawn.
AgentInfo InfoOf(const RawEnemy& enemy) {
  AgentInfo info;
  info.Hp = enemy.BaseHp;
  info.AttackType = enemy.AttackType;
  info.AttackRange = enemy.AttackRange;
  info.AttackSpeed = enemy.AttackSpeed;
  info.MoveSpeed = enemy.MoveSpeed;
  info.gold = enemy.BaseGold;
  info.exp = enemy.Exp;
  info.DamageType = DamageType::Single;
  info.DamageAoeRange = 0;
  info.Damage = 0;  // zombies' blows on the barrier harm nothing
  return info;
}

}  // namespace

// --- spawning ----------------------------------------------------------------------------------

engine::Routine GameController::CoSpawnLoop() {
  // The loop has no exit of its own; StopSpawnLoop ends it from outside.
  for (;;) {
    // Read anew each time: remote tuning may change it between two spawns.
    const float interval = gameConfig ? gameConfig->spawnZombieInterval : 0.f;
    // The wait comes before the check, so the first zombie appears one interval after the loop
    // starts.
    co_await engine::WaitSeconds{interval};
    // A full level skips this turn and is checked again after the next interval. With maxEnemy 20,
    // nothing spawns at a count of 20; once a kill brings it to 19, the next wake adds one. The
    // zero vector is a filler, since a random position replaces it.
    if (currentZombieCount < curLevel.maxEnemy) SpawnZombie(false, true, glm::vec3(0.f));
  }
}

void GameController::StopSpawnLoop() {
  if (spawnRoutine_.IsRunning()) StopRoutine(spawnRoutine_);
  // Dropping the handle keeps a later call from stopping an old routine; with no loop running,
  // this is all the call does.
  spawnRoutine_ = {};
}

// Returns null when nothing could be spawned, and by then no counter has changed. A random
// position starts the unit beside the track; otherwise it starts at the given position and heads
// for the train.
Soldier* GameController::SpawnZombie(bool isBoss, bool isRandomPosition, const glm::vec3& position) {
  if (!ready_) {
    engine::Log::Error(LOG, "GameController : SpawnZombie before the controller has its data");
    return nullptr;
  }
  engine::Random& random = GetEngine().GetRandom();
  glm::vec3 spawnPoint = position;
  // Stays equal to the spawn point when a fixed position is asked for and there is no train.
  glm::vec3 destination = position;
  if (isRandomPosition) {
    engine::SplineComputer* track = splineComputer.Get();
    if (!track) {
      engine::Log::Error(LOG, "GameController : no track to spawn zombies along");
      return nullptr;
    }
    // The random fraction picks a point along the track. The sample is needed again below, where
    // its right vector gives the unit its facing.
    track->Evaluate(random.Range(0.f, 1.f), sample);
    // To the left of the track, walking to the point of the track they were drawn at.
    spawnPoint = sample.position - sample.right * random.Range(SPAWN_DISTANCE_MIN, SPAWN_DISTANCE_MAX);
    destination = sample.position;
  } else if (Train* t = GetTrain()) {
    // The position is read once, at the spawn; this value does not follow a train that moves on.
    destination = t->GetTransform().Position();
  }

  // Bosses keep this type for the stats lookup, so whichever boss template is drawn, the base
  // stats are those of Boss1.
  EnemyType type = EnemyType::Boss1;
  std::string unitTemplate;
  if (isBoss) {
    unitTemplate = zombieData.GetRandomBossTemplate();
  } else {
    // Without any weight there is nothing to draw from, so the spawn ends before GetRandom is
    // asked.
    if (enemyRandomizer.TotalWeight() <= 0) {
      engine::Log::Error(LOG, "GameController : level " + LevelLabel() + " has no zombie mix; nothing spawned");
      return nullptr;
    }
    type = enemyRandomizer.GetRandom();
    unitTemplate = zombieData.GetNormalZombieTemplate(type);
  }
  const RawEnemy* stats = enemyData->GetEnemyData(type);
  if (!stats || unitTemplate.empty()) return nullptr;  // both lookups log their own error

  auto* unit = FastPoolExtension::Spawn<Soldier>(unitTemplate, spawnPoint);
  if (!unit) {
    engine::Log::Error(LOG, "GameController : the unit template \"" + unitTemplate + "\" cannot be spawned");
    return nullptr;
  }
  // Counted only once it stands: a failed spawn must not use up the room of the level.
  if (isBoss) {
    bossCount += 1;
  } else {
    currentZombieCount += 1;
    spawnedZombieCount += 1;
  }
  // The spawn point lies on the negative right side of the track, so facing along right turns the
  // unit towards it.
  unit->GetTransform().SetForward(sample.right);
  unit->SetBoss(isBoss);

  AgentInfo info = InfoOf(*stats);
  // Only the copy is scaled: a base of 100 hp with a multiplier of 2 gives this unit 200 and
  // leaves the table at 100.
  info.gold *= curLevel.goldBonusMultiplier;
  info.Hp *= curLevel.hpBonusMultiplier;
  unit->SetInfo(TeamType::Enemy, info);
  unit->destination = destination;
  // Started last, so that the state machine finds the team, the stats and the destination already
  // set.
  unit->StartFsm();
  engine::Log::Info(LOG, std::string(isBoss ? "Boss " : "Zombie ") + unitTemplate + " spawned, hp " +
                             engine::BigInteger::FromDouble(info.Hp).ToString() + " (" +
                             std::to_string(isBoss ? bossCount : currentZombieCount) + " alive)");

  if (isBoss) {
    if (auto* camera = CameraController::ExistingInstance()) {
      camera->AddCameraTarget(unit->GetTransform(), CAMERA_TARGET_WEIGHT, CAMERA_TARGET_RADIUS);
    }
    // Runs as its own routine, so the delay inside it does not hold up the spawn.
    StartRoutine(CoCheckBoosterTutorial());
  }
  return unit;
}

// Offers the booster tutorial some time after a boss appears. The profile is looked up only after
// the delay, so a tutorial completed in the meantime is respected.
engine::Routine GameController::CoCheckBoosterTutorial() {
  co_await engine::WaitRealtime{BOOSTER_TUTORIAL_DELAY};
  GameManager* gm = GameManager::ExistingInstance();
  TutorialProfile* tutorial = gm ? gm->GetProfile<TutorialProfile>().get() : nullptr;
  if (!tutorial || tutorial->isCompleteUseBooster) co_return;
  // An unset hook counts as a booster that is not running, which leads to the tutorial.
  const float remaining =
      links.boosterRemainingDuration ? links.boosterRemainingDuration(BoosterType::BonusAttack) : 0.f;
  if (remaining <= 0) {
    if (links.startTutorial) links.startTutorial("UseBoosterCountDown");
  } else {
    // A BonusAttack booster that is already running counts as the tutorial done, so later bosses
    // no longer offer it.
    tutorial->isCompleteUseBooster = true;
  }
}

// --- kills -------------------------------------------------------------------------------------

void GameController::OnAgentDead(AgentDeadEvent& e) {
  switch (gameMode) {
    case GameMode::Normal:
      CountNormalKill(e);
      return;
    case GameMode::BossHunt:
    case GameMode::RescueCitizen:
      // In an extra mode the normal counters stay untouched, and a mode without a controller lets
      // the event drop.
      if (IGameController* controller = GetExtraModeController(gameMode)) controller->OnAgentDead(e);
      return;
  }
}

void GameController::CountNormalKill(AgentDeadEvent& e) {
  auto* boss = dynamic_cast<BossZombie*>(e.deadAgent);
  // A dead boss leaves the camera's frame whenever it dies.
  if (boss) {
    if (auto* camera = CameraController::ExistingInstance()) camera->RemoveCameraTarget(boss->GetTransform());
  }
  // A death outside the battle state changes no count and cannot finish the battle again.
  if (state != GameState::Battle) return;
  auto* soldier = dynamic_cast<Soldier*>(e.deadAgent);
  if (!soldier) return;

  currentZombieCount -= 1;
  killZombieCount += 1;
  // The display stops at the target while the count goes on: with a target of 50, the 51st kill is
  // counted but not shown.
  if (killZombieCount <= curLevel.targetEnemyKill && links.showKillCount) {
    links.showKillCount(killZombieCount, curLevel.targetEnemyKill);
  }
  // The unit pays its gold right after this event (a boss pays nothing).
  engine::Log::Info(LOG, std::string(boss ? "Boss" : "Zombie") + " killed (" + std::to_string(killZombieCount) + "/" +
                             std::to_string(curLevel.targetEnemyKill) + ")" +
                             (boss ? "" : ", +" + soldier->realBonusGold.ToString() + " gold"));
  // Reaching the target wins the level, or starts the boss fight on the stage's last level. Kills
  // during that fight, or after it was lost, trigger neither, although the count stays at or above
  // the target.
  if (killZombieCount >= curLevel.targetEnemyKill && !isBossLevel && !isBossLevelLost) {
    if (curStage.IsLastLevel(curLevel.level)) {
      StartBossLevel();
    } else {
      FinishBattle(true);
    }
  }

  if (boss) {
    bossCount -= 1;
    // In the boss fight only the boss's death wins, whatever the kill count says.
    if (isBossLevel) FinishBattle(true);
  }
}

// --- the boss fight ----------------------------------------------------------------------------

void GameController::StartBossLevel() {
  if (state != GameState::Battle) {
    engine::Log::Warning(LOG, "GameController : the boss fight starts only during a battle");
    return;
  }
  if (isBossLevel) {
    engine::Log::Warning(LOG, "GameController : the boss fight is already on");
    return;
  }
  // Set before anything else so that further kills cannot start a second fight through
  // CountNormalKill.
  isBossLevel = true;
  // The level's own time limit must not run out during the fight, which gets its own countdown
  // below.
  CancelCountDown(levelCountDown);

  int time = gameConfig->bossFightTime;
  if (links.tutorialInProgress && links.tutorialInProgress() == BOSS_TUTORIAL) time *= BOSS_TUTORIAL_TIME_FACTOR;
  LaunchCountDown(bossFightCountDown, time);
  if (links.showBossTime) links.showBossTime(time);
  engine::Log::Info(LOG, "Boss fight: level " + LevelLabel() + ", " + std::to_string(time) + " s");

  Train* t = GetTrain();
  if (!t) {
    engine::Log::Error(LOG, "GameController : no train for the boss to go for");
    return;
  }
  const engine::Transform& trainTransform = t->GetTransform();
  // The boss appears to the train's left and, with isRandomPosition false, is sent to where the
  // train is now. The train is stopped right after so that it does not drive away from that point.
  SpawnZombie(true, false, trainTransform.Position() - trainTransform.Right() * BOSS_SPAWN_DISTANCE);
  t->Stop();
}

// --- wagons ------------------------------------------------------------------------------------

void GameController::AddWagons() {
  Train* t = GetTrain();
  if (!t || !playerProfile) {
    engine::Log::Error(LOG, "GameController : AddWagons without a train or a player profile");
    return;
  }
  const int count = UpgradeManager::Instance().GetCurrentUpgradeBonus(UpgradeType::BuyWagon);
  for (int i = 0; i < count; ++i) t->SpawnWagon(1);
  if (auto* sound = SoundManager::ExistingInstance()) sound->PlayOneShot(buyWagonSound, BUY_WAGON_VOLUME);
  // Stored after the loop so that the saved levels include the new wagons; the counter is
  // refreshed from the same train next.
  playerProfile->SetWagons(t->WagonLevels());
  RefreshWagonCounter();
  engine::Log::Info(LOG,
                    "Bought " + std::to_string(count) + " wagon(s): " + std::to_string(WagonCount()) + " on the train");
}

bool GameController::MergeWagons() {
  Train* t = GetTrain();
  return t && t->MergeWagons();
}

bool GameController::CanMerge() const {
  Train* t = GetTrain();
  return t && t->CanMerge();
}

int GameController::WagonCount() const {
  Train* t = GetTrain();
  return t ? static_cast<int>(t->wagons.size()) : 0;
}

void GameController::RefreshWagonCounter() {
  // The maximum comes from the profile, so without one the panel keeps its last numbers.
  if (links.setWagonCounter && playerProfile) links.setWagonCounter(WagonCount(), playerProfile->maxWagonCount);
}
