/*
 * Checks how a target group condenses its members into one sphere and one box, and which members
 * count. Members are placed by At, added with a weight and a radius, and the bounds are read
 * straight away without running a frame. A member can be listed without counting, so an empty
 * group and an empty member list are different things.
 */
#include <gtest/gtest.h>

#include "engine/camera/target_group.h"
#include "engine/engine_fixture.h"

using namespace engine;

class TargetGroupTest : public EngineTest {
 protected:
  GameObject& At(const char* name, glm::vec3 p) {
    auto& go = eng.CreateGameObject(name);
    go.GetTransform().SetPosition(p);
    return go;
  }
  // The engine lives in the base class, so it is already constructed when this initialiser runs.
  TargetGroup& group = *eng.CreateGameObject("group").AddComponent<TargetGroup>();
};

TEST_F(TargetGroupTest, WeightsPullTheCentreAndRadiiWidenTheBounds) {
  struct Case {
    float weightA, radiusA, weightB, radiusB;
    float centreX, radius;
  };
  // A at x = 0, B at x = 10.
  const Case cases[] = {
      {1, 0, 1, 0, 5, 5},
      {1, 1, 1, 1, 5, 6},
      {1, 0, 3, 0, 7.5f, 7.5f},
      {1, 4, 3, 0, 7.5f, 11.5f},
      {0.5f, 0, 1, 2, 20.f / 3.f, 20.f / 3.f},
      {1, 1, 0, 9, 0, 1},  // weight 0: left out, radius and all
  };
  auto& a = At("a", {0, 0, 0});
  auto& b = At("b", {10, 0, 0});
  for (const Case& c : cases) {
    group.AddMember(&a, c.weightA, c.radiusA);
    group.AddMember(&b, c.weightB, c.radiusB);
    ASSERT_EQ(group.Members().size(), 2u) << "adding again updates";
    const auto s = group.BoundingSphere();
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->centre.x, c.centreX, 1e-4f) << c.weightA << " " << c.weightB;
    EXPECT_NEAR(s->radius, c.radius, 1e-4f) << c.radiusA << " " << c.radiusB;
  }
}

TEST_F(TargetGroupTest, BoxHoldsEveryCountedMembersSphere) {
  group.AddMember(&At("a", {0, 0, 0}), 1, 1);
  group.AddMember(&At("b", {10, 2, -4}), 1, 0.5f);
  // Without weight it must not stretch the box out to 100.
  group.AddMember(&At("off", {100, 100, 100}), 0, 1);
  const auto box = group.BoundingBox();
  ASSERT_TRUE(box);
  // The low z comes from b, -4 - 0.5, and the high z from a, 0 + 1.
  EXPECT_EQ(box->min, glm::vec3(-1, -1, -4.5f));
  EXPECT_EQ(box->max, glm::vec3(10.5f, 2.5f, 1));
}

TEST_F(TargetGroupTest, GoneOrInactiveMembersStopCounting) {
  auto& train = At("train", {0, 0, 0});
  auto& boss = At("boss", {10, 0, 0});
  group.AddMember(train.GetTransform(), 1, 1);
  group.AddMember(&boss, 1, 1);
  boss.SetActive(false);  // back in its pool
  EXPECT_NEAR(group.BoundingSphere()->centre.x, 0, 1e-5f);
  boss.SetActive(true);
  EXPECT_NEAR(group.BoundingSphere()->centre.x, 5, 1e-5f);
  eng.Destroy(&boss);
  EXPECT_NEAR(group.BoundingSphere()->centre.x, 0, 1e-5f) << "already while it is being destroyed";
  // Completes the destruction, so boss must not be used below; its entry is now stale until the
  // next AddMember clears it out.
  eng.Step(0.01f);
  group.AddMember(&train, 1, 2);
  EXPECT_EQ(group.Members().size(), 1u) << "stale members are dropped";

  EXPECT_TRUE(group.RemoveMember(train.GetTransform()));
  // The object and its transform name the same member, so the second removal finds nothing.
  EXPECT_FALSE(group.RemoveMember(&train));
  EXPECT_TRUE(group.IsEmpty());
  EXPECT_FALSE(group.BoundingSphere());
  EXPECT_FALSE(group.BoundingBox());
}

TEST_F(TargetGroupTest, BadMembersAreReported) {
  group.AddMember(static_cast<GameObject*>(nullptr), 1, 1);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "cannot add a missing target"));
  EXPECT_TRUE(group.Members().empty());
  auto& a = At("a", {0, 0, 0});
  // Both bad numbers become 0 with a warning each, but the member is still added, unlike the null
  // target above.
  group.AddMember(&a, -2, std::nanf(""));
  ASSERT_EQ(group.Members().size(), 1u);
  EXPECT_EQ(group.Members()[0].weight, 0.f);
  EXPECT_EQ(group.Members()[0].radius, 0.f);
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Warning, "must be a number >= 0; a gets 0"), 2u);
  EXPECT_TRUE(group.IsEmpty()) << "a member without weight frames nothing";
  group.Clear();
  EXPECT_TRUE(group.Members().empty());
}
