#pragma once
// A gameplay world built the way the game builds it, from the shipped assets through the assembly
// root (without screens unless the test asks for them), the GameManager filled with the real data,
// and the gameplay scene loaded (service steps, battle controller, train, camera rig). Tests
// change the data between Prepare and EnterGameplay (the controller reads it on its first frame).
//
// The train's guns are switched off once a battle starts, so that only the test kills zombies.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_services.h"
#include "support/recording_tracking.h"
#include "app/game_manager.h"
#include "app/startup_data.h"
#include "battle/controller/game_controller.h"
#include "battle/train/train.h"
#include "battle/units/boss_zombie.h"
#include "battle/units/soldier.h"
#include "core/process/process_state.h"
#include "data/game_config.h"
#include "data/game_data_set.h"
#include "data/stage_database.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "profiles/player_profile.h"
#include "support/shipped_game.h"

namespace controller_test {

constexpr float FRAME = 1.f / 60.f;

// The analytics calls as the tracking service heard them: "event finish_level level=1-1 result=Win".
using test_support::RecordingTracking;

class BattleWorld {
 public:
  // An in-memory store, or the store file given (a second world on the same file is the same
  // player starting the game again).
  explicit BattleWorld(const std::filesystem::path& prefsFile = {}) {
    if (prefsFile.empty()) {
      eng.SetPrefs(engine::PrefsStore::InMemory());
    } else {
      eng.SetPrefs(engine::PrefsStore::Open(prefsFile, eng.GetLog()));
    }
    auto t = std::make_unique<RecordingTracking>();
    tracking = t.get();
    app::AppServices::Of(eng).tracking = std::move(t);
  }

  // The game runs without errors but for those the test provokes (expectedErrors, by part of
  // their text).
  ~BattleWorld() {
    for (const engine::LogRecord& r : eng.GetLog().Records()) {
      if (r.level != engine::LogLevel::Error) continue;
      bool expected = false;
      for (const std::string& e : expectedErrors) expected |= r.text.find(e) != std::string::npos;
      EXPECT_TRUE(expected) << "unexpected error: " << r.text;
    }
  }

  // Start-up without the splash: the game registered with `screens`, profiles loaded.
  void Prepare() {
    test_support::ShippedGame game;
    ASSERT_TRUE(game.Register(eng, screens)) << game.errors.front();
    startup = game.startup;
    gm = &game.StartWithoutSplash();
    stages = gm->GetData<StageDatabase>();
    config = gm->GetData<GameConfig>();
    player = gm->GetProfile<PlayerProfile>();
    ASSERT_TRUE(stages && config && player);
  }

  // Loads the gameplay scene and runs its first frame (the controller takes its data then);
  // `beforeFirstFrame` links the screens the test listens as.
  void EnterGameplay(const std::function<void(GameControllerLinks&)>& beforeFirstFrame = {}) {
    ASSERT_NE(eng.LoadScene(std::string(app::GAMEPLAY_SCENE)), nullptr);
    controller = GameController::ExistingInstance();
    ASSERT_NE(controller, nullptr);
    train = eng.FindObjectOfType<Train>();
    ASSERT_NE(train, nullptr);
    if (beforeFirstFrame) beforeFirstFrame(controller->links);
    eng.Step(FRAME);
    ASSERT_TRUE(controller->IsReady()) << ErrorTexts();
  }

  // Steps until the battle runs (the first map load takes its 1 s pause), then silences the guns.
  void WaitForBattle(double limitSeconds = 10) {
    const double end = eng.GetTime().RealtimeSinceStartup() + limitSeconds;
    while (controller->state != GameState::Battle && eng.GetTime().RealtimeSinceStartup() < end) eng.Step(FRAME);
    ASSERT_EQ(controller->state, GameState::Battle) << ErrorTexts();
    HoldFire();
  }

  void HoldFire() { train->SetFire(false); }

  // EnterGameplay, WaitForBattle (after Prepare).
  void Play() {
    EnterGameplay();
    if (::testing::Test::HasFatalFailure()) return;
    WaitForBattle();
  }

  void Advance(double seconds) {
    const double end = eng.GetTime().TimeSinceStart() + seconds - 1e-9;
    // A frozen game (a modal popup, the tutorial) would never get there.
    for (int frames = 0; eng.GetTime().TimeSinceStart() < end; ++frames) {
      if (frames > (seconds / FRAME + 1) * 100) {
        ADD_FAILURE() << "game time stands still: " << seconds << " s never passed";
        return;
      }
      eng.Step(FRAME);
    }
  }

  LevelData& Level(int stage, int level) {
    LevelData* data = const_cast<LevelData*>(stages->GetLevelData(stage, level));
    EXPECT_NE(data, nullptr);
    return *data;
  }

  // The zombies (bosses too) standing on the field.
  std::vector<Soldier*> LiveZombies() { return eng.FindObjectsOfType<Soldier>(); }
  std::vector<Soldier*> LiveNormalZombies() {
    std::vector<Soldier*> out;
    for (Soldier* s : LiveZombies()) {
      if (!dynamic_cast<BossZombie*>(s)) out.push_back(s);
    }
    return out;
  }
  BossZombie* LiveBoss() { return eng.FindObjectOfType<BossZombie>(); }

  // A hit no zombie survives.
  static void Kill(Soldier* s) { s->damageable->TakeDamage(1e12f, nullptr); }
  // Kills `count` normal zombies; false when fewer stand.
  bool KillNormal(int count) {
    std::vector<Soldier*> zombies = LiveNormalZombies();
    if (static_cast<int>(zombies.size()) < count) return false;
    for (int i = 0; i < count; ++i) Kill(zombies[static_cast<std::size_t>(i)]);
    return true;
  }

  static bool Running(const std::shared_ptr<GameController::CountDown>& cd) {
    return cd && cd->State() == Kestrel::Core::Runtime::ProcessState::STARTED;
  }

  std::string ErrorTexts() {
    std::string out;
    for (const engine::LogRecord& r : eng.GetLog().Records()) {
      if (r.level == engine::LogLevel::Error) out += r.text + "\n";
    }
    return out;
  }

  engine::Engine eng{engine::EngineOptions{.seed = 7, .consoleLog = false, .clock = nullptr}};
  // The screens Prepare registers; the battle's own tests play without any.
  game::GameScreens screens{.main = false, .results = false};
  RecordingTracking* tracking = nullptr;
  app::StartupData startup;
  GameManager* gm = nullptr;
  std::shared_ptr<StageDatabase> stages;
  std::shared_ptr<GameConfig> config;
  std::shared_ptr<PlayerProfile> player;
  GameController* controller = nullptr;
  Train* train = nullptr;
  std::vector<std::string> expectedErrors;
};

}  // namespace controller_test
