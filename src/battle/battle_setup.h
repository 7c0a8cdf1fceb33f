#pragma once
// Puts the battle into the game: its content (unit templates, machines), the map scenes and the
// train's template (RegisterBattle), and the battle's objects of a gameplay scene
// (BuildBattleObjects: pools, the battle controller, the train, the camera rig).
//
// The assembly root calls both, before the splash scene loads.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class GameDataSet;

namespace engine {
class Engine;
class Scene;
}  // namespace engine

// Returns every problem found (each also logged); a game with problems must not start.
std::vector<std::string> RegisterBattle(engine::Engine& eng, const std::filesystem::path& assetsDir,
                                        std::shared_ptr<GameDataSet> data);

// The battle's objects of one gameplay scene, first after the scene's ServiceManager.
void BuildBattleObjects(engine::Scene& scene);
