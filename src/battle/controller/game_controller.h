#pragma once
// The normal battle, one per gameplay scene: it loads the map of the current level, starts the
// battle, spawns zombies around the track, counts kills, runs the level timer, turns the last
// level of a stage into a boss fight, ends the battle with a win or a loss, advances the player's
// stage and level, and hands the battle to the extra modes and back.
//
//   PreBattle --StartBattle--> Battle --FinishBattle--> GameOver --result action--> Battle
//   win: ResetBattle, InitBattle (next level, map changed only when it differs)
//   loss: ResetBattle, StartBattle (same level, same map)
//
// Promises:
// - FinishBattle runs once per battle: kills and timer ends outside Battle are ignored, and a
//   countdown of an earlier battle never ends a later one.
// - A lost boss fight leaves isBossLevelLost: the retried last level has no timer, its kill
//   target does nothing, and the boss fight starts only from StartBossLevel (the battle panel's
//   button). A won boss fight clears it.
// - The screens come through `links`. With no win or lose screen linked (headless play, tests)
//   the screen's action is kept as PendingResultAction() for the caller to press, and the win
//   rewards are paid at once into the player profile (gold, diamonds, train tickets; other kinds
//   are logged as not granted).
// - Without a GameManager, its StageDatabase, GameConfig or PlayerProfile, the controller logs
//   the missing piece and no battle starts.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "battle/battle_events.h"
#include "battle/controller/game_controller_links.h"
#include "battle/controller/i_game_controller.h"
#include "battle/game_mode.h"
#include "core/events/singleton.h"
#include "core/process/count_down_process_pause.h"
#include "core/utils/weighted_randomizer.h"
#include "data/enums/enemy_type.h"
#include "data/stage_database.h"
#include "data/zombie_data.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/track/spline_computer.h"
#include "engine/track/spline_sample.h"
#include "progression/upgrade_battle.h"

class AgentDeadEvent;
class EnemyData;
class GameConfig;
class PlayerProfile;
class Soldier;
class Train;

class GameController : public Kestrel::Core::Runtime::Singleton<GameController>, public IUpgradeBattle {
 public:
  using CountDown = Kestrel::Core::Runtime::CountDownProcessPause;

  static constexpr int RANDOMIZER_CAPACITY = 10;
  static constexpr float SPAWN_DISTANCE_MIN = 10.f;
  static constexpr float SPAWN_DISTANCE_MAX = 15.f;
  static constexpr float BOSS_SPAWN_DISTANCE = 10.f;
  static constexpr float CAMERA_TARGET_WEIGHT = 1.f;
  static constexpr float CAMERA_TARGET_RADIUS = 1.f;
  static constexpr float MAP_CHANGE_PAUSE = 1.f;            // real seconds after a map change
  static constexpr float BOOSTER_TUTORIAL_DELAY = 2.5f;     // real seconds after a boss appears
  static constexpr int NO_RESCUED_CITIZENS = -1;
  static constexpr const char* BUY_WAGON_SOUND = "wagon_buy";

  engine::Handle<engine::SplineComputer> splineComputer;
  std::unique_ptr<IGameController> bossHuntController;
  std::unique_ptr<IGameController> rescueCitizenController;
  ZombieData zombieData;
  GameMode gameMode = GameMode::Normal;
  engine::SplineSample sample;
  engine::Handle<Train> train;
  std::string buyWagonSound = BUY_WAGON_SOUND;
  GameState state = GameState::PreBattle;
  int currentZombieCount = 0;
  int killZombieCount = 0;
  int spawnedZombieCount = 0;
  int bossCount = 0;
  std::shared_ptr<GameConfig> gameConfig;
  std::shared_ptr<PlayerProfile> playerProfile;
  int Theme = 1;
  std::optional<std::string> currentMap;
  LevelData curLevel;
  StageData curStage;
  std::shared_ptr<StageDatabase> stageDatabase;
  std::shared_ptr<EnemyData> enemyData;
  // Seed 0: the game's one generator is never reseeded.
  Kestrel::Core::Runtime::WeightedRandomization::WeightedRandomizer<EnemyType> enemyRandomizer{RANDOMIZER_CAPACITY, 0};
  std::shared_ptr<CountDown> levelCountDown;
  std::shared_ptr<CountDown> bossFightCountDown;
  StopBattleEvent stopBattleEvent;
  ResetBattleEvent resetBattleEvent;
  NextLevelEvent nextLevelEvent;
  PostBattleEvent postBattleEvent;
  CompleteLoadLevelEvent completeLoadLevelEvent;
  GameControllerLinks links;
  std::string bgMusic;
  bool isBossLevel = false;
  bool isBossLevelLost = false;

  // --- the battle -------------------------------------------------------------------------------
  // Starts the level sequence (map change when needed, then StartBattle); one at a time.
  void InitBattle();
  void StartBattle();
  void FinishBattle(bool isWin);
  void ResetBattle();
  void NextLevel();
  // The boss fight of the last level; refused outside Battle or while one runs.
  void StartBossLevel();
  // The spawned unit, or null (logged) when it could not be made.
  Soldier* SpawnZombie(bool isBoss, bool isRandomPosition, const glm::vec3& position);
  void ChangeTheme(int theme);

  // The result screen's action when no screen is linked (empty when there is none); pressing it
  // runs it once.
  const GameControllerLinks::Action& PendingResultAction() const { return pendingResultAction_; }
  bool PressPendingResultAction();

  // --- timers -----------------------------------------------------------------------------------
  void LevelCountDownUpdated(int current);
  void LevelCountDownTerminated();

  // --- wagons (IUpgradeBattle) -------------------------------------------------------------------
  void AddWagons() override;
  bool MergeWagons() override;
  bool CanMerge() const override;
  int WagonCount() const override;

  // --- extra modes ------------------------------------------------------------------------------
  // Hands the battle to the mode's controller; false (logged) outside Battle or without one.
  bool StartExtraMode(GameMode mode, int level);
  IGameController* GetExtraModeController(GameMode mode) const;
  // Takes the mode's controller (Boss Hunt or Rescue Citizens), initialised once this controller is.
  void SetExtraModeController(GameMode mode, std::unique_ptr<IGameController> controller);

  void OnAgentDead(AgentDeadEvent& e);

  // The label of the current level in analytics: "3-2", or "4-boss" during a boss fight.
  std::string LevelLabel() const;
  bool IsReady() const { return ready_; }

  void Init() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine CoInitBattle();
  engine::Routine CoChangeMap(std::string nextMap);
  engine::Routine CoSpawnLoop();
  engine::Routine CoCheckBoosterTutorial();
  bool LoadData();
  void SetGameMode(GameMode mode);
  void ApplyInterstitialRule();
  void SetUpMap();
  void CheckStartTutorials();
  void CountNormalKill(AgentDeadEvent& e);
  void StopSpawnLoop();
  void CancelCountDown(std::shared_ptr<CountDown>& countDown);
  void LaunchCountDown(std::shared_ptr<CountDown>& countDown, int from);
  std::shared_ptr<CountDown> MakeCountDown();
  bool IsCurrentCountDown(const CountDown* countDown) const;
  void GrantRewards(const LevelRewardList& rewards);
  void RefreshWagonCounter();
  void ActivateBarrier();
  Train* GetTrain() const;

  bool initialized_ = false;
  bool ready_ = false;
  bool listening_ = false;
  engine::RoutineHandle initBattleRoutine_;
  engine::RoutineHandle spawnRoutine_;
  GameControllerLinks::Action pendingResultAction_;
};
