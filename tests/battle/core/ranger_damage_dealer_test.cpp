/*
 * Fires an archer's ranged attack and checks both the shot and what the archer reports about it.
 * The fixture sets up the pool and tick managers first, then an enemy agent with a muzzle and an
 * arrow template, and the tests drive it through DealDamage or straight through ShootProjectile.
 * With a target, the engine is stepped until the arrow hits a recording soldier; without one, many
 * random aim points are sampled.
 */
#include "battle/core/agent_ranger_damage_dealer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "battle/core/agent.h"
#include "battle/core/projectile3d.h"
#include "core/pool/fast_pool_manager.h"
#include "core/pool/pool_template.h"
#include "core/tick/tick_manager.h"
#include "engine/engine.h"
#include "engine/engine_fixture.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

using namespace Kestrel::Core::Runtime;

namespace {

constexpr int ALLY = 6;
constexpr int ENEMY = 7;

// Stores each hit at the same index in damages and dealers, so an amount can be tied to its
// source. IsDead stays false however often it is hit.
class CountingTarget : public engine::Component, public IDamageable {
 public:
  void TakeDamage(float damage, IDamageDealer* dealer) override {
    damages.push_back(damage);
    dealers.push_back(dealer);
  }
  engine::Transform* TargetPoint() override { return &GetTransform(); }
  bool IsDead() const override { return false; }
  std::vector<float> damages;
  std::vector<IDamageDealer*> dealers;
};

class RangerTest : public EngineTest {
 protected:
  RangerTest() {
    eng.CreateGameObject("pools").AddComponent<FastPoolManager>();
    eng.CreateGameObject("ticks").AddComponent<TickManager>();

    engine::GameObject& go = eng.CreateGameObject("archer");
    // Kept inactive while the components, shootPoint and projectile are set, and switched on only
    // once they are in place.
    go.SetActive(false);
    go.SetLayer(ENEMY);
    go.GetTransform().SetPosition({2, 0, 3});
    go.AddComponent<engine::SphereCollider>();
    go.AddComponent<AgentDamageable>();
    ranger = go.AddComponent<AgentRangerDamageDealer>();
    agent = go.AddComponent<Agent>();
    engine::GameObject& muzzle = eng.CreateGameObject("muzzle", go.GetTransform());
    // The archer stands unrotated at (2, 0, 3), so this offset puts the muzzle at (2, 1.5, 3.5) in
    // the world.
    muzzle.GetTransform().SetLocalPosition({0, 1.5f, 0.5f});
    ranger->shootPoint = &muzzle.GetTransform();
    ranger->projectileMoveType = ProjectileMoveType::Traceable;
    ranger->projectile = Prefab<Projectile3D>(PoolTemplate::FromBuilder("arrow", [](engine::GameObject& arrow) {
      arrow.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
      auto* col = arrow.AddComponent<engine::SphereCollider>();
      col->SetIsTrigger(true);
      col->SetRadius(0.2f);
      arrow.AddComponent<Projectile3D>()->speed = 15;
    }));
    go.SetActive(true);

    // A mask holds one bit per layer: 1 << 6 is 64, which leaves out the archer's own layer 7.
    agent->targetLayerMask = 1 << ALLY;
    agent->targetTag = "Ally";
    AgentInfo info;
    info.Hp = 100;
    info.AttackType = AttackType::Ranger;
    info.Damage = 17;
    agent->SetInfo(TeamType::Enemy, info);
    ranger->onDealDamage.Add([this](IDamageable* t, float d) { dealt.emplace_back(t, d); });
  }

  CountingTarget* MakeTarget(glm::vec3 at) {
    engine::GameObject& go = eng.CreateGameObject("soldier");
    go.SetLayer(ALLY);
    go.GetTransform().SetPosition(at);
    go.AddComponent<engine::SphereCollider>();
    return go.AddComponent<CountingTarget>();
  }

  Agent* agent = nullptr;
  AgentRangerDamageDealer* ranger = nullptr;
  std::vector<std::pair<IDamageable*, float>> dealt;
};

TEST_F(RangerTest, AttackPointIsTheShootPoint) {
  const glm::vec3 p = ranger->AttackPoint();
  EXPECT_FLOAT_EQ(p.x, 2.f);
  EXPECT_FLOAT_EQ(p.y, 1.5f);
  EXPECT_FLOAT_EQ(p.z, 3.5f);
}

TEST_F(RangerTest, ShotAtTheTargetCarriesTheAgentsDamageAndLands) {
  CountingTarget* soldier = MakeTarget({2, 1.5f, 12});
  agent->TargetEnemy = soldier;
  ranger->DealDamage();
  // No step has run yet, so the report comes with the shot, not with the hit.
  ASSERT_EQ(dealt.size(), 1u);
  EXPECT_EQ(dealt[0].first, soldier);
  EXPECT_FLOAT_EQ(dealt[0].second, 17.f);

  std::vector<Projectile3D*> shots = eng.FindObjectsOfType<Projectile3D>();
  ASSERT_EQ(shots.size(), 1u);
  const ProjectileInfo& info = *shots[0]->projectileInfo;
  EXPECT_EQ(info.moveType, ProjectileMoveType::Traceable);
  EXPECT_EQ(info.target.Get(), soldier);
  EXPECT_EQ(info.damageDealer.Get(), ranger);
  EXPECT_FLOAT_EQ(info.damage, 17.f);
  EXPECT_EQ(info.targetLayerMask, 1 << ALLY);
  EXPECT_EQ(info.targetTag, "Ally");
  EXPECT_FLOAT_EQ(info.startPos.z, 3.5f);

  // From z 3.5 to z 12 is 8.5 units, at most about 0.57 s at speed 15, and 60 steps allow 1.2 s.
  // The bound makes a miss fail below instead of looping forever.
  for (int i = 0; i < 60 && soldier->damages.empty(); ++i) eng.Step(0.02f);
  ASSERT_EQ(soldier->damages.size(), 1u);
  EXPECT_FLOAT_EQ(soldier->damages[0], 17.f);
  EXPECT_EQ(soldier->dealers[0], ranger);
}

TEST_F(RangerTest, WithoutATargetItShootsTenToNineteenUnitsAheadOnBothAxes) {
  agent->TargetEnemy = nullptr;
  ranger->DealDamage();
  ASSERT_EQ(dealt.size(), 1u);
  EXPECT_EQ(dealt[0].first, nullptr);

  const glm::vec3 start = ranger->AttackPoint();
  std::vector<int> xs, zs;
  // If the ten values are equally likely, 200 draws miss a given one with a chance of 0.9^200,
  // under one in a billion, so both 10 and 19 can be expected to turn up.
  for (int i = 0; i < 200; ++i) {
    Projectile3D* shot = ranger->ShootProjectile(nullptr);
    ASSERT_NE(shot, nullptr);
    const glm::vec3 offset = shot->projectileInfo->targetPos - start;
    EXPECT_FLOAT_EQ(offset.y, 0.f);
    EXPECT_FLOAT_EQ(offset.x, std::round(offset.x));
    EXPECT_FLOAT_EQ(offset.z, std::round(offset.z));
    // The cast cuts off fractions. Whole offsets added to 2 and 3.5 are exact in float, so a 13
    // does not come back as 12.
    xs.push_back(static_cast<int>(offset.x));
    zs.push_back(static_cast<int>(offset.z));
    const glm::vec3 d = shot->moveControl->moveDirection;
    // Two unit vectors have a dot product of 1 only when they point the same way, so the arrow
    // must fly at its targetPos.
    EXPECT_NEAR(glm::dot(d, glm::normalize(offset)), 1.f, 1e-5f);
  }
  for (const auto* v : {&xs, &zs}) {
    EXPECT_EQ(*std::min_element(v->begin(), v->end()), 10);
    EXPECT_EQ(*std::max_element(v->begin(), v->end()), 19);
  }
  EXPECT_NE(xs, zs) << "the two offsets are drawn independently";
}

TEST_F(RangerTest, WithoutAProjectileTemplateItReportsAndFiresNothing) {
  // An empty Prefab replaces the one from the fixture; the call must give null and log exactly one
  // error.
  ranger->projectile = Prefab<Projectile3D>();
  EXPECT_EQ(ranger->ShootProjectile(nullptr), nullptr);
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Error, "has no projectile template"), 1u);
}

}  // namespace
