/*
 * Checks the shipped map files against the game configuration, then builds each one as a scene and
 * tests what a battle relies on: track, colliders, layers, controller and navmesh. The
 * parameterised tests go through Load, which fills the map member and steps one frame before
 * anything is looked up. The spawn test samples the track and asks the navmesh for walks to it,
 * using the barrier's box shapes to prove that the walks cross it. The unloading tests cover the
 * navmesh and controllers, which are shared by the whole engine or process and must go with their
 * own map.
 */
#include "battle/map/map_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_test_support.h"
#include "battle/map/boss_hunt_map_controller.h"
#include "battle/map/map_controller.h"
#include "battle/map/map_test_support.h"
#include "engine/nav/navigation_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/track/spline_computer.h"

namespace {

using maptest::ChildNamed;
using maptest::ShippedMap;
using maptest::ShippedMaps;

// The maps the game configuration names, by the list that names them.
struct ConfiguredMaps {
  std::vector<std::string> normal, bossHunt, rescue;
};

ConfiguredMaps ReadConfiguredMaps() {
  std::ifstream in(maptest::ShippedAssets() / "data" / "game_config.json");
  // Parsing is told not to throw, so a missing or malformed file gives a value that is no object.
  // The lists then stay empty and the size assertions in the caller report the failure.
  const nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
  ConfiguredMaps out;
  if (!config.is_object()) return out;
  const nlohmann::json maps = config.value("maps", nlohmann::json::object());
  for (const auto& [id, name] : maps.items()) out.normal.push_back(name.get<std::string>());
  out.bossHunt = config.value("bossRaidMaps", std::vector<std::string>{});
  out.rescue = config.value("rescueCitizenMaps", std::vector<std::string>{});
  return out;
}

TEST(MapAssets, EveryShippedMapLoadsAndEveryConfiguredMapHasItsMode) {
  const MapFolderLoadResult& loaded = ShippedMaps();
  std::string errors;
  for (const auto& e : loaded.errors) errors += e + "\n";
  EXPECT_TRUE(loaded.errors.empty()) << errors;

  const ConfiguredMaps configured = ReadConfiguredMaps();
  ASSERT_EQ(configured.normal.size(), 6u);
  ASSERT_EQ(configured.bossHunt.size(), 2u);
  ASSERT_EQ(configured.rescue.size(), 2u);
  std::set<std::string> names;
  auto expectMode = [&](const std::vector<std::string>& list, GameMode mode) {
    for (const std::string& name : list) {
      names.insert(name);
      const auto map = ShippedMap(name);
      // A fatal assertion leaves the lambda alone: the rest of this list is skipped, while the
      // next list is still checked.
      ASSERT_NE(map, nullptr) << name << " is configured but not shipped";
      EXPECT_EQ(map->mode, mode) << name;
    }
  };
  expectMode(configured.normal, GameMode::Normal);
  expectMode(configured.bossHunt, GameMode::BossHunt);
  expectMode(configured.rescue, GameMode::RescueCitizen);
  // The names form a set of 6 + 2 + 2 = 10 when no map is listed twice, so an eleventh shipped
  // file that no list mentions fails here.
  EXPECT_EQ(loaded.maps.size(), names.size()) << "every shipped map is one the game plays";
}

// Written out by hand because the names become test parameters and, unchanged, the suffixes of the
// test names. GoogleTest allows just letters, digits and underscores there. A newly shipped map
// has to be added here to get the scene tests.
std::vector<std::string> AllMapNames() {
  return {"snowfield_junction", "frozen_lake",      "pine_ridge",       "glacier_pass",   "ice_harbor",
          "blizzard_city",      "boss_hunt_canyon", "boss_hunt_tundra", "rescue_outpost", "rescue_village"};
}

class MapSceneTest : public battle_test::BattleTest, public ::testing::WithParamInterface<std::string> {
 protected:
  // Loads the map additively, as the battle does, and returns its root.
  engine::GameObject* Load() {
    map = ShippedMap(GetParam());
    if (!map) return nullptr;
    RegisterMapScene(eng, map);
    engine::Scene* scene = eng.LoadScene(map->name, engine::LoadSceneMode::Additive);
    if (!scene || scene->RootObjects().empty()) return nullptr;
    // One frame lets the scene's components start before the tests look at them.
    eng.Step(1.f / 60.f);
    return scene->RootObjects().front();
  }

  engine::SplineComputer* Track(engine::GameObject& root) {
    engine::GameObject* track = ChildNamed(root, "Track");
    return track ? track->GetComponent<engine::SplineComputer>() : nullptr;
  }

  // Filled by Load, so a test may read it only after Load has returned a root.
  std::shared_ptr<const MapAsset> map;
};

TEST_P(MapSceneTest, BuildsTrackBarrierObstaclesControllerAndNavMesh) {
  engine::GameObject* root = Load();
  ASSERT_NE(root, nullptr) << ErrorTexts();
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
  EXPECT_EQ(root->Name(), GetParam());

  engine::GameObject* ground = ChildNamed(*root, "Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->Layer(), engine::LayerNames::ENVIRONMENT);
  auto* groundBox = ground->GetComponent<engine::BoxCollider>();
  ASSERT_NE(groundBox, nullptr);
  EXPECT_TRUE(groundBox->InWorld());
  EXPECT_NEAR(groundBox->GetBounds().max.y, map->ground.center.y, 1e-4f) << "the collider's top is the ground";

  engine::SplineComputer* track = Track(*root);
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->IsClosed(), map->track.closed);
  EXPECT_GT(track->Length(), 100.0);

  engine::GameObject* obstacles = ChildNamed(*root, "Obstacles");
  ASSERT_NE(obstacles, nullptr);
  // The counts must match before the loop, as a builder that dropped an obstacle would otherwise
  // pass with fewer children.
  ASSERT_EQ(obstacles->GetTransform().ChildCount(), map->obstacles.size());
  for (engine::Transform* o : obstacles->GetTransform().Children()) {
    EXPECT_EQ(o->GetGameObject().Layer(), engine::LayerNames::ENVIRONMENT);
    auto* c = o->GetGameObject().GetComponent<engine::Collider>();
    ASSERT_NE(c, nullptr) << o->GetGameObject().Name();
    EXPECT_TRUE(c->InWorld());
  }

  auto& nav = engine::NavigationWorld::Of(eng);
  ASSERT_TRUE(nav.HasNavMesh());
  EXPECT_GT(nav.GetNavMesh().PolygonCount(), 0);
  ASSERT_NE(root->GetComponent<MapNavMesh>(), nullptr);
  EXPECT_TRUE(root->GetComponent<MapNavMesh>()->Built());

  if (map->mode == GameMode::BossHunt) {
    auto* controller = root->GetComponent<BossHuntMapController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(BossHuntMapController::Instance(), controller);
    EXPECT_EQ(controller->splineComputer.Get(), track);
    ASSERT_TRUE(controller->bossAndHumanGroup);
    EXPECT_EQ(controller->bossAndHumanGroup->Spline(), track);
    ASSERT_TRUE(controller->bossSpawnPoint);
    EXPECT_EQ(controller->bossSpawnPoint->GetTransform().Parent(), &controller->bossAndHumanGroup->GetTransform());
    EXPECT_GE(controller->humanSpawnPoints.size(), 4u);
    ASSERT_TRUE(controller->loopBackground);
    EXPECT_FALSE(controller->loopBackground->backgroundLayers.empty());
    EXPECT_EQ(ChildNamed(*root, "Barrier"), nullptr);
    // The checks below concern the barrier and its MapController, which a boss hunt map is
    // expected to do without.
    return;
  }
  auto* controller = root->GetComponent<MapController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(MapController::Instance(), controller);
  EXPECT_EQ(controller->splineComputer.Get(), track);
  engine::Transform* barrier = controller->BarrierTrans();
  ASSERT_NE(barrier, nullptr);
  EXPECT_EQ(barrier->GetGameObject().Layer(), engine::LayerNames::BARRIER);
  EXPECT_EQ(barrier->LocalPosition(), glm::vec3(0.f));
  ASSERT_GT(barrier->ChildCount(), 40u);
  for (engine::Transform* segment : barrier->Children()) {
    EXPECT_EQ(segment->GetGameObject().Layer(), engine::LayerNames::BARRIER);
    auto* box = segment->GetGameObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->InWorld());
    EXPECT_FALSE(box->IsTrigger()) << "zombies stop at it";
  }
  // The barrier layer answers a query beside the track and the ground does not.
  const engine::SplineSample s = track->Evaluate(0.3);
  engine::Collider* hits[4];
  // The barrier runs on the left of the track, hence the minus sign. The point is raised by 0.5,
  // so the sphere of radius 0.6 reaches from 0.1 below the track to 1.1 above it, and the layer
  // mask keeps the ground it touches out of the result.
  const glm::vec3 atBarrier = s.position - s.right * map->barrier->offset + glm::vec3(0, 0.5f, 0);
  EXPECT_GT(engine::PhysicsWorld::Of(eng).OverlapSphereNonAlloc(atBarrier, 0.6f, hits, 4,
                                                                engine::LayerMask::MaskOf(engine::LayerNames::BARRIER)),
            0);
  if (map->mode == GameMode::RescueCitizen) {
    EXPECT_GE(controller->citizenGroupPoints.size(), 5u);
  }
}

// Tells whether a walk along the corners touches one of the boxes, leg by leg. A path of fewer
// than two corners has no leg and gives false.
bool PathCrossesBarrier(const std::vector<glm::vec3>& corners, const std::vector<engine::WorldShape>& boxes) {
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
    // Corners lie on the ground; the boxes stand on it.
    const glm::vec3 a = corners[i] + glm::vec3(0, 0.5f, 0);
    const glm::vec3 b = corners[i + 1] + glm::vec3(0, 0.5f, 0);
    for (const engine::WorldShape& box : boxes) {
      // The squared distance is exactly zero when the leg touches or enters the box, so no
      // tolerance is involved.
      if (engine::geometry::SegmentBoxDistanceSq(a, b, box) == 0.f) return true;
    }
  }
  return false;
}

// Zombies spawn 10 to 15 units to the left of a random track point and walk to that point.
TEST_P(MapSceneTest, EverySpawnPointIsOnTheNavMeshAndWalksToTheTrackThroughTheBarrier) {
  engine::GameObject* root = Load();
  ASSERT_NE(root, nullptr) << ErrorTexts();
  engine::SplineComputer* track = Track(*root);
  ASSERT_NE(track, nullptr);
  std::vector<engine::WorldShape> barrierBoxes;
  // Without a MapController the box list stays empty, and the crossing check further down is left
  // out for that map.
  if (auto* controller = root->GetComponent<MapController>()) {
    for (engine::Transform* segment : controller->BarrierTrans()->Children()) {
      barrierBoxes.push_back(segment->GetGameObject().GetComponent<engine::BoxCollider>()->ComputeWorldShape());
    }
  }
  auto& nav = engine::NavigationWorld::Of(eng);
  constexpr int SAMPLES = 150;
  int checked = 0;
  std::vector<glm::vec3> corners;
  for (int i = 0; i < SAMPLES; ++i) {
    // Takes the middle of each of 150 equal parts, from 0.0033 to 0.9967, so neither end of the
    // track is sampled.
    const engine::SplineSample s = track->Evaluate((i + 0.5) / SAMPLES);
    // Both ends and the middle of the spawn range are tried at each sample, giving 450 walks per
    // map.
    for (float d : {10.f, 12.5f, 15.f}) {
      const glm::vec3 spawn = s.position - s.right * d;
      glm::vec3 onMesh;
      ASSERT_TRUE(nav.SamplePosition(spawn, 0.3f, onMesh))
          << GetParam() << ": spawn " << spawn.x << ", " << spawn.z << " is off the navmesh";
      // SamplePosition may move the point by up to 0.3 to find the mesh. A shift of 0.05 or more
      // on the ground plane means the spawn itself lies off the walkable area.
      ASSERT_LT(glm::distance(glm::vec2(onMesh.x, onMesh.z), glm::vec2(spawn.x, spawn.z)), 0.05f)
          << GetParam() << ": spawn " << spawn.x << ", " << spawn.z << " is inside an obstacle's margin";
      ASSERT_EQ(nav.CalculatePath(spawn, s.position, corners), engine::NavMeshPathStatus::PathComplete)
          << GetParam() << ": no path from " << spawn.x << ", " << spawn.z;
      // A complete path must also end at the track point itself, give or take the 0.3 that
      // snapping to the mesh may cost.
      ASSERT_LT(glm::distance(corners.back(), s.position), 0.3f);
      if (!barrierBoxes.empty()) {
        ASSERT_TRUE(PathCrossesBarrier(corners, barrierBoxes))
            << GetParam() << ": the walk from " << spawn.x << ", " << spawn.z << " misses the barrier";
      }
      ++checked;
    }
  }
  EXPECT_EQ(checked, SAMPLES * 3);
}

TEST_P(MapSceneTest, UnloadingTheMapTakesItsNavMeshAndControllerWithIt) {
  engine::GameObject* root = Load();
  ASSERT_NE(root, nullptr) << ErrorTexts();
  ASSERT_TRUE(engine::NavigationWorld::Of(eng).HasNavMesh());
  eng.UnloadScene(*eng.GetSceneByName(GetParam()));
  EXPECT_FALSE(engine::NavigationWorld::Of(eng).HasNavMesh());
  if (map->mode == GameMode::BossHunt) {
    EXPECT_EQ(BossHuntMapController::ExistingInstance(), nullptr);
  } else {
    EXPECT_EQ(MapController::ExistingInstance(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedMaps, MapSceneTest, ::testing::ValuesIn(AllMapNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

using MapSceneSwapTest = battle_test::BattleTest;

// Covers a change of maps in which both are loaded for a while. The navmesh belongs to the engine
// as a whole, so the first map's unloading must not remove the mesh that the second has put in its
// place.
TEST_F(MapSceneSwapTest, AMapUnloadedAfterTheNextLoadedLeavesTheNewNavMesh) {
  RegisterMapScenes(eng, ShippedMaps().maps);
  engine::Scene* first = eng.LoadScene("snowfield_junction", engine::LoadSceneMode::Additive);
  ASSERT_NE(first, nullptr);
  engine::Scene* second = eng.LoadScene("frozen_lake", engine::LoadSceneMode::Additive);
  ASSERT_NE(second, nullptr);
  auto& nav = engine::NavigationWorld::Of(eng);
  // Copied while both maps are loaded. The same bounds after the first has gone show that its mesh
  // was not put back either.
  const glm::vec3 max = nav.GetNavMesh().BoundsMax();
  eng.UnloadScene(*first);
  ASSERT_TRUE(nav.HasNavMesh()) << "frozen_lake's navmesh stays";
  EXPECT_EQ(nav.GetNavMesh().BoundsMax(), max);
  eng.UnloadScene(*second);
  EXPECT_FALSE(nav.HasNavMesh());
}

// Rescue Citizens groups stand every 15 units along the track, 5 units to its left.
TEST(MapAssets, RescueMapsMarkTheCitizenGroupsWhereTheModePlacesThem) {
  for (const char* name : {"rescue_outpost", "rescue_village"}) {
    const auto map = ShippedMap(name);
    ASSERT_NE(map, nullptr) << name;
    engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
    auto* track = eng.CreateGameObject("track").AddComponent<engine::SplineComputer>(map->track.points, true);
    int group = 0;
    for (const MapPoint& p : map->points) {
      if (p.role != MapPointRole::CitizenGroup) continue;
      ++group;
      // Group 1 belongs at 15 units along the track and group 5 at 75, turned into a fraction of
      // the length for Evaluate. The points in the file must therefore stand in track order.
      const engine::SplineSample s = track->Evaluate(15.0 * group / track->Length());
      const glm::vec3 expected = s.position - s.right * 5.f;
      EXPECT_LT(glm::distance(p.position, expected), 0.3f) << name << " group " << group;
      // The marker's forward axis is compared with the track's right, as the group stands on the
      // left. A dot product above 0.95 allows about 18 degrees of error.
      EXPECT_GT(glm::dot(engine::QuaternionFromEuler(p.rotation) * glm::vec3(0, 0, 1), s.right), 0.95f)
          << name << " group " << group << " faces the track";
    }
    EXPECT_EQ(group, 5) << name;
  }
}

}  // namespace
