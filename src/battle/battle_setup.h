#pragma once
// Puts the battle into the game: its content (unit templates, machines), the map scenes, the
// battle's objects in every gameplay scene (pools, the battle controller, the train, the camera
// rig), the gameplay managers' start-up steps and the battle's profiles.
//
// Call once per engine after app::RegisterAppScenes and app::RegisterGameProfiles, before the
// splash scene loads. Returns every problem found (each also logged); a game with problems must
// not start.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class GameDataSet;

namespace engine {
class Engine;
class Scene;
}  // namespace engine

std::vector<std::string> RegisterBattle(engine::Engine& eng, const std::filesystem::path& assetsDir,
                                        std::shared_ptr<GameDataSet> data);

// The battle's objects of one gameplay scene (what RegisterBattle adds to every gameplay scene).
void BuildBattleObjects(engine::Scene& scene);
