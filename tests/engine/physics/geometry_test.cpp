/*
 * Tests the geometry functions directly on WorldShape values: overlap, segment to box distance,
 * sweeps, raycasts and closest points. Overlaps and raycasts run through tables of named cases,
 * many of them just to one side of a limit, so that a small error flips the result. The segment
 * distance is compared with a brute-force search over sample points instead.
 */
#include "engine/physics/geometry.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
glm::quat Roll(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }
glm::quat Pitch(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

WorldShape UnitBox(const glm::vec3& c, float yaw = 0.f) { return WorldShape::Box(c, Yaw(yaw), glm::vec3(0.5f)); }

struct OverlapCase {
  const char* name;
  WorldShape x, y;
  bool expected;
};

}  // namespace

TEST(Geometry, OverlapOfEveryShapePair) {
  const float diag = 0.5f * std::sqrt(2.f);  // half diagonal of a unit square
  // Touching counts as overlap: unit spheres 2 apart are expected to meet. For two capsules the
  // gap between core segments counts against 0.1 + 0.1, so 0.15 meets and 0.25 misses. The capsule
  // along the box edge has a gap of (0.75 - 0.5) * sqrt(2) = 0.354 against radius 0.3, and 0.283
  // when placed at 0.7. The crossed box edges each reach 0.707 towards the other, 1.414 together,
  // which lies between 1.38 and 1.45.
  const OverlapCase cases[] = {
      {"spheres touching", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2, 0, 0}, 1), true},
      {"spheres apart", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2.01f, 0, 0}, 1), false},
      {"sphere beside capsule core", WorldShape::Sphere({1.4f, 0.9f, 0}, 1),
       WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), true},
      {"sphere past capsule cap", WorldShape::Sphere({0, 2.6f, 0}, 1), WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f),
       false},
      {"sphere near box face", WorldShape::Sphere({1.4f, 0, 0}, 0.95f), UnitBox({0, 0, 0}), true},
      // Beyond the corner of an axis box, but the rotated box's corner points at the sphere.
      {"sphere off corner of axis box", WorldShape::Sphere({0.5f + 0.5f, 0, 0.5f + 0.5f}, 0.6f), UnitBox({0, 0, 0}),
       false},
      {"sphere at corner of rotated box", WorldShape::Sphere({diag + 0.55f, 0, 0}, 0.6f), UnitBox({0, 0, 0}, 45), true},
      {"sphere past corner of rotated box", WorldShape::Sphere({diag + 0.65f, 0, 0}, 0.6f), UnitBox({0, 0, 0}, 45),
       false},
      {"crossing capsules", WorldShape::Capsule({-2, 0, 0}, {2, 0, 0}, 0.1f),
       WorldShape::Capsule({0, 0.15f, -2}, {0, 0.15f, 2}, 0.1f), true},
      {"skew capsules apart", WorldShape::Capsule({-2, 0, 0}, {2, 0, 0}, 0.1f),
       WorldShape::Capsule({0, 0.25f, -2}, {0, 0.25f, 2}, 0.1f), false},
      {"capsule through thin box", WorldShape::Capsule({-5, 0, 0}, {5, 0, 0}, 0.1f),
       WorldShape::Box({0, 0, 0}, Yaw(0), {0.01f, 1, 1}), true},
      {"capsule above box edge", WorldShape::Capsule({-5, 0.75f, 0.75f}, {5, 0.75f, 0.75f}, 0.3f), UnitBox({0, 0, 0}),
       false},
      {"capsule grazing box edge", WorldShape::Capsule({-5, 0.7f, 0.7f}, {5, 0.7f, 0.7f}, 0.3f), UnitBox({0, 0, 0}),
       true},
      {"boxes face to face", UnitBox({0, 0, 0}), UnitBox({1, 0, 0}), true},
      {"boxes apart", UnitBox({0, 0, 0}), UnitBox({1.01f, 0, 0}), false},
      // Axis-aligned bounds overlap, but the rotated box's corner stays clear of the face.
      {"rotated box short of face", UnitBox({0, 0, 0}), UnitBox({0.5f + diag + 0.01f, 0, 0}, 45), false},
      {"rotated box corner into face", UnitBox({0, 0, 0}), UnitBox({0.5f + diag - 0.01f, 0, 0}, 45), true},
      // Two boxes standing on crossed edges: only the cross product of those edges separates them.
      {"crossed edges apart", WorldShape::Box({0, 0, 0}, Roll(45), glm::vec3(0.5f)),
       WorldShape::Box({0, 1.45f, 0}, Pitch(45), glm::vec3(0.5f)), false},
      {"crossed edges touching", WorldShape::Box({0, 0, 0}, Roll(45), glm::vec3(0.5f)),
       WorldShape::Box({0, 1.38f, 0}, Pitch(45), glm::vec3(0.5f)), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(geometry::Overlap(c.x, c.y), c.expected) << c.name;
    // The answer must not depend on which shape, or which shape type, comes first.
    EXPECT_EQ(geometry::Overlap(c.y, c.x), c.expected) << c.name << " (swapped)";
  }
}

TEST(Geometry, SegmentBoxDistanceMatchesDenseSampling) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-3.f, 3.f), ext(0.1f, 1.5f), ang(0.f, 360.f);
  for (int i = 0; i < 300; ++i) {
    const glm::quat rot =
        glm::angleAxis(glm::radians(ang(rng)), glm::normalize(glm::vec3(pos(rng), pos(rng), pos(rng)) + 0.01f));
    const WorldShape box = WorldShape::Box({pos(rng), pos(rng), pos(rng)}, rot, {ext(rng), ext(rng), ext(rng)});
    const glm::vec3 a{pos(rng), pos(rng), pos(rng)}, b{pos(rng), pos(rng), pos(rng)};
    float sampled = INFINITY;
    // Takes 4001 samples, both ends included. A segment is at most 6 * sqrt(3) = 10.4 long, so
    // neighbours are at most 0.0026 apart and the true nearest point lies within 0.0013 of a
    // sample.
    for (int k = 0; k <= 4000; ++k) {
      const glm::vec3 p = a + (b - a) * (static_cast<float>(k) / 4000.f);
      const glm::vec3 q = geometry::ClosestPointOnBox(p, box);
      sampled = std::min(sampled, glm::dot(p - q, p - q));
    }
    const float exact = geometry::SegmentBoxDistanceSq(a, b, box);
    // Every sample is a point of the segment, so the sampled minimum cannot be below the true one;
    // the 1e-4 leaves room for float rounding.
    EXPECT_LE(exact, sampled + 1e-4f) << "case " << i;
    // Roots are compared because the sampling error is bounded in distance, not in squared
    // distance: 0.0013 fits within 0.005.
    EXPECT_NEAR(std::sqrt(exact), std::sqrt(sampled), 5e-3f) << "case " << i;
  }
}

TEST(Geometry, SweptSphereCatchesThinBoxThatBothEndsMiss) {
  const WorldShape wall = WorldShape::Box({0, 0, 0}, Yaw(0), {0.05f, 2, 2});
  const WorldShape after = WorldShape::Sphere({3, 0, 0}, 0.2f);
  EXPECT_FALSE(geometry::Overlap(after, wall));
  // The sweep takes the shape at its end pose and the motion that led there: x = 3 with a motion
  // of 6 means a start at x = -3, on the other side of the wall.
  EXPECT_TRUE(geometry::SweptOverlap(after, {6, 0, 0}, wall));
  EXPECT_FALSE(geometry::SweptOverlap(after, {6, 0, 0}, wall.Translated({0, 5, 0})));
  // Capsules and boxes are sampled along the way.
  const WorldShape capsule = WorldShape::Capsule({3, -0.5f, 0}, {3, 0.5f, 0}, 0.2f);
  EXPECT_TRUE(geometry::SweptOverlap(capsule, {6, 0, 0}, wall));
  const WorldShape box = WorldShape::Box({3, 0, 0}, Yaw(0), {0.2f, 0.2f, 0.2f});
  EXPECT_TRUE(geometry::SweptOverlap(box, {6, 0, 0}, wall));
  // A motion of 2 starts the box at x = 1. Its near side is then at 0.8, short of the wall's face
  // at 0.05.
  EXPECT_FALSE(geometry::SweptOverlap(box, {2, 0, 0}, wall));
}

TEST(Geometry, RaycastDistanceNormalAndStartInside) {
  struct RayCase {
    const char* name;
    WorldShape shape;
    glm::vec3 origin, dir;
    float maxDistance;
    bool hits;
    float distance;
    glm::vec3 normal;
  };
  // Distances run from the origin to the first surface: 10 - 1 = 9 for the sphere, so a reach of
  // 8.9 misses, and 10 - (1 + 0.5) = 8.5 for the capsule cap. A ray that starts inside a shape
  // reports no hit. Rows that miss carry a distance and normal that are not compared.
  const RayCase cases[] = {
      {"sphere", WorldShape::Sphere({0, 0, 10}, 1), {0, 0, 0}, {0, 0, 1}, 100, true, 9, {0, 0, -1}},
      {"sphere beyond reach", WorldShape::Sphere({0, 0, 10}, 1), {0, 0, 0}, {0, 0, 1}, 8.9f, false, 0, {}},
      {"from inside sphere", WorldShape::Sphere({0, 0, 0}, 1), {0, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
      {"sphere behind", WorldShape::Sphere({0, 0, -10}, 1), {0, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
      {"box face", UnitBox({5, 0, 0}), {0, 0, 0}, {1, 0, 0}, 100, true, 4.5f, {-1, 0, 0}},
      {"box from the far side", UnitBox({-5, 0, 0}), {0, 0, 0}, {-1, 0, 0}, 100, true, 4.5f, {1, 0, 0}},
      {"rotated box corner",
       UnitBox({5, 0, 0}, 45),
       {0, 0, 0},
       {1, 0, 0},
       100,
       true,
       5 - 0.5f * std::sqrt(2.f),
       glm::normalize(glm::vec3(-1, 0, -1))},
      {"from inside box", UnitBox({0, 0, 0}), {0, 0, 0}, {1, 0, 0}, 100, false, 0, {}},
      {"capsule side",
       WorldShape::Capsule({0, -1, 5}, {0, 1, 5}, 0.5f),
       {0, 0.5f, 0},
       {0, 0, 1},
       100,
       true,
       4.5f,
       {0, 0, -1}},
      {"capsule cap",
       WorldShape::Capsule({0, -1, 5}, {0, 1, 5}, 0.5f),
       {0, 10, 5},
       {0, -1, 0},
       100,
       true,
       8.5f,
       {0, 1, 0}},
      {"capsule missed", WorldShape::Capsule({0, -1, 5}, {0, 1, 5}, 0.5f), {0.6f, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
  };
  for (const auto& c : cases) {
    ShapeRayHit hit;
    const bool got = geometry::Raycast(c.shape, c.origin, c.dir, c.maxDistance, hit);
    // A mismatch ends the test at once, so the fields of hit are compared just when both sides
    // agree on a hit.
    ASSERT_EQ(got, c.hits) << c.name;
    if (!got) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
    // The directions in the table have length 1, so origin + dir * distance is the expected point.
    EXPECT_NEAR(glm::length(hit.point - (c.origin + c.dir * c.distance)), 0.f, 1e-4f) << c.name;
    if (std::string(c.name) != "rotated box corner") {
      EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.f, 1e-4f) << c.name;
    } else {
      // A ray onto the corner edge may report either face.
      EXPECT_NEAR(std::abs(hit.normal.x), std::sqrt(0.5f), 1e-4f) << c.name;
    }
  }
}

TEST(Geometry, ClosestPointOnEachShape) {
  EXPECT_NEAR(glm::length(geometry::ClosestPoint(WorldShape::Sphere({0, 0, 0}, 2), {10, 0, 0}) - glm::vec3(2, 0, 0)), 0,
              1e-5f);
  EXPECT_NEAR(glm::length(geometry::ClosestPoint(UnitBox({0, 0, 0}), {3, 3, 0}) - glm::vec3(0.5f, 0.5f, 0)), 0, 1e-5f);
  // The top of this capsule is at 1 + 0.5 = 1.5. A point inside the solid comes back unchanged
  // rather than pushed out to the surface.
  const WorldShape cap = WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f);
  EXPECT_NEAR(glm::length(geometry::ClosestPoint(cap, {0, 5, 0}) - glm::vec3(0, 1.5f, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::length(geometry::ClosestPoint(cap, {0.1f, 0, 0}) - glm::vec3(0.1f, 0, 0)), 0, 1e-5f) << "inside";
}
