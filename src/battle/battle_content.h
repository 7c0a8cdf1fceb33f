#pragma once
// The battle's content, loaded once at start-up: the model library (assets/models), the unit
// templates (assets/units), checked against the game data when it is given, the zombies' and
// bosses' state machines (assets/fsm), and a builder per unit template in the engine's resources,
// so that pools and the train can spawn every unit by name.
//
// Every problem of every step is gathered in the result (each names its file, where in it, and
// what was expected; each is also logged). The game must not start on content with problems:
// with any problem in the unit files no unit is registered at all, and a unit that cannot be
// built whole (a zombie without its machine) is left out rather than built broken.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameDataSet;
class UnitTemplateLibrary;
struct ZombieMachines;

namespace engine {
class Engine;
class ModelLibrary;
}  // namespace engine

struct BattleContent {
  std::shared_ptr<const engine::ModelLibrary> models;  // every model that loaded (the frontend draws them)
  std::shared_ptr<const UnitTemplateLibrary> units;    // null when the unit files have any problem
  std::shared_ptr<const ZombieMachines> machines;
  std::vector<std::string> registered;  // unit templates registered as resources, in name order
  std::vector<std::string> errors;

  bool Ok() const { return errors.empty(); }
};

// The map scenes' registration, run last with the loaded models (map assets name models too).
// Returns its problems, already logged. LoadAndRegisterMapScenes (battle/map/map_scene.h) fits.
using MapSceneRegistration = std::function<std::vector<std::string>(
    engine::Engine& eng, const std::filesystem::path& assetsDir, const engine::ModelLibrary* models)>;

// eng must be the current engine (the loaders log to it and the state machines' registry is its).
// data: the game data to check the templates against; null skips that check.
// registerMaps: the maps' registration; empty leaves the maps to the caller.
BattleContent LoadBattleContent(const std::filesystem::path& assetsDir, engine::Engine& eng, const GameDataSet* data,
                                const MapSceneRegistration& registerMaps = {});
