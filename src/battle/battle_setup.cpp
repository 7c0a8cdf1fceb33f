/*
 * Registration must come before scene building, because BuildBattleObjects instantiates the train
 * from a template that RegisterBattle makes sure is in the engine's resources. The two treat
 * failure differently: registration gathers its problems and returns them, while scene building
 * logs a missing train and goes on with the rest.
 */
#include "battle/battle_setup.h"

#include <utility>

#include "battle/battle_content.h"
#include "battle/controller/game_controller.h"
#include "battle/map/camera_controller.h"
#include "battle/map/map_scene.h"
#include "battle/train/train_template.h"
#include "core/pool/fast_pool_manager.h"
#include "core/tick/tick_manager.h"
#include "data/game_config.h"
#include "data/game_data_set.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace {

constexpr const char* LOG = "battle";

}  // namespace

void BuildBattleObjects(engine::Scene& scene) {
  using namespace Kestrel::Core::Runtime;
  engine::Engine& eng = scene.GetEngine();
  // Pools and ticks are shared, so each is made only when none exists yet; a further gameplay
  // scene then adds no second one. The controller below is created on every call.
  if (!eng.FindObjectOfType<FastPoolManager>()) eng.CreateGameObject("Pools", &scene).AddComponent<FastPoolManager>();
  if (!TickManager::ExistingInstance()) eng.CreateGameObject("TickManager", &scene).AddComponent<TickManager>();

  eng.CreateGameObject("GameController", &scene).AddComponent<GameController>();
  if (!eng.GetResources().Instantiate(TRAIN_TEMPLATE_NAME, &scene)) {
    engine::Log::Error(LOG, "There is no train template \"" + std::string(TRAIN_TEMPLATE_NAME) +
                                "\"; the battle has no train");
  }
  CameraController::CreateRig(scene);
}

std::vector<std::string> RegisterBattle(engine::Engine& eng, const std::filesystem::path& assetsDir,
                                        std::shared_ptr<GameDataSet> data) {
  std::vector<std::string> errors;
  // Missing game data does not end the registration: the content is still loaded, so its own
  // problems are reported in the same run.
  if (!data) errors.push_back("the battle needs the game data");

  // The unit templates, the zombies' machines and the maps (checked against the models, and every
  // map the data names against the maps that loaded).
  std::shared_ptr<const GameConfig> config = data ? data->Get<GameConfig>() : nullptr;
  // The lambda holds its own shared pointer to the config, which keeps it alive for as long as the
  // registration function exists.
  const MapSceneRegistration registerMaps = [config](engine::Engine& e, const std::filesystem::path& dir,
                                                     const engine::ModelLibrary* models) {
    return LoadAndRegisterMapScenes(e, dir, models, config.get());
  };
  BattleContent content = LoadBattleContent(assetsDir, eng, data.get(), registerMaps);
  for (std::string& e : content.errors) errors.push_back(std::move(e));
  // A train template that is already registered is kept, not replaced.
  if (!eng.GetResources().Has(TRAIN_TEMPLATE_NAME)) RegisterTrainTemplate(eng.GetResources());
  return errors;
}
