/*
 * Loads the shipped canyon map into the test engine and checks the straight two-point track that
 * SetupMap lays for a ride. Room for the train, (wagons + 1) * 3 units, lies on each side of the
 * origin, and train speed times time limit is added at the far, negative z end. The fixture tests
 * go through the loaded scene and read the spline and the logged errors, while the last test calls
 * the static StraightTrack with no engine.
 */
#include "battle/map/boss_hunt_map_controller.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "battle/battle_test_support.h"
#include "battle/map/map_scene.h"
#include "battle/map/map_test_support.h"
#include "engine/track/spline_computer.h"

namespace {

class BossHuntMapControllerTest : public battle_test::BattleTest {
 protected:
  // Null means the scene did not load or no controller exists after one frame, so callers assert
  // on it first.
  BossHuntMapController* LoadMap() {
    RegisterMapScene(eng, maptest::ShippedMap("boss_hunt_canyon"));
    if (!eng.LoadScene("boss_hunt_canyon", engine::LoadSceneMode::Additive)) return nullptr;
    eng.Step(1.f / 60.f);
    return BossHuntMapController::ExistingInstance();
  }
};

TEST_F(BossHuntMapControllerTest, SetupMapLaysAStraightTrackForTheWholeTimeLimit) {
  auto config = std::make_shared<GameConfig>();
  config->trainSpeed = 3;
  UseGameConfig(config);
  BossHuntMapController* map = LoadMap();
  ASSERT_NE(map, nullptr) << ErrorTexts();
  map->SetupMap(60, 4);  // a = (4 + 1) * 3 = 15
  engine::SplineComputer* track = map->splineComputer.Get();
  ASSERT_NE(track, nullptr);
  ASSERT_EQ(track->PointCount(), 2u);
  EXPECT_EQ(track->Points()[0], glm::vec3(0, 0, 15));
  EXPECT_EQ(track->Points()[1], glm::vec3(0, 0, -(15 + 3 * 60)));
  EXPECT_NEAR(track->Length(), 15 + 15 + 180, 1e-3);
  EXPECT_NEAR(track->Evaluate(0.5).position.x, 0.f, 1e-5f) << "straight";
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();

  ASSERT_TRUE(map->loopBackground);
  EXPECT_TRUE(map->loopBackground->isMoving);
  // The group carrying boss and citizens rides the new track beside it.
  map->bossAndHumanGroup->SetPercent(0.5);
  // The track runs from z = 15 to z = -195, so half way is z = -90. The group stands 7 units to
  // one side, and either side passes.
  const glm::vec3 group = map->bossAndHumanGroup->GetTransform().Position();
  EXPECT_NEAR(group.z, track->Evaluate(0.5).position.z, 1e-3f);
  EXPECT_NEAR(std::abs(group.x), 7.f, 1e-3f);
}

TEST_F(BossHuntMapControllerTest, AnEmptyArmyAndNoTimeStillGiveATrackBehindTheOrigin) {
  UseGameConfig();  // train speed 0 by default
  BossHuntMapController* map = LoadMap();
  ASSERT_NE(map, nullptr) << ErrorTexts();
  map->SetupMap(0, 0);
  EXPECT_NEAR(map->splineComputer->Length(), 6.0, 1e-4);
  map->SetupMap(30, -3);
  EXPECT_EQ(Errors("wagon count -3 is below 0"), 1u);
  // The negative count is taken as 0, which leaves (0 + 1) * 3 = 3 as the start.
  EXPECT_EQ(map->splineComputer->Points()[0], glm::vec3(0, 0, 3));
  map->SetupMap(-5, 1);
  EXPECT_EQ(Errors("time limit"), 1u);
  EXPECT_EQ(map->splineComputer->Points()[1], glm::vec3(0, 0, -6));
}

TEST(BossHuntTrack, IsTheWagonRoomPlusTheRideOfTheTimeLimit) {
  struct Case {
    float limit;
    int wagons;
    float speed;
    float start, end;
  };
  // Second case: start (9 + 1) * 3 = 30, end -(30 + 2.5 * 45) = -142.5.
  for (const Case& c : {Case{60, 0, 3, 3, -183}, Case{45, 9, 2.5f, 30, -142.5f}, Case{10, 2, 0, 9, -9}}) {
    const auto pts = BossHuntMapController::StraightTrack(c.limit, c.wagons, c.speed);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0], glm::vec3(0, 0, c.start));
    EXPECT_FLOAT_EQ(pts[1].z, c.end);
  }
}

}  // namespace
