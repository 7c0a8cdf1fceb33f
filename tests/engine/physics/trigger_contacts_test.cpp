/*
 * Checks when, and in what order, trigger enter and exit callbacks arrive, by stepping small
 * scenes and comparing a journal of lines such as "zone.enter:unit". The logs in a test write to
 * one shared journal, j, so line order is callback order; tests that care only about later events
 * clear it after the first contact. Mover supplies motion, and OnEnter lets a test change the
 * scene from inside a callback. Contacts form in a FixedStep, while disabling, deactivating or
 * destroying one side delivers the exits without waiting for a step.
 */
#include <functional>
#include <stdexcept>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace engine;

namespace {

// Moves its body by a fixed velocity every fixed step, as the battle's projectiles fly.
class Mover : public Component {
 public:
  explicit Mover(glm::vec3 velocity) : velocity_(velocity) {}
  // With a Rigidbody the move goes through MovePosition, whose path is swept; without one it sets
  // the transform, which is a teleport. The projectile cases depend on this split.
  void FixedUpdate() override {
    auto* body = GetGameObject().GetComponent<Rigidbody>();
    const glm::vec3 next = GetTransform().Position() + velocity_ * Time::FIXED_DELTA_TIME;
    if (body) {
      body->MovePosition(next);
    } else {
      GetTransform().SetPosition(next);
    }
  }

 private:
  glm::vec3 velocity_;
};

// Runs an action from its first OnTriggerEnter.
class OnEnter : public Component {
 public:
  explicit OnEnter(std::function<void(Collider&)> action) : action_(std::move(action)) {}
  void OnTriggerEnter(Collider& other) override {
    // The action is moved out before it runs, so an enter that arrives during the call or later
    // finds action_ empty. The local also keeps the function alive if the action destroys this
    // component.
    if (auto a = std::exchange(action_, nullptr)) a(other);
  }

 private:
  std::function<void(Collider&)> action_;
};

}  // namespace

// Both helpers add the log before returning, so a component that a test adds afterwards hears a
// callback once its line is already written.
class TriggerTest : public PhysicsTest {
 protected:
  // A unit (solid sphere with a journal) and a trigger box with a journal.
  Collider* Unit(const std::string& name, const glm::vec3& pos, float radius = 0.5f) {
    auto* c = Sphere(name, pos, radius, LayerNames::ENEMY);
    c->GetGameObject().AddComponent<TriggerLog>(j, name);
    return c;
  }
  Collider* Zone(const std::string& name, const glm::vec3& pos, const glm::vec3& size = glm::vec3(4)) {
    auto* c = Box(name, pos, size, 0, true);
    c->GetGameObject().AddComponent<TriggerLog>(j, name);
    return c;
  }
};

TEST_F(TriggerTest, FastKinematicProjectileCrossingAThinTriggerEntersOnceAndExitsOnce) {
  struct Case {
    const char* name;
    float speed;  // units per second; a step moves speed * 0.02
    bool capsule;
    bool kinematicBody;
    std::vector<std::string> expected;
  };
  // The wall comes first in each pair because it is built first in every case.
  const std::vector<std::string> crossed{"wall.enter:shot", "shot.enter:wall", "wall.exit:shot", "shot.exit:wall"};
  // A step at speed 10 covers 0.2 units, so the shot overlaps the wall on its way. At 350 it
  // covers 7, going from -3 to 4 without a position near the wall, and at 1500 it covers 30, from
  // -10 straight to 20. With a body, those cases pass only if the path between two positions is
  // tested.
  const Case cases[] = {
      {"slow sphere", 10, false, true, crossed},
      {"sphere jumping the wall in one step", 350, false, true, crossed},
      {"sphere jumping far past the wall", 1500, false, true, crossed},
      {"capsule jumping the wall", 350, true, true, crossed},
      {"slow sphere moved by its transform", 10, false, false, crossed},
      // A Transform move is a teleport, as in game engines: only bodies are swept.
      {"fast sphere teleported by its transform", 350, false, false, {}},
  };
  for (const auto& c : cases) {
    j.clear();
    auto& wall = Object("wall", {0, 0, 0});
    auto* box = wall.AddComponent<BoxCollider>();
    box->SetSize({0.1f, 4, 4});
    box->SetIsTrigger(true);
    wall.AddComponent<TriggerLog>(j, "wall");
    auto& shot = Object("shot", {-10, 0, 0}, LayerNames::ENEMY);
    if (c.capsule) {
      auto* cap = shot.AddComponent<CapsuleCollider>();
      cap->SetRadius(0.1f);
      cap->SetHeight(1.f);
      cap->SetDirection(CapsuleCollider::X_AXIS);
    } else {
      shot.AddComponent<SphereCollider>()->SetRadius(0.1f);
    }
    if (c.kinematicBody) shot.AddComponent<Rigidbody>()->SetIsKinematic(true);
    shot.AddComponent<TriggerLog>(j, "shot");
    shot.AddComponent<Mover>(glm::vec3(c.speed, 0, 0));
    // Stops past x = 40 or after 150 steps. The slow shot uses all 150 and ends at 20, well beyond
    // the wall; at 350, eight steps reach 46.
    for (int step = 0; step < 150 && shot.GetTransform().Position().x < 40.f; ++step) FixedStep();
    for (int step = 0; step < 3; ++step) FixedStep();
    EXPECT_EQ(j, c.expected) << c.name;
    // Cases reuse the same names and place, so the old pair must be gone before the next is built.
    // Destruction is deferred; the Step carries it out.
    eng.Destroy(&wall);
    eng.Destroy(&shot);
    eng.Step(0.f);
  }
}

TEST_F(TriggerTest, StaticTriggerAndUnitWithoutBodiesMeetOncePerEntry) {
  Zone("zone", {0, 0, 0});
  auto* unit = Unit("unit", {-5, 0, 0});
  // Moves inside the zone, such as 0 to 1 to 1.9, add no lines. 5 and 6 are outside and give one
  // exit; the return to 0 gives the second enter. The unit ends inside, so one contact remains.
  for (float x : {-4.f, -2.f, 0.f, 1.f, 1.9f, 5.f, 6.f, 0.f, 0.5f}) {
    unit->GetTransform().SetPosition({x, 0, 0});
    FixedStep();
  }
  EXPECT_THAT(j, ElementsAre("zone.enter:unit", "unit.enter:zone", "zone.exit:unit", "unit.exit:zone",
                             "zone.enter:unit", "unit.enter:zone"));
  EXPECT_EQ(World().ContactCount(), 1u);
}

// Callbacks reach the enabled components of the collider's object, then those of the object that
// holds its body. The argument is the collider that touched, so the zone hears "part", not "root".
TEST_F(TriggerTest, EveryComponentOfBothObjectsAndOfTheBodysObjectHears) {
  auto* zone = Zone("zone", {0, 0, 0});
  zone->GetGameObject().AddComponent<TriggerLog>(j, "zone2");
  auto* quiet = zone->GetGameObject().AddComponent<TriggerLog>(j, "disabled");
  quiet->SetEnabled(false);
  // A unit whose collider sits on a child of the object that has the body.
  auto& root = Object("root", {10, 0, 0});
  root.AddComponent<Rigidbody>()->SetIsKinematic(true);
  root.AddComponent<TriggerLog>(j, "root");
  auto& part = eng.CreateGameObject("part", root.GetTransform());
  part.AddComponent<SphereCollider>();
  part.AddComponent<TriggerLog>(j, "part");
  FixedStep();
  root.GetComponent<Rigidbody>()->MovePosition({0, 0, 0});
  FixedStep();
  EXPECT_THAT(j, ElementsAre("zone.enter:part", "zone2.enter:part", "part.enter:zone", "root.enter:zone"));
}

// The unit's solid sphere and trigger box share one object, and the child's trigger sphere belongs
// to the parent's body, so no pair may form although solids and triggers are both present.
TEST_F(TriggerTest, CollidersOfOneObjectOrOneBodyNeverPair) {
  auto& unit = Object("unit", {0, 0, 0});
  unit.AddComponent<SphereCollider>();
  unit.AddComponent<BoxCollider>()->SetIsTrigger(true);
  unit.AddComponent<TriggerLog>(j, "unit");
  unit.AddComponent<Rigidbody>();
  auto& child = eng.CreateGameObject("child", unit.GetTransform());
  child.AddComponent<SphereCollider>()->SetIsTrigger(true);
  FixedStep();
  EXPECT_THAT(j, IsEmpty());
  EXPECT_EQ(World().ContactCount(), 0u);
}

// Either box could act as the trigger of the pair, yet each side hears a single enter, and the
// second step adds nothing.
TEST_F(TriggerTest, TwoTriggersMakeOnePair) {
  Zone("a", {0, 0, 0});
  Zone("b", {1, 0, 0});
  FixedStep();
  FixedStep();
  EXPECT_THAT(j, ElementsAre("a.enter:b", "b.enter:a"));
}

// Each case starts from a live contact, takes one side out and expects the exits before any
// further step. Where the side can come back, the enters return with the next step, not with the
// call that restores it.
TEST_F(TriggerTest, LeavingTheWorldInsideATriggerExitsAtOnceAndReentersNextStep) {
  struct Case {
    const char* name;
    std::function<void(Collider& unit, Collider& zone)> leave;
    std::function<void(Collider& unit, Collider& zone)> back;  // null when gone for good
    std::vector<std::string> exits;
  };
  const std::vector<std::string> both{"zone.exit:unit", "unit.exit:zone"};
  const Case cases[] = {
      {"unit collider disabled", [](Collider& u, Collider&) { u.SetEnabled(false); },
       [](Collider& u, Collider&) { u.SetEnabled(true); }, both},
      {"zone collider disabled", [](Collider&, Collider& z) { z.SetEnabled(false); },
       [](Collider&, Collider& z) { z.SetEnabled(true); }, both},
      // An inactive object's own components hear nothing.
      {"unit deactivated",
       [](Collider& u, Collider&) { u.GetGameObject().SetActive(false); },
       [](Collider& u, Collider&) { u.GetGameObject().SetActive(true); },
       {"zone.exit:unit"}},
      {"zone deactivated",
       [](Collider&, Collider& z) { z.GetGameObject().SetActive(false); },
       [](Collider&, Collider& z) { z.GetGameObject().SetActive(true); },
       {"unit.exit:zone"}},
      {"unit collider destroyed", [](Collider& u, Collider&) { u.GetEngine().Destroy(&u); }, nullptr, both},
      {"unit destroyed",
       [](Collider& u, Collider&) { u.GetEngine().Destroy(&u.GetGameObject()); },
       nullptr,
       {"zone.exit:unit"}},
  };
  for (const auto& c : cases) {
    auto* zone = Zone("zone", {0, 0, 0});
    auto* unit = Unit("unit", {0, 0, 0});
    // Some cases destroy the collider or its whole object, after which the unit pointer must not
    // be used. The handle tells the cleanup whether the object still exists.
    const Handle<GameObject> unitObject(&unit->GetGameObject());
    FixedStep();
    ASSERT_THAT(j, ElementsAre("zone.enter:unit", "unit.enter:zone")) << c.name;
    j.clear();
    c.leave(*unit, *zone);
    eng.FlushDestroyed();  // a destroyed object goes at the end of the frame
    EXPECT_EQ(j, c.exits) << c.name;
    EXPECT_EQ(World().ContactCount(), 0u) << c.name;
    FixedStep();
    FixedStep();
    EXPECT_EQ(j, c.exits) << c.name << ": nothing more while gone";
    if (c.back) {
      j.clear();
      c.back(*unit, *zone);
      EXPECT_THAT(j, IsEmpty()) << c.name << ": re-entry waits for the step";
      FixedStep();
      EXPECT_THAT(j, ElementsAre("zone.enter:unit", "unit.enter:zone")) << c.name;
    }
    j.clear();
    eng.Destroy(&zone->GetGameObject());
    if (unitObject) eng.Destroy(unitObject.Get());
    eng.Step(0.f);
  }
}

// Deactivation delivers the exit to the first zone at once, while the inactive unit writes
// nothing. The move and reactivation happen without a step between, so the next step sees only the
// new place.
TEST_F(TriggerTest, PooledUnitReturnedAndSpawnedElsewhereExitsOldZoneAndEntersNewOne) {
  Zone("first", {0, 0, 0});
  Zone("second", {20, 0, 0});
  auto* unit = Unit("unit", {0, 0, 0});
  FixedStep();
  j.clear();
  // Back to the pool, then out again somewhere else before the next step.
  unit->GetGameObject().SetActive(false);
  unit->GetTransform().SetPosition({20, 0, 0});
  unit->GetGameObject().SetActive(true);
  FixedStep();
  FixedStep();
  EXPECT_THAT(j, ElementsAre("first.exit:unit", "second.enter:unit", "unit.enter:second"));
}

TEST_F(TriggerTest, ProjectileThatDisablesItselfOnImpactLeavesNoHalfContact) {
  // The zombie (lower id, so it hears first) turns the shot's trigger off inside its enter, as an
  // impact does: the zombie hears enter then exit; the shot, whose turn had not come, neither.
  auto* zombie = Unit("zombie", {0, 0, 0});
  auto* shot = Sphere("shot", {0, 0, 0}, 0.2f, 0, true);
  ASSERT_LT(zombie->PhysicsId(), shot->PhysicsId());
  shot->GetGameObject().AddComponent<TriggerLog>(j, "shot");
  // Runs after the log that Unit added, so the enter is in the journal before the collider is
  // switched off and the resulting exit follows it.
  zombie->GetGameObject().AddComponent<OnEnter>([&](Collider& other) { other.SetEnabled(false); });
  FixedStep();
  FixedStep();
  EXPECT_THAT(j, ElementsAre("zombie.enter:shot", "zombie.exit:shot"));
  EXPECT_EQ(World().ContactCount(), 0u);
}

TEST_F(TriggerTest, HandlerThatReturnsAUnitToThePoolCancelsItsOtherEntersOfTheStep) {
  auto* unit = Unit("unit", {0, 0, 0});
  Zone("flame", {0, 0, 0});
  // The unit and both zones overlap one another, so the step starts with three pairs: unit with
  // flame, unit with mine, and flame with mine.
  Zone("mine", {1, 0, 0});
  unit->GetGameObject().AddComponent<OnEnter>([&](Collider&) { unit->GetGameObject().SetActive(false); });
  FixedStep();
  FixedStep();
  // The unit (lowest id) hears its first enter and its handler deactivates it: the flame hears
  // nothing of it, the mine never meets it; the two zones still meet each other.
  EXPECT_THAT(j, ElementsAre("unit.enter:flame", "flame.enter:mine", "mine.enter:flame"));
  EXPECT_EQ(World().ContactCount(), 1u) << "flame and mine still touch each other";
}

TEST_F(TriggerTest, UnloadingTheOtherSideFromAnExitHandlerDeliversEachExitOnce) {
  auto* zone = Zone("zone", {0, 0, 0});
  auto* a = Unit("a", {0, 0, 0});
  // b lives in a map scene that a's exit handler unloads: b is freed inside that call, while the
  // zone still owes it an exit.
  Scene& map = eng.CreateScene("map");
  auto& b = eng.CreateGameObject("b", &map);
  b.AddComponent<SphereCollider>();
  b.AddComponent<TriggerLog>(j, "b");
  FixedStep();
  j.clear();
  struct Unloader : Component {
    Scene* map = nullptr;
    void OnTriggerExit(Collider&) override {
      // The pointer is emptied before the unload starts, so another exit reaching this component
      // cannot unload the scene twice.
      if (map) GetEngine().UnloadScene(*std::exchange(map, nullptr));
    }
  };
  a->GetGameObject().AddComponent<Unloader>()->map = &map;
  // The zone owes exits for both a and b. The log on a writes its line, then Unloader frees b, so
  // b never hears its own exit, but the zone still hears b's once.
  zone->SetEnabled(false);
  EXPECT_THAT(j, ElementsAre("zone.exit:a", "a.exit:zone", "zone.exit:b"));
  FixedStep();
  EXPECT_EQ(j.size(), 3u);
}

TEST_F(TriggerTest, ThrowingHandlerIsReportedAndOthersStillHear) {
  struct Thrower : Component {
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
  };
  auto* zone = Zone("zone", {0, 0, 0});
  // The thrower sits between two logs on one object. Their lines and the unit's show that the
  // exception stops neither later components nor the other side.
  zone->GetGameObject().AddComponent<Thrower>();
  zone->GetGameObject().AddComponent<TriggerLog>(j, "after");
  Unit("unit", {0, 0, 0});
  FixedStep();
  EXPECT_THAT(j, ElementsAre("zone.enter:unit", "after.enter:unit", "unit.enter:zone"));
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "boom"));
}

TEST_F(TriggerTest, TeardownWithContactsIsSafe) {
  // The objects stand one unit apart, so zones also touch their neighbours and the count passes
  // the 20 pairs of a zone with its own unit. Nothing is removed here: the fixture is torn down
  // with these contacts alive.
  for (int i = 0; i < 20; ++i) {
    Zone(Numbered("z", i), {static_cast<float>(i), 0, 0});
    Unit(Numbered("u", i), {static_cast<float>(i), 0, 0});
  }
  FixedStep();
  EXPECT_GT(World().ContactCount(), 20u);
}
