/*
 * Flies pooled projectiles through the real engine in fixed steps and checks their launch, flight,
 * lifetime, contacts, impact wait and reset. Fire finds or builds the pool template for the wanted
 * kind and settings, spawns a copy, subscribes to its hit event and launches it by handing over a
 * ProjectileInfo. Abilities such as an explosion or a bounce are put on the shot after Fire
 * returns and before the next step. Results are read from the hits recorded by the fake targets,
 * from the hit positions gathered in the fixture and from the projectile's own fields.
 */
#include "battle/core/projectile3d.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "battle/battle_events.h"
#include "battle/core/projectile_info.h"
#include "core/events/event_manager.h"
#include "core/pool/fast_pool_extension.h"
#include "core/pool/fast_pool_manager.h"
#include "core/pool/pool_template.h"
#include "core/tick/tick_manager.h"
#include "engine/engine.h"
#include "engine/engine_fixture.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

using namespace Kestrel::Core::Runtime;

namespace {

// One engine step of this length is 0.02 s, so 50 steps make a second and a shot at the default
// speed of 10 covers 0.2 units a step. The step counts in the tests rest on this.
constexpr float DT = engine::Time::FIXED_DELTA_TIME;
constexpr int ENEMY = 7;
// A layer mask has one bit per layer: layer 7 gives 1 << 7 = 128.
constexpr int ENEMY_MASK = 1 << ENEMY;

// A unit that counts the hits it takes.
class FakeTarget : public engine::Component, public IDamageable {
 public:
  // The frame is kept so that a test can prove two hits fell in the same step, which a count alone
  // can't show.
  struct Hit {
    float damage;
    IDamageDealer* dealer;
    std::int64_t frame;
  };
  // Just records the hit and leaves the unit alive and in place, so a wrongly repeated hit shows
  // up as a second entry.
  void TakeDamage(float damage, IDamageDealer* dealer) override {
    hits.push_back({damage, dealer, GetEngine().GetTime().FrameCount()});
  }
  engine::Transform* TargetPoint() override { return &GetTransform(); }
  bool IsDead() const override { return dead; }

  std::vector<Hit> hits;
  // Set by the tests by hand; taking damage does not change it.
  bool dead = false;
};

// Supplies the tag and layer mask that shots take over as their own target filter.
class FakeDealer : public engine::Component, public IDamageDealer {
 public:
  glm::vec3 AttackPoint() override { return GetTransform().Position(); }
  std::string_view TargetTag() const override { return "Enemy"; }
  int TargetLayerMask() const override { return ENEMY_MASK; }
};

// The defaults give 0.2 units a step, 5 s of flight and no wait after an impact. A field added
// here also has to go into the key in TemplateFor, or shots with different values would share one
// pool and its first settings.
struct ShotSettings {
  float speed = 10;
  float liveTimeMax = 5;
  float waitDestroyTime = 0;
  float radius = 0.25f;
  float moveStraightTime = 0.3f;
  bool missileFindsTarget = false;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class ProjectileTest : public EngineTest {
 protected:
  // Both managers have to exist before the first shot is spawned, so the fixture creates them
  // ahead of any test body.
  ProjectileTest() {
    eng.CreateGameObject("pools").AddComponent<FastPoolManager>();
    eng.CreateGameObject("ticks").AddComponent<TickManager>();
    dealer = eng.CreateGameObject("gun").AddComponent<FakeDealer>();
  }

  template <class P>
  PoolTemplate Template(const std::string& name, ShotSettings s = {}) {
    // The settings are captured by value because the pool may run the builder after this function
    // has returned.
    return PoolTemplate::FromBuilder(name, [s](engine::GameObject& go) {
      // A kinematic body is moved by the projectile's code and not by forces, and the trigger
      // collider reports overlaps without pushing the units it meets.
      go.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
      auto* col = go.AddComponent<engine::SphereCollider>();
      col->SetIsTrigger(true);
      col->SetRadius(s.radius);
      P* p = go.AddComponent<P>();
      p->speed = s.speed;
      p->liveTimeMax = s.liveTimeMax;
      p->waitDestroyTime = s.waitDestroyTime;
      // Decided at compile time: the two missile fields don't exist on the other kinds, so an
      // ordinary if would not compile for them.
      if constexpr (std::is_same_v<P, Missile3D>) {
        p->moveStraightTime = s.moveStraightTime;
        p->autoFindTarget = s.missileFindsTarget;
      }
    });
  }

  template <class P = Projectile3D>
  P* Fire(ProjectileMoveType type, glm::vec3 start, IDamageable* target, glm::vec3 targetPos = {},
          ShotSettings s = {}, float damage = 10) {
    PoolTemplate& tmpl = TemplateFor<P>(s);
    P* shot = FastPoolExtension::Spawn<P>(tmpl, start);
    EXPECT_NE(shot, nullptr);
    if (!shot) return nullptr;
    // Subscribed before the launch, so that a hit reported during SetInfo would be recorded too.
    // The positions of all shots in a test end up in the same list.
    shot->onHit.Add([this](glm::vec3 at) { hitsAt.push_back(at); });
    // With a unit given, targetPos is ignored; without one, the shot is aimed at that point.
    if (target) {
      shot->SetInfo(ProjectileInfo(type, dealer, start, target, damage));
    } else {
      shot->SetInfo(ProjectileInfo(type, dealer, start, targetPos, damage));
    }
    return shot;
  }

  // One pool per kind and setting, as the game has one per template.
  template <class P>
  PoolTemplate& TemplateFor(const ShotSettings& s) {
    // For the defaults the part after the type name reads
    // "10.000000/5.000000/0.000000/0.250000/0.300000". The type name keeps a missile and a plain
    // shot with equal numbers in separate pools.
    const std::string key = std::string(typeid(P).name()) + std::to_string(s.speed) + "/" +
                            std::to_string(s.liveTimeMax) + "/" + std::to_string(s.waitDestroyTime) + "/" +
                            std::to_string(s.radius) + "/" + std::to_string(s.moveStraightTime) +
                            (s.missileFindsTarget ? "f" : "");
    for (auto& [k, t] : templates) {
      if (k == key) return t;
    }
    templates.emplace_back(key, Template<P>("shot", s));
    // The reference is good until a later call adds another template, since growing the vector may
    // move its elements. Fire uses it at once and does not keep it.
    return templates.back().second;
  }

  // Puts the unit on the layer the dealer's mask selects. A test that wants it ignored has to
  // change the layer afterwards.
  FakeTarget* MakeTarget(const std::string& name, glm::vec3 at, float radius = 0.5f) {
    engine::GameObject& go = eng.CreateGameObject(name);
    go.SetLayer(ENEMY);
    go.GetTransform().SetPosition(at);
    go.AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return go.AddComponent<FakeTarget>();
  }

  void MakeGround() {
    engine::GameObject& go = eng.CreateGameObject("ground");
    go.SetLayer(Projectile3D::ENVIRONMENT_LAYER);
    // The box is 1 high and centred at -0.5, so its top face lies at y = 0.
    go.GetTransform().SetPosition({0, -0.5f, 0});
    go.AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) eng.Step(DT);
  }
  // A shot counts as returned when its object is inactive. The pointer stays usable because the
  // pool keeps the copy instead of destroying it.
  static bool Returned(const Projectile3D* p) { return !p->GetGameObject().ActiveSelf(); }
  // The texts, so that a failure shows what went wrong.
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const engine::LogRecord& r : eng.GetLog().Records()) {
      if (r.level == engine::LogLevel::Error) out.push_back(r.text);
    }
    return out;
  }

  FakeDealer* dealer = nullptr;
  std::vector<glm::vec3> hitsAt;
  std::vector<std::pair<std::string, PoolTemplate>> templates;
};

// --- launch ---------------------------------------------------------------------------------

TEST_F(ProjectileTest, LaunchDirectionFollowsTheMoveType) {
  struct Case {
    ProjectileMoveType type;
    glm::vec3 start, end;
    float speed;
    glm::vec3 expected;
  };
  // Straight and homing shots get a unit vector: {3, 0, 4} divided by its length 5 is {0.6, 0,
  // 0.8}. A curve gets a real velocity, with t the horizontal distance over the speed and vy =
  // (height difference + 5 * t * t) / t, for a gravity of 10. Start and end a millionth apart have
  // to give zero, not a division by almost nothing.
  const Case cases[] = {
      {ProjectileMoveType::Straight, {0, 0, 0}, {3, 0, 4}, 10, {0.6f, 0, 0.8f}},
      {ProjectileMoveType::Traceable, {1, 1, 1}, {1, 1, 6}, 10, {0, 0, 1}},
      {ProjectileMoveType::Straight, {1, 1, 1}, {1, 1, 1.000001f}, 10, {0, 0, 0}},
      // t = 1 s: vy = (0 + 5) / 1
      {ProjectileMoveType::Curve, {0, 0, 0}, {10, 0, 0}, 10, {10, 5, 0}},
      // t = 2 s: vy = (5 + 5 * 4) / 2
      {ProjectileMoveType::Curve, {0, 0, 0}, {0, 5, 20}, 10, {0, 12.5f, 10}},
      // t = 0.5 s: vy = (-2 + 1.25) / 0.5
      {ProjectileMoveType::Curve, {0, 2, 0}, {0, 0, 5}, 10, {0, -1.5f, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ShotSettings s;
    s.speed = c.speed;
    Projectile3D* p = Fire(c.type, c.start, nullptr, c.end, s);
    ExpectNear(p->moveControl->moveDirection, c.expected);
    ExpectNear(p->GetTransform().Position(), c.start);
    // Skipped for the zero direction, whose normalisation would divide by zero.
    if (glm::length(c.expected) > 0) ExpectNear(p->GetTransform().Forward(), glm::normalize(c.expected));
    p->SelfDestroy();
  }
}

TEST_F(ProjectileTest, ATargetWithoutAUsablePointIsAimedAtThroughTargetPos) {
  FakeTarget* t = MakeTarget("z", {0, 0, 20});
  // Built by hand because Fire creates and launches in one go, and this test has to change the
  // info in between. The unit lies along z and targetPos along x, so the resulting direction tells
  // which of the two was used.
  ProjectileInfo info(ProjectileMoveType::Straight, dealer, {0, 0, 0}, t, 5);
  info.targetPos = {10, 0, 0};
  t->GetGameObject().SetActive(false);  // back in its pool before the shot goes off
  Projectile3D* p = FastPoolExtension::Spawn<Projectile3D>(TemplateFor<Projectile3D>({}), {0, 0, 0});
  p->SetInfo(info);
  ExpectNear(p->moveControl->moveDirection, {1, 0, 0});
  // Tag and mask come from the dealer, so they are filled in even though the unit itself is of no
  // use any more.
  EXPECT_EQ(p->projectileInfo->targetTag, "Enemy");
  EXPECT_EQ(p->projectileInfo->targetLayerMask, ENEMY_MASK);
}

// --- flight ---------------------------------------------------------------------------------

TEST_F(ProjectileTest, CurveShotLandsOnItsPointAfterOneSecond) {
  // Ten units at speed 10 take 1 s. After 25 steps the shot should be at x = 5 and at the top of
  // its arc, about 1 + 5 * 0.5 - 5 * 0.25 = 2.25 high, moving almost level.
  Projectile3D* p = Fire(ProjectileMoveType::Curve, {0, 1, 0}, nullptr, {10, 1, 0});
  ExpectNear(p->moveControl->moveDirection, {10, 5, 0});
  Steps(25);
  EXPECT_NEAR(p->GetTransform().Position().x, 5.f, 1e-3f);
  EXPECT_GT(p->GetTransform().Position().y, 2.f) << "half way it is at the top of its arc";
  EXPECT_GT(p->GetTransform().Forward().x, 0.99f) << "it points along its velocity";
  Steps(25);  // 1 s
  // Stepped at 0.02 s, the arc ends a tenth of a unit below the exact one.
  EXPECT_NEAR(p->GetTransform().Position().x, 10.f, 1e-3f);
  EXPECT_NEAR(p->GetTransform().Position().y, 1.f, 0.15f);
  // Gravity turns the starting 5 into about -5 within the second, so the shot comes down as
  // steeply as it went up.
  EXPECT_LT(p->moveControl->moveDirection.y, -4.5f);
}

TEST_F(ProjectileTest, CurveShotHitsAUnitStandingOnItsPoint) {
  FakeTarget* t = MakeTarget("z", {10, 1, 0}, 0.3f);
  Fire(ProjectileMoveType::Curve, {0, 1, 0}, t);
  // The radii 0.3 and 0.25 touch when the centres are 0.55 apart. At 0.9 s the shot is near {9,
  // 1.45, 0}, still about 1.1 away, and the last five steps close the gap.
  Steps(45);  // 0.9 s
  EXPECT_TRUE(t->hits.empty());
  Steps(5);
  ASSERT_EQ(t->hits.size(), 1u);
  EXPECT_FLOAT_EQ(t->hits[0].damage, 10.f);
}

TEST_F(ProjectileTest, StraightShotMovesThroughTheBodyAndHitsAThinTargetItSkipsOver) {
  // 70 units/s covers 1.4 units a step: it is never inside the target at the end of one.
  FakeTarget* t = MakeTarget("z", {0, 0, 10.5f}, 0.1f);
  // The radii add up to 0.15, so the shot overlaps the unit along just 0.3 units of its path. Its
  // steps end at 9.8 and 11.2, each 0.7 from the unit at 10.5, so a check at the end of a step
  // would miss it.
  ShotSettings s;
  s.speed = 70;
  s.radius = 0.05f;
  Projectile3D* p = Fire(ProjectileMoveType::Straight, {0, 0, 0}, t, {}, s);
  Steps(1);
  ExpectNear(p->GetTransform().Position(), {0, 0, 1.4f});
  Steps(10);
  EXPECT_EQ(t->hits.size(), 1u);
}

TEST_F(ProjectileTest, HomingShotTurnsTenPercentOfTheWayEachStep) {
  FakeTarget* t = MakeTarget("z", {0, 0, 50});
  Projectile3D* p = Fire(ProjectileMoveType::Traceable, {0, 0, 0}, t);
  // The turn per step is this value times the step: 5 * 0.02 = 0.1, the tenth used in the loop
  // below.
  ASSERT_FLOAT_EQ(p->moveControl->rotateSpeed, 5.f);
  // Turned square to the target by hand, so that there is a large angle to correct.
  p->moveControl->moveDirection = {1, 0, 0};
  glm::vec3 expected{1, 0, 0};
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    const glm::vec3 from = p->GetTransform().Position();
    const glm::vec3 desired = glm::normalize(t->GetTransform().Position() - from);
    // The same blend worked out independently: the first step goes from {1, 0, 0} to {0.9, 0,
    // 0.1}, whose length is about 0.91. The shot then moves along the already turned direction,
    // which is why the position check uses the new value.
    expected += (desired - expected) * 0.1f;
    Steps(1);
    ExpectNear(p->moveControl->moveDirection, expected);
    ExpectNear(p->GetTransform().Position(), from + expected * 10.f * DT);
  }
  EXPECT_LT(glm::length(p->moveControl->moveDirection), 0.95f) << "not renormalised while turning";
}

TEST_F(ProjectileTest, HomingShotKeepsItsLastDirectionWhenItsTargetVanishes) {
  struct Case {
    const char* what;
    std::function<void(engine::Engine&, FakeTarget&)> vanish;
  };
  // A unit can drop out in three ways: inactive, destroyed or dead. In each the shot has to fly on
  // without reading a position from it.
  const Case cases[] = {
      {"back in its pool", [](engine::Engine&, FakeTarget& t) { t.GetGameObject().SetActive(false); }},
      {"destroyed",
       [](engine::Engine& e, FakeTarget& t) {
         e.Destroy(&t.GetGameObject());
         e.FlushDestroyed();
       }},
      {"dead", [](engine::Engine&, FakeTarget& t) { t.dead = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeTarget* t = MakeTarget("z", {20, 0, 20});
    // In the destroyed case the raw pointer dangles after the flush, so the clean-up at the end of
    // the loop goes through this handle instead.
    engine::Handle<engine::GameObject> unit(&t->GetGameObject());
    Projectile3D* p = Fire(ProjectileMoveType::Traceable, {0, 0, 0}, t);
    p->moveControl->moveDirection = {0, 0, 1};
    Steps(2);
    const glm::vec3 last = p->moveControl->moveDirection;
    // Makes sure the shot had begun to turn; otherwise an unchanged direction would prove nothing
    // about losing the target.
    ASSERT_GT(last.x, 0.f);
    c.vanish(eng, *t);
    const glm::vec3 from = p->GetTransform().Position();
    Steps(3);
    ExpectNear(p->moveControl->moveDirection, last);
    // Three steps along the frozen direction at speed 10. That direction is not a unit vector, so
    // the distance covered is shorter than 0.6.
    ExpectNear(p->GetTransform().Position(), from + last * 10.f * DT * 3.f);
    p->SelfDestroy();
    eng.Destroy(unit.Get());
    eng.FlushDestroyed();
  }
}

TEST_F(ProjectileTest, AutoFindTargetPicksALiveUnitBelowTheShot) {
  struct Case {
    const char* what;
    glm::vec3 at;
    bool dead;
    bool found;
  };
  // The table tries both sides of the search area without fixing its exact bounds: 2 aside and 6
  // down is found, while 7 aside or 17 down is not. The dead unit stands on the same spot as the
  // living one, so its state alone decides.
  const Case cases[] = {
      {"alive below", {2, -6, 0}, false, true},
      {"dead below", {2, -6, 0}, true, false},
      {"too far aside", {7, -6, 0}, false, false},
      {"too deep", {0, -17, 0}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeTarget* t = MakeTarget("z", c.at);
    t->dead = c.dead;
    // Launched at a point with no unit, so a target seen after the step can only come from the
    // search.
    Projectile3D* p = Fire(ProjectileMoveType::Traceable, {0, 0, 0}, nullptr, {0, 0, 100});
    p->SetAutoFindTarget(true);
    Steps(1);
    EXPECT_EQ(p->projectileInfo->target.Get() == t, c.found);
    p->SelfDestroy();
    // Removed before the next case, or a unit from this one could be found there.
    eng.Destroy(&t->GetGameObject());
    eng.FlushDestroyed();
  }
}

TEST_F(ProjectileTest, MissileFliesStraightForItsStraightTimeThenHomes) {
  FakeTarget* t = MakeTarget("z", {0, 0, 30});
  ShotSettings s;
  s.moveStraightTime = 0.3f;
  // Asks for a curve on purpose, to show that the missile replaces the requested move type.
  Missile3D* m = Fire<Missile3D>(ProjectileMoveType::Curve, {0, 0, 0}, t, {}, s);
  EXPECT_EQ(m->projectileInfo->moveType, ProjectileMoveType::Straight) << "a missile always leaves straight";
  EXPECT_FALSE(m->projectileInfo->autoFindTarget);
  t->GetTransform().SetPosition({15, 0, 30});  // the target side-steps at once
  Steps(15);                                   // 0.3 s
  // 15 steps of 0.2 units make 3 along the launch direction. The side-step to x = 15 has had no
  // effect yet.
  ExpectNear(m->moveControl->moveDirection, {0, 0, 1});
  ExpectNear(m->GetTransform().Position(), {0, 0, 3});
  // A few steps more than the straight time, so the change to homing and a first turn fall inside
  // them whatever the rounding of 0.3 s.
  Steps(3);
  EXPECT_EQ(m->projectileInfo->moveType, ProjectileMoveType::Traceable);
  EXPECT_FALSE(m->isMoveStraight);
  EXPECT_GT(m->moveControl->moveDirection.x, 0.f) << "it curves onto its target after the straight run";
}

TEST_F(ProjectileTest, MissileWithAutoFindTargetHomesOnAUnitBelowIt) {
  FakeTarget* t = MakeTarget("z", {3, -5, 4});
  ShotSettings s;
  s.moveStraightTime = 0.1f;
  s.missileFindsTarget = true;
  // Launched along z with no unit. The straight run takes 5 of the 8 steps, which leaves about
  // three to find the unit and start to turn.
  Missile3D* m = Fire<Missile3D>(ProjectileMoveType::Straight, {0, 0, 0}, nullptr, {0, 0, 100}, s);
  EXPECT_TRUE(m->projectileInfo->autoFindTarget);
  Steps(8);
  EXPECT_EQ(m->projectileInfo->target.Get(), t);
  // The unit lies at positive x and negative y, and the launch direction had neither, so both
  // signs come from homing.
  EXPECT_GT(m->moveControl->moveDirection.x, 0.f);
  EXPECT_LT(m->moveControl->moveDirection.y, 0.f);
}

TEST_F(ProjectileTest, InstantShotAppearsOnItsTargetAndHitsWithoutMoving) {
  FakeTarget* t = MakeTarget("z", {4, 1, 9});
  InstantProjectile3D* p = Fire<InstantProjectile3D>(ProjectileMoveType::Straight, {0, 0, 0}, t);
  ExpectNear(p->GetTransform().Position(), {4, 1, 9});
  ExpectNear(p->GetTransform().Up(), {0, 1, 0});
  // With a speed of zero the shot stays where it was placed, and the hit in the next step comes
  // from overlapping the unit.
  EXPECT_FLOAT_EQ(p->moveControl->speed, 0.f);
  Steps(1);
  ASSERT_EQ(t->hits.size(), 1u);
  ExpectNear(p->GetTransform().Position(), {4, 1, 9});

  // Without a unit the shot stands at {1, 0, 5}, here halfway between its start and the aimed
  // point.
  InstantProjectile3D* q = Fire<InstantProjectile3D>(ProjectileMoveType::Straight, {1, 0, 0}, nullptr, {1, 0, 10});
  ExpectNear(q->GetTransform().Position(), {1, 0, 5});
}

// --- lifetime -------------------------------------------------------------------------------

TEST_F(ProjectileTest, LifetimeEndReturnsTheShotWithoutAHit) {
  ShotSettings s;
  s.liveTimeMax = 0.5f;
  Projectile3D* p = Fire(ProjectileMoveType::Straight, {0, 0, 0}, nullptr, {0, 0, 100}, s);
  FastPool* pool = p->Pool();
  // Read while the shot is out of the pool, so its return has to raise the count by exactly one.
  const int cached = pool->Cached();
  // Half a second is 25 steps. Checking after 23 and after 27 leaves room for rounding on both
  // sides.
  Steps(23);
  EXPECT_TRUE(p->isFlying);
  EXPECT_FALSE(Returned(p));
  Steps(4);
  EXPECT_TRUE(Returned(p));
  EXPECT_EQ(pool->Cached(), cached + 1);
  EXPECT_TRUE(hitsAt.empty());
  EXPECT_FALSE(p->isFlying);
  // Returning also winds the shot back, so the next user of this copy does not inherit its age or
  // its dealer.
  EXPECT_FLOAT_EQ(p->bulletLifeTimeCounter, 0.f);
  EXPECT_EQ(p->projectileInfo->damageDealer.Get(), nullptr) << "the info is cleared";
  EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

TEST_F(ProjectileTest, NegativeLifetimeIsRefusedAndTheShotStillEnds) {
  // Far out of reach: about 505 steps at 0.2 units cover some 101 units, so a contact can't be
  // what ends the shot.
  FakeTarget* t = MakeTarget("z", {0, 0, 400});
  ShotSettings s;
  s.liveTimeMax = -1;
  Projectile3D* p = Fire(ProjectileMoveType::Traceable, {0, 0, 0}, t, {}, s);
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Error,
                               "Projectile 'shot' has a negative liveTimeMax (-1); it is limited to 10 s"),
            1u);
  EXPECT_FLOAT_EQ(p->liveTimeMax, Projectile3D::FALLBACK_LIVE_TIME);
  t->GetGameObject().SetActive(false);  // its target vanished: nothing will stop it but its lifetime
  // 490 steps are 9.8 s and the next 15 bring it to 10.1 s, on either side of the 10 s fallback.
  Steps(490);
  EXPECT_FALSE(Returned(p));
  Steps(15);
  EXPECT_TRUE(Returned(p));
  EXPECT_TRUE(hitsAt.empty());
}

// --- contact --------------------------------------------------------------------------------

TEST_F(ProjectileTest, PlainShotDamagesWhatItHitsOnceAndFiresOnHit) {
  FakeTarget* t = MakeTarget("z", {0, 0, 5});
  Projectile3D* p = Fire(ProjectileMoveType::Straight, {0, 0, 0}, t, {}, {}, 12.5f);
  Steps(50);
  ASSERT_EQ(t->hits.size(), 1u);
  EXPECT_FLOAT_EQ(t->hits[0].damage, 12.5f);
  EXPECT_EQ(t->hits[0].dealer, dealer);
  ASSERT_EQ(hitsAt.size(), 1u);
  // The radii 0.5 and 0.25 touch when the shot's centre is at z = 4.25. As it advances 0.2 a step,
  // the reported point may be off by about that much.
  EXPECT_NEAR(hitsAt[0].z, 4.3f, 0.25f);
  EXPECT_TRUE(Returned(p));
}

TEST_F(ProjectileTest, ShotsIgnoreLayersOutsideTheirMask) {
  FakeTarget* ally = MakeTarget("ally", {0, 0, 5});
  // Layer 6 is not in the dealer's mask. In 50 steps the shot covers 10 units and so passes right
  // through the ally at z = 5, well within its 5 s of life.
  ally->GetGameObject().SetLayer(6);
  Projectile3D* p = Fire(ProjectileMoveType::Straight, {0, 0, 0}, nullptr, {0, 0, 100});
  Steps(50);
  EXPECT_TRUE(ally->hits.empty());
  EXPECT_TRUE(hitsAt.empty());
  EXPECT_TRUE(p->isFlying);
}

TEST_F(ProjectileTest, TwoShotsHittingOneTargetInTheSameStepHitOnceEach) {
  FakeTarget* t = MakeTarget("z", {0, 0, 0});
  // Both start 3 units away on opposite sides at equal speed, so they arrive in the same step. The
  // frame comparison below confirms this; without it, two hits in different steps would pass as
  // well.
  Projectile3D* a = Fire(ProjectileMoveType::Straight, {-3, 0, 0}, t);
  Projectile3D* b = Fire(ProjectileMoveType::Straight, {3, 0, 0}, t);
  Steps(40);
  ASSERT_EQ(t->hits.size(), 2u);
  EXPECT_EQ(t->hits[0].frame, t->hits[1].frame);
  EXPECT_EQ(hitsAt.size(), 2u);
  EXPECT_TRUE(Returned(a));
  EXPECT_TRUE(Returned(b));
}

TEST_F(ProjectileTest, ExplodingShotHittingAUnitDamagesItAndItsNeighboursOnce) {
  FakeTarget* hit = MakeTarget("hit", {0, 0, 10});
  FakeTarget* near = MakeTarget("near", {1.5f, 0, 10});
  FakeTarget* behind = MakeTarget("behind", {0, 0, 12});
  FakeTarget* far = MakeTarget("far", {8, 0, 10});
  Projectile3D* p = Fire(ProjectileMoveType::Straight, {0, 0, 0}, hit);
  // Radius 3 and damage 7. Each unit in the blast has to take 7 once: the shot's own damage of 10
  // is neither used instead nor added for the unit it struck. The neighbours are 1.5 and 2 away,
  // the far one 8.
  p->SetExplosion(3, 7);
  EXPECT_TRUE(HasAbility(p->projectileAbility, ProjectileAbilityType::Exploding));
  Steps(100);
  for (FakeTarget* t : {hit, near, behind}) {
    SCOPED_TRACE(t->GetGameObject().Name());
    ASSERT_EQ(t->hits.size(), 1u);
    EXPECT_FLOAT_EQ(t->hits[0].damage, 7.f);
    EXPECT_EQ(t->hits[0].dealer, dealer);
  }
  EXPECT_TRUE(far->hits.empty());
  EXPECT_EQ(hitsAt.size(), 1u);
}

TEST_F(ProjectileTest, ExplosionReachesTheUnitItWasSweptThroughEvenWhenSmall) {
  // At 70 units/s the shot's centre ends its step well past this unit; the blast still hits it.
  FakeTarget* t = MakeTarget("z", {0, 0, 10.5f}, 0.1f);
  ShotSettings s;
  s.speed = 70;
  s.radius = 0.05f;
  Projectile3D* p = Fire(ProjectileMoveType::Straight, {0, 0, 0}, t, {}, s);
  // The step ends at 11.2, which is 0.7 past the unit, while the blast radius and the unit's
  // radius together reach just 0.3. A search around the end position alone would therefore find
  // nobody.
  p->SetExplosion(0.2f, 3);
  Steps(20);
  EXPECT_EQ(t->hits.size(), 1u);
}

TEST_F(ProjectileTest, ExplodingShotHittingTheGroundDamagesEveryUnitInRadius) {
  MakeGround();
  FakeTarget* a = MakeTarget("a", {2, 0.5f, 0});
  FakeTarget* b = MakeTarget("b", {0, 0.5f, -2.5f});
  FakeTarget* out = MakeTarget("out", {6, 0.5f, 0});
  ShotSettings s;
  s.waitDestroyTime = 0.2f;
  // Dropped from y = 6 onto the ground between the units. It touches down after roughly 29 steps,
  // and the wait of 0.2 s adds 10, so 50 steps cover the fall, the blast and the return.
  Projectile3D* p = Fire(ProjectileMoveType::Straight, {0, 6, 0}, nullptr, {0, 0, 0}, s);
  p->SetExplosion(3, 9);
  Steps(50);
  EXPECT_EQ(a->hits.size(), 1u);
  EXPECT_EQ(b->hits.size(), 1u);
  EXPECT_TRUE(out->hits.empty());
  // Two units are damaged, but the hit event fires once per impact and not once per unit.
  ASSERT_EQ(hitsAt.size(), 1u);
  EXPECT_NEAR(hitsAt[0].y, 0.f, 0.3f);
  EXPECT_TRUE(Returned(p));
}

TEST_F(ProjectileTest, PlainShotHittingTheGroundDamagesNobody) {
  MakeGround();
  // At 1.2 aside it is beyond the 0.75 at which the shot would touch it, yet close enough for a
  // blast to reach. Its empty list shows that a plain shot damages nothing around its impact.
  FakeTarget* a = MakeTarget("a", {1.2f, 0.5f, 0});
  Projectile3D* p = Fire(ProjectileMoveType::Straight, {0, 6, 0}, nullptr, {0, 0, 0});
  Steps(40);
  EXPECT_TRUE(a->hits.empty());
  EXPECT_EQ(hitsAt.size(), 1u);
  EXPECT_TRUE(Returned(p));
}

TEST_F(ProjectileTest, PiercingShotHitsEachUnitOnItsWayAndFliesOn) {
  FakeTarget* first = MakeTarget("first", {0, 0, 5});
  FakeTarget* second = MakeTarget("second", {0, 0, 9});
  Projectile3D* p = Fire(ProjectileMoveType::Straight, {0, 0, 0}, nullptr, {0, 0, 100});
  p->SetPierce();
  // 80 steps take the shot 16 units, past both units at 5 and 9. It must still be flying then,
  // with one hit for each of them and not one for each step spent inside.
  Steps(80);
  EXPECT_EQ(first->hits.size(), 1u);
  EXPECT_EQ(second->hits.size(), 1u);
  EXPECT_EQ(hitsAt.size(), 2u);
  EXPECT_TRUE(p->isFlying);
  EXPECT_GT(p->GetTransform().Position().z, 15.f);
}

TEST_F(ProjectileTest, BouncingShotFliesOnToTheNextUnitWithin25Units) {
  FakeTarget* first = MakeTarget("first", {0, 0, 10});
  FakeTarget* next = MakeTarget("next", {8, 0, 10});
  FakeTarget* tooFar = MakeTarget("tooFar", {40, 0, 10});
  Projectile3D* p = Fire(ProjectileMoveType::Straight, {0, 0, 0}, first);
  // One bounce, with 4 damage for the units hit after it, in place of the shot's own 10.
  p->SetBounce(1, 4);
  while (first->hits.empty() && eng.GetTime().FrameCount() < 200) Steps(1);
  ASSERT_EQ(first->hits.size(), 1u);
  EXPECT_TRUE(p->isFlying) << "a bounce does not end the shot";
  // The next unit is 8 away from the first and the other one 40, beyond the bounce range. The
  // choice is made at the moment of the hit, without another step.
  EXPECT_EQ(p->projectileInfo->target.Get(), next);
  EXPECT_EQ(p->projectileInfo->bounceCount, 0);
  // A bounce starts the lifetime afresh, so a shot that has used up most of it can still reach the
  // next unit.
  EXPECT_FLOAT_EQ(p->bulletLifeTimeCounter, 0.f);
  EXPECT_GT(p->moveControl->moveDirection.x, 0.95f);
  Steps(100);
  // With its one bounce spent, the second hit takes the ordinary way out and the shot goes back to
  // the pool.
  ASSERT_EQ(next->hits.size(), 1u);
  EXPECT_FLOAT_EQ(next->hits[0].damage, 4.f);
  EXPECT_TRUE(tooFar->hits.empty());
  EXPECT_EQ(first->hits.size(), 1u);
  EXPECT_TRUE(Returned(p));
}

TEST_F(ProjectileTest, BouncingShotWithNobodyNearEnds) {
  FakeTarget* first = MakeTarget("first", {0, 0, 10});
  MakeTarget("tooFar", {0, 0, 40});
  Projectile3D* p = Fire(ProjectileMoveType::Straight, {0, 0, 0}, first);
  // Three bounces are left over, but the other unit stands 30 away, so the shot ends on its first
  // hit instead of flying on without a target.
  p->SetBounce(3, 4);
  while (first->hits.empty() && eng.GetTime().FrameCount() < 200) Steps(1);
  EXPECT_FALSE(p->isFlying);
  EXPECT_EQ(hitsAt.size(), 1u);
}

// --- impact wait and reset ------------------------------------------------------------------

TEST_F(ProjectileTest, ImpactWaitReturnsTheShotAfterWaitDestroyTimeOnce) {
  FakeTarget* t = MakeTarget("z", {0, 0, 3});
  ShotSettings s;
  s.waitDestroyTime = 0.5f;
  Projectile3D* p = Fire(ProjectileMoveType::Straight, {0, 0, 0}, t, {}, s);
  double hitTime = -1;
  // A second listener on the same event notes the time, because the wait is measured from the hit
  // and not from the launch.
  p->onHit.Add([&](glm::vec3) { hitTime = eng.GetTime().TimeSinceStart(); });
  while (hitTime < 0 && eng.GetTime().FrameCount() < 100) Steps(1);
  ASSERT_GE(hitTime, 0);
  EXPECT_FALSE(p->isFlying);
  // A shot that is waiting no longer touches anything, so a unit walking into it takes no damage.
  EXPECT_FALSE(p->collider->Enabled());
  const glm::vec3 stopped = p->GetTransform().Position();
  Steps(15);  // 0.3 s
  // Called about 0.3 s into the wait of 0.5 s. Had it restarted the wait, the shot would return
  // near 0.8 s and fail the check at 0.56 s.
  p->WaitToDestroy();  // a second start while waiting changes nothing
  while (eng.GetTime().TimeSinceStart() < hitTime + 0.44) Steps(1);
  EXPECT_FALSE(Returned(p));
  ExpectNear(p->GetTransform().Position(), stopped);
  while (eng.GetTime().TimeSinceStart() < hitTime + 0.56) Steps(1);
  EXPECT_TRUE(Returned(p));
  EXPECT_EQ(t->hits.size(), 1u);
  EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

TEST_F(ProjectileTest, BattleResetReturnsEveryShotFlyingOrWaiting) {
  FakeTarget* t = MakeTarget("z", {0, 0, 2});
  ShotSettings s;
  // Much longer than the ten steps before the reset, so the first shot is surely still waiting
  // then, and shorter than the 6 s stepped afterwards, so a wait that was not cancelled would run
  // out within the test.
  s.waitDestroyTime = 5;
  Projectile3D* waiting = Fire(ProjectileMoveType::Straight, {0, 0, 0}, t, {}, s);
  Steps(10);
  ASSERT_FALSE(waiting->isFlying);
  ASSERT_FALSE(Returned(waiting));
  engine::GameObject& holder = eng.CreateGameObject("holder");
  Projectile3D* flying = Fire(ProjectileMoveType::Straight, {0, 0, -5}, nullptr, {0, 0, -100}, s);
  // A shot may hang under another object when the reset comes; going back to the pool has to
  // detach it from there.
  flying->GetTransform().SetParent(&holder.GetTransform());
  Missile3D* missile = Fire<Missile3D>(ProjectileMoveType::Straight, {5, 0, 0}, nullptr, {100, 0, 0}, s);
  ResetBattleEvent reset;
  reset.Trigger();
  for (Projectile3D* p : {waiting, flying, static_cast<Projectile3D*>(missile)}) {
    EXPECT_TRUE(Returned(p));
    EXPECT_FALSE(p->isFlying);
  }
  EXPECT_EQ(flying->GetTransform().Parent(), nullptr);
  Steps(300);  // the cancelled wait must not return the shot a second time
  EXPECT_THAT(Errors(), ::testing::IsEmpty());
  // Returned shots must have removed their listeners, or a later reset would call into copies that
  // lie in the pool.
  EXPECT_EQ(EventManager::Instance().ListenerCount<ResetBattleEvent>(), 0u);
}

TEST_F(ProjectileTest, AReturnedShotIsReusedWithAFreshFlight) {
  FakeTarget* t = MakeTarget("z", {0, 0, 3});
  ShotSettings s;
  s.waitDestroyTime = 0.1f;
  Projectile3D* first = Fire(ProjectileMoveType::Straight, {0, 0, 0}, t, {}, s);
  // Put on the first flight alone, so that an ability carried over to the second would be noticed.
  first->SetExplosion(1, 3);
  Steps(40);
  ASSERT_TRUE(Returned(first));
  // The same settings give the same key and therefore the same pool, which is what makes the copy
  // come back.
  Projectile3D* again = Fire(ProjectileMoveType::Straight, {10, 0, 0}, nullptr, {10, 0, 100}, s);
  ASSERT_EQ(again, first) << "the pool hands the same copy out again";
  EXPECT_TRUE(again->isFlying);
  EXPECT_TRUE(again->collider->Enabled());
  EXPECT_EQ(again->projectileAbility, ProjectileAbilityType::Normal);
  // If this stayed set from the first flight, the reused shot would start out as one that had
  // already dealt its damage.
  EXPECT_FALSE(again->alreadyDamageTarget);
  Steps(5);
  // Five steps of 0.2 units from the new start: position, direction and speed all belong to the
  // second launch.
  ExpectNear(again->GetTransform().Position(), {10, 0, 1});
}

}  // namespace
