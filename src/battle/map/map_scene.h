#pragma once
// Builds a map asset into a scene and registers one engine scene builder per map, named after it.
//
// The scene holds one root object named after the map, with the map's controller (MapController,
// or BossHuntMapController on Boss Hunt maps) and, below it:
//   Ground     environment layer, a box collider whose top is the ground, and its tiles
//   Track      the SplineComputer of the train, and its sleepers
//   Barrier    (not on Boss Hunt maps) the barrier object: box colliders on the barrier layer end
//              to end along the left of the track, each drawn with the barrier model
//   Obstacles  environment layer, each with its collider
//   Decorations, Points (named as authored; the Boss Hunt group carries a SplinePositioner on the
//              track), LoopBackground (Boss Hunt maps)
// Loading the scene also builds the navmesh from the ground and the obstacles and installs it in
// the engine's navigation; it is cleared again when the scene goes, unless another map's replaced it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "battle/map/map_asset.h"
#include "engine/component.h"

class GameConfig;

namespace engine {
class Engine;
class ModelLibrary;
class Scene;
}  // namespace engine

// On a map's root: the navmesh that map installed.
class MapNavMesh : public engine::Component {
 public:
  bool Built() const { return built_; }
  void OnDestroy() override;

 private:
  friend engine::GameObject* BuildMapScene(engine::Scene& scene, const MapAsset& map);
  bool built_ = false;
  std::uint64_t generation_ = 0;
};

// Builds the map into the scene and returns its root object.
engine::GameObject* BuildMapScene(engine::Scene& scene, const MapAsset& map);

void RegisterMapScene(engine::Engine& eng, std::shared_ptr<const MapAsset> map);
void RegisterMapScenes(engine::Engine& eng, std::span<const std::shared_ptr<const MapAsset>> maps);
// Loads every map of assetsDir/maps (model names checked against `models` when given) and
// registers the maps that loaded; with `config`, every map it names must be one of them
// (CheckNamedMaps, battle/map/map_catalogue.h). Returns the problems (already logged).
std::vector<std::string> LoadAndRegisterMapScenes(engine::Engine& eng, const std::filesystem::path& assetsDir,
                                                  const engine::ModelLibrary* models = nullptr,
                                                  const GameConfig* config = nullptr);
