/*
 * Registers the builders that fill the splash and gameplay scenes, and the templates of two
 * singletons. The start-up context moves into shared storage, from which the splash builder hands
 * its parts to GameBootstrap and SplashScene. The gameplay builder creates the ServiceManager and
 * then runs the contributors kept in the engine's GameplaySceneContributors service.
 */
#include "app/app_scenes.h"

#include <string>
#include <utility>
#include <vector>

#include "app/game_bootstrap.h"
#include "app/game_manager.h"
#include "app/service_manager.h"
#include "app/splash_scene.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "services/remote_config/remote_config_manager.h"

namespace app {

namespace {
struct GameplaySceneContributors {
  std::vector<std::function<void(engine::Scene&)>> contributors;
};
}  // namespace

void AddGameplaySceneContributor(engine::Engine& eng, std::function<void(engine::Scene&)> contributor) {
  // An empty function is dropped here, because calling one while the scene is built would throw
  // std::bad_function_call.
  if (contributor) eng.Service<GameplaySceneContributors>().contributors.push_back(std::move(contributor));
}

void RegisterAppTemplates(engine::Resources& resources) {
  // The check by name lets this run more than once on the same Resources and keeps a template that
  // is already there.
  if (!resources.Has(GameManager::SINGLETON_ATTRIBUTE.Name())) GameManager::RegisterTemplate(resources);
  if (!resources.Has(Kestrel::RemoteConfig::RemoteConfigManager::SINGLETON_ATTRIBUTE.Name())) {
    Kestrel::RemoteConfig::RemoteConfigManager::RegisterTemplate(resources);
  }
}

void RegisterAppScenes(engine::Engine& eng, StartupContext context) {
  RegisterAppTemplates(eng.GetResources());
  // The context must outlive this call, as the builder reads it later. Shared ownership also lets
  // copies of the builder use one context, and the fields are copied out, not moved, so a second
  // build finds them intact.
  auto shared = std::make_shared<StartupContext>(std::move(context));

  eng.RegisterSceneBuilder(std::string(SPLASH_SCENE), [&eng, shared](engine::Scene& scene) {
    auto* bootstrap = eng.CreateGameObject("GameBootstrap", &scene).AddComponent<GameBootstrap>();
    bootstrap->data = shared->data;
    bootstrap->remoteConfigData = shared->remoteConfigData;
    bootstrap->settings = shared->settings;

    engine::GameObject& canvas = eng.CreateGameObject("SplashCanvas", &scene);
    canvas.AddComponent<engine::Canvas>();
    auto* group = canvas.AddComponent<engine::CanvasGroup>();
    engine::GameObject& bar = engine::CreateUIObject("ProgressBar", canvas.GetTransform());
    engine::RectTransformOf(bar).SetSizeDelta({800, 40});
    engine::RectTransformOf(bar).SetAnchoredPosition({0, -700});
    auto* slider = bar.AddComponent<engine::Slider>();
    auto* splash = canvas.AddComponent<SplashScene>();
    splash->loadingTime = shared->loadingTime;
    splash->progressSlider = slider;
    splash->canvasGroup = group;
    // SplashScene gets the name under which the gameplay builder is registered below; the two must
    // stay equal.
    splash->gameplayScene = std::string(GAMEPLAY_SCENE);
  });

  eng.RegisterSceneBuilder(std::string(GAMEPLAY_SCENE), [&eng](engine::Scene& scene) {
    // Created before the contributors run, so they can rely on the ServiceManager object being in
    // the scene.
    eng.CreateGameObject("ServiceManager", &scene).AddComponent<ServiceManager>();
    // A copy: a contributor may add another for the next build.
    const auto contributors = eng.Service<GameplaySceneContributors>().contributors;
    for (const auto& contribute : contributors) contribute(scene);
  });
}

}  // namespace app
