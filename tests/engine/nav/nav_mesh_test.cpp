/*
 * Checks navigation mesh building and the queries run on it, by routing paths and sampling points
 * around known obstacles and comparing them with plain distance formulas. The tests give ground,
 * obstacles and settings to a build, either through the world or on a mesh then moved into it, and
 * ask the world for paths or walkable points. The last ones feed it broken input and repeated
 * builds: a failed build must leave the current mesh in place, and equal sources must give back
 * the same mesh.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation_world.h"
#include "nav_test_support.h"

using namespace engine;
using navtest::DistanceToBox;
using navtest::NavWorldTest;
using navtest::Square;

namespace {

// Every straight segment of a path keeps clear of the box by `clearance` (sampled finely).
void ExpectPathClear(const std::vector<glm::vec3>& corners, const NavMeshObstacle& box, float clearance) {
  // Writing i + 1 < size keeps the unsigned arithmetic from wrapping on an empty path. Fewer than
  // two corners check nothing here, so callers assert on the path status first.
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
    for (int k = 0; k <= 50; ++k) {
      const glm::vec3 p = glm::mix(corners[i], corners[i + 1], static_cast<float>(k) / 50.f);
      ASSERT_GE(DistanceToBox(p, box), clearance) << "segment " << i << " at " << p.x << ", " << p.z;
    }
  }
}

}  // namespace

TEST_F(NavWorldTest, BuildsTilesAndRoutesAroundTheWall) {
  // 40 / 25.6 is about 1.6, which rounds up to 2 tiles a side, so 2 x 2 = 4.
  EXPECT_EQ(world.GetNavMesh().TileCount(), 4) << "40 m in 25.6 m tiles";
  EXPECT_GT(world.GetNavMesh().PolygonCount(), 2);
  std::vector<glm::vec3> corners;
  ASSERT_EQ(world.CalculatePath({0, 0, -8}, {0, 0, 8}, corners), NavMeshPathStatus::PathComplete);
  ASSERT_GE(corners.size(), 3u) << "a straight line would cross the wall";
  EXPECT_NEAR(corners.front().z, -8, 1e-3);
  EXPECT_NEAR(corners.back().z, 8, 1e-3);
  ExpectPathClear(corners, wall, NavMeshBuildSettings{}.agentRadius);
}

TEST_F(NavWorldTest, SamplePositionFindsGroundButNotTheObstacleInside) {
  glm::vec3 hit;
  ASSERT_TRUE(world.SamplePosition({3, 2, 10}, 3, hit));
  EXPECT_NEAR(hit.x, 3, 1e-3);
  EXPECT_NEAR(hit.y, 0, 0.15);
  EXPECT_NEAR(hit.z, 10, 1e-3);
  // From the wall's centre the footprint's nearest edge is already 0.5 m away, and the agent
  // radius pushes walkable ground further out, so 0.5 m finds nothing while 3 m gets past.
  EXPECT_FALSE(world.SamplePosition({0, 0, 0}, 0.5f, hit)) << "the wall's footprint is not walkable";
  ASSERT_TRUE(world.SamplePosition({0, 0, 0}, 3, hit));
  EXPECT_GE(DistanceToBox(hit, wall), 0.5f);
  EXPECT_FALSE(world.SamplePosition({100, 0, 100}, 3, hit));
}

TEST(NavMeshTest, SingleTileAndSmallTilesRouteTheSame) {
  const NavMeshObstacle wall = NavMeshObstacle::Box({0, 1, 0}, {6, 1, 0.5f});
  const NavMeshObstacle obstacles[] = {wall};
  // A tileSize of 0 asks for one tile over the whole ground. With 32 cells a tile spans 6.4 m, and
  // 40 / 6.4 = 6.25 rounds up to 7 a side, hence 49.
  for (const int tileSize : {0, 32}) {
    SCOPED_TRACE(tileSize);
    NavMeshBuildSettings settings;
    settings.tileSize = tileSize;
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(Square(20), obstacles, settings));
    EXPECT_EQ(mesh.TileCount(), tileSize == 0 ? 1 : 49) << "40 m at 6.4 m per tile";

    Engine eng{EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
    NavigationWorld& world = NavigationWorld::Of(eng);
    // The mesh is moved into the world, so its tile count has to be read before this.
    world.SetNavMesh(std::move(mesh));
    std::vector<glm::vec3> corners;
    ASSERT_EQ(world.CalculatePath({0, 0, -8}, {0, 0, 8}, corners), NavMeshPathStatus::PathComplete);
    ASSERT_GE(corners.size(), 3u);
    ExpectPathClear(corners, wall, settings.agentRadius);
    EXPECT_NEAR(corners.back().z, 8, 1e-3);
  }
}

// Samples a fine grid of points around the obstacles and measures the true distance from the
// walkable ones to the shapes, so ground too close to a slanted or round edge shows up wherever it
// lies.
TEST(NavMeshTest, WalkableAreaKeepsTheAgentRadiusFromSlantedAndRoundObstacles) {
  const std::vector<NavMeshObstacle> obstacles = {
      NavMeshObstacle::Box({-10, 1, -10}, {3, 1, 1.2f}, 23), NavMeshObstacle::Box({10, 1, -10}, {2, 1, 2.5f}, 61),
      NavMeshObstacle::Box({-10, 1, 10}, {0.3f, 1, 4}, 84), NavMeshObstacle::Cylinder({10, 0, 10}, 1.2f, 2),
      NavMeshObstacle::Cylinder({0, 0, 0}, 0.3f, 2)};
  for (const float radius : {0.4f, 0.5f, 0.7f}) {
    SCOPED_TRACE(radius);
    NavMeshBuildSettings settings;
    settings.agentRadius = radius;
    Engine eng{EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
    NavigationWorld& world = NavigationWorld::Of(eng);
    ASSERT_TRUE(world.Build(Square(20), obstacles, settings));
    int onMesh = 0;
    for (const auto& o : obstacles) {
      for (float x = o.center.x - 5; x <= o.center.x + 5; x += 0.1f) {
        for (float z = o.center.z - 5; z <= o.center.z + 5; z += 0.1f) {
          glm::vec3 hit;
          // SamplePosition may move a point up to 0.3 m to reach the mesh. A hit more than 1 mm
          // away sideways means that the sample itself was not walkable, so it is skipped.
          if (!world.SamplePosition({x, 0, z}, 0.3f, hit) || navtest::Flat(hit, {x, 0, z}) > 1e-3f) continue;
          ++onMesh;
          for (const auto& other : obstacles) {
            ASSERT_GE(navtest::DistanceToObstacle(hit, other), radius) << "walkable at " << x << ", " << z;
          }
        }
      }
    }
    // Guards against a pass with nothing tested: if sampling failed everywhere, the distance
    // assert above would not run at all.
    EXPECT_GT(onMesh, 5000) << "the check ran over walkable ground";
  }
}

TEST(NavMeshTest, LowObstacleStillBlocks) {
  // A 5 cm plate, far below the agent's climb: still walked around, never over.
  const NavMeshObstacle plate = NavMeshObstacle::Box({0, 0.025f, 0}, {6, 0.025f, 1});
  const NavMeshObstacle pillar = NavMeshObstacle::Cylinder({0, 0, 6}, 1.5f, 3);
  const NavMeshObstacle obstacles[] = {plate, pillar};
  Engine eng{EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  NavigationWorld& world = NavigationWorld::Of(eng);
  ASSERT_TRUE(world.Build(Square(20), obstacles, NavMeshBuildSettings{}));
  std::vector<glm::vec3> corners;
  ASSERT_EQ(world.CalculatePath({0, 0, -8}, {0, 0, 3}, corners), NavMeshPathStatus::PathComplete);
  ExpectPathClear(corners, plate, 0.5f);
  glm::vec3 hit;
  // Walkable ground starts 1.5 + 0.5 = 2 m from the pillar's axis, so a 1.9 m search from that
  // axis falls just short.
  EXPECT_FALSE(world.SamplePosition({0, 0, 6}, 1.9f, hit)) << "inside the pillar plus the agent radius";
  ASSERT_TRUE(world.CalculatePath({0, 0, 3}, {0, 0, 9}, corners) == NavMeshPathStatus::PathComplete);
  for (const auto& c : corners) EXPECT_GE(navtest::Flat(c, {0, 0, 6}), 2.f - 1e-3f);
}

// The first ground ends at x = 10 and the island starts at x = 20, so no surface joins them. The
// path still returns corners, and the status tells the caller that they stop short.
TEST(NavMeshTest, UnreachableIslandGivesPartialPath) {
  NavMeshGround ground = Square(10);
  ground.AddRectangle({20, 0, -5}, {30, 0, 5});
  Engine eng{EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  NavigationWorld& world = NavigationWorld::Of(eng);
  ASSERT_TRUE(world.Build(ground, {}, NavMeshBuildSettings{}));
  std::vector<glm::vec3> corners;
  ASSERT_EQ(world.CalculatePath({0, 0, 0}, {25, 0, 0}, corners), NavMeshPathStatus::PathPartial);
  // The edge at x = 10, drawn in by the 0.5 m agent radius, gives 9.5.
  EXPECT_NEAR(corners.back().x, 9.5f, 0.3f) << "ends at the edge closest to the island";
}

TEST(NavMeshTest, GroundWindingDoesNotMatter) {
  NavMeshGround down;
  // The edges from the first corner are (20, 0, 0) and (20, 0, 20), whose cross product has y =
  // -400, so the triangle faces down. The second ground lists the same corners the other way
  // round.
  down.AddTriangle({-10, 0, -10}, {10, 0, -10}, {10, 0, 10});  // clockwise from above
  down.AddTriangle({-10, 0, -10}, {10, 0, 10}, {-10, 0, 10});
  NavMeshGround up;
  up.AddTriangle({-10, 0, -10}, {10, 0, 10}, {10, 0, -10});
  up.AddTriangle({-10, 0, -10}, {-10, 0, 10}, {10, 0, 10});
  NavMesh a, b;
  ASSERT_TRUE(a.Build(down, {}, NavMeshBuildSettings{}));
  ASSERT_TRUE(b.Build(up, {}, NavMeshBuildSettings{}));
  EXPECT_EQ(a.PolygonCount(), b.PolygonCount());
}

// One row of the failure table. The message is a piece of text that the logged error must contain,
// not the whole line. Rows are filled by position, so the field order matters.
struct BadBuild {
  const char* name;
  NavMeshGround ground;
  std::vector<NavMeshObstacle> obstacles;
  NavMeshBuildSettings settings;
  const char* message;
};

TEST(NavMeshTest, DegenerateInputFailsWithAClearErrorAndKeepsTheMesh) {
  // Starts from the default settings and changes one field, so a row fails for that field alone.
  auto settingsWith = [](auto edit) {
    NavMeshBuildSettings s;
    edit(s);
    return s;
  };
  NavMeshGround badIndex = Square(10);
  badIndex.indices.back() = 99;
  NavMeshGround odd = Square(10);
  odd.indices.pop_back();
  NavMeshGround nan = Square(10);
  nan.vertices[0].x = std::numeric_limits<float>::quiet_NaN();
  NavMeshGround sliver;
  // The three points lie on the line x = z, so the triangle has no area.
  sliver.AddTriangle({0, 0, 0}, {1, 0, 1}, {2, 0, 2});
  NavMeshGround wallOnly;  // too steep to walk
  wallOnly.AddTriangle({-5, 0, 0}, {5, 0, 0}, {5, 5.5f, 2});  // 70 degrees
  wallOnly.AddTriangle({-5, 0, 0}, {5, 5.5f, 2}, {-5, 5.5f, 2});
  NavMeshGround tiny;
  tiny.AddRectangle({0, 0, 0}, {0.1f, 0, 0.1f});

  // The covered row puts a box of half size 6 over ground of half size 5, which leaves nothing to
  // walk on. Seven vertices per polygon is one more than Detour's limit of 6. The last row asks
  // for 2000 m in a single tile.
  const std::vector<BadBuild> cases = {
      {"no ground", {}, {}, {}, "the ground has no triangles"},
      {"index out of range", badIndex, {}, {}, "index out of range"},
      {"index count", odd, {}, {}, "not a multiple of 3"},
      {"nan vertex", nan, {}, {}, "not finite"},
      {"zero area", sliver, {}, {}, "zero area"},
      {"steep", wallOnly, {}, {}, "no walkable area"},
      {"smaller than a cell", tiny, {}, {}, "smaller than one cell"},
      {"covered", Square(5), {NavMeshObstacle::Box({0, 1, 0}, {6, 1, 6})}, {}, "no walkable area"},
      {"bad obstacle", Square(10), {NavMeshObstacle::Box({0, 1, 0}, {1, -1, 1})}, {}, "obstacle 0: box half extents"},
      {"bad cylinder", Square(10), {NavMeshObstacle::Cylinder({0, 0, 0}, 0, 1)}, {}, "cylinder radius"},
      {"cell size", Square(10), {}, settingsWith([](auto& s) { s.cellSize = 0; }), "cellSize must be > 0"},
      {"slope", Square(10), {}, settingsWith([](auto& s) { s.agentMaxSlope = 90; }), "agentMaxSlope"},
      {"verts per poly", Square(10), {}, settingsWith([](auto& s) { s.vertsPerPoly = 7; }), "vertsPerPoly"},
      {"tile size", Square(10), {}, settingsWith([](auto& s) { s.tileSize = 4; }), "tileSize"},
      {"single tile too big", Square(1000), {}, settingsWith([](auto& s) { s.tileSize = 0; }),
       "too large for one tile"},
  };
  Engine eng{EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  NavigationWorld& world = NavigationWorld::Of(eng);
  ASSERT_TRUE(world.Build(Square(20), {}, NavMeshBuildSettings{}));
  const int polygons = world.GetNavMesh().PolygonCount();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two rows expect the same text and all share the prefix, so records left from an earlier row
    // could satisfy a later one.
    eng.GetLog().ClearRecords();
    EXPECT_FALSE(world.Build(c.ground, c.obstacles, c.settings));
    EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, std::string("NavMesh build failed: ")));
    EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, c.message))
        << (eng.GetLog().Records().empty() ? "" : eng.GetLog().Records().back().text);
    ASSERT_TRUE(world.HasNavMesh());
    EXPECT_EQ(world.GetNavMesh().PolygonCount(), polygons) << "the previous mesh stays";
  }
}

// A map loaded again takes the mesh built the first time; any change to what it is built from
// (an obstacle moved, a setting) builds anew, and agents find their way on a reused mesh.
TEST(NavMeshTest, RebuildingTheSameSourcesReusesTheMeshAndAnyChangeBuildsAnew) {
  Engine eng{EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  NavigationWorld& world = NavigationWorld::Of(eng);
  const NavMeshObstacle wall[] = {NavMeshObstacle::Box({0, 1, 0}, {6, 1, 0.5f})};
  const NavMeshObstacle moved[] = {NavMeshObstacle::Box({0, 1, 1}, {6, 1, 0.5f})};
  NavMeshBuildSettings wider;
  wider.agentRadius = 0.8f;

  ASSERT_TRUE(world.Build(Square(20), wall, NavMeshBuildSettings{}));
  // The address of the Detour mesh serves as the identity of a build: an equal pointer later means
  // that the mesh was reused.
  const dtNavMesh* first = world.GetNavMesh().Detour();
  // The next three builds each differ from the first in a single source: the wall's position, the
  // agent radius, then the ground's size.
  ASSERT_TRUE(world.Build(Square(20), moved, NavMeshBuildSettings{}));
  EXPECT_NE(world.GetNavMesh().Detour(), first);
  ASSERT_TRUE(world.Build(Square(20), wall, wider));
  EXPECT_NE(world.GetNavMesh().Detour(), first);
  ASSERT_TRUE(world.Build(Square(22), wall, NavMeshBuildSettings{}));
  EXPECT_NE(world.GetNavMesh().Detour(), first);
  EXPECT_EQ(world.ReusedBuildCount(), 0);

  // Clear drops the current mesh but not the one kept for reuse, so the first sources find their
  // mesh again even after three other builds.
  world.Clear();
  ASSERT_TRUE(world.Build(Square(20), wall, NavMeshBuildSettings{}));
  EXPECT_EQ(world.GetNavMesh().Detour(), first);
  EXPECT_EQ(world.ReusedBuildCount(), 1);
  std::vector<glm::vec3> corners;
  ASSERT_EQ(world.CalculatePath({0, 0, -8}, {0, 0, 8}, corners), NavMeshPathStatus::PathComplete);
  EXPECT_GE(corners.size(), 3u) << "the reused mesh still has the wall";
}
