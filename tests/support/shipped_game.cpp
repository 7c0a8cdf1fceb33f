/*
 * Loads the shipped data, registers the game with it and starts the GameManager directly. Register
 * must succeed before StartWithoutSplash, which hands on the data set that Register loaded.
 */
#include "support/shipped_game.h"

#include <utility>

#include "app/game_manager.h"
#include "engine/engine.h"
#include "support/shipped_assets.h"

namespace test_support {

bool ShippedGame::Register(engine::Engine& eng, game::GameScreens screens) {
  startup = app::LoadStartupData(ShippedAssets());
  errors = startup.errors;
  // Returns before remoteConfigData is dereferenced below, which needs a successful load.
  if (!errors.empty()) return false;
  game::GameSetup setup;
  setup.assetsDir = ShippedAssets();
  setup.startup.data = startup.data;
  setup.startup.remoteConfigData = *startup.remoteConfigData;
  setup.screens = screens;
  errors = game::RegisterGame(eng, setup);
  return errors.empty();
}

GameManager& ShippedGame::StartWithoutSplash() {
  GameManager& gm = *GameManager::Instance();
  // The data set has to be in place before Initialize.
  gm.UseDataSet(startup.data);
  gm.Initialize();
  return gm;
}

}  // namespace test_support
