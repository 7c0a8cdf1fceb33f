/*
 * Checks how colliders turn local settings and the object's transform into world shapes, how bad
 * settings are refused, and how a collider finds the body it belongs to. The shape tests set a
 * transform, add a collider and compare ComputeWorldShape with numbers worked out by hand.
 * Removals are flushed before their effect is read.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace engine;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
  EXPECT_NEAR(glm::length(a - b), 0.f, 1e-4f)
      << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}
}  // namespace

TEST_F(PhysicsTest, SphereRadiusScalesWithLargestAxisAndCenterIsLocal) {
  auto& go = Object("s", {10, 0, 0});
  go.GetTransform().SetLocalScale({1, -3, 2});
  go.GetTransform().SetEulerAngles({0, 90, 0});
  auto* s = go.AddComponent<SphereCollider>();
  s->SetRadius(0.5f);
  s->SetCenter({1, 0, 0});
  // The radius takes the largest absolute scale, |-3|, so 0.5 * 3 = 1.5. The centre's x offset is
  // scaled by 1 before it is turned.
  const WorldShape w = s->ComputeWorldShape();
  EXPECT_FLOAT_EQ(w.radius, 1.5f);
  // Local +X turned 90 degrees about Y points along world -Z.
  ExpectNear(w.center, {10, 0, -1}, "center");
}

TEST_F(PhysicsTest, BoxIsOrientedAndScaledPerAxisUnderAParent) {
  auto& parent = Object("parent", {0, 0, 5});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  parent.GetTransform().SetEulerAngles({0, 45, 0});
  auto& child = eng.CreateGameObject("child", parent.GetTransform());
  child.GetTransform().SetLocalPosition({1, 0, 0});
  auto* b = child.AddComponent<BoxCollider>();
  b->SetSize({1, 2, 3});
  const WorldShape w = b->ComputeWorldShape();
  // Half of size (1, 2, 3) is (0.5, 1, 1.5), and the parent's scale of 2 doubles it to (1, 2, 3).
  ExpectNear(w.halfExtents, {1, 2, 3}, "half extents");
  ExpectNear(w.center, child.GetTransform().Position(), "center");
  ExpectNear(w.axes[0], parent.GetTransform().Right(), "x axis");
  // A point just inside the long local Z face is inside; the same distance along world Z is not.
  const glm::vec3 alongLocalZ = w.center + child.GetTransform().Forward() * 2.9f;
  EXPECT_LT(glm::length(b->ClosestPoint(alongLocalZ) - alongLocalZ), 1e-4f);
  // In the box's own axes this offset is about 2.05 along both x and z; x ends at 1, so the
  // closest point is about 1.05 away.
  const glm::vec3 alongWorldZ = w.center + glm::vec3(0, 0, 2.9f);
  EXPECT_GT(glm::length(b->ClosestPoint(alongWorldZ) - alongWorldZ), 0.5f);
}

TEST_F(PhysicsTest, CapsuleRunsAlongItsDirectionAxis) {
  struct Case {
    int direction;
    glm::vec3 scale;
    glm::vec3 tip;
    float radius;
  };
  // The segment end is half the scaled height less the scaled radius. The radius takes the larger
  // scale of the two other axes: for Z_AXIS with scale (1, 3, 1) it is 0.5 * 3 = 1.5, which leaves
  // 2 - 1.5 = 0.5.
  const Case cases[] = {
      {CapsuleCollider::Y_AXIS, {1, 1, 1}, {0, 1.5f, 0}, 0.5f},
      {CapsuleCollider::X_AXIS, {1, 1, 1}, {1.5f, 0, 0}, 0.5f},
      {CapsuleCollider::Z_AXIS, {1, 3, 1}, {0, 0, 0.5f}, 1.5f},  // a fat radius swallows the height
      {CapsuleCollider::Y_AXIS, {2, 1, 1}, {0, 1, 0}, 1.0f},
  };
  for (const auto& c : cases) {
    auto& go = Object("c", {0, 0, 0});
    go.GetTransform().SetLocalScale(c.scale);
    auto* cap = go.AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    cap->SetHeight(4.f);
    cap->SetDirection(c.direction);
    const WorldShape w = cap->ComputeWorldShape();
    EXPECT_FLOAT_EQ(w.radius, c.radius) << "direction " << c.direction;
    // The capsule is centred on the origin, so the per-component maximum picks its positive end
    // whichever order a and b have.
    ExpectNear(glm::max(w.a, w.b), c.tip, "segment end");
    eng.Destroy(&go);
    eng.FlushDestroyed();
  }
}

TEST_F(PhysicsTest, BadShapeSettingsAreRefusedAndKept) {
  auto* s = Sphere("s", {0, 0, 0}, 2.f);
  s->SetRadius(-1.f);
  s->SetRadius(std::nanf(""));
  EXPECT_FLOAT_EQ(s->Radius(), 2.f);
  auto* b = Box("b", {0, 0, 0}, {1, 1, 1});
  b->SetSize({1, -1, 1});
  EXPECT_EQ(b->Size(), glm::vec3(1));
  auto* c = Object("c", {0, 0, 0}).AddComponent<CapsuleCollider>();
  c->SetDirection(3);
  EXPECT_EQ(c->Direction(), CapsuleCollider::Y_AXIS);
  // Two radii, one size and one direction were refused, with one log entry each.
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Error, "refused"), 4u);
}

TEST_F(PhysicsTest, AttachedRigidbodyIsFoundOnTheObjectOrAParentInEitherOrder) {
  auto& root = Object("root", {0, 0, 0});
  auto& child = eng.CreateGameObject("child", root.GetTransform());
  auto* own = Sphere("own", {0, 0, 0}, 1);
  auto* ownBody = own->GetGameObject().AddComponent<Rigidbody>();  // body added after the collider
  EXPECT_EQ(own->AttachedRigidbody(), ownBody);

  auto* body = root.AddComponent<Rigidbody>();
  auto* childCol = child.AddComponent<SphereCollider>();
  EXPECT_EQ(childCol->AttachedRigidbody(), body);

  // The collider outlives this body, so its link must drop to null once the removal is flushed.
  eng.Destroy(body);
  eng.FlushDestroyed();
  EXPECT_EQ(childCol->AttachedRigidbody(), nullptr);
  own->GetGameObject().SetActive(false);
  own->GetGameObject().SetActive(true);
  EXPECT_EQ(own->AttachedRigidbody(), ownBody) << "reactivation restores the link whatever the hook order";
}
