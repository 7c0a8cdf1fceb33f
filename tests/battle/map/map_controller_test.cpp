/*
 * Checks how a MapController moves its barrier: to its local origin at the start, in a short shake
 * on a blow, down to y = -2 when destroyed and back up on a reset. MakeMap builds the map and
 * fills the barrier pointer that BarrierAt reads, so it has to run first. Time passes just when a
 * test steps or advances the engine, which lets positions be read at chosen moments of a movement.
 */
#include "battle/map/map_controller.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "battle/battle_test_support.h"
#include "engine/tween/tween_manager.h"

namespace {

class MapControllerTest : public battle_test::BattleTest {
 protected:
  // A map whose barrier hangs under a moved parent, so that "its local origin" is not the world's.
  MapController* MakeMap() {
    engine::GameObject& root = eng.CreateGameObject("map");
    // The root stays inactive until barrierTrans is set, so the controller becomes active with its
    // barrier already assigned.
    root.SetActive(false);
    root.GetTransform().SetPosition({5, 0, 5});
    barrier = &eng.CreateGameObject("Barrier", root.GetTransform());
    barrier->GetTransform().SetLocalPosition({0, -2, 0});  // left sunk by the last battle
    auto* c = root.AddComponent<MapController>();
    c->barrierTrans.Reset(barrier);
    root.SetActive(true);
    return c;
  }
  glm::vec3 BarrierAt() const { return barrier->GetTransform().LocalPosition(); }

  engine::GameObject* barrier = nullptr;
};

TEST_F(MapControllerTest, TheBarrierStandsAtItsLocalOriginWhenTheMapStarts) {
  MapController* map = MakeMap();
  EXPECT_EQ(MapController::Instance(), map);
  eng.Step(1.f / 60.f);
  EXPECT_EQ(BarrierAt(), glm::vec3(0.f));
  EXPECT_EQ(barrier->GetTransform().Position(), glm::vec3(5, 0, 5));
  EXPECT_EQ(map->BackgroundMusic(), "bgm_Theme_Snow");
}

TEST_F(MapControllerTest, AnImpactShakesTheBarrierAndPutsItBackAfterAThirdOfASecond) {
  MapController* map = MakeMap();
  eng.Step(1.f / 60.f);
  map->ImpactBarrier();
  float furthest = 0;
  glm::vec3 maxOffset(0.f);
  for (int i = 0; i < 17; ++i) {  // 0.28 s
    eng.Step(1.f / 60.f);
    furthest = std::max(furthest, glm::length(BarrierAt()));
    maxOffset = glm::max(maxOffset, glm::abs(BarrierAt()));
  }
  EXPECT_GT(furthest, 0.02f) << "it shook";
  EXPECT_LE(maxOffset.x, 0.05f + 1e-4f);
  EXPECT_LE(maxOffset.y, 0.3f + 1e-4f);
  EXPECT_LE(maxOffset.z, 0.05f + 1e-4f);
  Advance(0.05);
  EXPECT_EQ(BarrierAt(), glm::vec3(0.f));
}

TEST_F(MapControllerTest, BlowsInQuickSuccessionNeverWalkTheBarrierAway) {
  MapController* map = MakeMap();
  eng.Step(1.f / 60.f);
  // The blows come 0.1 s apart, well inside a shake of a third of a second, so each one after the
  // first lands on a displaced barrier. A shake that took that displaced position as its rest
  // would leave the barrier off its origin at the end.
  for (int blow = 0; blow < 6; ++blow) {
    map->ImpactBarrier();
    Advance(0.1);
  }
  EXPECT_GT(glm::length(BarrierAt()), 0.f) << "the last shake still runs";
  Advance(0.35);
  EXPECT_EQ(BarrierAt(), glm::vec3(0.f));
}

TEST_F(MapControllerTest, ADestroyedBarrierSinksToMinusTwoUntilReset) {
  MapController* map = MakeMap();
  eng.Step(1.f / 60.f);
  map->DestroyBarrier();
  Advance(0.5);
  EXPECT_LT(BarrierAt().y, -0.5f);
  EXPECT_GT(BarrierAt().y, -2.f);
  map->ImpactBarrier();  // a late blow does not stop the sinking
  // Brings the time since DestroyBarrier to 1.05 s, by when the sinking has to be over.
  Advance(0.55);
  EXPECT_NEAR(BarrierAt().y, -2.f, 1e-5f);
  EXPECT_NEAR(BarrierAt().x, 0.f, 1e-5f);
  EXPECT_NEAR(BarrierAt().z, 0.f, 1e-5f);
  map->ResetBarrier();
  EXPECT_EQ(BarrierAt(), glm::vec3(0.f));
  map->ImpactBarrier();
  Advance(0.1);
  EXPECT_GT(glm::length(BarrierAt()), 0.f) << "a standing barrier shakes again";
}

TEST_F(MapControllerTest, AMapWithoutABarrierWarnsInsteadOfFailing) {
  engine::GameObject& root = eng.CreateGameObject("map");
  MapController* map = root.AddComponent<MapController>();
  map->ImpactBarrier();
  map->DestroyBarrier();
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Warning, "has no barrier"));
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
