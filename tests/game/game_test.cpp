// The assembly root on the shipped assets: the managers start in their creation order, the
// gameplay scene holds the battle and then the screens asked for, linked as they are built, and a
// game whose content cannot be used reports it.
#include "game/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_manager.h"
#include "app/service_manager.h"
#include "battle/controller/game_controller.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/prefs_store.h"
#include "progression/bonus_stat_calculator.h"
#include "progression/pet/pet_manager.h"
#include "progression/power_calculator.h"
#include "progression/train_head/train_head_manager.h"
#include "progression/upgrade_manager.h"
#include "progression/weapon/weapon_manager.h"
#include "support/shipped_assets.h"
#include "support/shipped_game.h"
#include "app/startup_data.h"

namespace {

// Every gameplay manager of the game in the order the ServiceManager creates them.
const std::vector<std::string_view> CREATION_ORDER = {
    "BoosterManager",     "UpgradeManager",      "IdleRewardManager", "PetManager",
    "WeaponManager",      "GameSpeedManager",    "TrainHeadManager",  "BonusStatCalculator",
    "PowerCalculator",    "LeaderboardManager",  "ShopManager",       "PetManager.LoadInfosIntoPanel",
    "SharingManager",     "EventChristmasManager"};

// The shipped game with the screens asked for, started without the splash, in its gameplay scene.
class RootWorld {
 public:
  // The steps depend on each other: preferences are replaced by an in-memory store before
  // registration, so progress saved on the machine cannot affect the result, and the scene is
  // loaded after the start. If registration fails the constructor stops with ok false, so a test
  // must check ok before touching the scene or the managers.
  explicit RootWorld(game::GameScreens screens) {
    eng.SetPrefs(engine::PrefsStore::InMemory());
    ok = shipped.Register(eng, screens);
    if (!ok) return;
    shipped.StartWithoutSplash();
    // From here ok means that the scene is there as well.
    ok = eng.LoadScene(std::string(app::GAMEPLAY_SCENE)) != nullptr;
  }

  // Gives the index among the scene's root objects, or -1 when the name is missing; the first
  // match counts if there are several. The tests compare these indices to check the order of the
  // roots.
  std::ptrdiff_t PositionOf(const std::string& name) {
    const std::vector<engine::GameObject*>& roots = eng.ActiveScene().RootObjects();
    const auto it = std::find_if(roots.begin(), roots.end(), [&name](const engine::GameObject* go) {
      return go->Name() == name;
    });
    return it == roots.end() ? -1 : it - roots.begin();
  }
  // Meant for a world that is not ok: an empty error list then means that registration went
  // through and loading the scene failed.
  std::string Problems() const { return shipped.errors.empty() ? "no gameplay scene" : shipped.errors.front(); }

  // Declared before shipped, so the engine is built first and destroyed last.
  engine::Engine eng{engine::EngineOptions{.seed = 3, .consoleLog = false, .clock = nullptr}};
  test_support::ShippedGame shipped;
  bool ok = false;
};

TEST(GameRoot, TheManagersStartInTheirCreationOrder) {
  // Both screens are left out, so the managers must become ready without them.
  RootWorld w({.main = false, .results = false});
  ASSERT_TRUE(w.ok) << w.Problems();
  std::vector<std::string_view> started;
  for (const ServiceManager::InitStep& step : ServiceManager::InitOrder()) started.push_back(step.name);
  ASSERT_FALSE(started.empty());
  // Each in the documented order, each once.
  auto from = CREATION_ORDER.begin();
  // Each search begins just after the previous match, so a repeated or earlier name is not found.
  // Gaps are allowed: UpgradeManager followed by PetManager passes over IdleRewardManager, but
  // UpgradeManager followed by BoosterManager fails.
  for (std::string_view name : started) {
    const auto found = std::find(from, CREATION_ORDER.end(), name);
    ASSERT_NE(found, CREATION_ORDER.end()) << name << " is out of the creation order or repeated";
    from = found + 1;
  }
  EXPECT_TRUE(UpgradeManager::Instance().IsReady());
  EXPECT_TRUE(PetManager::Instance().IsReady());
  EXPECT_TRUE(WeaponManager::Instance().IsReady());
  EXPECT_TRUE(TrainHeadManager::Instance().IsReady());
  EXPECT_TRUE(BonusStatCalculator::Instance().IsInitialized());
  EXPECT_TRUE(PowerCalculator::Instance().IsInitialized());
}

TEST(GameRoot, TheScreensFollowTheBattleAndAreLinkedToItsController) {
  struct Case {
    const char* name;
    game::GameScreens screens;
  };
  // The last row leaves GameScreens at its defaults. The checks below therefore compare with
  // c.screens instead of fixed values.
  const Case cases[] = {
      {"no screens", {.main = false, .results = false}},
      {"main screen", {.main = true, .results = false}},
      {"result screens", {.main = false, .results = true}},
      {"the game", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own world, which must outlive the checks, since they reach the controller
    // and managers through static accessors.
    RootWorld w(c.screens);
    ASSERT_TRUE(w.ok) << w.Problems();
    EXPECT_EQ(w.PositionOf("ServiceManager"), 0);
    const std::ptrdiff_t controller = w.PositionOf("GameController");
    const std::ptrdiff_t main = w.PositionOf("MainScreenCanvas");
    const std::ptrdiff_t results = w.PositionOf("ResultCanvas");
    // Above zero rules out both a missing controller, which would be -1, and one in the
    // ServiceManager's place.
    ASSERT_GT(controller, 0);
    EXPECT_EQ(main >= 0, c.screens.main);
    EXPECT_EQ(results >= 0, c.screens.results);
    if (main >= 0) {
      EXPECT_GT(main, controller);
    }
    if (results >= 0) {
      // Without a main screen, main is -1 and the controller becomes the bound; with one, the
      // results must come after both.
      EXPECT_GT(results, std::max(main, controller));
    }

    // The controller's object was found above, so an instance is expected here.
    const GameControllerLinks& links = GameController::ExistingInstance()->links;
    // The links are callables, and the cast asks whether one is set without calling it. A link
    // must be set exactly when its screen was asked for, so code that uses one has to allow for an
    // empty link.
    EXPECT_EQ(static_cast<bool>(links.showBattlePanel), c.screens.main);
    EXPECT_EQ(static_cast<bool>(links.setWagonCounter), c.screens.main);
    EXPECT_EQ(static_cast<bool>(PowerCalculator::Instance().links.setPower), c.screens.main);
    EXPECT_EQ(static_cast<bool>(links.showWinScreen), c.screens.results);
  }
}

TEST(GameRoot, AGameWhoseContentCannotBeUsedReportsIt) {
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / "caboose-root-empty-assets";
  std::filesystem::create_directories(empty);
  // Loaded from the shipped assets, so that in the second row the empty folder is the only thing
  // wrong.
  const app::StartupData shipped = app::LoadStartupData(test_support::ShippedAssets());
  ASSERT_TRUE(shipped.Ok()) << shipped.errors.front();
  struct Case {
    const char* name;
    bool withData;
    std::filesystem::path assets;
    std::string expected;
  };
  const Case cases[] = {
      {"no data", false, test_support::ShippedAssets(), "the battle needs the game data"},
      {"no unit files", true, empty, "units"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine eng{engine::EngineOptions{.seed = 3, .consoleLog = false, .clock = nullptr}};
    game::GameSetup setup;
    setup.assetsDir = c.assets;
    // Without this the startup data stays as GameSetup builds it, which is the fault the first row
    // tests.
    if (c.withData) setup.startup.data = shipped.data;
    const std::vector<std::string> errors = game::RegisterGame(eng, setup);
    // Must come before the checks below, because the failure text reads the first error.
    ASSERT_FALSE(errors.empty());
    // One matching message is enough: a single fault may lead to further errors, and their order
    // is left open.
    const bool named = std::any_of(errors.begin(), errors.end(),
                                   [&c](const std::string& e) { return e.find(c.expected) != std::string::npos; });
    EXPECT_TRUE(named) << errors.front();
  }
  std::filesystem::remove_all(empty);
}

}  // namespace
