/*
 * Exercises the physics world's overlap and ray queries on small scenes whose answers can be
 * worked out by hand, and against a plain search over many random colliders. Tests create
 * colliders through the fixture's helpers, change them, then query through the world object or the
 * static Physics calls. Changes reach the results by different routes: new, disabled, resized or
 * relayered colliders count in the next query, while a moved transform waits for a fixed step, a
 * sync, or a query with automatic syncing on. Overlaps come back in registration order and ray
 * hits by distance.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include <glm/geometric.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace engine;

TEST_F(PhysicsTest, OverlapResultsComeInRegistrationOrderWhateverThePlace) {
  // Created far apart (different grid cells) and out of spatial order.
  Sphere("c", {9, 0, 9}, 0.5f);
  Sphere("a", {-9, 0, -9}, 0.5f);
  auto* b = Sphere("b", {0, 0, 0}, 0.5f);
  Sphere("d", {-9, 0, 9}, 0.5f);
  EXPECT_THAT(SphereNames({0, 0, 0}, 20), ElementsAre("c", "a", "b", "d"));
  // Its id is kept across disable and enable; a newcomer comes last.
  b->SetEnabled(false);
  // Registered while b is out of the world. If enabling handed out a fresh id, b would now come
  // after e.
  Sphere("e", {9, 0, -9}, 0.5f);
  b->SetEnabled(true);
  EXPECT_THAT(SphereNames({0, 0, 0}, 20), ElementsAre("c", "a", "b", "d", "e"));
}

TEST_F(PhysicsTest, OverlapFillsAtMostTheBufferWithTheLowestIds) {
  // s0 sits at x = 4 and s4 at x = 0, so from the query centre at x = 2 the sphere s3 is nearer
  // than s0. A buffer of three must still hold s0, s1 and s2.
  for (int i = 0; i < 5; ++i) Sphere(Numbered("s", i), {static_cast<float>(4 - i), 0, 0}, 0.4f);
  // A made-up address that marks untouched slots. It must not be dereferenced, so Names is given
  // just the three slots that were filled.
  Collider* sentinel = reinterpret_cast<Collider*>(0x1);
  Collider* buf[5] = {sentinel, sentinel, sentinel, sentinel, sentinel};
  EXPECT_EQ(World().OverlapSphereNonAlloc({2, 0, 0}, 10, buf, 3), 3);
  EXPECT_THAT(Names(buf, 3), ElementsAre("s0", "s1", "s2"));
  EXPECT_EQ(buf[3], sentinel);
  EXPECT_EQ(World().OverlapSphereNonAlloc({2, 0, 0}, 10, buf, 0), 0);
  EXPECT_EQ(World().OverlapSphereNonAlloc({2, 0, 0}, 10, nullptr, 4), 0);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "no result buffer"));
}

TEST_F(PhysicsTest, LayerMasksSelectByTheObjectsLayer) {
  Sphere("zombie", {0, 0, 0}, 0.5f, LayerNames::ENEMY);
  Sphere("ally", {1, 0, 0}, 0.5f, LayerNames::ALLY);
  Sphere("ground", {2, 0, 0}, 0.5f, LayerNames::ENVIRONMENT);
  auto* odd = Sphere("odd", {3, 0, 0}, 0.5f);
  odd->GetGameObject().SetLayer(40);  // not a physics layer
  struct Case {
    int mask;
    std::vector<std::string> expected;
  };
  // Mask 128 is bit 7, the layer of the zombie. The odd sphere is absent from every row, even with
  // all bits set, because a 32-bit mask has no bit for layer 40.
  const Case cases[] = {
      {128, {"zombie"}},
      {LayerMask::GetMask("Enemy", "Ally"), {"zombie", "ally"}},
      {~LayerMask::GetMask("Environment"), {"zombie", "ally"}},
      {LayerMask::NOTHING, {}},
      {LayerMask::EVERYTHING, {"zombie", "ally", "ground"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SphereNames({0, 0, 0}, 10, c.mask), c.expected) << "mask " << c.mask;
  // The layer is read at query time.
  odd->GetGameObject().SetLayer(LayerNames::ENEMY);
  // No step runs between the layer change and this query. Registration order puts odd last.
  EXPECT_THAT(SphereNames({0, 0, 0}, 10, 128), ElementsAre("zombie", "odd"));
}

TEST_F(PhysicsTest, TriggersAreReturnedAsTheQueryAsks) {
  Sphere("solid", {0, 0, 0}, 0.5f);
  Sphere("trigger", {0.5f, 0, 0}, 0.5f, 0, true);
  using Q = QueryTriggerInteraction;
  // UseGlobal follows the world's setting, which starts with triggers included, while Ignore and
  // Collide override it.
  EXPECT_THAT(SphereNames({0, 0, 0}, 3, -1, Q::UseGlobal), ElementsAre("solid", "trigger"));
  EXPECT_THAT(SphereNames({0, 0, 0}, 3, -1, Q::Ignore), ElementsAre("solid"));
  World().SetQueriesHitTriggers(false);
  EXPECT_THAT(SphereNames({0, 0, 0}, 3, -1, Q::UseGlobal), ElementsAre("solid"));
  EXPECT_THAT(SphereNames({0, 0, 0}, 3, -1, Q::Collide), ElementsAre("solid", "trigger"));
}

TEST_F(PhysicsTest, DisabledOrInactiveCollidersLeaveTheResultsAtOnce) {
  struct Case {
    const char* name;
    std::function<void(Collider&, GameObject& parent, bool on)> toggle;
  };
  const Case cases[] = {
      {"collider disabled", [](Collider& c, GameObject&, bool on) { c.SetEnabled(on); }},
      {"object deactivated", [](Collider& c, GameObject&, bool on) { c.GetGameObject().SetActive(on); }},
      {"parent deactivated", [](Collider&, GameObject& parent, bool on) { parent.SetActive(on); }},
  };
  for (const auto& c : cases) {
    auto& parent = Object("parent", {0, 0, 0});
    auto& go = eng.CreateGameObject("unit", parent.GetTransform());
    auto* col = go.AddComponent<SphereCollider>();
    // The unit has no position of its own, so it sits at its parent's origin. It is found with no
    // step since its creation.
    ASSERT_THAT(SphereNames({0, 0, 0}, 1), ElementsAre("unit")) << c.name;
    c.toggle(*col, parent, false);
    EXPECT_THAT(SphereNames({0, 0, 0}, 1), IsEmpty()) << c.name;
    RaycastHit hit;
    EXPECT_FALSE(World().Raycast({0, 0, -5}, {0, 0, 1}, 10, -1, hit)) << c.name;
    // Back on, it is found where it is now, without waiting for a step.
    parent.GetTransform().SetPosition({50, 0, 0});
    // The parent moved to x = 50 while the collider was out, so switching it on has to read the
    // pose again and not restore the old one.
    c.toggle(*col, parent, true);
    EXPECT_THAT(SphereNames({50, 0, 0}, 1), ElementsAre("unit")) << c.name;
    eng.Destroy(&parent);
    // The destroyed parent takes its child along, and this short step carries the destruction out.
    eng.Step(0.001f);
    EXPECT_THAT(SphereNames({50, 0, 0}, 1), IsEmpty()) << c.name << ": destroyed";
  }
  // Catches a collider that no query finds but that is still registered.
  EXPECT_EQ(World().ColliderCount(), 0u);
}

TEST_F(PhysicsTest, MovedTransformsAreSeenAfterTheNextFixedStepOrASync) {
  auto* s = Sphere("unit", {0, 0, 0}, 0.5f);
  s->GetTransform().SetPosition({30, 0, 0});
  EXPECT_THAT(SphereNames({30, 0, 0}, 1), IsEmpty()) << "poses are read at fixed steps";
  eng.Step(0.005f);  // no fixed step yet
  EXPECT_THAT(SphereNames({30, 0, 0}, 1), IsEmpty());
  // The two steps add up to 0.021 s, which is enough for a fixed step to run.
  eng.Step(0.016f);
  EXPECT_THAT(SphereNames({30, 0, 0}, 1), ElementsAre("unit"));

  s->GetTransform().SetPosition({-30, 0, 0});
  Physics::SyncTransforms();
  EXPECT_THAT(SphereNames({-30, 0, 0}, 1), ElementsAre("unit"));
  // With automatic syncing the query itself picks up moved transforms, so neither a step nor a
  // sync call is needed.
  World().SetAutoSyncTransforms(true);
  s->GetTransform().SetPosition({0, 0, 40});
  EXPECT_THAT(SphereNames({0, 0, 40}, 1), ElementsAre("unit"));
  // A shape setting takes effect at once.
  World().SetAutoSyncTransforms(false);
  s->SetRadius(5.f);
  // The grown sphere reaches from z = 40 to z = 45 and the query sphere from 46 down to 44.9, so
  // they overlap by 0.1. With the old radius of 0.5 they would be over 4 m apart.
  EXPECT_THAT(SphereNames({0, 0, 46}, 1.1f), ElementsAre("unit"));
}

// Only colliders whose Transform chain changed are re-read at a step: a parent moved two levels
// up must still move the collider, and pieces left alone must stay findable (by rays too, which
// clip to the bounds of everything in the world) however many steps pass.
TEST_F(PhysicsTest, MovingAParentMovesItsCollidersAndStillPiecesStayFound) {
  Box("wall", {-60, 0, 0}, {1, 4, 4});
  auto& base = Object("base", {0, 0, 0});
  auto& arm = eng.CreateGameObject("arm", base.GetTransform());
  auto& hand = eng.CreateGameObject("hand", arm.GetTransform());
  hand.GetTransform().SetLocalPosition({0, 0, 2});
  hand.AddComponent<SphereCollider>()->SetRadius(0.5f);
  eng.Step(0.02f);
  EXPECT_THAT(SphereNames({0, 0, 2}, 0.1f), ElementsAre("hand"));

  // A quarter turn about y carries +z to +x, so the hand swings from (0, 0, 2) to (2, 0, 0) though
  // its own local values stay the same. Scaling the arm by 2 then doubles that offset to 4.
  base.GetTransform().SetEulerAngles({0, 90, 0});
  eng.Step(0.02f);
  EXPECT_THAT(SphereNames({0, 0, 2}, 0.1f), IsEmpty());
  EXPECT_THAT(SphereNames({2, 0, 0}, 0.1f), ElementsAre("hand"));
  arm.GetTransform().SetLocalScale({2, 2, 2});
  eng.Step(0.02f);
  EXPECT_THAT(SphereNames({4, 0, 0}, 0.1f), ElementsAre("hand"));

  for (int i = 0; i < 10; ++i) eng.Step(0.02f);
  EXPECT_THAT(SphereNames({-60, 0, 0}, 0.1f), ElementsAre("wall"));
  RaycastHit hit;
  // The wall is 1 m thick around x = -60, so its near face is at x = -59.5, which is 19.5 m from
  // the ray's start.
  ASSERT_TRUE(World().Raycast({-40, 0, 0}, {-1, 0, 0}, 100.f, LayerMask::EVERYTHING, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "wall");
  EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
}

TEST_F(PhysicsTest, CapsuleAndBoxQueriesUseTheirExactShape) {
  // The second sphere starts at y = 3.4 - 0.5 = 2.9, just 0.1 above the capsule's tip. The third
  // is about 2.26 m from the axis, well beyond 0.8 + 0.5.
  Sphere("beside", {1.2f, 0.5f, 0}, 0.5f);
  Sphere("beyond cap", {0, 3.4f, 0}, 0.5f);
  Sphere("corner", {1.6f, 0, 1.6f}, 0.5f);
  // Capsule from y=-2 to y=2 with radius 0.8: reaches x=1.3 beside the core, y=2.8 above it.
  Collider* buf[8];
  int n = World().OverlapCapsuleNonAlloc({0, -2, 0}, {0, 2, 0}, 0.8f, buf, 8);
  EXPECT_THAT(Names(buf, n), ElementsAre("beside"));
  // An axis box of half size 1.2 misses the corner sphere; a long thin box turned 45 degrees
  // reaches it and no longer reaches the one beside the axis.
  n = World().OverlapBoxNonAlloc({0, 0, 0}, glm::vec3(1.2f), buf, 8);
  EXPECT_THAT(Names(buf, n), ElementsAre("beside"));
  // The long axis now points along the diagonal. The corner sphere's centre is 2.26 m out on it,
  // 0.26 past the box's end, so it touches. The one beside the axis is 0.85 m off to the side,
  // 0.65 from the box's face, so it does not.
  n = World().OverlapBoxNonAlloc({0, 0, 0}, {0.2f, 1.2f, 2.0f}, buf, 8,
                                 glm::angleAxis(glm::radians(45.f), glm::vec3(0, 1, 0)));
  EXPECT_THAT(Names(buf, n), ElementsAre("corner"));
  // A capsule collider is found by its shape too.
  auto& go = Object("capsule", {10, 0, 0});
  auto* cap = go.AddComponent<CapsuleCollider>();
  cap->SetHeight(6.f);
  EXPECT_THAT(SphereNames({10, 2.9f, 0}, 0.5f), ElementsAre("capsule"));
  EXPECT_THAT(SphereNames({10.9f, 0, 0}, 0.3f), IsEmpty());
}

TEST_F(PhysicsTest, RaycastReturnsTheNearestHitWithDistancePointAndNormal) {
  // Created far to near, so the nearest is not the first registered.
  Box("far", {0, 0, 30}, {2, 2, 2}, LayerNames::BARRIER);
  Box("middle", {0, 0, 20}, {2, 2, 2}, LayerNames::ENVIRONMENT);
  Box("near", {0, 0, 10}, {2, 2, 2}, LayerNames::BARRIER);
  Box("behind", {0, 0, -10}, {2, 2, 2}, LayerNames::BARRIER);
  RaycastHit hit;
  // The direction has length 2, yet the distance comes back as 9 m, so its length does not scale
  // the result. Mask 1024 is bit 10, the layer of the near box, whose front face is at z = 10 - 1
  // = 9.
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 2}, 100.f, 1024, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "near");
  EXPECT_FLOAT_EQ(hit.distance, 9.f);
  EXPECT_NEAR(glm::length(hit.point - glm::vec3(0, 0.5f, 9)), 0, 1e-4f);
  EXPECT_NEAR(glm::length(hit.normal - glm::vec3(0, 0, -1)), 0, 1e-4f);
  EXPECT_EQ(hit.GetTransform(), &hit.collider->GetTransform());
  EXPECT_FALSE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 8.9f, 1024, hit)) << "short of the nearest";
  // This overload takes the hit before the length. The mask leaves out the near box, so the ray
  // passes through it to the middle one.
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 100.f, LayerMask::GetMask("Environment")));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "middle");
  // From inside "near" the ray passes out of it.
  ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, 1}, 100.f, 1024, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "far");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100.f)) << "no direction, no hit";

  RaycastHit all[8];
  // Four boxes lie on this line but the capacity passed is 3, so the farthest is left out. From z
  // = -50 the near box's face at z = 9 is 59 m away.
  const int n = Physics::RaycastNonAlloc({0, 0, -50}, {0, 0, 1}, all, 3, 200.f);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(all[0].collider->GetGameObject().Name(), "behind");
  EXPECT_EQ(all[1].collider->GetGameObject().Name(), "near");
  EXPECT_EQ(all[2].collider->GetGameObject().Name(), "middle");
  EXPECT_FLOAT_EQ(all[1].distance, 59.f);
}

TEST_F(PhysicsTest, RaysCrossManyCellsAndDiagonals) {
  // A target 80 m away diagonally, then a small one near the start that the ray only grazes.
  Sphere("target", {80, 0, 80}, 1.f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 1}, Physics::INFINITE_DISTANCE, -1, hit));
  EXPECT_NEAR(hit.distance, 80.f * std::sqrt(2.f) - 1.f, 1e-3f);
  // The centre lies 0.2 / sqrt(2), about 0.14 m, from the diagonal, inside the radius of 0.2.
  Sphere("clipped", {4.1f, 0, 3.9f}, 0.2f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 1}, 100.f, -1, hit));
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "clipped");
  // Straight down onto the ground, which is too large for the grid.
  Box("ground", {0, -0.5f, 0}, {400, 1, 400}, LayerNames::ENVIRONMENT);
  ASSERT_TRUE(Physics::Raycast({150, 10, -150}, {0, -1, 0}, 100.f, 1 << 8, hit));
  EXPECT_FLOAT_EQ(hit.distance, 10.f);
}

// Runs random queries through the world and through a plain loop over all colliders. The loop does
// not use the grid, so a collider that the grid misses shows up as a difference.
TEST_F(PhysicsTest, GridQueriesAgreeWithTestingEveryCollider) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> pos(-200.f, 400.f), small(0.2f, 3.f), ang(0.f, 360.f), unit(0.f, 1.f);
  // Filled in creation order, which is registration order, so lists built from it match the
  // overlap results without sorting.
  std::vector<Collider*> all;
  for (int i = 0; i < 300; ++i) {
    auto& go = Object(Numbered("c", i), {pos(rng), small(rng), pos(rng)});
    go.GetTransform().SetEulerAngles({0, ang(rng), ang(rng)});
    const float kind = unit(rng);
    if (kind < 0.4f) {
      go.AddComponent<SphereCollider>()->SetRadius(small(rng));
      all.push_back(go.GetComponent<SphereCollider>());
    } else if (kind < 0.7f) {
      auto* b = go.AddComponent<BoxCollider>();
      // Boxes take kind from 0.4 to 0.7, and the slice below 0.45 gets a 150 m side, about 15 of
      // the 300 colliders.
      b->SetSize({small(rng), small(rng), kind < 0.45f ? 150.f : small(rng)});  // a few very long walls
      all.push_back(b);
    } else {
      auto* c = go.AddComponent<CapsuleCollider>();
      c->SetRadius(small(rng) * 0.5f);
      c->SetHeight(small(rng) * 3.f);
      all.push_back(c);
    }
  }
  auto check = [&](const char* when) {
    for (int q = 0; q < 200; ++q) {
      const glm::vec3 c{pos(rng), small(rng), pos(rng)};
      const float r = small(rng) * 6.f;
      // Has room for all 300 colliders, so no result is cut off before the comparison.
      Collider* buf[300];
      const int n = World().OverlapSphereNonAlloc(c, r, buf, 300);
      std::vector<Collider*> expected;
      for (Collider* col : all) {
        if (geometry::Overlap(WorldShape::Sphere(c, r), col->ComputeWorldShape())) expected.push_back(col);
      }
      ASSERT_EQ(std::vector<Collider*>(buf, buf + n), expected) << when << " query " << q;
      // The nearest ray hit is the smallest distance over every collider.
      const glm::vec3 dir = glm::normalize(glm::vec3(unit(rng) - 0.5f, unit(rng) * 0.1f - 0.05f, unit(rng) - 0.5f));
      // Starts at the ray's length and shrinks with each closer hit, so later shapes are tested up
      // to the best distance so far. If it is still 120 at the end, nothing was hit.
      float nearest = 120.f;
      for (Collider* col : all) {
        ShapeRayHit h;
        if (geometry::Raycast(col->ComputeWorldShape(), c, dir, nearest, h)) nearest = h.distance;
      }
      RaycastHit hit;
      const bool got = World().Raycast(c, dir, 120.f, -1, hit);
      ASSERT_EQ(got, nearest < 120.f) << when << " ray " << q;
      if (got) {
        // Grazing hits are sensitive to the last bit of the direction.
        ASSERT_NEAR(hit.distance, nearest, 2e-3f) << when << " ray " << q;
      }
    }
  };
  check("placed");
  for (Collider* col : all) col->GetTransform().SetPosition({pos(rng), small(rng), pos(rng)});
  // The queries do not see the new positions until a fixed step reads them.
  FixedStep();
  check("moved");
  // The size changes with all colliders in place, and the answers must stay right with no step in
  // between.
  World().SetCellSize(2.5f);
  check("finer grid");
  World().SetCellSize(0.f);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "cell size"));
  EXPECT_FLOAT_EQ(World().CellSize(), 2.5f);
}

TEST_F(PhysicsTest, BadQueriesAreReportedAndFindNothing) {
  Sphere("s", {0, 0, 0}, 1);
  Collider* buf[4];
  const float nan = std::nanf("");
  EXPECT_EQ(World().OverlapSphereNonAlloc({nan, 0, 0}, 1, buf, 4), 0);
  EXPECT_EQ(World().OverlapSphereNonAlloc({0, 0, 0}, -1, buf, 4), 0);
  EXPECT_EQ(World().OverlapCapsuleNonAlloc({0, 0, 0}, {0, nan, 0}, 1, buf, 4), 0);
  EXPECT_EQ(World().OverlapBoxNonAlloc({0, 0, 0}, {1, 1, 1}, buf, 4, glm::quat(0, 0, 0, 0)), 0);
  RaycastHit hit;
  EXPECT_FALSE(World().Raycast({0, 0, -5}, {0, 0, nan}, 10, -1, hit));
  // One report for each of the five queries above: a centre that is not a number, a negative
  // radius, a bad capsule end, a rotation of length zero and a bad ray direction.
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Error, "Physics query ignored"), 5u);
  // A collider whose object is at a position that is not a number drops out with one report.
  auto* lost = Sphere("lost", {0, 0, 0}, 1);
  lost->GetTransform().SetPosition({nan, 0, 0});
  FixedStep();
  // A second step with the position still bad must not add another report.
  FixedStep();
  EXPECT_THAT(SphereNames({0, 0, 0}, 2), ElementsAre("s"));
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Error, "not a number; it is left out"), 1u);
  lost->GetTransform().SetPosition({0, 0, 0});
  FixedStep();
  EXPECT_THAT(SphereNames({0, 0, 0}, 2), ElementsAre("s", "lost"));
}

TEST_F(PhysicsTest, SteadyStateQueriesAndStepsHoldNoMoreMemory) {
  std::vector<Collider*> units;
  // Spheres of radius 0.5 spaced 0.5 m apart overlap their neighbours from the start, and every
  // third one is a trigger. Layer 7 matches mask 128 in the overlap queries below.
  for (int i = 0; i < 200; ++i) units.push_back(Sphere(Numbered("u", i), {i * 0.5f, 0, 0}, 0.5f, 7, i % 3 == 0));
  Collider* buf[16];
  RaycastHit hits[16];
  auto cycle = [&](int frames) {
    for (int f = 0; f < frames; ++f) {
      // Every unit walks a circle that repeats every 50 steps, crossing cells and contacts.
      for (std::size_t i = 0; i < units.size(); ++i) {
        const float a = static_cast<float>(f % 50) / 50.f * 6.2831853f + static_cast<float>(i);
        units[i]->GetTransform().SetPosition({i * 0.5f + 6 * std::cos(a), 0, 6 * std::sin(a)});
      }
      FixedStep();
      for (int q = 0; q < 20; ++q) {
        ASSERT_LE(World().OverlapSphereNonAlloc({q * 5.f, 0, 0}, 10, buf, 16, 128), 16);
        ASSERT_LE(World().RaycastNonAlloc({-10, 0, q * 0.3f}, {1, 0, 0}, hits, 16, 200.f), 16);
      }
    }
  };
  // Two full laps of 50 steps bring the storage up to its largest need. The next run repeats the
  // same positions, so growth there would mean memory piling up.
  cycle(100);
  const std::size_t warmed = World().ReservedBytes();
  // Without contacts the comparison would say nothing about the memory they use.
  EXPECT_GT(World().ContactCount(), 0u);
  cycle(200);
  EXPECT_EQ(World().ReservedBytes(), warmed);
}

// RaycastAny answers as Raycast does, for a mask of few colliders and one of many, and queries
// follow objects that change layer.
TEST_F(PhysicsTest, RaycastAnyAgreesWithRaycastAndQueriesFollowLayerChanges) {
  constexpr int WALL = 9;
  constexpr int UNIT = 7;
  auto* wall = Box("wall", {0, 0, 10}, {8, 2, 1}, WALL);
  // Gives the two trigger modes something to differ on, even with the mask of few colliders.
  Box("trigger wall", {0, 0, -10}, {8, 2, 1}, WALL, true);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> pos(-20.f, 20.f), angle(0.f, 6.2831853f), range(0.5f, 30.f);
  for (int i = 0; i < 60; ++i) Sphere("unit", {pos(rng), 0, pos(rng)}, 0.5f, UNIT);
  eng.Step(0.02f);
  // The first mask covers the two walls, the second the 60 units as well.
  for (int mask : {1 << WALL, (1 << WALL) | (1 << UNIT)}) {
    for (int i = 0; i < 300; ++i) {
      const glm::vec3 from{pos(rng), 0, pos(rng)};
      const float a = angle(rng);
      const glm::vec3 dir{std::cos(a), 0, std::sin(a)};
      const float length = range(rng);
      for (auto q : {QueryTriggerInteraction::UseGlobal, QueryTriggerInteraction::Ignore}) {
        RaycastHit hit;
        ASSERT_EQ(World().RaycastAny(from, dir, length, mask, q), World().Raycast(from, dir, length, mask, hit, q))
            << "mask " << mask << " ray " << i;
      }
    }
  }

  ASSERT_TRUE(World().RaycastAny({0, 0, 0}, {0, 0, 1}, 20, 1 << WALL));
  // No step runs from here on, so each change of layer, enabled state or population has to reach
  // the next query by itself.
  wall->GetGameObject().SetLayer(UNIT);
  EXPECT_FALSE(World().RaycastAny({0, 0, 0}, {0, 0, 1}, 20, 1 << WALL)) << "left the layer";
  EXPECT_THAT(SphereNames({0, 0, 10}, 0.1f, 1 << UNIT), ElementsAre("wall"));
  RaycastHit hit;
  ASSERT_TRUE(World().Raycast({0, 0, 11}, {0, 0, -1}, 1, 1 << UNIT, hit)) << "found on its new layer by rays too";
  EXPECT_EQ(hit.collider, wall);
  wall->GetGameObject().SetLayer(WALL);
  EXPECT_THAT(SphereNames({0, 0, 10}, 0.1f, 1 << UNIT), IsEmpty());
  wall->SetEnabled(false);
  // The trigger wall is still on this layer, but at z = -10, behind the ray.
  EXPECT_FALSE(World().RaycastAny({0, 0, 0}, {0, 0, 1}, 20, 1 << WALL)) << "left the world";
  Box("new wall", {0, 0, 5}, {8, 2, 1}, WALL);
  EXPECT_TRUE(World().RaycastAny({0, 0, 0}, {0, 0, 1}, 20, 1 << WALL)) << "a newcomer";
  // The new wall's near face is at z = 4.5, past the end of a 4 m ray.
  EXPECT_FALSE(World().RaycastAny({0, 0, 0}, {0, 0, 1}, 4, 1 << WALL)) << "beyond the ray's length";
  EXPECT_FALSE(World().RaycastAny({0, 0, 0}, {0, 0, 0}, 20, 1 << WALL)) << "no direction";
}
