/*
 * Checks that world and local poses agree between parent and child, and that the rotation helpers
 * use degrees with +Z as forward.
 */
#include "engine/transform.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

using namespace engine;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST_F(EngineTest, ChildWorldPoseFollowsParent) {
  auto& p = eng.CreateGameObject("p");
  auto& c = eng.CreateGameObject("c", p.GetTransform());
  p.GetTransform().SetPosition({10, 0, 0});
  p.GetTransform().SetEulerAngles({0, 90, 0});
  c.GetTransform().SetLocalPosition({0, 0, 1});
  // A yaw of 90 degrees turns the child's local +Z towards +X, so one unit is added to the
  // parent's 10.
  ExpectNear(c.GetTransform().Position(), {11, 0, 0});
  ExpectNear(c.GetTransform().Forward(), {1, 0, 0});
  c.GetTransform().SetPosition({10, 5, 0});
  // The offset lies along the yaw axis, so the parent's rotation leaves it unchanged.
  ExpectNear(c.GetTransform().LocalPosition(), {0, 5, 0});
}

TEST_F(EngineTest, ReparentKeepsWorldPositionWhenAsked) {
  auto& p = eng.CreateGameObject("p");
  p.GetTransform().SetPosition({3, 0, 0});
  auto& c = eng.CreateGameObject("c");
  c.GetTransform().SetPosition({5, 1, 0});
  // Keeping the world position means the local one must become (5, 1, 0) minus (3, 0, 0).
  c.GetTransform().SetParent(&p.GetTransform(), true);
  ExpectNear(c.GetTransform().Position(), {5, 1, 0});
  ExpectNear(c.GetTransform().LocalPosition(), {2, 1, 0});
  EXPECT_EQ(p.GetTransform().Find("c"), &c.GetTransform());
  p.GetTransform().SetParent(&c.GetTransform());  // a cycle is refused
  EXPECT_EQ(p.GetTransform().Parent(), nullptr);
}

TEST(TransformMath, EulerRoundTripAndLookRotation) {
  // 270 must come back as 270, not as the equal angle -90.
  for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 80)}) {
    ExpectNear(EulerFromQuaternion(QuaternionFromEuler(e)), e);
  }
  ExpectNear(LookRotation({1, 0, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  // Straight up is parallel to the usual up vector, so that vector cannot supply a right axis
  // here.
  ExpectNear(LookRotation({0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0});
}
