/*
 * Steps a FlameGun through its cycle of cooldown, burst and flame, and checks when it burns, whom
 * it hits and where it points. MakeGun hooks the gun's onDealDamage so that each burst adds its
 * time to the shared bursts list, while FakeZombie notes the hits it takes. With an attack speed
 * of 0.5 and a flame of 1.5 s, bursts are due at 2 s, 5.5 s, 9 s and so on. Tests that make
 * several guns and read the list must clear it and silence the earlier gun.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "battle/battle_test_support.h"
#include "battle/effects/vfx.h"
#include "battle/game_mode.h"
#include "battle/units/flame_gun.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

using namespace Kestrel::Core::Runtime;

namespace {

// Frames as long as the physics step, so that real time and game time run together.
constexpr float DT = 0.02f;
constexpr float EPS = 1e-4f;

// Never dies, so every burst can hit it again. Damage and dealer are stored together, so entries
// with the same index belong to one hit.
class FakeZombie : public engine::Component, public IDamageable {
 public:
  void TakeDamage(float damage, IDamageDealer* dealer) override {
    hits.push_back(damage);
    dealers.push_back(dealer);
  }
  engine::Transform* TargetPoint() override { return &GetTransform(); }
  bool IsDead() const override { return false; }

  std::vector<float> hits;
  std::vector<IDamageDealer*> dealers;
};

class FlameGunTest : public battle_test::BattleTest {
 protected:
  FlameGunTest() {
    // The tests place units through their transforms; this lets the colliders follow without a
    // separate sync before the physics looks for them.
    engine::PhysicsWorld::Of(eng).SetAutoSyncTransforms(true);
    // The flame burns until the gun stops it.
    eng.GetResources().Register("test_flame", [](engine::GameObject& go) { go.AddComponent<Vfx>()->selfStop = false; });
  }

  static RawWagon Level() {
    RawWagon w;
    w.Level = 6;
    w.Damage = 10;
    w.AttackSpeed = 0.5f;  // a burst every 2 s of cooldown
    w.AttackRange = 10;
    w.ProjectileTemplate = "unused";
    w.MuzzleTemplate = "test_flame";
    return w;
  }

  FlameGun* MakeGun(bool canFire = true) {
    engine::GameObject& go = eng.CreateGameObject("flamethrower");
    engine::GameObject& muzzle = eng.CreateGameObject("muzzle", go.GetTransform());
    muzzle.GetTransform().SetLocalPosition({0, 0.5f, 0.8f});
    go.AddComponent<engine::BoxCollider>()->SetSize({2, 2, 6});
    FlameGun* gun = go.AddComponent<FlameGun>();
    gun->shootPoint = &muzzle.GetTransform();
    gun->flameDuration = 1.5f;
    gun->SetInfo(6, Level(), false, canFire);
    // Called once for a burst, with no target, whatever the flame then touches. Its time is
    // therefore the start of the burst and not the moment of a hit.
    gun->onDealDamage.Add([this, gun](IDamageable* t, float d) {
      EXPECT_EQ(t, nullptr);
      EXPECT_FLOAT_EQ(d, gun->realDamage);
      bursts.push_back(eng.GetTime().TimeSinceStart());
    });
    return gun;
  }

  FakeZombie* MakeUnit(const std::string& name, glm::vec3 at, const std::string& tag = "Enemy", int layer = 7) {
    engine::GameObject& go = eng.CreateGameObject(name);
    go.SetLayer(layer);
    go.SetTag(tag);
    go.GetTransform().SetPosition(at);
    go.AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    return go.AddComponent<FakeZombie>();
  }

  void Run(float seconds) {
    // Rounded, because a float quotient can land just below a whole number, and cutting it off
    // would lose a frame.
    const int frames = static_cast<int>(std::lround(seconds / DT));
    for (int i = 0; i < frames; ++i) eng.Step(DT);
  }

  std::vector<double> bursts;
};

TEST_F(FlameGunTest, SpraysOneAndAHalfSecondsEveryThreeAndAHalf) {
  FlameGun* gun = MakeGun();
  std::vector<double> on, off;
  bool was = gun->TriggerOn();
  EXPECT_FALSE(was);
  // Long enough for two whole bursts, from 2 to 3.5 s and from 5.5 to 7 s, and too short for the
  // third at 9 s.
  for (int i = 0; i < 380; ++i) {  // 7.6 s
    eng.Step(DT);
    const bool now = gun->TriggerOn();
    if (now != was) (now ? on : off).push_back(eng.GetTime().TimeSinceStart());
    was = now;
    // The flame effect burns exactly while the gun is flaming.
    EXPECT_EQ(gun->FlameEffect() != nullptr, gun->IsFlaming());
  }
  ASSERT_EQ(bursts.size(), 2u);
  ASSERT_EQ(on.size(), 2u);
  ASSERT_EQ(off.size(), 2u);
  // A change is noticed at the end of a frame, so one time may be a frame late. The distance
  // between two bursts gets twice that, since both ends can be off.
  const double frame = DT + EPS;
  EXPECT_NEAR(bursts[0], 2.0, frame);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(on[i] - bursts[i], FlameGun::TRIGGER_DELAY, frame);  // real time after the burst
    // Counted from the burst and not from the lighting, so the light's delay shortens the time the
    // trigger is on instead of pushing the end back.
    EXPECT_NEAR(off[i] - bursts[i], 1.5, frame);
  }
  EXPECT_NEAR(bursts[1] - off[0], 2.0, frame);
  EXPECT_NEAR(bursts[1] - bursts[0], 3.5, 2 * frame);
}

TEST_F(FlameGunTest, TheCycleKeepsItsLengthAtAnyFrameStepAndEveryBurstStillBurns) {
  // Steps that do not divide the phases: each phase hands its overshoot to the next, so burst k
  // goes out in the step that reaches 2 + 3.5 k seconds, not later and later.
  for (float step : {0.33f, 0.07f}) {
    SCOPED_TRACE(step);
    bursts.clear();
    FlameGun* gun = MakeGun();
    eng.Step(step);  // aimed sideways from now on
    // Taken after the first step, because the point depends on the gun's rotation, which that step
    // has changed.
    const glm::vec3 inFlame = gun->GetTransform().TransformPoint(FlameGun::STOPPED_TRIGGER_CENTER);
    FakeZombie* zombie = MakeUnit("zombie", inFlame);
    // Takes back the step already made, so due times count from when the gun was made. The run
    // below likewise brings the total to 70 s: burst 19 is due at 68.5 s and burst 20 at 72 s,
    // which makes twenty.
    const double begin = eng.GetTime().TimeSinceStart() - step;
    Advance(70 - step, step);
    ASSERT_EQ(bursts.size(), 20u);
    for (std::size_t k = 0; k < bursts.size(); ++k) {
      const double due = begin + 2.0 + 3.5 * static_cast<double>(k);
      EXPECT_GE(bursts[k], due - EPS) << k;
      // At a step of 0.33, six steps reach 1.98 s and the seventh 2.31 s, so the burst due at 2 s
      // goes out up to a step late. The next is still due at 5.5 s.
      EXPECT_LE(bursts[k], due + step + EPS) << k;
    }
    // Each burst lit its trigger, even when a step is longer than the light's delay.
    EXPECT_EQ(zombie->hits.size(), bursts.size());
    // The next round puts its gun and zombie in the same place. The old pair would add bursts to
    // the list and get in the flame's way.
    zombie->GetGameObject().SetActive(false);
    gun->GetGameObject().SetActive(false);
  }
}

TEST_F(FlameGunTest, UnitsInTheFlameAreHitOncePerBurst) {
  FlameGun* gun = MakeGun();
  eng.Step(DT);  // aimed sideways from now on
  const glm::vec3 inFlame = gun->GetTransform().TransformPoint(FlameGun::STOPPED_TRIGGER_CENTER);
  FakeZombie* zombie = MakeUnit("zombie", inFlame);
  // Turning to the boss shifts the flame by at most 0.6 at the zombie, less than half the box's
  // width of 2, so the zombie stays in it too.
  FakeZombie* boss = MakeUnit("boss", inFlame + glm::vec3(0, 0, 0.6f), "BossEnemy");
  FakeZombie* ally = MakeUnit("ally", inFlame, "Ally", 6);
  // Mirrored through the gun's place at the origin: as far away as the zombie, but behind the gun.
  FakeZombie* outside = MakeUnit("outside", -inFlame);
  // The boss stands where the flame already is, so facing it keeps it in the flame.
  Run(7.2f);
  ASSERT_EQ(bursts.size(), 2u);
  // Each burst burns across many frames with the zombie inside, so two hits show that a unit is
  // counted once per burst and not once per frame.
  EXPECT_EQ(zombie->hits.size(), 2u);
  EXPECT_EQ(boss->hits.size(), 2u);
  EXPECT_TRUE(ally->hits.empty());
  EXPECT_TRUE(outside->hits.empty());
  for (float d : zombie->hits) EXPECT_FLOAT_EQ(d, 10);
  for (IDamageDealer* d : zombie->dealers) EXPECT_EQ(d, static_cast<IDamageDealer*>(gun));
}

TEST_F(FlameGunTest, FireOffStopsTheFlameAtOnceAndTheCycleStartsOverWithACooldown) {
  FlameGun* gun = MakeGun();
  // Past the burst at 2 s and the lighting 0.1 s later, but well before the flame ends at 3.5 s.
  Run(2.3f);
  ASSERT_TRUE(gun->IsFlaming());
  ASSERT_TRUE(gun->TriggerOn());
  Vfx* flame = gun->FlameEffect();
  ASSERT_NE(flame, nullptr);

  gun->SetFire(false);
  // Checked without a step in between: switching off must act inside SetFire and not wait for the
  // next update.
  EXPECT_FALSE(gun->IsFlaming());
  EXPECT_FALSE(gun->TriggerOn());
  EXPECT_EQ(gun->FlameEffect(), nullptr);

  Run(1.f);
  EXPECT_EQ(bursts.size(), 1u);
  gun->SetFire(true);
  // Only time after fire is back on counts: no burst after 1.9 s, one by 2.1 s. Had the second
  // spent switched off counted, the burst would already have come.
  Run(1.9f);
  EXPECT_EQ(bursts.size(), 1u);
  Run(0.2f);
  EXPECT_EQ(bursts.size(), 2u);
}

TEST_F(FlameGunTest, InterruptingABurstBeforeItsTriggerIsLitKeepsTheTriggerOff) {
  struct Case {
    const char* name;
    void (*interrupt)(FlameGun&);
  };
  const Case cases[] = {
      {"fire off", [](FlameGun& g) { g.SetFire(false); }},
      {"reset", [](FlameGun& g) { g.ResetInfo(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bursts.clear();
    FlameGun* gun = MakeGun();
    while (bursts.empty()) eng.Step(DT);
    ASSERT_FALSE(gun->TriggerOn());  // still waiting for its 0.1 s
    Vfx* flame = gun->FlameEffect();
    ASSERT_NE(flame, nullptr);
    c.interrupt(*gun);
    bool everOn = false;
    // Twenty frames are 0.4 s: longer than the 0.1 s delay, so a late lighting would be caught,
    // and shorter than the 2 s cooldown, so no new burst can light the trigger.
    for (int i = 0; i < 20; ++i) {
      eng.Step(DT);
      everOn = everOn || gun->TriggerOn();
    }
    EXPECT_FALSE(everOn);
    EXPECT_EQ(gun->FlameEffect(), nullptr);
    // Keeps this gun from adding to the list, on which the next case waits for its own first
    // burst.
    gun->SetFire(false);
  }
}

TEST_F(FlameGunTest, ResetReturnsTheFlameEffectToItsPool) {
  FlameGun* gun = MakeGun();
  Run(2.3f);
  Vfx* flame = gun->FlameEffect();
  // The pointer is kept from before the reset, since the gun gives up its effect there and could
  // not be asked for it afterwards.
  ASSERT_NE(flame, nullptr);
  ASSERT_TRUE(flame->GetGameObject().ActiveInHierarchy());
  gun->ResetInfo();
  EXPECT_FALSE(gun->TriggerOn());
  EXPECT_FALSE(flame->GetGameObject().ActiveSelf());
  EXPECT_NE(flame->GetTransform().Parent(), gun->shootPoint);
}

TEST_F(FlameGunTest, TriggerCentreFollowsTheMovingState) {
  FlameGun* gun = MakeGun();
  struct Case {
    bool moving;
    glm::vec3 centre;
  };
  // Goes back to moving at the end, so the centre is seen to switch in both directions.
  const Case cases[] = {{true, {-1.2f, 0, 4}}, {false, {0, 0, 4}}, {true, {-1.2f, 0, 4}}};
  for (const Case& c : cases) {
    gun->SetMoving(c.moving);
    EXPECT_EQ(gun->isMoving, c.moving);
    EXPECT_NEAR(glm::distance(gun->flameCollider->Center(), c.centre), 0, EPS) << c.moving;
  }
}

TEST_F(FlameGunTest, SpraysSidewaysUnlessItHasABossOrIsInBossHunt) {
  struct Case {
    const char* name;
    GameMode mode;
    const char* tag;  // null: no target
    bool sideways;
  };
  const Case cases[] = {
      {"no target", GameMode::Normal, nullptr, true},
      {"zombie", GameMode::Normal, "Enemy", true},
      {"boss", GameMode::Normal, "BossEnemy", false},
      {"zombie in Boss Hunt", GameMode::BossHunt, "Enemy", false},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Far beyond the range of 10, so no gun can pick a unit from another case.
    x += 100;
    SetCurrentGameMode(c.mode);
    FlameGun* gun = MakeGun();
    gun->GetTransform().SetPosition({x, 0, 0});
    // About 7.1 away and so within range, on the diagonal between +X and +Z. A gun facing it
    // points along (1, 0, 1) normalised, clearly different from the sideways (-1, 0, 0).
    if (c.tag) MakeUnit("unit", {x + 5, 0, 5}, c.tag);
    Run(2.1f);  // past the first burst, when the target is taken
    // A plain zombie is taken as the target as well; it just does not turn the gun outside Boss
    // Hunt.
    ASSERT_EQ(gun->target.Get() != nullptr, c.tag != nullptr);
    const glm::vec3 f = gun->GetTransform().Forward();
    const glm::vec3 expected = c.sideways ? glm::vec3(-1, 0, 0) : glm::normalize(glm::vec3(1, 0, 1));
    EXPECT_NEAR(glm::distance(f, expected), 0, 1e-3f);
    gun->SetFire(false);
  }
}

}  // namespace
