#pragma once
// The assembly root: the one place that puts the game together on an engine. It registers the
// scenes, the data, the profiles in their load order, the gameplay managers' start-up steps in
// their creation order, the battle, the screens and their links; the binary, the balance runs,
// the benchmarks and the tests all start the game through it.
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_scenes.h"

class GameManager;

namespace engine {
class Engine;
}

namespace game {

// The screens over the battle. The game has them all; balance runs and the battle's own tests
// play without some or all of them.
struct GameScreens {
  bool main = true;     // top bar, upgrade buttons, bottom tabs, home panel, battle HUD
  bool results = true;  // mission card, win and lose screens, rewards, the cloud transition
  // The ad manager on the desktop's house-ad network, its full-screen cards and the doors it fills
  // (from the settings' "ads"); without it every door stays unset, as in balance runs.
  bool ads = false;
};

struct GameSetup {
  // Where the battle's content is read from (units, state machines, maps, models).
  std::filesystem::path assetsDir;
  // The data, remote keys and settings that start-up hands to the GameManager.
  app::StartupContext startup;
  GameScreens screens;
};

// Call once per engine, before the splash scene loads and before the player's data is opened.
// Returns every problem found (each also logged); a game with problems must not start.
std::vector<std::string> RegisterGame(engine::Engine& eng, const GameSetup& setup);

// The profiles in their load order, linked to one another and to the data through the
// GameManager (RegisterGame lists them; tests of a single feature may list them alone).
void RegisterProfiles(GameManager& gameManager);

}  // namespace game
