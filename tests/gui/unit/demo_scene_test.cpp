/*
 * Builds the demo scene in an engine with console logging off and checks it from outside. One test
 * compares the model names used by the scene's renderers with the shipped model folder and counts
 * how often each occurs. The other runs the engine and compares a position and a text before and
 * after. Each test builds its own engine and scene, so neither depends on the other's state.
 */
#include "frontend/demo_scene.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/engine.h"
#include "engine/render/model_asset.h"
#include "engine/render/model_renderer.h"
#include "engine/track/spline_follower.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

engine::EngineOptions Quiet() {
  engine::EngineOptions o;
  o.consoleLog = false;
  return o;
}

TEST(DemoScene, UsesOnlyModelsThatExist) {
  engine::Engine eng(Quiet());
  frontend::BuildDemoScene(eng);
  engine::ModelLibrary lib;
  // The folder must load without errors first, or a null Find below could come from a broken asset
  // instead of a wrong name in the scene.
  ASSERT_EQ(lib.LoadFolder(std::string(CABOOSE_SOURCE_DIR) + "/assets/models", eng.GetLog()), 0);
  std::map<std::string, int> counts;
  for (auto* r : eng.FindObjectsOfType<engine::ModelRenderer>(true)) {
    EXPECT_NE(lib.Find(r->Model()), nullptr) << r->Model();
    ++counts[r->Model()];
  }
  EXPECT_EQ(counts["train_head"], 1);
  int wagons = 0;
  // A level the scene does not use adds 0, because operator[] inserts a zero count for it.
  for (int level = 1; level <= 4; ++level) wagons += counts["wagon_" + std::to_string(level)];
  EXPECT_EQ(wagons, frontend::DEMO_WAGON_COUNT);
  int zombies = 0;
  for (const char* z : {"zombie", "zombie_runner", "zombie_brute", "zombie_toxic"}) {
    EXPECT_GT(counts[z], 0) << z;
    zombies += counts[z];
  }
  EXPECT_EQ(zombies, frontend::DEMO_ZOMBIE_COUNT);
  EXPECT_EQ(counts["boss"], 1);
  EXPECT_EQ(counts["pet_robot"], 1);
  EXPECT_GT(counts["ground_tile"], 0);
  EXPECT_GT(counts["track_segment"], 50);
  EXPECT_GT(counts["barrier"], 0);
  EXPECT_GT(counts["tree_pine"] + counts["tree_round"], 5);
}

TEST(DemoScene, TheBattleMovesAndTheHudCounts) {
  engine::Engine eng(Quiet());
  frontend::BuildDemoScene(eng);
  ASSERT_NE(engine::Camera::Main(eng), nullptr);
  auto* head = eng.FindObjectOfType<engine::SplineFollower>();
  ASSERT_NE(head, nullptr);
  const glm::vec3 start = head->GetTransform().Position();
  engine::Text* gold = nullptr;
  for (auto* t : eng.FindObjectsOfType<engine::Text>()) {
    if (t->GetGameObject().Name() == "GoldText") gold = t;
  }
  ASSERT_NE(gold, nullptr);
  // Copied before Run, since the comparison needs the text from before the update.
  const std::string goldBefore = gold->GetText();
  eng.Run(2.0);
  EXPECT_GT(glm::distance(head->GetTransform().Position(), start), 3.f);
  EXPECT_NE(gold->GetText(), goldBefore);
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Error), 0u);
  // The HUD draws: top bar, pills, icons, cards and tabs are all in the draw order.
  EXPECT_GT(engine::UISystem::Of(eng).DrawOrder().size(), 40u);
}

}  // namespace
