/*
 * Checks what follows when an agent is hit: refusal of bad damage, critical rolls, the floating
 * number, loss of health and a death that counts once. The fixture builds pooled zombies, and
 * tests hit them directly through TakeDamage or through another agent's melee dealer. Results come
 * back through the agent's callbacks, through the global AgentDeadEvent that the fixture collects
 * in deaths, and through effects and log entries. Critical settings sit in a singleton, so tests
 * that compare damage set them before the first hit. Dead agents return to their pool instead of
 * being destroyed, so their pointers are still read afterwards.
 */
#include "battle/core/agent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/battle_test_support.h"
#include "battle/effects/fly_text_vfx.h"
#include "battle/effects/particle_emitter.h"
#include "battle/effects/vfx.h"
#include "battle/effects/world_text.h"
#include "core/events/event_manager.h"
#include "core/pool/pool_template.h"
#include "core/tick/tick_group_id.h"
#include "engine/physics/collider.h"
#include "progression/bonus_stat_calculator.h"

namespace {

using Kestrel::Core::Runtime::EventManager;
using Kestrel::Core::Runtime::PoolTemplate;

constexpr int ENEMY_LAYER = 7;
const glm::vec3 HEAD_OFFSET{0.f, 1.5f, 0.f};
const glm::vec4 DAMAGE_COLOR{1.f, 0.2f, 0.1f, 1.f};
constexpr float TEXT_FONT_SIZE = 6.f;

// A pooled zombie-like agent: collider, damageable with a head as its target point, a melee
// dealer and the agent, with a critical effect and a damage text template.
class AgentTest : public battle_test::BattleTest {
 protected:
  // The zombie builder reads critTemplate and textTemplate through this, so both are assigned
  // before zombieTemplate is made.
  AgentTest() {
    critTemplate = PoolTemplate::FromBuilder("crit", [](engine::GameObject& go) {
      go.AddComponent<ParticleEmitter>();
      go.AddComponent<Vfx>();
    });
    textTemplate = PoolTemplate::FromBuilder("damage_text", [](engine::GameObject& go) {
      go.AddComponent<WorldText>()->fontSize = TEXT_FONT_SIZE;
      go.AddComponent<FlyTextVfx>();
    });
    zombieTemplate = PoolTemplate::FromBuilder("zombie", [this](engine::GameObject& go) {
      go.SetLayer(ENEMY_LAYER);
      go.AddComponent<engine::SphereCollider>();
      engine::GameObject& head = eng.CreateGameObject("head", go.GetTransform());
      // The head is a child with a local offset, so it follows the zombie: spawned at (4, 0, 2),
      // its head is at (4, 1.5, 2).
      head.GetTransform().SetLocalPosition(HEAD_OFFSET);
      auto* damageable = go.AddComponent<AgentDamageable>();
      damageable->targetPoint = &head.GetTransform();
      damageable->critVfx = critTemplate;
      damageable->damageTxt = textTemplate;
      damageable->damageColor = DAMAGE_COLOR;
      go.AddComponent<AgentDamageDealer>();
      // The agent goes on after the two parts it looks for; AgentWithoutItsPartsSaysSo shows the
      // errors it logs when they are absent.
      go.AddComponent<Agent>();
    });
    // Registered with the fixture as key, the same key the destructor uses. The death is stored
    // before onDeath runs, so a test's hook already finds it in deaths.
    EventManager::Instance().AddListener<AgentDeadEvent>(this, [this](AgentDeadEvent& e) {
      deaths.push_back(e.deadAgent);
      if (onDeath) onDeath(e);
    });
  }
  // The event manager is a singleton and the listener captures this, so leaving it registered
  // would let a later death call into a destroyed fixture.
  ~AgentTest() override { EventManager::Instance().RemoveListener<AgentDeadEvent>(this); }

  // Spawns from the pool and then hands over fresh stats, the order a reused copy needs to lose
  // the health of its former life. The null check uses EXPECT because gtest's ASSERT macros cannot
  // be used in a function that returns a value.
  Agent* SpawnZombie(float hp, glm::vec3 at = glm::vec3(0.f), float damage = 10.f) {
    Agent* agent = Spawn<Agent>(zombieTemplate, at);
    EXPECT_NE(agent, nullptr);
    if (!agent) return nullptr;
    AgentInfo info;
    info.Hp = hp;
    info.Damage = damage;
    info.AttackRange = 2.5f;
    agent->SetInfo(TeamType::Enemy, info);
    return agent;
  }

  BonusStatCalculator& Bonus() { return BonusStatCalculator::Instance(); }
  // The rate is compared with a draw of 0..99, and a draw equal to it still counts. The percentage
  // is added on top of the hit: with 50, a hit of 10 becomes 15.
  void SetCritical(float rate, float damagePercent) {
    Bonus().bonusStatMultipliers[BonusStatType::CriticalRate] = rate;
    Bonus().bonusStatMultipliers[BonusStatType::CriticalDmg] = damagePercent;
  }
  // No draw of 0..99 is at or below a negative rate.
  void NoCritical() { SetCritical(-1.f, 50.f); }

  template <class T>
  std::vector<T*> Active() {
    // Copies resting in a pool are not found, so an empty result means that nothing was spawned or
    // that it has all gone home.
    return eng.FindObjectsOfType<T>();
  }

  PoolTemplate critTemplate;
  PoolTemplate textTemplate;
  PoolTemplate zombieTemplate;
  // In the order the events came. An agent that is reused and dies again appears twice.
  std::vector<Agent*> deaths;
  std::function<void(AgentDeadEvent&)> onDeath;
};


// A dealer that is not an agent (a gun, a shot whose shooter is gone).
class StubDealer : public IDamageDealer {
 public:
  glm::vec3 AttackPoint() override { return glm::vec3(0.f); }
  std::string_view TargetTag() const override { return "Enemy"; }
  int TargetLayerMask() const override { return 1 << ENEMY_LAYER; }
};

}  // namespace

// --- damage text -------------------------------------------------------------------------------

TEST_F(AgentTest, DamageTextShowsShortFormAboveFullNumberLimitAndCutsFractions) {
  UseGameConfig()->showDamageTxt = true;
  NoCritical();
  struct Case {
    float damage;
    const char* text;
  };
  // 12000 is divided by 1000 and gets the K, while 9999 is still written in full. Fractions are
  // cut, not rounded: 250.9 gives 250, 10000.5 gives 10 K, and 0.6 gives 0 but keeps its minus
  // sign.
  const Case cases[] = {{12000.f, "-12 K"}, {9999.f, "-9999"}, {250.9f, "-250"}, {0.6f, "-0"}, {10000.5f, "-10 K"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    // Health far above the largest hit keeps the zombie alive, so no case mixes a death into the
    // text check.
    Agent* zombie = SpawnZombie(1e9f, {4.f, 0.f, 2.f});
    zombie->damageable->TakeDamage(c.damage, nullptr);
    const auto texts = Active<FlyTextVfx>();
    ASSERT_EQ(texts.size(), 1u);
    const WorldText& text = *texts[0]->text;
    EXPECT_EQ(text.text, c.text);
    EXPECT_EQ(text.color, DAMAGE_COLOR);
    EXPECT_FLOAT_EQ(text.fontSize, TEXT_FONT_SIZE);
    // At the head, where the hit landed.
    EXPECT_FLOAT_EQ(texts[0]->GetTransform().Position().x, 4.f);
    EXPECT_NEAR(texts[0]->GetTransform().Position().y, HEAD_OFFSET.y, 0.05f);
    // Let it fly home before the next case.
    Advance(1.1);
    // The next case expects exactly one text, so this one must be back in its pool first.
    EXPECT_TRUE(Active<FlyTextVfx>().empty());
  }
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(AgentTest, NoDamageTextWhenSwitchedOffOrWithoutGameManager) {
  NoCritical();
  Agent* zombie = SpawnZombie(100.f);
  zombie->damageable->TakeDamage(5.f, nullptr);  // defaults: off
  EXPECT_TRUE(Active<FlyTextVfx>().empty());
  // The first hit ran with no game config in place; from here one exists and the switch alone
  // keeps the text away.
  UseGameConfig()->showDamageTxt = false;
  zombie->damageable->TakeDamage(5.f, nullptr);
  EXPECT_TRUE(Active<FlyTextVfx>().empty());
  // Both hits still count without a text: 100 - 5 - 5 = 90.
  EXPECT_FLOAT_EQ(zombie->info.Hp, 90.f);
}

TEST_F(AgentTest, DamageTextCarriesTheCriticalDamage) {
  UseGameConfig()->showDamageTxt = true;
  // Draws stop at 99, so a rate of 99 makes the critical hit certain. The text must show the
  // raised value: 200 plus 50 percent is 300.
  SetCritical(99.f, 50.f);
  Agent* zombie = SpawnZombie(1e6f);
  zombie->damageable->TakeDamage(200.f, nullptr);
  const auto texts = Active<FlyTextVfx>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text->text, "-300");
}

// --- health and death --------------------------------------------------------------------------

TEST_F(AgentTest, OverkillLeavesZeroHpAndKillsOnce) {
  NoCritical();
  Agent* zombie = SpawnZombie(10.f, {1.f, 0.f, 3.f});
  // Kept in a local because it is used again after the death; the component stays valid while the
  // zombie rests in its pool.
  AgentDamageable* body = zombie->damageable;
  std::vector<float> taken;
  std::vector<glm::vec3> deadAt;
  body->onTakeDamage.Add([&](IDamageDealer*, float d) { taken.push_back(d); });
  body->onDead.Add([&](glm::vec3 p) { deadAt.push_back(p); });
  StubDealer dealer;
  IDamageDealer* lastDealer = nullptr;
  body->onTakeDamage.Add([&](IDamageDealer* d, float) { lastDealer = d; });

  body->TakeDamage(25.f, &dealer);
  // 10 - 25 is held at exactly 0, which is why this is an exact comparison.
  EXPECT_EQ(zombie->info.Hp, 0.f);
  EXPECT_EQ(lastDealer, &dealer);
  EXPECT_EQ(body->damageDealer, &dealer);
  // A second shot of the same frame finds it dead already.
  body->TakeDamage(25.f, &dealer);
  EXPECT_EQ(zombie->info.Hp, 0.f);

  // The callback reports the 25 that was dealt, not the 10 that was left to lose, and the shot at
  // the dead zombie adds no entry.
  EXPECT_EQ(taken, std::vector<float>{25.f});
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0], zombie);
  ASSERT_EQ(deadAt.size(), 1u);
  EXPECT_FLOAT_EQ(deadAt[0].x, 1.f);
  // The dead position is that of the target point, so it lies at head height and not at the
  // zombie's feet.
  EXPECT_FLOAT_EQ(deadAt[0].y, HEAD_OFFSET.y);
  EXPECT_FLOAT_EQ(deadAt[0].z, 3.f);
  EXPECT_FALSE(body->col->Enabled());
  // One more step would bring out a second death event that was merely put off.
  eng.Step(1.f / 60.f);
  EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(AgentTest, ExactKillAndNearKill) {
  NoCritical();
  Agent* exact = SpawnZombie(10.f);
  exact->damageable->TakeDamage(10.f, nullptr);
  // Read before the next spawn: the pool hands out the last returned copy first, so survivor is
  // this same object and gets its health back to 10.
  EXPECT_EQ(exact->info.Hp, 0.f);
  Agent* survivor = SpawnZombie(10.f);
  survivor->damageable->TakeDamage(9.5f, nullptr);
  // Death needs health to reach 0; half a point left keeps the zombie active, with its collider
  // on.
  EXPECT_FLOAT_EQ(survivor->info.Hp, 0.5f);
  EXPECT_TRUE(survivor->GetGameObject().ActiveSelf());
  EXPECT_TRUE(survivor->damageable->col->Enabled());
  EXPECT_EQ(deaths, std::vector<Agent*>{exact});
}

TEST_F(AgentTest, DeathReturnsToPoolBeforeTheEventAndTheDeadPositionComesLast) {
  NoCritical();
  Agent* zombie = SpawnZombie(5.f);
  const auto* pool = PoolOf(zombieTemplate);
  // Taken while the zombie is out, so its return shows as exactly one more.
  const int cachedBefore = pool->Cached();
  std::vector<std::string> order;
  zombie->damageable->onTakeDamage.Add([&](IDamageDealer*, float) { order.push_back("take"); });
  zombie->damageable->onDead.Add([&](glm::vec3) { order.push_back("onDead"); });
  // Runs inside the event, which is the only moment to see what state listeners find the dead
  // agent in.
  onDeath = [&](AgentDeadEvent& e) {
    Agent* dead = e.deadAgent;
    order.push_back(std::string("event") + (dead->GetGameObject().ActiveSelf() ? " active" : " pooled") +
                    (pool->Cached() == cachedBefore + 1 ? " cached" : " not-cached") +
                    (EventManager::Instance().HasListener(dead, &Agent::OnAgentDead) ? " listening" : " deaf"));
  };
  zombie->damageable->TakeDamage(50.f, nullptr);
  // A listener to the event finds the agent already pooled and no longer listening for deaths
  // itself. onDead comes after that, and so passes a position instead of relying on the agent.
  EXPECT_EQ(order, (std::vector<std::string>{"take", "event pooled cached deaf", "onDead"}));
}

TEST_F(AgentTest, TwoHitsInOneFrameThroughDealersRaiseOneDeath) {
  NoCritical();
  Agent* target = SpawnZombie(15.f);
  Agent* a = SpawnZombie(100.f, {0, 0, 1}, 10.f);
  Agent* b = SpawnZombie(100.f, {0, 0, 2}, 10.f);
  a->TargetEnemy = target->damageable;
  b->TargetEnemy = target->damageable;
  a->damageDealer->DealDamage();
  EXPECT_FLOAT_EQ(target->info.Hp, 5.f);
  a->damageDealer->DealDamage();  // kills: both attackers drop the target at once
  // The death event makes agents aiming at the dead one let go inside the same call, with no step
  // in between.
  EXPECT_EQ(a->TargetEnemy, nullptr);
  EXPECT_EQ(b->TargetEnemy, nullptr);
  // Health is already 0, so this late hit must be ignored; otherwise deaths would hold the target
  // twice.
  target->damageable->TakeDamage(10.f, b->damageDealer);  // a shot already on its way
  EXPECT_EQ(deaths, std::vector<Agent*>{target});
}

// --- critical hits -----------------------------------------------------------------------------

TEST_F(AgentTest, CriticalRateZeroStillCritsOnADrawOfZero) {
  SetCritical(0.f, 50.f);
  // At 1e30 neighbouring float values lie far more than 15 apart, so subtracting a hit changes
  // nothing and the zombie survives any number of them.
  Agent* zombie = SpawnZombie(1e30f);
  int normal = 0, critical = 0, other = 0;
  zombie->damageable->onTakeDamage.Add([&](IDamageDealer*, float d) {
    // Exact comparison works because 10 and 15 both have exact float values; anything else lands
    // in other.
    if (d == 10.f) {
      ++normal;
    } else if (d == 15.f) {
      ++critical;
    } else {
      ++other;
    }
  });
  constexpr int HITS = 20000;
  for (int i = 0; i < HITS; ++i) zombie->damageable->TakeDamage(10.f, nullptr);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(normal + critical, HITS);
  // 1 in 100: 200 expected, a seeded run far inside five standard deviations (14 each).
  EXPECT_GE(critical, 130);
  EXPECT_LE(critical, 270);
  // One effect per critical hit. No step runs between the hits, so none of the effects has had
  // time to go home.
  EXPECT_EQ(static_cast<int>(Active<Vfx>().size()), critical);
}

TEST_F(AgentTest, CriticalRate99CritsEveryHitAndShowsTheEffectAtTheHead) {
  SetCritical(99.f, 50.f);
  Agent* zombie = SpawnZombie(1e30f, {2.f, 0.f, -1.f});
  std::vector<float> taken;
  zombie->damageable->onTakeDamage.Add([&](IDamageDealer*, float d) { taken.push_back(d); });
  zombie->damageable->TakeDamage(10.f, nullptr);
  // Looked up after the first hit alone, while the one effect found must belong to it.
  const auto effects = Active<Vfx>();
  ASSERT_EQ(effects.size(), 1u);
  const glm::vec3 at = effects[0]->GetTransform().Position();
  EXPECT_FLOAT_EQ(at.x, 2.f);
  EXPECT_FLOAT_EQ(at.y, HEAD_OFFSET.y);
  EXPECT_FLOAT_EQ(at.z, -1.f);
  for (int i = 0; i < 999; ++i) zombie->damageable->TakeDamage(10.f, nullptr);
  ASSERT_EQ(taken.size(), 1000u);
  // ASSERT stops at the first wrong value instead of printing up to a thousand failures.
  for (float d : taken) ASSERT_EQ(d, 15.f);
}

TEST_F(AgentTest, SameSeedSameCriticalHits) {
  // Reseeds and takes a fresh zombie on each call, so a run does not depend on the draws before
  // it. With these settings a hit reports 1 or, when critical, 2.
  auto run = [this](std::uint64_t seed) {
    eng.GetRandom().Seed(seed);
    SetCritical(30.f, 100.f);
    Agent* zombie = SpawnZombie(1e30f);
    std::vector<float> taken;
    zombie->damageable->onTakeDamage.Add([&](IDamageDealer*, float d) { taken.push_back(d); });
    for (int i = 0; i < 200; ++i) zombie->damageable->TakeDamage(1.f, nullptr);
    return taken;
  };
  EXPECT_EQ(run(7), run(7));
  // With 31 draws in 100 critical, two different sequences of 200 hits are practically certain to
  // differ somewhere.
  EXPECT_NE(run(7), run(8));
}

// --- targets and dealing -----------------------------------------------------------------------

TEST_F(AgentTest, AgentDropsADeadTargetInTheSameFrameOthersKeepTheirs) {
  NoCritical();
  Agent* hunter = SpawnZombie(100.f);
  Agent* prey = SpawnZombie(10.f);
  Agent* other = SpawnZombie(100.f);
  Agent* otherPrey = SpawnZombie(100.f);
  hunter->TargetEnemy = prey->damageable;
  other->TargetEnemy = otherPrey->damageable;
  prey->damageable->TakeDamage(20.f, nullptr);
  EXPECT_EQ(hunter->TargetEnemy, nullptr);
  // The event reaches this agent too, but the dead agent is not its target, so it must keep what
  // it has.
  EXPECT_EQ(other->TargetEnemy, otherPrey->damageable);
}

TEST_F(AgentTest, MeleeDealerHitsItsTargetAndReportsIt) {
  NoCritical();
  Agent* attacker = SpawnZombie(100.f, {1.f, 2.f, 3.f}, 12.f);
  // Set to values other than the enemy ones, so the checks below show that the dealer passes on
  // its agent's own settings.
  attacker->targetTag = "Ally";
  attacker->targetLayerMask = 1 << 6;
  Agent* victim = SpawnZombie(100.f);
  std::vector<std::pair<IDamageable*, float>> dealt;
  attacker->damageDealer->onDealDamage.Add([&](IDamageable* t, float d) { dealt.emplace_back(t, d); });
  IDamageDealer* hitBy = nullptr;
  victim->damageable->onTakeDamage.Add([&](IDamageDealer* d, float) { hitBy = d; });

  attacker->damageDealer->DealDamage();  // no target: nothing
  EXPECT_TRUE(dealt.empty());

  attacker->TargetEnemy = victim->damageable;
  attacker->damageDealer->DealDamage();
  EXPECT_FLOAT_EQ(victim->info.Hp, 88.f);
  EXPECT_EQ(hitBy, attacker->damageDealer);
  ASSERT_EQ(dealt.size(), 1u);
  EXPECT_EQ(dealt[0].first, victim->damageable);
  EXPECT_EQ(dealt[0].second, 12.f);

  AgentDamageDealer& dealer = *attacker->damageDealer;
  const glm::vec3 attackPoint = dealer.AttackPoint();
  EXPECT_FLOAT_EQ(attackPoint.x, 1.f);
  // The attack point is one unit above the agent's root, 2 + 1 = 3, and not at the head, which
  // would give 3.5.
  EXPECT_FLOAT_EQ(attackPoint.y, 3.f);
  EXPECT_FLOAT_EQ(attackPoint.z, 3.f);
  EXPECT_EQ(dealer.TargetTag(), "Ally");
  EXPECT_EQ(dealer.TargetLayerMask(), 1 << 6);
  EXPECT_FLOAT_EQ(dealer.AttackRange(), 2.5f);
}

TEST_F(AgentTest, KillingBlowStillReportsTheTargetItHit) {
  NoCritical();
  Agent* attacker = SpawnZombie(100.f, {}, 50.f);
  Agent* victim = SpawnZombie(20.f);
  std::vector<IDamageable*> reported;
  attacker->damageDealer->onDealDamage.Add([&](IDamageable* t, float) { reported.push_back(t); });
  attacker->TargetEnemy = victim->damageable;
  attacker->damageDealer->DealDamage();
  // The death clears TargetEnemy while the damage is being dealt, so the dealer has to report the
  // target it started with and not read the field again.
  EXPECT_EQ(reported, std::vector<IDamageable*>{victim->damageable});
  EXPECT_EQ(attacker->TargetEnemy, nullptr);
}

// --- life in the pool --------------------------------------------------------------------------

TEST_F(AgentTest, TicksInTheAgentGroupWhileAliveAndComesBackFresh) {
  NoCritical();
  Agent* zombie = SpawnZombie(10.f);
  EXPECT_EQ(zombie->GetId(), Kestrel::Core::Runtime::TickGroups::AGENT);
  // Counts entries instead of asking whether there is one, so a double registration would show as
  // 2. A group that is missing from the dictionary counts as 0.
  auto inGroup = [&] {
    auto it = ticks->TickableDict().find(Kestrel::Core::Runtime::TickGroups::AGENT);
    if (it == ticks->TickableDict().end()) return 0;
    return static_cast<int>(std::count(it->second.begin(), it->second.end(), zombie));
  };
  EXPECT_EQ(inGroup(), 1);
  EXPECT_EQ(zombie->deadEvent.deadAgent, zombie);
  ASSERT_NE(zombie->damageable, nullptr);
  ASSERT_NE(zombie->damageDealer, nullptr);
  EXPECT_EQ(zombie->damageable->agent, zombie);
  EXPECT_EQ(zombie->damageDealer->agent, zombie);
  EXPECT_EQ(zombie->team, TeamType::Enemy);

  zombie->damageable->TakeDamage(10.f, nullptr);
  // A pooled agent must leave its tick group at once, or it would go on ticking while out of play.
  EXPECT_EQ(inGroup(), 0);

  Agent* again = SpawnZombie(30.f);
  ASSERT_EQ(again, zombie);  // last returned, first reused
  EXPECT_EQ(inGroup(), 1);
  // Death switched the collider off, so the spawn has to switch it on again for the new life to be
  // hit.
  EXPECT_TRUE(again->damageable->col->Enabled());
  again->damageable->TakeDamage(10.f, nullptr);
  EXPECT_FLOAT_EQ(again->info.Hp, 20.f);
  again->damageable->TakeDamage(25.f, nullptr);
  // The same object twice: one event for each of its two lives.
  EXPECT_EQ(deaths, (std::vector<Agent*>{zombie, zombie}));
}

TEST_F(AgentTest, ResetInfoClearsTheTarget) {
  Agent* a = SpawnZombie(10.f);
  Agent* b = SpawnZombie(10.f);
  a->TargetEnemy = b->damageable;
  a->ResetInfo();
  EXPECT_EQ(a->TargetEnemy, nullptr);
}

// --- bad input ---------------------------------------------------------------------------------

TEST_F(AgentTest, DamageThatIsNotANumberOrNegativeIsRefused) {
  NoCritical();
  Agent* zombie = SpawnZombie(50.f);
  int hits = 0;
  zombie->damageable->onTakeDamage.Add([&](IDamageDealer*, float) { ++hits; });
  // NaN fails all ordered comparisons, so a plain check for negative values would let it through
  // and health would become NaN. A negative hit would heal. Each of the three is refused with its
  // own log entry.
  for (float bad : {std::nanf(""), -5.f, INFINITY}) zombie->damageable->TakeDamage(bad, nullptr);
  EXPECT_FLOAT_EQ(zombie->info.Hp, 50.f);
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(Errors("refused a damage"), 3u);
  EXPECT_TRUE(deaths.empty());
}

TEST_F(AgentTest, HitBeforeSetUpIsLoggedAndIgnored) {
  engine::GameObject& go = eng.CreateGameObject("loose");
  auto* body = go.AddComponent<AgentDamageable>();
  body->TakeDamage(5.f, nullptr);
  EXPECT_EQ(Errors("before its agent was set up"), 1u);
  // With no target point assigned, the component falls back to its own transform, so callers still
  // get a place to aim at.
  EXPECT_EQ(body->TargetPoint(), &go.GetTransform());
}

TEST_F(AgentTest, AgentWithoutItsPartsSaysSo) {
  engine::GameObject& go = eng.CreateGameObject("hollow");
  // The agent is added while the object is off, so it first becomes active at SetActive(true)
  // below.
  go.SetActive(false);
  Agent* agent = go.AddComponent<Agent>();
  go.SetActive(true);
  EXPECT_EQ(Errors("has no AgentDamageable"), 1u);
  EXPECT_EQ(Errors("has no AgentDamageDealer"), 1u);
  agent->SetInfo(TeamType::Ally, AgentInfo{});  // nothing to hand the agent to: no crash
  agent->ResetInfo();
  EXPECT_EQ(agent->team, TeamType::Ally);
}
