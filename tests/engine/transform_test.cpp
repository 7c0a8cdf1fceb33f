/*
 * Builds small object hierarchies in a fresh engine and compares the world poses read from them
 * with values worked out by hand. The tests cover local poses carried through parents,
 * re-parenting with and without a kept world pose, and the conversions between Euler angles,
 * quaternions and look directions. The last two guard the kept world poses: first that changes up
 * the chain reach a grandchild, then that the result equals the plain matrix product exactly.
 */
#include "engine/transform.h"

#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine_fixture.h"

using namespace engine;

namespace {
// The absolute tolerance absorbs the rounding of turns: the cosine of 90 degrees is not exactly
// zero in float.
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
  // A yaw of 90 degrees turns +Z into +X, so the child's local (0, 0, 1) becomes 10 + 1 = 11 on x.
  ExpectNear(c.GetTransform().Position(), {11, 0, 0});
  ExpectNear(c.GetTransform().Forward(), {1, 0, 0});
  c.GetTransform().SetPosition({10, 5, 0});
  // Writing the world position solves for the local one: (10, 5, 0) minus the parent's (10, 0, 0)
  // leaves (0, 5, 0), which a yaw does not alter.
  ExpectNear(c.GetTransform().LocalPosition(), {0, 5, 0});
}

TEST_F(EngineTest, ReparentKeepsWorldPositionWhenAsked) {
  auto& p = eng.CreateGameObject("p");
  p.GetTransform().SetPosition({3, 0, 0});
  auto& c = eng.CreateGameObject("c");
  c.GetTransform().SetPosition({5, 1, 0});
  c.GetTransform().SetParent(&p.GetTransform(), true);
  ExpectNear(c.GetTransform().Position(), {5, 1, 0});
  // The local position absorbs the difference: 5 - 3 = 2 on x.
  ExpectNear(c.GetTransform().LocalPosition(), {2, 1, 0});
  EXPECT_EQ(p.GetTransform().Find("c"), &c.GetTransform());
  p.GetTransform().SetParent(&c.GetTransform());  // a cycle is refused
  EXPECT_EQ(p.GetTransform().Parent(), nullptr);
}

TEST(TransformMath, EulerRoundTripAndLookRotation) {
  // The numbers are compared, not the rotations, so 270 must come back as 270 and not as the
  // equivalent -90.
  for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 80)}) {
    ExpectNear(EulerFromQuaternion(QuaternionFromEuler(e)), e);
  }
  ExpectNear(LookRotation({1, 0, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  // Looking straight up is the degenerate direction: it is parallel to +Y, so a basis built by
  // crossing it with that axis would collapse.
  ExpectNear(LookRotation({0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0});
}

// World poses are kept between reads: every way of moving an object or a parent must refresh its
// subtree, and a read must not go stale after any of them.
TEST_F(EngineTest, KeptWorldPoseFollowsEveryKindOfChange) {
  auto& a = eng.CreateGameObject("a");
  auto& b = eng.CreateGameObject("b", a.GetTransform());
  auto& c = eng.CreateGameObject("c", b.GetTransform());
  auto& other = eng.CreateGameObject("other");
  other.GetTransform().SetPosition({0, 0, 10});
  c.GetTransform().SetLocalPosition({0, 0, 1});
  Transform& ct = c.GetTransform();
  ExpectNear(ct.Position(), {0, 0, 1});  // read once, so later reads come from what was kept

  // The rows build on one another: expected is c's world position after this change and all those
  // above it, so rows cannot be reordered or dropped alone.
  struct Case {
    const char* what;
    std::function<void()> change;
    glm::vec3 expected;
  };
  // Worked through: the yaw of a swings c's unit offset from z to x (11), and b's scale of 3
  // stretches it to 13. Setting the identity rotation leaves the position alone but must still
  // raise a new version. The -90 on b cancels a's 90, so the offset of 3 lies along z again.
  // Re-parenting gives b the local position (10, 2, -10), which as a root puts c at -10 + 3 = -7.
  const std::vector<Case> cases = {
      {"grandparent moved", [&] { a.GetTransform().SetPosition({10, 0, 0}); }, {10, 0, 1}},
      {"parent moved locally", [&] { b.GetTransform().SetLocalPosition({0, 2, 0}); }, {10, 2, 1}},
      {"grandparent turned", [&] { a.GetTransform().SetEulerAngles({0, 90, 0}); }, {11, 2, 0}},
      {"parent scaled", [&] { b.GetTransform().SetLocalScale({3, 3, 3}); }, {13, 2, 0}},
      {"parent turned locally", [&] { b.GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0)); }, {13, 2, 0}},
      {"self turned in euler", [&] { b.GetTransform().SetLocalEulerAngles({0, -90, 0}); }, {10, 2, 3}},
      {"parent re-parented, world kept", [&] { b.GetTransform().SetParent(&other.GetTransform(), true); }, {10, 2, 3}},
      {"new parent moved", [&] { other.GetTransform().SetPosition({0, 0, 9}); }, {10, 2, 2}},
      {"parent made a root, local kept", [&] { b.GetTransform().SetParent(nullptr, false); }, {10, 2, -7}},
  };
  for (const Case& k : cases) {
    const std::uint32_t before = ct.WorldVersion();
    k.change();
    // The version is tested for being different, not larger, so the test does not depend on how it
    // counts.
    EXPECT_NE(ct.WorldVersion(), before) << k.what;
    ExpectNear(ct.Position(), k.expected);
    ExpectNear(ct.TransformPoint({0, 0, 0}), k.expected);
  }
  // The last row made b a root, so moving its former parent must neither change c nor mark it as
  // changed.
  const glm::quat q = ct.Rotation();
  const std::uint32_t settled = ct.WorldVersion();
  other.GetTransform().SetPosition({5, 5, 5});  // not a parent any more
  EXPECT_EQ(ct.WorldVersion(), settled);
  EXPECT_EQ(ct.Rotation(), q);
}

// The kept pose is the one walking the chain gives, to the last bit (balance runs compare tables).
TEST_F(EngineTest, KeptWorldPoseEqualsTheChainProduct) {
  auto& a = eng.CreateGameObject("a");
  auto& b = eng.CreateGameObject("b", a.GetTransform());
  a.GetTransform().SetLocalPosition({1.3f, -0.7f, 2.9f});
  a.GetTransform().SetLocalEulerAngles({12, 33, 7});
  a.GetTransform().SetLocalScale({1.1f, 0.9f, 1.3f});
  b.GetTransform().SetLocalPosition({0.31f, 4.2f, -1.7f});
  b.GetTransform().SetLocalEulerAngles({-5, 71, 2});
  // Scale applies first, then rotation, then translation. The order of the products matters even
  // for the rounding, since float multiplication is not associative and the comparisons below are
  // exact.
  auto local = [](const Transform& t) {
    return glm::translate(glm::mat4(1.f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
           glm::scale(glm::mat4(1.f), t.LocalScale());
  };
  const glm::mat4 chain = local(a.GetTransform()) * local(b.GetTransform());
  EXPECT_EQ(b.GetTransform().LocalToWorld(), chain);
  // Rotation is the product of the quaternions, not something taken back out of the matrix, where
  // the uneven scale of a would distort the axes.
  EXPECT_EQ(b.GetTransform().Rotation(), a.GetTransform().LocalRotation() * b.GetTransform().LocalRotation());
  EXPECT_EQ(b.GetTransform().Position(),
            glm::vec3(local(a.GetTransform()) * glm::vec4(b.GetTransform().LocalPosition(), 1.f)));
}
