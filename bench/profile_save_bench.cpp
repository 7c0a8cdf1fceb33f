// One save of the player's profiles as the game makes it when a level ends or after a purchase:
// every registered profile written into the store, then one committed transaction in the SQLite
// file (WAL journal) in a temporary folder. Between saves the gold and the wagons change, as they
// do in play, so each commit writes rows.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_manager.h"
#include "app/startup_data.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "game/game.h"
#include "profiles/player_profile.h"

namespace {

std::filesystem::path ShippedAssets() { return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets"; }

void BM_SaveProfileData(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("caboose-save-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
    eng.SetPrefs(engine::PrefsStore::Open(dir / "prefs.sqlite3", eng.GetLog()));
    const app::StartupData startup = app::LoadStartupData(ShippedAssets());
    if (!startup.Ok() || !eng.Prefs()) {
      state.SkipWithError(("the shipped data in " + ShippedAssets().string() + " or a store in " + dir.string() +
                           " cannot be used: " + (startup.Ok() ? std::string("the store") : startup.errors.front()))
                              .c_str());
      return;
    }
    game::GameSetup setup;
    setup.assetsDir = ShippedAssets();
    setup.startup.data = startup.data;
    setup.startup.remoteConfigData = *startup.remoteConfigData;
    setup.screens = {.main = false, .results = false};
    if (!game::RegisterGame(eng, setup).empty()) {
      state.SkipWithError("the game cannot be registered");
      return;
    }
    GameManager* gm = GameManager::Instance();
    gm->UseDataSet(startup.data);
    gm->Initialize();
    auto player = gm->GetProfile<PlayerProfile>();
    // A train of a mid-campaign player.
    const std::vector<int> wagons = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1};
    player->SetWagons(wagons);
    int round = 0;
    for (auto _ : state) {
      player->AddGold(engine::BigInteger(1 + round % 7));
      player->currentExp = round++ % 50;
      if (!gm->SaveProfileData()) {
        state.SkipWithError("a save failed");
        break;
      }
    }
    state.counters["entries"] = static_cast<double>(eng.Prefs()->Size());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveProfileData)->Unit(benchmark::kMicrosecond);

}  // namespace
