#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_world.h"

namespace navtest {

constexpr float FRAME = 1.f / 60.f;

inline engine::NavMeshGround Square(float half, float y = 0) {
  engine::NavMeshGround g;
  g.AddRectangle({-half, y, -half}, {half, y, half});
  return g;
}

// Horizontal distance from p to an unrotated box's footprint; 0 inside it.
inline float DistanceToBox(const glm::vec3& p, const engine::NavMeshObstacle& box) {
  const float dx = std::max(std::abs(p.x - box.center.x) - box.halfExtents.x, 0.f);
  const float dz = std::max(std::abs(p.z - box.center.z) - box.halfExtents.z, 0.f);
  return std::sqrt(dx * dx + dz * dz);
}

// Horizontal distance from p to any obstacle's true shape (rotated box or cylinder); 0 inside.
inline float DistanceToObstacle(const glm::vec3& p, const engine::NavMeshObstacle& o) {
  const float dx = p.x - o.center.x, dz = p.z - o.center.z;
  if (o.shape == engine::NavMeshObstacle::Shape::Cylinder) return std::max(std::hypot(dx, dz) - o.radius, 0.f);
  const float yaw = glm::radians(o.yawDegrees), c = std::cos(yaw), s = std::sin(yaw);
  const float lx = dx * c - dz * s, lz = dx * s + dz * c;  // into the box's own axes
  return std::hypot(std::max(std::abs(lx) - o.halfExtents.x, 0.f), std::max(std::abs(lz) - o.halfExtents.z, 0.f));
}

inline float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A fresh engine whose navigation world holds a 40 x 40 m square with a wall across the middle:
// x in [-6, 6], z in [-0.5, 0.5], 2 m high.
class NavWorldTest : public ::testing::Test {
 protected:
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  engine::NavigationWorld& world = engine::NavigationWorld::Of(eng);
  engine::NavMeshObstacle wall = engine::NavMeshObstacle::Box({0, 1, 0}, {6, 1, 0.5f});

  void SetUp() override {
    const engine::NavMeshObstacle obstacles[] = {wall};
    ASSERT_TRUE(world.Build(Square(20), obstacles, engine::NavMeshBuildSettings{}));
  }

  engine::NavMeshAgent* Spawn(const glm::vec3& at, const std::string& name = "zombie") {
    auto& go = eng.CreateGameObject(name);
    go.GetTransform().SetPosition(at);
    return go.AddComponent<engine::NavMeshAgent>();
  }

  // Steps until pred holds or `seconds` pass; true if it held.
  template <class Pred>
  bool StepUntil(Pred pred, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
      eng.Step(FRAME);
      if (pred()) return true;
    }
    return false;
  }
};

}  // namespace navtest
