/*
 * Tests how a gun picks a target, times its shots, and hands damage and effects to its projectile,
 * without a train or wagon around it. Tests of timing and targeting leave fire on and let frames
 * run; tests of a single shot create the gun with fire off and call FindTarget and DealDamage
 * themselves. What happened can be read in three places: shots holds what the gun announced and
 * when, launches holds the projectiles it sent, and the hits of a FakeZombie show what arrived.
 * Fake zombies do not die from damage, so a target lasts until a test removes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "battle/battle_events.h"
#include "battle/battle_test_support.h"
#include "battle/core/agent.h"
#include "battle/core/projectile3d.h"
#include "battle/effects/vfx.h"
#include "battle/game_mode.h"
#include "battle/units/gun.h"
#include "core/events/event_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "progression/bonus_stat_calculator.h"

using namespace Kestrel::Core::Runtime;

namespace {

constexpr float FRAME = 1.f / 60.f;
// Tolerance for positions and times that went through float arithmetic.
constexpr float EPS = 1e-4f;

// A zombie as a gun sees it: a collider on the enemy layer and something to hit.
class FakeZombie : public engine::Component, public IDamageable {
 public:
  // Keeps the dealer too, so a test can tell which gun the damage came from.
  struct Hit {
    float damage;
    IDamageDealer* dealer;
  };
  void TakeDamage(float damage, IDamageDealer* dealer) override { hits.push_back({damage, dealer}); }
  engine::Transform* TargetPoint() override { return &GetTransform(); }
  // Set by the test alone; TakeDamage records hits but leaves this flag as it is.
  bool IsDead() const override { return dead; }

  std::vector<Hit> hits;
  bool dead = false;
};

// A projectile that notes each launch, so the test can read what the gun handed it.
class RecordingShot : public Projectile3D {
 public:
  void SetInfo(const ProjectileInfo& info) override {
    // The base call comes first, so the info is in place once the shot is listed. The list holds
    // pointers, not copies, so a shot should be read before it can be launched again.
    Projectile3D::SetInfo(info);
    if (launches) launches->push_back(this);
  }
  std::vector<RecordingShot*>* launches = nullptr;
};

// One shot as the gun announces it. It says nothing about a hit, which comes later, when the
// projectile arrives.
struct Shot {
  IDamageable* target;
  float damage;
  double time;
};

class GunTest : public battle_test::BattleTest {
 protected:
  GunTest() {
    // Makes physics queries see a moved transform at once. Tests place zombies and call FindTarget
    // without a frame in between, so the search would otherwise use old positions.
    engine::PhysicsWorld::Of(eng).SetAutoSyncTransforms(true);
    eng.GetResources().Register("test_bullet", [this](engine::GameObject& go) {
      // A kinematic body with a trigger collider reports what it touches without being pushed by
      // it. At speed 30, a zombie 5 units away is hit in about 0.15 s.
      go.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
      auto* col = go.AddComponent<engine::SphereCollider>();
      col->SetIsTrigger(true);
      col->SetRadius(0.1f);
      auto* shot = go.AddComponent<RecordingShot>();
      shot->speed = 30;
      shot->liveTimeMax = 2;
      shot->launches = &launches;
    });
    eng.GetResources().Register("test_muzzle", [](engine::GameObject& go) { go.AddComponent<Vfx>(); });
  }

  // The base row that tests copy and then change. Attack speed 2 means a shot every 0.5 s, and the
  // range of 10 decides which positions below are in reach.
  static RawWagon Level() {
    RawWagon w;
    w.Level = 1;
    w.Damage = 10;
    w.AttackSpeed = 2;
    w.AttackRange = 10;
    w.GunScale = 1.5f;
    w.GunMaterial = "gun_level_1";
    w.ProjectileTemplate = "test_bullet";
    w.ProjectileMove = ProjectileMoveType::Straight;
    w.MuzzleTemplate = "test_muzzle";
    return w;
  }

  Gun* MakeGun(const RawWagon& data = Level(), bool canFire = true) {
    engine::GameObject& go = eng.CreateGameObject("gun");
    engine::GameObject& muzzle = eng.CreateGameObject("muzzle", go.GetTransform());
    muzzle.GetTransform().SetLocalPosition({0, 1, 0.5f});
    Gun* gun = go.AddComponent<Gun>();
    gun->shootPoint = &muzzle.GetTransform();
    // The shoot point is set before this call. The listener is added right after it, with no frame
    // in between, so no shot goes unrecorded.
    gun->SetInfo(data.Level, data, false, canFire);
    gun->onDealDamage.Add([this](IDamageable* t, float d) { shots.push_back({t, d, eng.GetTime().TimeSinceStart()}); });
    return gun;
  }

  FakeZombie* MakeZombie(const std::string& name, glm::vec3 at, const std::string& tag = "Enemy") {
    engine::GameObject& go = eng.CreateGameObject(name);
    // Layer 7 is bit 7 of a layer mask, 1 << 7 = 128, which is the mask that the projectile check
    // below expects.
    go.SetLayer(7);
    go.SetTag(tag);
    go.GetTransform().SetPosition(at);
    go.AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    return go.AddComponent<FakeZombie>();
  }

  void Run(float seconds, float dt = FRAME) {
    // Rounded, not cut off: 3.2 s at 1/60 is 192 frames, but the float division may land just
    // below that and lose a frame.
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) eng.Step(dt);
  }

  std::vector<Shot> shots;
  std::vector<RecordingShot*> launches;
};

TEST_F(GunTest, AttackSpeedTwoFiresEveryHalfSecondPlusAtMostOneFrame) {
  FakeZombie* z = MakeZombie("z", {0, 0, 5});
  Gun* gun = MakeGun();
  Run(3.2f);
  ASSERT_GE(shots.size(), 5u);
  for (std::size_t i = 1; i < shots.size(); ++i) {
    const double gap = shots[i].time - shots[i - 1].time;
    // The lower bound is the interval itself. The upper bound allows one more frame, because a
    // shot can only happen on a frame and the timer may fall just short of 0.5 there.
    EXPECT_GE(gap, 0.5 - EPS) << "shot " << i;
    EXPECT_LE(gap, 0.5 + FRAME + EPS) << "shot " << i;
  }
  for (const Shot& s : shots) {
    EXPECT_EQ(s.target, z);
    EXPECT_FLOAT_EQ(s.damage, 10);
  }
  // The shots land: each hit carries the gun's damage and names the gun.
  ASSERT_FALSE(z->hits.empty());
  // The last shot may still be in flight when the run ends, so one hit may be missing.
  EXPECT_GE(z->hits.size(), shots.size() - 1);
  EXPECT_FLOAT_EQ(z->hits[0].damage, 10);
  EXPECT_EQ(z->hits[0].dealer, static_cast<IDamageDealer*>(gun));
}

TEST_F(GunTest, ShotCarriesTheLevelsProjectileDamageAndMuzzleEffect) {
  FakeZombie* z = MakeZombie("z", {0, 0, 6});
  // With fire off the gun does not shoot by itself, so the calls below give exactly one launch.
  Gun* gun = MakeGun(Level(), false);
  gun->FindTarget();
  ASSERT_EQ(gun->target.Get(), z);
  gun->DealDamage();

  ASSERT_EQ(launches.size(), 1u);
  RecordingShot* p = launches[0];
  ASSERT_TRUE(p->projectileInfo);
  const ProjectileInfo& info = *p->projectileInfo;
  EXPECT_EQ(info.moveType, ProjectileMoveType::Straight);
  EXPECT_EQ(info.damageDealer.Get(), static_cast<IDamageDealer*>(gun));
  EXPECT_EQ(info.target.Get(), z);
  EXPECT_FLOAT_EQ(info.damage, 10);
  EXPECT_EQ(info.targetTag, "Enemy");
  EXPECT_EQ(info.targetLayerMask, 128);
  const glm::vec3 muzzle = gun->shootPoint->Position();
  EXPECT_NEAR(glm::distance(info.startPos, muzzle), 0, EPS);
  EXPECT_NEAR(glm::distance(gun->AttackPoint(), muzzle), 0, EPS);
  // The level's GunScale of 1.5 sizes the projectile as well.
  EXPECT_NEAR(p->GetTransform().LocalScale().x, 1.5f, EPS);
  EXPECT_FALSE(HasAbility(p->projectileAbility, ProjectileAbilityType::Exploding));
  EXPECT_EQ(gun->material, "gun_level_1");

  // The muzzle effect sits on the muzzle with no offset or turn.
  std::vector<Vfx*> effects;
  // Searches the muzzle and what hangs below it, so an effect spawned elsewhere in the scene would
  // not be counted.
  gun->shootPoint->GetGameObject().GetComponentsInChildren<Vfx>(effects);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]->GetTransform().Parent(), gun->shootPoint);
  EXPECT_NEAR(glm::length(effects[0]->GetTransform().LocalPosition()), 0, EPS);

  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].target, z);
  EXPECT_FLOAT_EQ(shots[0].damage, 10);
}

TEST_F(GunTest, FirstShotAtANewTargetIsImmediateAfterALongIdle) {
  MakeGun();
  // The shot timer runs on without a target. After 2 s it is well past the 0.5 s interval, so the
  // first frame with a zombie already fires.
  Run(2.f);
  EXPECT_TRUE(shots.empty());
  FakeZombie* z = MakeZombie("z", {0, 0, 5});
  eng.Step(FRAME);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].target, z);
}

TEST_F(GunTest, WithFireOffNeitherShotsNorTheTimerRun) {
  Gun* gun = MakeGun(Level(), false);
  MakeZombie("z", {0, 0, 5});
  Run(2.f);
  EXPECT_TRUE(shots.empty());
  EXPECT_FLOAT_EQ(gun->shootTimer, 0);
  gun->SetFire(true);
  // The timer starts from zero here. After 0.25 s nothing is due, and 0.3 s more makes 0.55 s,
  // just enough for one shot.
  Run(0.25f);
  EXPECT_TRUE(shots.empty());  // the idle time with fire off does not count
  Run(0.3f);
  EXPECT_EQ(shots.size(), 1u);
}

TEST_F(GunTest, TakesTheFirstFoundZombieButABossInRangeAtOnce) {
  FakeZombie* first = MakeZombie("first", {0, 0, 8});
  Gun* gun = MakeGun();
  eng.Step(FRAME);
  ASSERT_EQ(gun->target.Get(), first);

  // Found later, though nearer: the first one found stays the choice.
  MakeZombie("nearer", {0, 0, 2});
  // At 40 the boss is out of range, so its tag alone must not draw the gun away.
  FakeZombie* boss = MakeZombie("boss", {0, 0, 40}, "BossEnemy");
  eng.Step(FRAME);
  EXPECT_EQ(gun->target.Get(), first);

  // Now about 4.2 units away. The boss replaces a target that is still alive and in range, which
  // an ordinary zombie does not do.
  boss->GetTransform().SetPosition({3, 0, 3});
  eng.Step(FRAME);
  EXPECT_EQ(gun->target.Get(), boss);
  // Drops the shots fired at the first zombie, so the loop below judges only those after the
  // switch.
  shots.clear();
  Run(1.1f);
  ASSERT_FALSE(shots.empty());
  for (const Shot& s : shots) EXPECT_EQ(s.target, boss);
}

TEST_F(GunTest, TargetWalkingOutOfRangeStaysTheTargetAndIsFiredAt) {
  FakeZombie* z = MakeZombie("z", {0, 0, 5});
  Gun* gun = MakeGun();
  Run(0.6f);
  ASSERT_EQ(shots.size(), 1u);

  z->GetTransform().SetPosition({0, 0, 30});
  // The first shot came at about 0.5 s. This run ends at 1.7 s, so shots near 1.0 and 1.5 follow
  // although the target is at 30, far beyond the range of 10.
  Run(1.1f);
  EXPECT_EQ(gun->target.Get(), z);
  ASSERT_GE(shots.size(), 3u);
  for (const Shot& s : shots) EXPECT_EQ(s.target, z);

  // A zombie within range takes over from a target that has left it. Compare the nearer zombie in
  // the test above, which did not replace a target still in range.
  FakeZombie* other = MakeZombie("other", {2, 0, 4});
  eng.Step(FRAME);
  EXPECT_EQ(gun->target.Get(), other);
}

TEST_F(GunTest, DropsATargetThatIsGoneDeadOrWhenTheBattleStops) {
  struct Case {
    const char* name;
    void (*lose)(FakeZombie&);
  };
  const Case cases[] = {
      {"back in its pool", [](FakeZombie& z) { z.GetGameObject().SetActive(false); }},
      {"reports itself dead", [](FakeZombie& z) { z.dead = true; }},
      {"destroyed", [](FakeZombie& z) {
         z.GetEngine().Destroy(&z.GetGameObject());
         // Carries the destruction out at once, so the gun's reference is already dead when the
         // next frame runs.
         z.GetEngine().FlushDestroyed();
       }},
      {"battle stopped", [](FakeZombie&) {
         StopBattleEvent stop;
         stop.Trigger();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeZombie* z = MakeZombie("z", {0, 0, 5});
    Gun* gun = MakeGun(Level(), true);
    Run(0.6f);
    ASSERT_EQ(gun->target.Get(), z);
    // Out of range, so the gun cannot simply find it again.
    z->GetTransform().SetPosition({0, 0, 40});
    c.lose(*z);
    // Counted after the loss, and z is not touched from here on, because one of the cases has
    // destroyed it.
    const std::size_t fired = shots.size();
    Run(1.1f);
    EXPECT_EQ(gun->target.Get(), nullptr);
    EXPECT_EQ(shots.size(), fired);
    // The gun stays in the scene, so it is silenced to keep its shots out of the next case's
    // count.
    gun->SetFire(false);
  }
}

TEST_F(GunTest, DropsAZombieTargetWhenItsDeathIsAnnouncedAndOnlyThen) {
  auto makeAgent = [this](const std::string& name, glm::vec3 at) {
    engine::GameObject& go = eng.CreateGameObject(name);
    go.SetLayer(7);
    go.SetTag("Enemy");
    go.GetTransform().SetPosition(at);
    go.AddComponent<engine::SphereCollider>();
    go.AddComponent<AgentDamageable>();
    go.AddComponent<AgentDamageDealer>();
    // Added last, when the damageable and the damage dealer are already on the object.
    return go.AddComponent<Agent>();
  };
  Agent* target = makeAgent("target", {0, 0, 5});
  Agent* other = makeAgent("other", {0, 0, 40});
  Gun* gun = MakeGun(Level(), false);
  gun->FindTarget();
  // The gun aims at the agent's damageable part, while the death event is raised on the agent, so
  // the gun has to connect the two.
  ASSERT_EQ(gun->target.Get(), static_cast<IDamageable*>(target->damageable));

  // The event reaches the gun for agents other than its target too, so it has to compare before
  // letting go.
  other->deadEvent.Trigger();
  EXPECT_EQ(gun->target.Get(), static_cast<IDamageable*>(target->damageable));
  target->deadEvent.Trigger();  // at once, not at the next frame
  EXPECT_EQ(gun->target.Get(), nullptr);
}

TEST_F(GunTest, AoeShotsExplodeWithTheLevelsAoeRangeAndHitEachZombieInItOnce) {
  struct Case {
    DamageType type;
    float aoeRange;
    std::size_t neighbourHits;
  };
  const Case cases[] = {{DamageType::Single, 0, 0}, {DamageType::Aoe, 2.5f, 1}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    x += 100;  // each case far from the last
    RawWagon level = Level();
    level.DamageType = c.type;
    level.AoeRange = c.aoeRange;
    FakeZombie* target = MakeZombie("target", {x, 0, 6});
    // The neighbour stands 1.5 to the side, inside the blast radius of 2.5 but clear of the
    // bullet's own path. The far one, at 4, lies outside even with its collider radius of 0.5.
    FakeZombie* neighbour = MakeZombie("neighbour", {x + 1.5f, 0, 6});
    FakeZombie* far = MakeZombie("far", {x + 4.f, 0, 6});
    Gun* gun = MakeGun(level, false);
    gun->GetTransform().SetPosition({x, 0, 0});
    gun->FindTarget();
    // The three zombies are 6, 6.2 and 7.2 units away, all within range, so this makes sure that
    // the shot goes to the intended one.
    ASSERT_EQ(gun->target.Get(), target);
    launches.clear();
    gun->DealDamage();
    ASSERT_EQ(launches.size(), 1u);
    const Projectile3D& p = *launches[0];
    EXPECT_EQ(HasAbility(p.projectileAbility, ProjectileAbilityType::Exploding), c.type == DamageType::Aoe);
    if (c.type == DamageType::Aoe) {
      EXPECT_FLOAT_EQ(p.projectileInfo->explodeRadius, 2.5f);
      EXPECT_FLOAT_EQ(p.projectileInfo->damage, 10);
    }
    Run(0.5f);
    // One hit in both cases: the struck zombie must not be damaged by the impact and again by the
    // explosion.
    EXPECT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(neighbour->hits.size(), c.neighbourHits);
    EXPECT_TRUE(far->hits.empty());
  }
}

TEST_F(GunTest, InBossHuntEveryShotHomes) {
  struct Case {
    GameMode mode;
    ProjectileMoveType levelMove;
    ProjectileMoveType expected;
  };
  const Case cases[] = {
      {GameMode::Normal, ProjectileMoveType::Straight, ProjectileMoveType::Straight},
      {GameMode::Normal, ProjectileMoveType::Curve, ProjectileMoveType::Curve},
      {GameMode::BossHunt, ProjectileMoveType::Straight, ProjectileMoveType::Traceable},
      {GameMode::BossHunt, ProjectileMoveType::Curve, ProjectileMoveType::Traceable},
  };
  MakeZombie("z", {0, 0, 6});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.levelMove));
    // Set before the gun is made. In boss hunt the level's own move type is overridden, while in
    // normal mode it passes through unchanged.
    SetCurrentGameMode(c.mode);
    RawWagon level = Level();
    level.ProjectileMove = c.levelMove;
    Gun* gun = MakeGun(level, false);
    gun->FindTarget();
    // The list is shared by the four cases, so it is emptied to leave just this gun's shot.
    launches.clear();
    gun->DealDamage();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0]->projectileInfo->moveType, c.expected);
  }
}

TEST_F(GunTest, RealDamageFollowsTheAttackBonusAndBoosters) {
  FakeZombie* z = MakeZombie("z", {0, 0, 6});
  Gun* gun = MakeGun(Level(), false);
  EXPECT_FLOAT_EQ(gun->realDamage, 10);

  auto& bonus = BonusStatCalculator::Instance();
  bonus.bonusStatMultipliers[BonusStatType::Attack] = 1.5f;
  // The gun keeps a computed value and does not look up the bonus each time, so a change has no
  // effect before an event announces it.
  EXPECT_FLOAT_EQ(gun->realDamage, 10);  // until the change is announced
  AttackBonusUpdateEvent attack;
  attack.Trigger();
  EXPECT_FLOAT_EQ(gun->realDamage, 15);

  bonus.bonusStatMultipliers[BonusStatType::Attack] = 3.f;
  BoosterStatusChange booster;
  booster.enableStatus = true;
  booster.Trigger();
  // Computed from the base damage each time: 10 x 3 = 30. Multiplying the previous 15 would give
  // 45.
  EXPECT_FLOAT_EQ(gun->realDamage, 30);

  gun->FindTarget();
  ASSERT_EQ(gun->target.Get(), z);
  gun->DealDamage();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_FLOAT_EQ(launches[0]->projectileInfo->damage, 30);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_FLOAT_EQ(shots[0].damage, 30);
}

TEST_F(GunTest, TurnsAtMostRotateSpeedPerFrameTowardTheHorizontalDirection) {
  // About 9.4 units away, so just inside the range of 10.
  MakeZombie("z", {8, 5, 0});  // up and to the right: the gun turns in the horizontal plane only
  Gun* gun = MakeGun();
  const float dt = 0.01f;
  eng.Step(dt);
  const glm::vec3 f = gun->GetTransform().Forward();
  EXPECT_NEAR(f.y, 0, EPS);
  // The gun starts facing +Z, so the arc cosine of f.z is the angle turned, in radians. The clamp
  // keeps a value rounded slightly above 1 from giving NaN.
  EXPECT_NEAR(std::acos(std::clamp(f.z, -1.f, 1.f)), Gun::DEFAULT_ROTATE_SPEED * dt, 1e-3f);
  // The angle has no sign, so this checks that the turn went toward the target.
  EXPECT_GT(f.x, 0);
  // Long enough to finish the quarter turn to +X and to show that the gun stops there without
  // overshooting.
  Run(0.2f, dt);
  const glm::vec3 g = gun->GetTransform().Forward();
  EXPECT_NEAR(g.x, 1, 1e-3f);
  EXPECT_NEAR(g.y, 0, EPS);
}

TEST_F(GunTest, DataMistakesAreReportedAndFireNothing) {
  struct Case {
    const char* name;
    void (*spoil)(RawWagon&);
    const char* error;
  };
  const Case cases[] = {
      {"no attack speed", [](RawWagon& w) { w.AttackSpeed = 0; }, "attack speed that is not a positive number"},
      {"unknown projectile", [](RawWagon& w) { w.ProjectileTemplate = "no_such_bullet"; },
       "could not spawn its projectile \"no_such_bullet\""},
  };
  MakeZombie("z", {0, 0, 5});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawWagon level = Level();
    c.spoil(level);
    Gun* gun = MakeGun(level, true);
    Run(1.2f);
    // A shot whose projectile cannot be spawned must not be announced either, so no listener
    // counts damage for it.
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, c.error));
    gun->SetFire(false);
  }
}

TEST_F(GunTest, ResetInfoLeavesTheGunDetachedStillAndWithoutTarget) {
  MakeZombie("z", {0, 0, 5});
  engine::GameObject& wagon = eng.CreateGameObject("wagon");
  Gun* gun = MakeGun();
  gun->GetTransform().SetParent(&wagon.GetTransform());
  gun->SetMoving(true);
  // Gives the gun a target. With the parent and the moving state set above, the reset has
  // something to clear in each of the three checks.
  eng.Step(FRAME);
  ASSERT_NE(gun->target.Get(), nullptr);
  gun->ResetInfo();
  EXPECT_EQ(gun->GetTransform().Parent(), nullptr);
  EXPECT_FALSE(gun->isMoving);
  EXPECT_EQ(gun->target.Get(), nullptr);
}

}  // namespace
