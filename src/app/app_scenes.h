#pragma once
// The game's scenes and the templates of its persistent singletons.
//
// Splash: the GameBootstrap (moved to the persistent scene at once) and the splash canvas with its
// progress bar, driven by SplashScene. Gameplay: the ServiceManager, then what the game's
// contributors add (the battle's objects), in the order they were added.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/settings.h"
#include "services/remote_config/remote_config_data.h"

class GameDataSet;

namespace engine {
class Engine;
class Resources;
class Scene;
}  // namespace engine

namespace app {

constexpr std::string_view SPLASH_SCENE = "Splash";
constexpr std::string_view GAMEPLAY_SCENE = "Gameplay";

// What the splash scene hands to start-up.
struct StartupContext {
  static constexpr float DEFAULT_LOADING_TIME = 1.5f;

  std::shared_ptr<GameDataSet> data;
  Kestrel::RemoteConfig::RemoteConfigData remoteConfigData;
  engine::Settings settings;
  float loadingTime = DEFAULT_LOADING_TIME;
};

// GameManager and RemoteConfigManager.
void RegisterAppTemplates(engine::Resources& resources);
// Registers the templates and both scene builders.
void RegisterAppScenes(engine::Engine& eng, StartupContext context);

// Fills the gameplay scene after its ServiceManager, each time the scene is built in this engine
// (the libraries above this one put their objects there without this one knowing them).
void AddGameplaySceneContributor(engine::Engine& eng, std::function<void(engine::Scene&)> contributor);

}  // namespace app
