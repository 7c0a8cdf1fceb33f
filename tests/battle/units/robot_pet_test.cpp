/*
 * Runs pet robots in a simulated battle and checks when they fire, what they hand to their shots,
 * how they follow their slot and turn, and how they go back to the pool. Two records are kept:
 * shots is filled by a listener on onDealDamage, launches by the bullet itself when it gets its
 * info, so announcing damage and sending a projectile can be told apart. Furnish fills in a
 * robot's parts, and SetInfo comes after it. Tests that want a single volley keep fire off, call
 * FindTarget and then DealDamage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "battle/battle_events.h"
#include "battle/battle_test_support.h"
#include "battle/core/laser_beam.h"
#include "battle/core/projectile3d.h"
#include "battle/effects/vfx.h"
#include "battle/game_mode.h"
#include "battle/units/laser_robot.h"
#include "battle/units/multi_shoot_robot.h"
#include "battle/units/robot.h"
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "progression/bonus_stat_calculator.h"

using namespace Kestrel::Core::Runtime;

namespace {

constexpr float FRAME = 0.01f;
constexpr float EPS = 1e-4f;

class FakeZombie : public engine::Component, public IDamageable {
 public:
  struct Hit {
    float damage;
    IDamageDealer* dealer;
    double time;
  };
  void TakeDamage(float damage, IDamageDealer* dealer) override {
    hits.push_back({damage, dealer, GetEngine().GetTime().TimeSinceStart()});
  }
  // A test can set point to a child, to show that a robot aims at TargetPoint and not at the
  // unit's own origin.
  engine::Transform* TargetPoint() override { return point ? point : &GetTransform(); }
  bool IsDead() const override { return dead; }

  std::vector<Hit> hits;
  engine::Transform* point = nullptr;
  bool dead = false;
};

class RecordingShot : public Projectile3D {
 public:
  void SetInfo(const ProjectileInfo& info) override {
    // The base runs first, so projectileInfo is filled by the time a test finds the shot in
    // launches. Shots are pooled, so one object may appear there more than once.
    Projectile3D::SetInfo(info);
    if (launches) launches->push_back(this);
  }
  std::vector<RecordingShot*>* launches = nullptr;
};

// The train's bot slot as a robot sees it.
class FakeSlot : public engine::Component, public IBotSlot {
 public:
  void ReleaseBot(Robot& robot) override { released.push_back(&robot); }
  std::vector<Robot*> released;
};

// Idle, and an attack whose hit frame comes 0.3 s into a 0.5 s clip.
std::shared_ptr<const engine::AnimatorController> PetController(bool withHitEvent = true) {
  using namespace engine;
  AnimatorControllerDesc d;
  d.name = "pet";
  std::vector<AnimationEvent> events;
  // Without this event the clip still plays, but nothing in it tells the robot when to deal its
  // damage.
  if (withHitEvent) events.push_back({0.3f, "DealDamage"});
  d.clips = {{"pet_idle", 1.f, true, {}}, {"pet_attack", 0.5f, false, events}};
  d.parameters = {{"Attack", AnimatorParameterType::Trigger}, {"Move", AnimatorParameterType::Bool}};
  d.states = {{"Idle", "pet_idle"}, {"Attack", "pet_attack"}};
  // Any state can enter Attack, even Attack itself, so a new trigger restarts the clip; exit time
  // 1 returns to Idle when the clip's 0.5 s are over.
  d.transitions = {
      {.fromAnyState = true, .to = "Attack", .conditions = {{"Attack", AnimatorConditionMode::If}},
       .canTransitionToSelf = true},
      {.from = "Attack", .to = "Idle", .hasExitTime = true, .exitTime = 1.f},
  };
  return AnimatorController::Create(std::move(d));
}

PetBattleInfo Pet() {
  PetBattleInfo p;
  p.Id = 3;
  p.Level = 2;
  p.AttackSpeed = 1;
  p.Damage = 20;
  p.AttackRange = 10;
  return p;
}

struct Shot {
  IDamageable* target;
  float damage;
  double time;
};

class RobotTest : public battle_test::BattleTest {
 protected:
  RobotTest() {
    engine::PhysicsWorld::Of(eng).SetAutoSyncTransforms(true);
    eng.GetResources().Register("pet_bullet", [this](engine::GameObject& go) {
      go.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
      auto* col = go.AddComponent<engine::SphereCollider>();
      col->SetIsTrigger(true);
      col->SetRadius(0.1f);
      auto* shot = go.AddComponent<RecordingShot>();
      shot->speed = 30;
      shot->liveTimeMax = 2;
      shot->launches = &launches;
    });
    eng.GetResources().Register("pet_muzzle", [](engine::GameObject& go) { go.AddComponent<Vfx>(); });
    eng.GetResources().Register("pet_robot", [this](engine::GameObject& go) { Furnish<Robot>(go, false); });
    slot = &eng.CreateGameObject("slot").GetTransform();
  }

  // The parts a robot template gives: muzzle, shadow, its shot and effect, an animator if asked.
  template <class R>
  R* Furnish(engine::GameObject& go, bool withAnimator, bool withHitEvent = true) {
    engine::GameObject& muzzle = eng.CreateGameObject("muzzle", go.GetTransform());
    muzzle.GetTransform().SetLocalPosition({0, 0.5f, 0.3f});
    engine::GameObject& shadow = eng.CreateGameObject("shadow", go.GetTransform());
    engine::Animator* animator = nullptr;
    // The animator goes on before the robot component, and the fields are filled before SetInfo is
    // called, which looks at the attack clip to decide whether to wait for its hit frame.
    if (withAnimator) animator = go.AddComponent<engine::Animator>(PetController(withHitEvent));
    R* robot = go.AddComponent<R>();
    robot->animator = animator;
    robot->shootPoint = &muzzle.GetTransform();
    robot->shadow = &shadow.GetTransform();
    robot->projectile = PoolTemplate::Resource("pet_bullet");
    robot->muzzle = PoolTemplate::Resource("pet_muzzle");
    // A frame closes moveSpeed times its length of the distance: 100 * 0.01 s is 1, the whole way.
    robot->moveSpeed = 100;  // sits on its slot
    return robot;
  }

  template <class R = Robot>
  R* MakeRobot(bool withAnimator = true, PetBattleInfo info = Pet(), bool canFire = true, bool withHitEvent = true) {
    engine::GameObject& go = eng.CreateGameObject("robot");
    R* robot = Furnish<R>(go, withAnimator, withHitEvent);
    robot->SetInfo(info, slot, false, canFire);
    robot->onDealDamage.Add(
        [this](IDamageable* t, float d) { shots.push_back({t, d, eng.GetTime().TimeSinceStart()}); });
    return robot;
  }

  FakeZombie* MakeZombie(const std::string& name, glm::vec3 at, const std::string& tag = "Enemy") {
    engine::GameObject& go = eng.CreateGameObject(name);
    go.SetLayer(7);
    go.SetTag(tag);
    go.GetTransform().SetPosition(at);
    go.AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    return go.AddComponent<FakeZombie>();
  }

  engine::Transform* slot = nullptr;
  std::vector<Shot> shots;
  std::vector<RecordingShot*> launches;
};

// Expected times: attack at 1.0 s, hit frame at 1.3, next hit frame at 2.3. The loop ends at 2.5,
// early enough to exclude a third.
TEST_F(RobotTest, FiresOnTheAttackAnimationsHitFrame) {
  FakeZombie* z = MakeZombie("z", {0, 0, 6});
  Robot* robot = MakeRobot();
  double attackStarted = -1;
  IDamageDealer* firstDealer = nullptr;
  while (eng.GetTime().TimeSinceStart() < 2.5) {
    eng.Step(FRAME);
    if (attackStarted < 0 && robot->animator->IsInState("Attack")) attackStarted = eng.GetTime().TimeSinceStart();
    // Read at the first launch: the shot needs about 0.2 s for 6 units at speed 30, and its info
    // need not hold once it has hit and gone.
    if (!firstDealer && !launches.empty()) firstDealer = launches[0]->projectileInfo->damageDealer.Get();
  }
  ASSERT_GT(attackStarted, 0);
  EXPECT_NEAR(attackStarted, 1.0, FRAME + EPS);  // AttackSpeed 1
  ASSERT_GE(shots.size(), 2u);
  // Not on the attack itself: 0.3 s later, at the clip's hit frame.
  EXPECT_NEAR(shots[0].time - attackStarted, 0.3, FRAME + EPS);
  EXPECT_NEAR(shots[1].time - shots[0].time, 1.0, FRAME + EPS);
  EXPECT_EQ(shots[0].target, z);
  EXPECT_FLOAT_EQ(shots[0].damage, 20);
  EXPECT_EQ(firstDealer, static_cast<IDamageDealer*>(robot));
}

TEST_F(RobotTest, WithoutAHitFrameToWaitForItFiresOnTheAttackItselfAndSaysSo) {
  struct Case {
    const char* name;
    bool withAnimator;
    bool withHitEvent;
  };
  const Case cases[] = {{"no animator", false, true}, {"attack clip without the hit event", true, false}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 100;
    shots.clear();
    const std::size_t warnings = eng.GetLog().Count(engine::LogLevel::Warning, "deals its damage on the attack");
    MakeZombie("z", {x, 0, 6});
    Robot* robot = MakeRobot(c.withAnimator, Pet(), true, c.withHitEvent);
    robot->GetTransform().SetPosition({x, 0, 0});
    // The slot has to move along, or the robot would go back to the origin on the next frame.
    slot->SetPosition({x, 0, 0});
    EXPECT_FALSE(robot->AttackWaitsForHitFrame());
    EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Warning, "deals its damage on the attack"), warnings + 1);
    const double start = eng.GetTime().TimeSinceStart();
    // Long enough for the attack at 1.0 s, too short for one at 2.0 s. Shooting at 1.0 and not 1.3
    // is what shows that no hit frame was awaited.
    Advance(1.2, FRAME);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0].time - start, 1.0, FRAME + EPS);
    robot->SetCanFire(false);
  }
}

TEST_F(RobotTest, MultiShootFiresOneShotAndOneMuzzleFromEveryShootPointInOrder) {
  FakeZombie* z = MakeZombie("z", {0, 0, 8});
  engine::GameObject& go = eng.CreateGameObject("multi");
  auto* robot = Furnish<MultiShootRobot>(go, false);
  const glm::vec3 offsets[] = {{-0.5f, 0.5f, 0.3f}, {0, 0.7f, 0.3f}, {0.5f, 0.5f, 0.3f}};
  for (const glm::vec3& o : offsets) {
    engine::GameObject& barrel = eng.CreateGameObject("barrel", go.GetTransform());
    barrel.GetTransform().SetLocalPosition(o);
    robot->shootPoints.push_back(&barrel.GetTransform());
  }
  // Fire stays off so that the direct DealDamage call below is the only source of shots;
  // FindTarget must come before it, since nothing else picks a target here.
  robot->SetInfo(Pet(), slot, false, false);
  robot->onDealDamage.Add([this](IDamageable* t, float d) { shots.push_back({t, d, 0}); });
  robot->FindTarget();
  ASSERT_EQ(robot->target.Get(), z);
  robot->DealDamage();

  ASSERT_EQ(launches.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const ProjectileInfo& info = *launches[i]->projectileInfo;
    EXPECT_NEAR(glm::distance(info.startPos, robot->shootPoints[i]->Position()), 0, EPS);
    EXPECT_EQ(info.target.Get(), z);
    EXPECT_FLOAT_EQ(info.damage, 20);
    std::vector<Vfx*> effects;
    // The effect is looked for below the barrel, so it must be parented there and not just placed
    // at the same point.
    robot->shootPoints[i]->GetGameObject().GetComponentsInChildren<Vfx>(effects);
    EXPECT_EQ(effects.size(), 1u);
  }
  // This robot raises no onDealDamage for its volley, unlike the plain Robot, whose shots are
  // counted through it.
  EXPECT_TRUE(shots.empty());
}

TEST_F(RobotTest, LaserDamagesDirectlyEachIntervalAlongItsBeamAndClearsTheBeamWithoutTarget) {
  FakeZombie* z = MakeZombie("z", {0, 0, 6});
  engine::GameObject& chest = eng.CreateGameObject("chest", z->GetTransform());
  // One unit above the zombie's origin, so a beam that ended on the unit itself would fail the
  // EndPoint checks.
  chest.GetTransform().SetLocalPosition({0, 1, 0});
  z->point = &chest.GetTransform();

  engine::GameObject& go = eng.CreateGameObject("laser");
  auto* robot = Furnish<LaserRobot>(go, false);
  robot->laserBeam = eng.CreateGameObject("beam", go.GetTransform()).AddComponent<LaserBeam>();
  PetBattleInfo info = Pet();
  // The interval is 1 / 2 = 0.5 s: hits near 0.5, 1.0, 1.5 and 2.0 s, four within the 2.2 s run.
  // Each may slip by a frame but not come early, which the bounds on gap allow for.
  info.AttackSpeed = 2;
  robot->SetInfo(info, slot, false, true);
  EXPECT_EQ(robot->laserBeam->StartPoint(), robot->shootPoint);

  Advance(2.2, FRAME);
  EXPECT_EQ(robot->laserBeam->EndPoint(), &chest.GetTransform());
  ASSERT_EQ(z->hits.size(), 4u);
  EXPECT_NEAR(z->hits[0].time, 0.5, FRAME + EPS);
  for (std::size_t i = 1; i < z->hits.size(); ++i) {
    const double gap = z->hits[i].time - z->hits[i - 1].time;
    EXPECT_GE(gap, 0.5 - EPS);
    EXPECT_LE(gap, 0.5 + FRAME + EPS);
  }
  for (const auto& h : z->hits) {
    EXPECT_FLOAT_EQ(h.damage, 20);
    EXPECT_EQ(h.dealer, static_cast<IDamageDealer*>(robot));
  }
  EXPECT_TRUE(launches.empty());

  // Its target dead (still standing there): no beam, no more damage.
  z->dead = true;
  eng.Step(FRAME);
  EXPECT_EQ(robot->laserBeam->EndPoint(), nullptr);
  EXPECT_EQ(robot->target.Get(), nullptr);
  // Longer than one interval, so a timer that kept running without a target would show as a hit
  // soon after the zombie comes back.
  Advance(0.6, FRAME);
  EXPECT_EQ(z->hits.size(), 4u);
  z->dead = false;
  Advance(0.3, FRAME);  // a fresh count: less than an interval since it came back
  EXPECT_EQ(z->hits.size(), 4u);
  EXPECT_EQ(robot->laserBeam->EndPoint(), &chest.GetTransform());

  robot->SetCanFire(false);
  eng.Step(FRAME);
  EXPECT_EQ(robot->laserBeam->EndPoint(), nullptr);
  EXPECT_FLOAT_EQ(robot->shootTimer, 0);
}

TEST_F(RobotTest, FollowsItsSlotByAFractionOfTheDistanceWithTheShadowOnTheGround) {
  Robot* robot = MakeRobot(false, Pet(), false);
  robot->moveSpeed = 2;
  slot->SetPosition({10, 0, 0});
  robot->GetTransform().SetPosition({0, 2, 0});
  // The fraction is moveSpeed times the step, 2 * 0.1 = 0.2. From (0, 2, 0) toward (10, 0, 0) that
  // gives x = 2 and y = 1.6; the second step adds 0.2 * 8 and reaches 3.6.
  eng.Step(0.1f);  // closes 20 % of the distance
  EXPECT_NEAR(glm::distance(robot->GetTransform().Position(), glm::vec3(2, 1.6f, 0)), 0, EPS);
  EXPECT_NEAR(glm::distance(robot->shadow->Position(), glm::vec3(2, Robot::SHADOW_HEIGHT, 0)), 0, EPS);
  eng.Step(0.1f);
  EXPECT_NEAR(robot->GetTransform().Position().x, 3.6f, EPS);
  // A step long enough to close more than the whole distance stops on the slot.
  robot->moveSpeed = 50;
  // 50 * 0.1 = 5 has to be capped at 1; uncapped, the robot would fly past the slot.
  eng.Step(0.1f);
  EXPECT_NEAR(glm::distance(robot->GetTransform().Position(), slot->Position()), 0, EPS);
}

TEST_F(RobotTest, TurnsHorizontallyTowardItsTargetByAtMostRotateSpeedPerFrame) {
  // The target is 4 units higher, yet the forward vector must stay level, so only the horizontal
  // direction to it counts.
  MakeZombie("z", {6, 4, 0});
  Robot* robot = MakeRobot(false);
  eng.Step(FRAME);  // finds the target
  eng.Step(FRAME);  // first turn
  const glm::vec3 f = robot->GetTransform().Forward();
  EXPECT_NEAR(f.y, 0, EPS);
  // The robot starts out facing +z, so acos of f.z is the angle turned so far. The clamp keeps a
  // rounding error beyond 1 from turning acos into NaN.
  EXPECT_NEAR(std::acos(std::clamp(f.z, -1.f, 1.f)), Robot::DEFAULT_ROTATE_SPEED * FRAME, 1e-3f);
  Advance(0.2, FRAME);
  EXPECT_NEAR(robot->GetTransform().Forward().x, 1, 1e-3f);
}

TEST_F(RobotTest, DespawnFreesTheBotSlotAndReturnsTheRobotToItsPool) {
  auto* holder = eng.CreateGameObject("bot slot").AddComponent<FakeSlot>();
  MakeZombie("z", {0, 0, 5});
  Robot* robot = Spawn<Robot>(PoolTemplate::Resource("pet_robot"));
  ASSERT_NE(robot, nullptr);
  robot->SetInfo(Pet(), &holder->GetTransform(), true, true);
  robot->SetBotSlot(holder);
  robot->GetTransform().SetParent(&holder->GetTransform());
  // One step gives the robot a target, so that the despawn has one to drop; the parent and the
  // moving flag were set above for the same reason.
  eng.Step(FRAME);
  ASSERT_NE(robot->target.Get(), nullptr);
  const int cachedBefore = PoolOf(PoolTemplate::Resource("pet_robot"))->Cached();

  robot->Despawn();
  EXPECT_EQ(holder->released, std::vector<Robot*>{robot});
  EXPECT_EQ(robot->botSlot.Get(), nullptr);
  EXPECT_FALSE(robot->GetGameObject().ActiveSelf());
  EXPECT_EQ(PoolOf(PoolTemplate::Resource("pet_robot"))->Cached(), cachedBefore + 1);
  EXPECT_EQ(robot->GetTransform().Parent(), nullptr);
  EXPECT_EQ(robot->target.Get(), nullptr);
  EXPECT_FALSE(robot->isMoving);

  // A slot that is gone by then is simply not told.
  Robot* again = Spawn<Robot>(PoolTemplate::Resource("pet_robot"));
  auto* doomed = eng.CreateGameObject("doomed slot").AddComponent<FakeSlot>();
  again->SetInfo(Pet(), &doomed->GetTransform(), false, true);
  again->SetBotSlot(doomed);
  eng.Destroy(&doomed->GetGameObject());
  // Destroy alone leaves the object pending; the flush finishes it, so Despawn meets a slot that
  // no longer exists.
  eng.FlushDestroyed();
  again->Despawn();
  EXPECT_FALSE(again->GetGameObject().ActiveSelf());
}

TEST_F(RobotTest, ShotsHomeInBossHuntAndExplodeWithThePetsAoe) {
  struct Case {
    GameMode mode;
    DamageType type;
    ProjectileMoveType expectedMove;
  };
  // Both robots ask for Curve; Boss Hunt replaces it with Traceable. The damage type changes in
  // the same case and decides on the explosion.
  const Case cases[] = {
      {GameMode::Normal, DamageType::Single, ProjectileMoveType::Curve},
      {GameMode::BossHunt, DamageType::Aoe, ProjectileMoveType::Traceable},
  };
  MakeZombie("z", {0, 0, 6});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    SetCurrentGameMode(c.mode);
    PetBattleInfo info = Pet();
    info.DamageType = c.type;
    info.DamageAoe = 3;
    Robot* robot = MakeRobot(false, info, false);
    robot->moveType = ProjectileMoveType::Curve;
    robot->bulletScale = 0.5f;
    robot->FindTarget();
    launches.clear();
    robot->DealDamage();
    ASSERT_EQ(launches.size(), 1u);
    const Projectile3D& p = *launches[0];
    EXPECT_EQ(p.projectileInfo->moveType, c.expectedMove);
    EXPECT_EQ(HasAbility(p.projectileAbility, ProjectileAbilityType::Exploding), c.type == DamageType::Aoe);
    if (c.type == DamageType::Aoe) {
      EXPECT_FLOAT_EQ(p.projectileInfo->explodeRadius, 3);
    }
    EXPECT_NEAR(p.GetTransform().LocalScale().x, 0.5f, EPS);
  }
}

TEST_F(RobotTest, RealDamageFollowsTheAttackBonusAfterItsEvent) {
  Robot* robot = MakeRobot(false, Pet(), false);
  EXPECT_FLOAT_EQ(robot->realDamage, 20);
  BonusStatCalculator::Instance().bonusStatMultipliers[BonusStatType::Attack] = 2.5f;
  // realDamage is a stored value: the new multiplier counts only after an event. Then 20 * 2.5 =
  // 50, and once the multiplier is back at 1 the other event brings it to 20 again.
  EXPECT_FLOAT_EQ(robot->realDamage, 20);
  AttackBonusUpdateEvent e;
  e.Trigger();
  EXPECT_FLOAT_EQ(robot->realDamage, 50);
  BonusStatCalculator::Instance().bonusStatMultipliers[BonusStatType::Attack] = 1.f;
  BoosterStatusChange b;
  b.Trigger();
  EXPECT_FLOAT_EQ(robot->realDamage, 20);
}

}  // namespace
