/*
 * Runs the normal battle from the player's stored level to its result and on to the next. Start
 * loads the data and copies the stage and level; InitBattle then runs a routine that changes the
 * map when needed and ends in StartBattle, which moves the train and starts the spawn loop and,
 * where the level has one, the timer. FinishBattle hands out a result action that leads back
 * through ResetBattle. Two fields gate this path: `ready_` refuses a battle before Start has
 * succeeded, and `state` lets one finish, or give way to an extra mode, only while it is Battle.
 */
#include "battle/controller/game_controller.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/app_services.h"
#include "app/game_manager.h"
#include "app/loading_ui.h"
#include "audio/sound_manager.h"
#include "battle/core/agent.h"
#include "battle/map/boss_hunt_map_controller.h"
#include "battle/map/camera_controller.h"
#include "battle/map/map_controller.h"
#include "battle/train/train.h"
#include "battle/units/zombie_fsm.h"
#include "core/events/event_manager.h"
#include "data/enemy_data.h"
#include "engine/schema/enum_names.h"
#include "data/game_config.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/nav/navigation_world.h"
#include "profiles/player_profile.h"
#include "profiles/tutorial_profile.h"
#include "progression/upgrade_manager.h"

using Kestrel::Core::Runtime::EventManager;
using Kestrel::Core::Runtime::ProcessState;

namespace {

constexpr const char* LOG = "battle";
constexpr float MUSIC_VOLUME = 1.f;
// The crowd holds the level's horde twice over (the dying still walk while new ones come) and a
// few more; a crowd that fills up anyway grows.
constexpr int CROWD_SPARE_PLACES = 16;

// The larger of the two counts is doubled: initEnemy 10 and maxEnemy 30 give 2 * 30 + 16 = 76
// places, and with both at 0 the 16 spare places remain.
int CrowdPlacesFor(const LevelData& level) {
  return 2 * std::max(level.initEnemy, level.maxEnemy) + CROWD_SPARE_PLACES;
}

// Analytics through the application's tracking service; without one the call is reported and dropped.
Kestrel::Tracking::ITracking* Tracking(std::string_view what) {
  Kestrel::Tracking::ITracking* tracking = app::AppServices::Current().tracking.get();
  if (!tracking) engine::Log::Error("no tracking service : " + std::string(what) + " is not sent");
  return tracking;
}

void LogEvent(std::string_view name, const Kestrel::Tracking::ITracking::Params& params) {
  if (auto* tracking = Tracking(name)) tracking->LogEvent(name, params);
}

const char* GameModeName(GameMode mode) {
  // There is no default case, so a compiler that checks enum switches can point out a mode added
  // without a name. A value outside the enum ends at "?".
  switch (mode) {
    case GameMode::Normal:
      return "Normal";
    case GameMode::BossHunt:
      return "BossHunt";
    case GameMode::RescueCitizen:
      return "RescueCitizen";
  }
  return "?";
}

TutorialProfile* Tutorial() {
  GameManager* gm = GameManager::ExistingInstance();
  return gm ? gm->GetProfile<TutorialProfile>().get() : nullptr;
}

}  // namespace

// --- lifecycle ---------------------------------------------------------------------------------

void GameController::Init() {
  // Controllers handed over before this point are initialised here; with the flag set,
  // SetExtraModeController initialises later ones as it takes them.
  initialized_ = true;
  if (bossHuntController) bossHuntController->Init();
  if (rescueCitizenController) rescueCitizenController->Init();
}

void GameController::SetExtraModeController(GameMode mode, std::unique_ptr<IGameController> controller) {
  std::unique_ptr<IGameController>* slot = nullptr;
  if (mode == GameMode::BossHunt) slot = &bossHuntController;
  if (mode == GameMode::RescueCitizen) slot = &rescueCitizenController;
  if (!slot) {
    engine::Log::Error(LOG, "GameController : the normal mode has no extra-mode controller");
    return;
  }
  *slot = std::move(controller);
  // Before Init has run, the controller is only stored, since Init will initialise it and doing
  // both would do so twice. A null controller just empties the slot; in either case the assignment
  // above destroys the previous one.
  if (initialized_ && *slot) (*slot)->Init();
}

IGameController* GameController::GetExtraModeController(GameMode mode) const {
  switch (mode) {
    case GameMode::BossHunt:
      return bossHuntController.get();
    case GameMode::RescueCitizen:
      return rescueCitizenController.get();
    case GameMode::Normal:
      break;
  }
  return nullptr;
}

bool GameController::LoadData() {
  GameManager* gm = GameManager::ExistingInstance();
  if (!gm) {
    engine::Log::Error(LOG, "GameController : no GameManager; the battle cannot start");
    return false;
  }
  gameConfig = gm->GetData<GameConfig>();
  stageDatabase = gm->GetData<StageDatabase>();
  enemyData = gm->GetData<EnemyData>();
  playerProfile = gm->GetProfile<PlayerProfile>();
  // Each missing piece is logged before the return, so a single run shows all of them and not just
  // the first.
  if (!gameConfig) engine::Log::Error(LOG, "GameController : no GameConfig; the battle cannot start");
  if (!stageDatabase) engine::Log::Error(LOG, "GameController : no StageDatabase; the battle cannot start");
  if (!enemyData) engine::Log::Error(LOG, "GameController : no EnemyData; the battle cannot start");
  if (!playerProfile) engine::Log::Error(LOG, "GameController : no PlayerProfile; the battle cannot start");
  return gameConfig && stageDatabase && enemyData && playerProfile;
}

void GameController::Start() {
  // A second controller is on its way out (destroyed at the end of this frame).
  if (ExistingInstance() != this) return;
  if (!train) train = GetEngine().FindObjectOfType<Train>();
  // Nothing has been registered at this point, so a failed load leaves no listener behind, and
  // ready_ stays false.
  if (!LoadData()) return;

  Theme = gameConfig->zombieTheme;
  ChangeTheme(Theme);
  // These objects only fill the fields until the first launch: LaunchCountDown puts a fresh
  // countdown into the field it is given.
  levelCountDown = MakeCountDown();
  bossFightCountDown = MakeCountDown();
  EventManager::Instance().AddListener(this, &GameController::OnAgentDead);
  listening_ = true;
  state = GameState::PreBattle;

  // A stored position outside the campaign (damaged store, other data variant) is corrected and
  // said so: playing some other level silently would hide it.
  int stage = playerProfile->currentGameStage;
  if (!stageDatabase->GetStageData(stage)) {
    engine::Log::Error(LOG, "GameController : stage " + std::to_string(stage) + " does not exist; playing stage 1");
    stage = 1;
  }
  const StageData* stageData = stageDatabase->GetStageData(stage);
  if (!stageData || stageData->levels.empty()) {
    engine::Log::Error(LOG,
                       "GameController : stage " + std::to_string(stage) + " has no levels; the battle cannot start");
    return;
  }
  int level = playerProfile->currentGameLevel;
  if (!stageData->GetLevelData(level)) {
    // In a stage of 10 levels, a stored level 14 becomes 10, and a stored 0 or -3 becomes 1.
    const int corrected = level < 1 ? 1 : static_cast<int>(stageData->levels.size());
    engine::Log::Error(LOG, "GameController : level " + std::to_string(level) + " of stage " + std::to_string(stage) +
                                " does not exist; playing level " + std::to_string(corrected));
    level = corrected;
  }
  playerProfile->currentGameStage = stage;
  playerProfile->currentGameLevel = level;
  // The battle works on its own copies, which NextLevel replaces as the player advances. The level
  // lookup is dereferenced without a check, which relies on the correction above and so on levels
  // being numbered from 1 up to their count.
  curStage = stageData->Clone();
  curLevel = curStage.GetLevelData(level)->Clone();
  // Set only once the stage and level are in place. Each early return above leaves it false, and
  // InitBattle and StartBattle then refuse to run on empty data.
  ready_ = true;

  ApplyInterstitialRule();
  if (auto* camera = CameraController::ExistingInstance()) camera->SetCameraByGameMode(GameMode::Normal);
  InitBattle();
  if (auto* tracking = Tracking("wagon_max")) {
    tracking->SetUserProperty("wagon_max", std::to_string(playerProfile->maxWagonCount));
  }
}

void GameController::OnDestroy() {
  // A second controller leaves Start before it listens; the flag keeps it from removing a listener
  // it never added.
  if (listening_) EventManager::Instance().RemoveListener(this, &GameController::OnAgentDead);
  listening_ = false;
  CancelCountDown(levelCountDown);
  CancelCountDown(bossFightCountDown);
  // Cleared only while it still points here, so a controller on its way out does not detach a
  // battle that another one has set.
  if (UpgradeManager::Instance().Battle() == this) UpgradeManager::Instance().SetBattle(nullptr);
  // Without a controller the units fight the normal battle.
  if (ExistingInstance() == this) SetCurrentGameMode(GameMode::Normal);
}

void GameController::SetGameMode(GameMode mode) {
  // Both values must change together: the field steers this controller's own choices, such as
  // which map controller SetUpMap asks, while the shared one is what the units go by.
  gameMode = mode;
  SetCurrentGameMode(mode);
}

void GameController::ApplyInterstitialRule() {
  if (!links.setShouldShowInter || !playerProfile || !gameConfig) return;
  // With levelShowInterAds at 3, stages 1 and 2 pass false and every stage from 3 on passes true.
  // The stage is what counts here, so the rule is applied at the start and again when NextLevel
  // changes the stage.
  links.setShouldShowInter(playerProfile->currentGameStage >= gameConfig->levelShowInterAds);
}

void GameController::ChangeTheme(int theme) {
  Theme = theme;
  const ZombieData* data = gameConfig ? gameConfig->GetZombieDataByTheme(theme) : nullptr;
  if (!data) {
    engine::Log::Error(LOG, "GameController : no zombie look-set for theme " + std::to_string(theme));
    // An empty look-set replaces the old one, so the previous theme's looks are not kept
    // unnoticed. Theme still holds the number that was asked for.
    zombieData = ZombieData{};
    return;
  }
  zombieData = *data;
}

Train* GameController::GetTrain() const { return train.Get(); }

// --- level start -------------------------------------------------------------------------------

void GameController::InitBattle() {
  if (!ready_) {
    engine::Log::Error(LOG, "GameController : InitBattle before the controller has its data");
    return;
  }
  // The sequence spans several frames and may be changing the map. Left running, the old one would
  // go on beside the new one and both would reach StartBattle.
  if (initBattleRoutine_.IsRunning()) StopRoutine(initBattleRoutine_);
  initBattleRoutine_ = StartRoutine(CoInitBattle());
}

engine::Routine GameController::CoInitBattle() {
  SetGameMode(GameMode::Normal);
  // The randomizer outlives the level, so enemy types that only the previous level had would stay
  // in the draw without this.
  enemyRandomizer.ClearElementList();
  for (const EnemySpawnRate& rate : curLevel.enemySpawnRate) {
    enemyRandomizer.AddOrUpdateValue(rate.enemy, static_cast<int>(rate.rate));
  }

  // Every place of the crowd costs a little at every step, taken or not.
  engine::NavigationWorld::Of(GetEngine()).SetCrowdCapacity(CrowdPlacesFor(curLevel));
  const std::string nextMap = gameConfig->GetMap(curLevel.mapId);
  // A next level on the same map skips the whole block: no loading screen, no pause, and the track
  // found earlier stays in use.
  if (!currentMap || *currentMap != nextMap) {
    if (links.hideBattlePanel) links.hideBattlePanel();
    // Routines built before they are awaited: no temporary lives inside a co_await expression
    // (GCC 12 destroys such temporaries twice).
    engine::Routine change;
    if (LoadingUI* loading = GetEngine().FindObjectOfType<LoadingUI>()) {
      std::function<engine::Routine()> load = [this, nextMap] { return CoChangeMap(nextMap); };
      change = loading->CoLoading(std::move(load));
    } else {
      change = CoChangeMap(nextMap);
    }
    co_await std::move(change);
    // CoChangeMap returns no result, so its success is read from what it leaves behind: the name
    // of the loaded map and a track. With either missing the routine ends before StartBattle, and
    // the battle panel stays hidden.
    if (!currentMap || *currentMap != nextMap || !splineComputer) {
      engine::Log::Error(LOG, "GameController : the map \"" + nextMap +
                                  "\" could not be loaded with its track; the battle does not start");
      co_return;
    }
    co_await engine::WaitRealtime{MAP_CHANGE_PAUSE};
    CheckStartTutorials();
    if (links.showBattlePanel) links.showBattlePanel();
  }

  StartBattle();
  completeLoadLevelEvent.Trigger();
  const std::string level = std::to_string(playerProfile->currentGameStage) + "-" + std::to_string(curLevel.level);
  LogEvent("play_level", {{"level", level}});
}

// The name is taken by value so that the routine's frame owns it; a reference could outlive its
// string across the waits below.
engine::Routine GameController::CoChangeMap(std::string nextMap) {
  engine::Engine& eng = GetEngine();
  if (currentMap && *currentMap != nextMap) {
    if (engine::Scene* old = eng.GetSceneByName(*currentMap)) eng.UnloadScene(*old);
    engine::Log::Info(LOG, "Map " + *currentMap + " unloaded");
    // Both are cleared along with the old scene. currentMap may name only a loaded map, and a
    // leftover track would let CoInitBattle accept a new map that has none.
    currentMap.reset();
    splineComputer.Reset();
    co_await engine::NextFrame{};
  }
  // A failed load leaves currentMap empty, which CoInitBattle takes as the failure.
  if (!eng.LoadScene(nextMap, engine::LoadSceneMode::Additive)) co_return;
  currentMap = nextMap;
  engine::Log::Info(LOG, "Map " + nextMap + " loaded");
  // SetUpMap asks the new map's controller for the track and the music, so it runs only after the
  // scene is loaded and a frame has passed.
  co_await engine::NextFrame{};
  SetUpMap();
}

void GameController::SetUpMap() {
  engine::SplineComputer* track = nullptr;
  if (gameMode == GameMode::Normal) {
    if (MapController* map = MapController::ExistingInstance()) {
      track = map->splineComputer.Get();
      bgMusic = map->BackgroundMusic();
    }
  } else if (BossHuntMapController* map = BossHuntMapController::ExistingInstance()) {
    track = map->splineComputer.Get();
    bgMusic = map->BackgroundMusic();
  }
  // splineComputer is not set on this path, which is how CoInitBattle learns that the map has no
  // track.
  if (!track) {
    engine::Log::Error(LOG, "GameController : the map " + currentMap.value_or("?") + " has no track");
    return;
  }
  splineComputer = track;
  if (Train* t = GetTrain()) {
    t->SetPath(track);
    // Percent 0 is the start of the track, so the train does not carry its place on the old map
    // over to the new one.
    t->SetPathPercent(0);
  } else {
    engine::Log::Error(LOG, "GameController : no train in the scene");
  }
}

void GameController::CheckStartTutorials() {
  TutorialProfile* tutorial = Tutorial();
  if (!tutorial || !links.startTutorial) return;
  if (!tutorial->isCompleteBuyAndMerge && !tutorial->isCompleteStartGame) {
    if (links.closeOtherPanels) links.closeOtherPanels();
    links.startTutorial("StartGame");
  }
  // This tutorial waits for both the pet step and the stage: with stageEnableEquipWeapon at 4, it
  // is not started here in stages 1 to 3.
  if (!tutorial->isCompleteSummonWeapon && tutorial->isCompleteSummonPet &&
      playerProfile->currentGameStage >= gameConfig->stageEnableEquipWeapon) {
    links.startTutorial("SummonWeapon");
  }
}

void GameController::StartBattle() {
  // A new level arrives here through CoInitBattle, but a retry comes straight from the result
  // action. Whatever a battle changes must therefore be set again below, even what a map change
  // has just set.
  if (!ready_) {
    engine::Log::Error(LOG, "GameController : StartBattle before the controller has its data");
    return;
  }
  if (auto* sound = SoundManager::ExistingInstance(); sound && !bgMusic.empty()) {
    sound->ChangeBackgroundMusic(bgMusic, MUSIC_VOLUME, true);
  }
  state = GameState::Battle;
  // An action left from the last result is dropped; pressed during this battle, it would reset it.
  pendingResultAction_ = nullptr;
  UpgradeManager::Instance().SetBattle(this);

  Train* t = GetTrain();
  auto* camera = CameraController::ExistingInstance();
  // The train is added as a target again at every start, so the targets of the previous battle go
  // first.
  if (camera) camera->ClearCameraTargets();
  if (t) {
    if (auto* track = splineComputer.Get()) t->SetPath(track);
    if (camera) camera->AddCameraTarget(t->GetTransform(), CAMERA_TARGET_WEIGHT, CAMERA_TARGET_RADIUS);
    BattleTargets::Of(GetEngine()).SetTrain(&t->GetGameObject());
  } else {
    engine::Log::Error(LOG, "GameController : no train in the scene");
  }
  ActivateBarrier();
  if (t) {
    t->Move();
    t->SetFire(true);
  }

  // The counters are cleared before the first zombies are spawned below, so nothing counted for
  // the new horde is wiped. killZombieCount is not among them: ResetBattle clears it.
  currentZombieCount = 0;
  isBossLevel = false;
  spawnedZombieCount = 0;
  bossCount = 0;
  const int stage = playerProfile->currentGameStage;
  engine::Log::Info(LOG, "Battle started: level " + std::to_string(stage) + "-" + std::to_string(curLevel.level) +
                             ", " + std::to_string(curLevel.targetEnemyKill) + " kills to win" +
                             (isBossLevelLost ? ", boss fight on demand" : "") + ", gold " +
                             playerProfile->currentGold.ToString() + ", " + std::to_string(WagonCount()) + " wagons");
  for (int i = 0; i < curLevel.initEnemy; ++i) SpawnZombie(false, true, glm::vec3(0.f));

  // Only the last level after a lost boss fight has no limit. In a stage of 5 levels, level 5 is
  // timed at first; once its boss fight is lost, the retry of level 5 starts no countdown.
  const bool isTimeLimited = !(curStage.IsLastLevel(curLevel.level) && isBossLevelLost);
  if (links.setBattlePanelInfo) links.setBattlePanelInfo(stage, curLevel.level, curLevel, isTimeLimited);
  RefreshWagonCounter();
  if (isTimeLimited) LaunchCountDown(levelCountDown, static_cast<int>(curLevel.timeOut));

  // The old loop is stopped first, so that two loops never spawn into the same battle.
  StopSpawnLoop();
  spawnRoutine_ = StartRoutine(CoSpawnLoop());
  if (links.showMissionPanel) {
    links.showMissionPanel(stage, curLevel.level, curLevel.targetEnemyKill, static_cast<int>(curLevel.timeOut),
                           isBossLevel);
  }
}

void GameController::ActivateBarrier() {
  // Runs at every start, so a retry on the same map raises and resets the barrier that the lost
  // battle used.
  MapController* map = MapController::ExistingInstance();
  if (!map) {
    engine::Log::Warning(LOG, "GameController : no map controller; no barrier to raise");
    return;
  }
  if (engine::GameObject* barrier = map->barrierTrans.Get()) barrier->SetActive(true);
  map->ResetBarrier();
}

// --- level end ---------------------------------------------------------------------------------

std::string GameController::LevelLabel() const {
  const int stage = playerProfile ? playerProfile->currentGameStage : 0;
  if (isBossLevel) return std::to_string(stage) + "-boss";
  return std::to_string(stage) + "-" + std::to_string(curLevel.level);
}

void GameController::FinishBattle(bool isWin) {
  // A kill and a timer may both try to end the battle. The first one through moves the state to
  // GameOver, and later calls return here.
  if (state != GameState::Battle) return;
  if (isBossLevel) {
    CancelCountDown(bossFightCountDown);
    // Only a boss fight changes this flag. StartBattle reads it on the retry to decide whether the
    // level is timed.
    isBossLevelLost = !isWin;
  } else {
    CancelCountDown(levelCountDown);
  }
  // Taken before NextLevel, which on a win replaces the level that the label is made from.
  const std::string label = LevelLabel();
  LogEvent("finish_level", {{"level", label}, {"result", isWin ? "Win" : "Lose"}});
  engine::Log::Info(LOG, "Battle finished: level " + label + (isWin ? " won" : " lost") + " after " +
                             std::to_string(killZombieCount) + " kills");

  // Changed before the events and screens below, so that anything they set off that calls
  // FinishBattle again is turned away.
  state = GameState::GameOver;
  if (Train* t = GetTrain()) {
    t->Stop();
    t->SetFire(false);
  }
  StopSpawnLoop();
  if (UpgradeManager::Instance().Battle() == this) UpgradeManager::Instance().SetBattle(nullptr);
  stopBattleEvent.Trigger();
  // The same event object is raised after every battle, so the result must be written each time or
  // the last one would be repeated. Listeners hear it only at the end, once the result screen or
  // the pending action is in place.
  postBattleEvent.isVictory = isWin;

  // The result action may be pressed long after this call, when the controller could be gone. It
  // therefore holds a handle, which then gives null and makes the action do nothing, instead of a
  // plain `this`.
  engine::Handle<GameController> self(this);
  if (isWin) {
    // The rewards belong to the level just won, so they are looked up before NextLevel moves the
    // stage and level on.
    const LevelRewardList rewards = stageDatabase->GetLevelReward(playerProfile->currentGameStage, curLevel.level);
    NextLevel();
    GameControllerLinks::Action next = [self] {
      if (GameController* c = self.Get()) {
        c->ResetBattle();
        c->InitBattle();
      }
    };
    if (links.showWinScreen) {
      links.showWinScreen(rewards, std::move(next), curLevel.targetEnemyKill, static_cast<int>(curLevel.timeOut),
                          isBossLevel, true, NO_RESCUED_CITIZENS);
    } else {
      // With a win screen the rewards are passed to it and not granted here; paying them in both
      // branches could pay them twice.
      GrantRewards(rewards);
      pendingResultAction_ = std::move(next);
    }
  } else {
    GameControllerLinks::Action retry = [self] {
      if (GameController* c = self.Get()) {
        c->ResetBattle();
        c->StartBattle();
      }
    };
    if (links.showLoseScreen) {
      links.showLoseScreen(std::move(retry), curLevel.targetEnemyKill, static_cast<int>(curLevel.timeOut), isBossLevel,
                           NO_RESCUED_CITIZENS);
    } else {
      pendingResultAction_ = std::move(retry);
    }
  }
  postBattleEvent.Trigger();
}

bool GameController::PressPendingResultAction() {
  if (!pendingResultAction_) return false;
  // The action is moved out before it runs, because it can reach StartBattle, which clears
  // pendingResultAction_ and would destroy the function while it is executing. The field is then
  // emptied explicitly, since a moved-from std::function is not guaranteed to be empty.
  GameControllerLinks::Action action = std::move(pendingResultAction_);
  pendingResultAction_ = nullptr;
  action();
  return true;
}

void GameController::GrantRewards(const LevelRewardList& rewards) {
  for (const auto& [type, amount] : rewards) {
    switch (type) {
      case ItemType::Gold:
        playerProfile->AddGold(amount);
        break;
      case ItemType::Diamond:
        playerProfile->AddDiamond(amount);
        break;
      case ItemType::TrainTicket:
        playerProfile->AddTrainTicket(amount);
        break;
      default:
        engine::Log::Warning(LOG, "GameController : no way to grant the level reward " + EnumName(type) + " x" +
                                      amount.ToString() + " without the win screen; not granted");
        // This continues the loop over the rewards, skipping the line below that logs a reward as
        // granted.
        continue;
    }
    engine::Log::Info(LOG, "Level reward: " + amount.ToString() + " " + EnumName(type));
  }
}

void GameController::NextLevel() {
  // The level moves first, and the stage only when that level does not exist. In a stage of 5
  // levels, winning 2-4 leads to 2-5, and winning 2-5 finds no level 6 and leads to 3-1.
  playerProfile->currentGameLevel += 1;
  if (!curStage.GetLevelData(playerProfile->currentGameLevel)) {
    playerProfile->currentGameStage += 1;
    playerProfile->currentGameLevel = 1;
    if (const StageData* next = stageDatabase->GetStageData(playerProfile->currentGameStage)) {
      curStage = next->Clone();
    } else {
      engine::Log::Error(LOG, "GameController : stage " + std::to_string(playerProfile->currentGameStage) +
                                  " does not exist; the current stage is replayed");
    }
    ApplyInterstitialRule();
  }
  nextLevelEvent.Trigger();
  if (links.checkUnlockSlotEquipPet) links.checkUnlockSlotEquipPet();
  if (links.checkUnlockSlotEquipWeapon) links.checkUnlockSlotEquipWeapon();
  if (const LevelData* level = curStage.GetLevelData(playerProfile->currentGameLevel)) {
    curLevel = level->Clone();
  } else {
    engine::Log::Error(LOG, "GameController : level " + std::to_string(playerProfile->currentGameLevel) +
                                " of the next stage does not exist");
  }
}

void GameController::ResetBattle() {
  // Shared by the win, the retry and the hand-over to an extra mode. The boss countdown is not
  // touched here: FinishBattle, for a boss fight, and StartExtraMode have cancelled it before they
  // get this far.
  currentZombieCount = 0;
  killZombieCount = 0;
  bossCount = 0;
  StopSpawnLoop();
  CancelCountDown(levelCountDown);
  resetBattleEvent.Trigger();
}

// --- timers ------------------------------------------------------------------------------------

std::shared_ptr<GameController::CountDown> GameController::MakeCountDown() {
  auto countDown = std::make_shared<CountDown>();
  engine::Handle<GameController> self(this);
  // The callbacks keep a raw pointer because the countdown owns them: a shared pointer inside them
  // would make it own itself, and it would never be freed.
  const CountDown* raw = countDown.get();
  // Bound to this process: a countdown cancelled or replaced in an earlier battle still reports
  // once more on its way out of the manager, and must not touch the current battle.
  countDown->AddTimeUpdateCallback([self, raw](int current) {
    GameController* c = self.Get();
    if (c && c->IsCurrentCountDown(raw)) c->LevelCountDownUpdated(current);
  });
  countDown->AddTerminateCallback([self, raw] {
    GameController* c = self.Get();
    if (c && c->IsCurrentCountDown(raw)) c->LevelCountDownTerminated();
  });
  return countDown;
}

bool GameController::IsCurrentCountDown(const CountDown* countDown) const {
  // CancelCountDown leaves the cancelled object in its field, so comparing pointers is not enough
  // and the state is checked as well. The argument must still be alive, which holds when its own
  // callback is what asks.
  if (!countDown || countDown->State() == ProcessState::CANCELLED) return false;
  return countDown == levelCountDown.get() || countDown == bossFightCountDown.get();
}

void GameController::LaunchCountDown(std::shared_ptr<CountDown>& countDown, int from) {
  GameManager* gm = GameManager::ExistingInstance();
  // Without a process manager to run it, the field stays as it was and the battle goes on without
  // a timer.
  if (!gm) {
    engine::Log::Error(LOG, "GameController : no GameManager to run the countdown");
    return;
  }
  CancelCountDown(countDown);
  // A fresh process each time: the cancelled one may still be in the manager's list until its
  // next pass, and launching the same object again would run it twice.
  countDown = MakeCountDown();
  countDown->SetInfo(from, 0);
  gm->ProcessManager().LaunchProcess(countDown);
}

void GameController::CancelCountDown(std::shared_ptr<CountDown>& countDown) {
  // A countdown that has just reached 0 reports it on the next pass of the manager; cancelled
  // now, it never does (a kill target reached in between must not be lost to the old timer).
  if (!countDown) return;
  // A countdown in any other state is left alone, so calling this twice or on an unlaunched field
  // is harmless. The object stays in the field afterwards.
  const ProcessState state = countDown->State();
  if (state == ProcessState::STARTED || state == ProcessState::TERMINATED) countDown->Cancel();
}

void GameController::LevelCountDownUpdated(int current) {
  // Values below 0 are not shown; 0 still is.
  if (current >= 0 && links.showLevelTime) links.showLevelTime(current);
}

// Running out of time is a loss, in a boss fight too, since both countdowns get this callback.
void GameController::LevelCountDownTerminated() { FinishBattle(false); }

// --- extra modes -------------------------------------------------------------------------------

bool GameController::StartExtraMode(GameMode mode, int level) {
  if (state != GameState::Battle) {
    engine::Log::Warning(LOG, "GameController : an extra mode starts only during a battle");
    return false;
  }
  // Looked up before anything is changed, so a refused mode leaves the normal battle running as it
  // was.
  IGameController* controller = GetExtraModeController(mode);
  if (!controller) {
    engine::Log::Error(LOG, "GameController : no controller for the mode " + std::string(GameModeName(mode)) +
                                "; it does not start");
    return false;
  }
  SetGameMode(mode);
  if (links.hideMainTab) links.hideMainTab();
  if (links.hideBottomPanel) links.hideBottomPanel();
  if (links.hideBattlePanel) links.hideBattlePanel();
  // Both timers are stopped, since either may be running when the mode starts and would otherwise
  // end the normal battle as a loss during the extra mode.
  CancelCountDown(levelCountDown);
  CancelCountDown(bossFightCountDown);
  if (Train* t = GetTrain()) {
    t->Stop();
    t->SetFire(false);
  }
  // The normal battle is abandoned without FinishBattle, so it gives no result, reward or
  // finish_level event. The reset comes before the mode's own start, so that its event cannot
  // clear away what the mode has just set up.
  ResetBattle();
  controller->InitBattle(level);
  return true;
}
