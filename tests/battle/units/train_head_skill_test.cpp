/*
 * Drives a train head's attack skill in a stepped engine and checks what it fires, when, at whom
 * and with what damage. The fixture registers a rocket and a muzzle resource whose probe
 * components append to two lists in the fixture; a test reads a volley from them after calling
 * DealDamage directly or letting the attack timer run. MakeSkill wires the head, lets the test
 * adjust its fields, and only then calls SetInfo. Tests that loop over cases keep one scene, so
 * they clear the lists, move the arena or switch the previous head off where leftovers would
 * matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "battle/battle_events.h"
#include "battle/core/agent.h"
#include "battle/core/projectile3d.h"
#include "battle/effects/vfx.h"
#include "battle/game_mode.h"
#include "battle/units/train_head_skill.h"
#include "profiles/train_head_skill_info.h"
#include "battle/battle_test_support.h"
#include "core/events/event_manager.h"
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "progression/bonus_stat_calculator.h"

using namespace Kestrel::Core::Runtime;

namespace {

// Default step of Run, and the most by which a timer checked once a frame can overshoot, so the
// time limits below allow one FRAME of slack.
constexpr float FRAME = 1.f / 60.f;
constexpr float EPS = 1e-4f;
constexpr const char* ROCKET = "skill_test_rocket";
constexpr const char* MUZZLE = "skill_test_muzzle";

// A zombie as the skill sees it: a collider on the enemy layer and something to hit.
class FakeZombie : public engine::Component, public IDamageable {
 public:
  void TakeDamage(float, IDamageDealer*) override { ++hits; }
  engine::Transform* TargetPoint() override { return &GetTransform(); }
  bool IsDead() const override { return false; }
  int hits = 0;
};

struct Launch {
  Projectile3D* shot;
  double time;
};

// A projectile that notes each launch, so the test can read what the skill handed it.
class RecordingRocket : public Projectile3D {
 public:
  // The base call comes first, so the shot already holds its projectileInfo when the entry is
  // added.
  void SetInfo(const ProjectileInfo& info) override {
    Projectile3D::SetInfo(info);
    if (launches) launches->push_back({this, GetEngine().GetTime().TimeSinceStart()});
  }
  std::vector<Launch>* launches = nullptr;
};

struct Flash {
  glm::vec3 position;
  double time;
};

// Sits on the muzzle effect and notes where and when each copy was handed out.
class FlashProbe : public engine::Component {
 public:
  // The resource builder assigns flashes only after AddComponent returns, so an enable during
  // building finds null and records nothing. Later enables add an entry.
  void OnEnable() override {
    if (flashes) flashes->push_back({GetTransform().Position(), GetEngine().GetTime().TimeSinceStart()});
  }
  std::vector<Flash>* flashes = nullptr;
};

// Baseline head: 20 damage plus 5 a level, one attack a second, range 12, five shots. Tests change
// a copy of it.
TrainHeadSkillData Firework() {
  TrainHeadSkillData d;
  d.Skill = TrainHeadSkillType::Firework;
  d.ProjectileCount = 5;
  d.BaseDamage = 20;
  d.DmgIncreaseByLevelUp = 5;
  d.AtkSpeed = 1;
  d.AttackRange = 12;
  d.DmgType = DamageType::Single;
  return d;
}

// Idle, and an attack clip whose hit frame comes 0.4 s in.
std::shared_ptr<const engine::AnimatorController> HeadController(bool withHitEvent) {
  using namespace engine;
  AnimatorControllerDesc d;
  d.name = "train_head";
  std::vector<AnimationEvent> events;
  if (withHitEvent) events.push_back({0.4f, "DealDamage"});
  d.clips = {{"head_idle", 1.f, true, {}}, {"head_attack", 1.f, false, events}};
  d.parameters = {{"Attack", AnimatorParameterType::Trigger}};
  d.states = {{"Idle", "head_idle"}, {"Attack", "head_attack"}};
  // The trigger enters Attack from any state, Attack itself included, so a new attack can restart
  // a clip still playing. An exit time of 1 means the whole clip has run before Idle returns.
  d.transitions = {
      {.fromAnyState = true, .to = "Attack", .conditions = {{"Attack", AnimatorConditionMode::If}},
       .canTransitionToSelf = true},
      {.from = "Attack", .to = "Idle", .hasExitTime = true, .exitTime = 1.f},
  };
  return AnimatorController::Create(std::move(d));
}

class TrainHeadSkillTest : public battle_test::BattleTest {
 protected:
  TrainHeadSkillTest() {
    // Tests move a transform and call FindTarget with no step in between; without the sync the
    // physics query could still see the collider at its old place.
    engine::PhysicsWorld::Of(eng).SetAutoSyncTransforms(true);
    eng.GetResources().Register(ROCKET, [this](engine::GameObject& go) {
      go.GetTransform().SetLocalScale(glm::vec3(2.f));  // the skill must fire it at unit scale
      go.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
      auto* col = go.AddComponent<engine::SphereCollider>();
      col->SetIsTrigger(true);
      col->SetRadius(0.1f);
      auto* shot = go.AddComponent<RecordingRocket>();
      shot->speed = 30;
      shot->liveTimeMax = 2;
      shot->launches = &launches;
    });
    eng.GetResources().Register(MUZZLE, [this](engine::GameObject& go) {
      go.AddComponent<Vfx>();
      go.AddComponent<FlashProbe>()->flashes = &flashes;
    });
  }

  // A head at the origin with its shoot point 1.5 up, 2 ahead and turned 30° to the right.
  TrainHeadSkill* MakeSkill(const TrainHeadSkillData& data = Firework(), bool canFire = false,
                            const std::function<void(TrainHeadSkill&)>& tune = {}) {
    // Order matters: the references are filled in first, tune may then replace them, and SetInfo
    // comes last so that it works with the final fields. With canFire false the tests call
    // DealDamage or FindTarget themselves instead of waiting for the timer.
    engine::GameObject& go = eng.CreateGameObject("head");
    engine::GameObject& point = eng.CreateGameObject("shoot_point", go.GetTransform());
    point.GetTransform().SetLocalPosition({0, 1.5f, 2});
    point.GetTransform().SetLocalEulerAngles({0, 30, 0});
    auto* skill = go.AddComponent<TrainHeadSkill>();
    skill->shootPoint = &point.GetTransform();
    skill->projectile = Prefab<Projectile3D>(ROCKET);
    skill->muzzleFx = PoolTemplate::Resource(MUZZLE);
    if (tune) tune(*skill);
    skill->SetInfo(TrainHeadSkillInfo(data, 1), false, canFire);
    return skill;
  }

  // Layer 7 is bit 1 << 7 = 128, the mask the shots are expected to carry.
  FakeZombie* MakeZombie(glm::vec3 at, const std::string& tag = "Enemy", int layer = 7) {
    engine::GameObject& go = eng.CreateGameObject("zombie");
    go.SetLayer(layer);
    go.SetTag(tag);
    go.GetTransform().SetPosition(at);
    go.AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    return go.AddComponent<FakeZombie>();
  }

  // A real agent, for the death event.
  Agent* MakeAgent(glm::vec3 at) {
    engine::GameObject& go = eng.CreateGameObject("agent");
    go.SetLayer(7);
    go.SetTag("Enemy");
    go.GetTransform().SetPosition(at);
    go.AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    go.AddComponent<AgentDamageable>();
    go.AddComponent<AgentDamageDealer>();
    return go.AddComponent<Agent>();
  }

  void Run(float seconds, float dt = FRAME) {
    // Rounds instead of truncating, because 0.35 / (1/60) may come out just under 21 and a cast
    // alone would lose a frame.
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) eng.Step(dt);
  }

  static glm::vec3 Yaw(float degrees) {
    const float r = glm::radians(degrees);
    return {std::sin(r), 0.f, std::cos(r)};
  }

  std::vector<Launch> launches;
  std::vector<Flash> flashes;
};

TEST(TrainHeadSkillInfo, DamageFollowsTheLevel) {
  struct Case {
    int level;
    int damage;
  };
  // A locked head (level 0) still gets a damage, never a negative one.
  const Case cases[] = {{1, 20}, {2, 25}, {5, 40}, {0, 15}};
  // Damage is the base plus the increase times (level - 1): level 5 gives 20 + 5 * 4 = 40, and
  // level 0 gives 20 - 5 = 15.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TrainHeadSkillInfo info(Firework(), c.level);
    EXPECT_EQ(info.level, c.level);
    EXPECT_EQ(info.Damage, c.damage);
    EXPECT_EQ(info.data.ProjectileCount, 5);
  }
  // Here level 0 would come to 20 - 30 = -10, which must be clamped to 0.
  TrainHeadSkillData steep = Firework();
  steep.DmgIncreaseByLevelUp = 30;
  EXPECT_EQ(TrainHeadSkillInfo(steep, 0).Damage, 0);

  TrainHeadSkillInfo info(Firework(), 1);
  // The argument is the level to reach, not a number of steps: from 1 it gives 3, so damage is 20
  // + 2 * 5 = 30.
  info.LevelUp(3);
  EXPECT_EQ(info.level, 3);
  EXPECT_EQ(info.Damage, 30);
}

TEST_F(TrainHeadSkillTest, VolleyFansOutFromTheShootPointsForwardAxis) {
  struct Case {
    const char* name;
    bool fan;
    float delta;
    std::vector<float> turns;  // degrees from the shoot point's forward axis
  };
  const Case cases[] = {
      {"fan of 10 degrees", true, 10, {0, 10, 20, 30, 40}},
      {"no fan: every shot straight ahead", false, 10, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrainHeadSkill* skill = MakeSkill(Firework(), false, [&](TrainHeadSkill& s) {
      // Despite the name nothing is random here: shot i turns by i * spawnDeltaAngle, so the third
      // of the fan points at 30 + 2 * 10 = 50 degrees. With the flag off the delta is ignored.
      s.IsRandomAngle = c.fan;
      s.spawnDeltaAngle = c.delta;
    });
    launches.clear();
    flashes.clear();
    skill->DealDamage();

    ASSERT_EQ(launches.size(), c.turns.size());
    const glm::vec3 start = skill->shootPoint->Position();
    EXPECT_NEAR(glm::distance(skill->AttackPoint(), start), 0, EPS);
    for (std::size_t i = 0; i < launches.size(); ++i) {
      SCOPED_TRACE(i);
      const glm::vec3 dir = Yaw(30 + c.turns[i]);  // the shoot point itself faces 30°
      const Projectile3D& p = *launches[i].shot;
      ASSERT_TRUE(p.projectileInfo);
      const ProjectileInfo& info = *p.projectileInfo;
      EXPECT_NEAR(glm::distance(info.startPos, start), 0, EPS);
      // With no target the aim point lies one attack range, 12 units, along the shot's direction.
      // That distance multiplies any rounding in the angle, so the tolerance is wider than for the
      // start point.
      EXPECT_NEAR(glm::distance(info.targetPos, start + dir * 12.f), 0, 1e-3f);
      EXPECT_NEAR(glm::distance(p.moveControl->moveDirection, dir), 0, 1e-3f);
      EXPECT_EQ(info.target.Get(), nullptr);
      EXPECT_EQ(info.damageDealer.Get(), static_cast<IDamageDealer*>(skill));
      EXPECT_EQ(info.moveType, ProjectileMoveType::Straight);
      EXPECT_FLOAT_EQ(info.damage, 20);
      EXPECT_EQ(info.targetTag, "Enemy");
      EXPECT_EQ(info.targetLayerMask, 128);
      EXPECT_NEAR(p.GetTransform().LocalScale().x, 1, EPS);
      EXPECT_EQ(launches[i].shot->GetTransform().Parent(), nullptr);
    }
    // All at once: the muzzle plays once, at the shoot point.
    EXPECT_EQ(skill->MuzzlePlayCount(), 1u);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_NEAR(glm::distance(flashes[0].position, start), 0, EPS);
  }
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(TrainHeadSkillTest, SequenceOfFourSpansPointNineSecondsAndFlashesForEachShot) {
  TrainHeadSkillData data = Firework();
  data.ProjectileCount = 4;
  TrainHeadSkill* skill = MakeSkill(data, false, [](TrainHeadSkill& s) { s.spawnProjectileInSequence = true; });
  EXPECT_FLOAT_EQ(skill->spawnInterval, 0.3f);  // the default
  Run(0.5f);
  skill->DealDamage();
  ASSERT_EQ(launches.size(), 1u);  // the first goes out at once
  EXPECT_TRUE(skill->IsVolleyRunning());
  // The last shot is due 3 * 0.3 = 0.9 s after the first, so this also leaves time for an unwanted
  // fifth to appear.
  Run(1.5f);

  ASSERT_EQ(launches.size(), 4u);
  EXPECT_FALSE(skill->IsVolleyRunning());
  for (std::size_t i = 1; i < launches.size(); ++i) {
    EXPECT_NEAR(launches[i].time - launches[0].time, 0.3 * static_cast<double>(i), 1e-3) << "shot " << i;
  }
  EXPECT_EQ(skill->MuzzlePlayCount(), 4u);
  ASSERT_EQ(flashes.size(), 4u);
  for (std::size_t i = 0; i < flashes.size(); ++i) EXPECT_NEAR(flashes[i].time, launches[i].time, 1e-6);
}

TEST_F(TrainHeadSkillTest, NoneNeverFires) {
  struct Case {
    const char* name;
    float atkSpeed;
    int count;
  };
  // A None head usually has no speed at all; one with authored numbers stays silent too.
  const Case cases[] = {{"empty data", 0, 0}, {"with numbers", 4, 5}};
  MakeZombie({0, 0, 5});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrainHeadSkillData data = Firework();
    data.Skill = TrainHeadSkillType::None;
    data.AtkSpeed = c.atkSpeed;
    data.ProjectileCount = c.count;
    TrainHeadSkill* skill = MakeSkill(data, true);
    Run(3.f);
    // The timer had its chance above; these two calls go straight at the firing path, which must
    // refuse as well.
    skill->Attack();
    skill->DealDamage();
    Run(0.5f);
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(skill->MuzzlePlayCount(), 0u);
    EXPECT_EQ(skill->target.Get(), nullptr);
    skill->SetFire(false);
  }
  // A None head with zero attack speed is valid data; the same zero on a Firework head is reported
  // as an error in a later test.
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(TrainHeadSkillTest, AttackSpeedQuarterFiresOneVolleyEveryFourSecondsOnlyWithAZombieInRange) {
  struct Case {
    const char* name;
    bool zombie;
    glm::vec3 at;
    int layer;
    std::size_t volleys;
  };
  // Three volleys fit in 12.5 s, at about 4, 8 and 12. The zombie at (4, 0, 4) is about 5.7 away,
  // and the surface of the one at 13 still lies at 12.5. The ally keeps the Enemy tag, so its
  // layer alone rules it out.
  const Case cases[] = {
      {"zombie in range", true, {4, 0, 4}, 7, 3},
      {"no zombie", false, {}, 7, 0},
      {"zombie beyond the range", true, {0, 0, 13}, 7, 0},
      {"ally in range", true, {4, 0, 4}, 6, 0},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier heads and zombies stay in the scene; 100 units between cases keeps them beyond the
    // range of 12.
    x += 100;
    if (c.zombie) MakeZombie(c.at + glm::vec3(x, 0, 0), "Enemy", c.layer);
    TrainHeadSkillData data = Firework();
    data.AtkSpeed = 0.25f;
    data.ProjectileCount = 1;
    TrainHeadSkill* skill = MakeSkill(data, true);
    skill->GetTransform().SetPosition({x, 0, 0});
    EXPECT_FLOAT_EQ(skill->shootInterval, 4);
    launches.clear();
    const double begin = eng.GetTime().TimeSinceStart();
    Run(12.5f);
    ASSERT_EQ(launches.size(), c.volleys);
    EXPECT_EQ(skill->MuzzlePlayCount(), c.volleys);
    if (!launches.empty()) {
      // The first volley waits a whole interval too, 1 / 0.25 = 4 s, although the zombie is there
      // from the start.
      EXPECT_GE(launches[0].time - begin, 4 - EPS);
    }
    for (std::size_t i = 1; i < launches.size(); ++i) {
      const double gap = launches[i].time - launches[i - 1].time;
      EXPECT_GE(gap, 4 - EPS) << "volley " << i;
      EXPECT_LE(gap, 4 + FRAME + EPS) << "volley " << i;
    }
    skill->SetFire(false);
  }
}

TEST_F(TrainHeadSkillTest, InBossHuntEveryShotIsTraceable) {
  struct Case {
    GameMode mode;
    ProjectileMoveType headMove;
    ProjectileMoveType expected;
  };
  const Case cases[] = {
      {GameMode::Normal, ProjectileMoveType::Straight, ProjectileMoveType::Straight},
      {GameMode::Normal, ProjectileMoveType::Curve, ProjectileMoveType::Curve},
      {GameMode::BossHunt, ProjectileMoveType::Straight, ProjectileMoveType::Traceable},
      {GameMode::BossHunt, ProjectileMoveType::Curve, ProjectileMoveType::Traceable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.headMove));
    SetCurrentGameMode(c.mode);
    TrainHeadSkill* skill = MakeSkill(Firework(), false, [&](TrainHeadSkill& s) { s.projectileMove = c.headMove; });
    launches.clear();
    skill->DealDamage();
    ASSERT_EQ(launches.size(), 5u);
    // There is no enemy in the scene, so the move type follows from mode and head alone, not from
    // having a target.
    for (const Launch& l : launches) EXPECT_EQ(l.shot->projectileInfo->moveType, c.expected);
  }
}

TEST_F(TrainHeadSkillTest, WithAnAnimatorTheVolleyStartsOnTheHitFrame) {
  MakeZombie({3, 0, 3});
  TrainHeadSkillData data = Firework();
  data.AtkSpeed = 0.5f;  // an attack 2 s after the start
  data.ProjectileCount = 3;
  TrainHeadSkill* skill = MakeSkill(data, true, [&](TrainHeadSkill& s) {
    s.animator = s.GetGameObject().AddComponent<engine::Animator>(HeadController(true));
  });
  ASSERT_TRUE(skill->AttackWaitsForHitFrame());

  double attackAt = -1;
  // The time limit ends the loop if no shot ever comes, so the asserts after it fail instead of
  // the test hanging.
  while (launches.empty() && eng.GetTime().TimeSinceStart() < 4) {
    eng.Step(FRAME);
    if (attackAt < 0 && skill->animator->IsInState("Attack")) {
      attackAt = eng.GetTime().TimeSinceStart();
      EXPECT_TRUE(launches.empty()) << "the volley waits for the hit frame";
    }
  }
  ASSERT_GT(attackAt, 2 - EPS);
  ASSERT_EQ(launches.size(), 3u);
  EXPECT_GE(launches[0].time - attackAt, 0.4 - FRAME - EPS);
  EXPECT_LE(launches[0].time - attackAt, 0.4 + FRAME + EPS);
  EXPECT_EQ(skill->MuzzlePlayCount(), 1u);

  // Fire switched off while the clip plays: its hit frame sends nothing.
  Run(1.8f);
  // The first volley left at about 2.4 s, so it is now about 4.2: the second attack began near 4
  // and its hit frame is due near 4.4. Without this check, silence could simply mean that no
  // attack was under way.
  ASSERT_TRUE(skill->animator->IsInState("Attack"));
  skill->SetFire(false);
  Run(1.f);
  EXPECT_EQ(launches.size(), 3u);
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(TrainHeadSkillTest, AnAnimatorWithoutTheHitEventFiresOnTheAttackItself) {
  MakeZombie({3, 0, 3});
  TrainHeadSkill* skill = MakeSkill(Firework(), true, [&](TrainHeadSkill& s) {
    s.animator = s.GetGameObject().AddComponent<engine::Animator>(HeadController(false));
  });
  EXPECT_FALSE(skill->AttackWaitsForHitFrame());
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Warning, "fires on the attack itself"));
  // Attacks come once a second, so the volley is out at about 1 s. Waiting for a hit frame 0.4 s
  // into the clip would put it at 1.4, after this run ends.
  Run(1.05f);
  EXPECT_EQ(launches.size(), 5u);
}

TEST_F(TrainHeadSkillTest, SwitchingFireOffEndsAVolleyInSequenceAndResetClearsEverything) {
  engine::GameObject& train = eng.CreateGameObject("train");
  FakeZombie* z = MakeZombie({3, 0, 3});
  TrainHeadSkill* skill = MakeSkill(Firework(), true, [](TrainHeadSkill& s) { s.spawnProjectileInSequence = true; });
  skill->GetTransform().SetParent(&train.GetTransform());
  skill->SetMoving(true);
  while (launches.empty() && eng.GetTime().TimeSinceStart() < 2) eng.Step(FRAME);
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(skill->target.Get(), z);
  Run(0.35f);
  ASSERT_EQ(launches.size(), 2u);

  skill->SetFire(false);
  EXPECT_FALSE(skill->IsVolleyRunning());
  Run(2.f);
  // Three shots were still owed, the last due 1.2 s after the first, so 2 s would have shown them
  // all.
  EXPECT_EQ(launches.size(), 2u);

  // The timer stood still while fire was off; the next volley comes when it runs out.
  skill->SetFire(true);
  // About 0.35 of the 1 s interval had passed before the pause, so some 0.65 is left. The new
  // volley's first shot falls inside this 0.8 s and its second, 0.3 s later, does not. A restarted
  // timer would give no shot, and one that ran on during the pause would give more.
  Run(0.8f);
  ASSERT_EQ(launches.size(), 3u);
  // The third shot opened a new volley of five, so the reset has to stop one in progress as well
  // as clear target and parent.
  skill->ResetInfo();
  EXPECT_FALSE(skill->isMoving);
  EXPECT_EQ(skill->GetTransform().Parent(), nullptr);
  EXPECT_EQ(skill->target.Get(), nullptr);
  EXPECT_FALSE(skill->IsVolleyRunning());
}

TEST_F(TrainHeadSkillTest, PrefersABossAndDropsItsTargetOnlyWhenThatOneDiesOrTheBattleStops) {
  // Both are on the enemy layer, but only this one is within range 12; the other serves as a death
  // that must not concern the skill.
  Agent* near = MakeAgent({0, 0, 5});
  Agent* elsewhere = MakeAgent({0, 0, 40});
  TrainHeadSkill* skill = MakeSkill(Firework(), false);
  skill->FindTarget();
  ASSERT_EQ(skill->target.Get(), static_cast<IDamageable*>(near->damageable));

  AgentDeadEvent death;
  death.deadAgent = elsewhere;
  death.Trigger();
  EXPECT_EQ(skill->target.Get(), static_cast<IDamageable*>(near->damageable));
  death.deadAgent = near;
  death.Trigger();
  EXPECT_EQ(skill->target.Get(), nullptr);

  // The death was only announced: near still stands there and can be found again, which gives the
  // stop event a target to clear.
  skill->FindTarget();
  ASSERT_NE(skill->target.Get(), nullptr);
  StopBattleEvent stop;
  stop.Trigger();
  EXPECT_EQ(skill->target.Get(), nullptr);

  FakeZombie* boss = MakeZombie({-3, 0, 3}, "BossEnemy");
  skill->FindTarget();
  EXPECT_EQ(skill->target.Get(), boss);
  // Nothing in range any more: the old target stays.
  boss->GetTransform().SetPosition({0, 0, 60});
  near->GetTransform().SetPosition({0, 0, 70});
  skill->FindTarget();
  EXPECT_EQ(skill->target.Get(), boss);
}

TEST_F(TrainHeadSkillTest, RealDamageFollowsBonusesAndAoeShotsExplode) {
  TrainHeadSkillData data = Firework();
  data.DmgType = DamageType::Aoe;
  data.AoeRange = 2.5f;
  data.ProjectileCount = 1;
  TrainHeadSkill* skill = MakeSkill(data, false);
  EXPECT_FLOAT_EQ(skill->realDamage, 20);

  auto& bonus = BonusStatCalculator::Instance();
  bonus.bonusStatMultipliers[BonusStatType::Attack] = 1.5f;
  EXPECT_FLOAT_EQ(skill->realDamage, 20);  // until the change is announced
  AttackBonusUpdateEvent attack;
  attack.Trigger();
  EXPECT_FLOAT_EQ(skill->realDamage, 30);
  bonus.bonusStatMultipliers[BonusStatType::Attack] = 3.f;
  BoosterStatusChange booster;
  booster.enableStatus = true;
  booster.Trigger();
  // 3 * 20, not 3 * 30: the multiplier applies to the level's damage, so repeated updates do not
  // build on each other. Either event makes the skill take up the calculator's current value.
  EXPECT_FLOAT_EQ(skill->realDamage, 60);

  std::vector<float> dealt;
  skill->onDealDamage.Add([&](IDamageable* t, float d) {
    // No target was found beforehand, so the callback reports the volley with a null one; a
    // listener must cope with that.
    EXPECT_EQ(t, nullptr);
    dealt.push_back(d);
  });
  skill->DealDamage();
  ASSERT_EQ(launches.size(), 1u);
  const Projectile3D& p = *launches[0].shot;
  EXPECT_TRUE(HasAbility(p.projectileAbility, ProjectileAbilityType::Exploding));
  EXPECT_FLOAT_EQ(p.projectileInfo->explodeRadius, 2.5f);
  EXPECT_FLOAT_EQ(p.projectileInfo->damage, 60);
  EXPECT_EQ(dealt, std::vector<float>{60});
}

TEST_F(TrainHeadSkillTest, DataMistakesAreReportedAndFireNothing) {
  struct Case {
    const char* name;
    float atkSpeed;
    const char* projectile;  // null: no template at all
    const char* error;
  };
  const Case cases[] = {
      {"no attack speed", 0, ROCKET, "attack speed that is not a positive number"},
      {"no projectile", 1, nullptr, "no projectile template"},
      {"unknown projectile", 1, "no_such_rocket", "could not spawn its projectile \"no_such_rocket\""},
  };
  // In range, so a head with good data would have fired; the missing shots come from the bad field
  // alone.
  MakeZombie({3, 0, 3});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrainHeadSkillData data = Firework();
    data.AtkSpeed = c.atkSpeed;
    TrainHeadSkill* skill = MakeSkill(data, true, [&](TrainHeadSkill& s) {
      s.projectile = c.projectile ? Prefab<Projectile3D>(c.projectile) : Prefab<Projectile3D>();
    });
    Run(1.2f);
    EXPECT_TRUE(launches.empty());
    EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Error, c.error)) << ErrorTexts();
    skill->SetFire(false);
  }
}

TEST(TrainHeadSkillInfo, DescriptionShowsCountLevelDamageAndSecondsBetweenVolleys) {
  TrainHeadSkillData data;
  data.Description = "Fires {0} fireworks of {1} damage every {2} s {{boom}}";
  data.ProjectileCount = 3;
  data.BaseDamage = 40;
  data.DmgIncreaseByLevelUp = 10;
  struct Case {
    float atkSpeed;
    int level;
    const char* shown;
  };
  const Case cases[] = {
      {0.25f, 1, "Fires 3 fireworks of 40 damage every 4 s {boom}"},
      {0.3f, 3, "Fires 3 fireworks of 60 damage every 3 s {boom}"},   // 3.33 s cut to whole seconds
      {4.f, 1, "Fires 3 fireworks of 40 damage every 0.25 s {boom}"},  // faster than one a second
  };
  for (const Case& c : cases) {
    // Damage is taken at the level, 40 + 2 * 10 = 60 for level 3. The interval is 1 / AtkSpeed,
    // and doubled braces come out as single ones.
    data.AtkSpeed = c.atkSpeed;
    EXPECT_EQ(TrainHeadSkillInfo(data, c.level).GetDescription(), c.shown) << c.atkSpeed;
  }
}

}  // namespace
