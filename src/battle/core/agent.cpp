/*
 * Carries a hit from the attacker to the victim's death. A dealer's DealDamage hands its agent's
 * Damage to TakeDamage on the target, which rolls for a critical, shows the number, lowers Hp in
 * the agent's info and, at 0, makes the agent die. The death event then lets the listening agents
 * drop the dead unit as their target. SetInfo has to run before any of this, because it gives both
 * parts the pointer to the agent whose stats they read.
 */
#include "battle/core/agent.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/game_manager.h"
#include "battle/effects/fly_text_vfx.h"
#include "battle/effects/vfx.h"
#include "core/events/event_manager.h"
#include "core/pool/fast_pool_extension.h"
#include "core/tick/tick_group_id.h"
#include "core/utils/number_converter.h"
#include "data/game_config.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/random.h"
#include "engine/transform.h"
#include "progression/bonus_stat_calculator.h"

using Kestrel::Core::Runtime::EventManager;
using Kestrel::Core::Runtime::FastPoolExtension;
using Kestrel::Core::Runtime::Utils::NumberConverter;

namespace {

constexpr int CRITICAL_DRAW_END = 100;  // draws 0..99
constexpr float FULL_NUMBER_LIMIT = 9999.f;
constexpr float DAMAGE_TEXT_SCALE = 1.f;

// With no game manager or no loaded config, the default value of a fresh GameConfig decides.
bool ShowDamageText() {
  auto* manager = GameManager::ExistingInstance();
  const std::shared_ptr<GameConfig> config = manager ? manager->GetData<GameConfig>() : nullptr;
  return config ? config->showDamageTxt : GameConfig{}.showDamageTxt;
}

}  // namespace

// --- Agent -----------------------------------------------------------------------------------

int Agent::GetId() const { return Kestrel::Core::Runtime::TickGroups::AGENT; }

// A missing part is logged and left null, which is why the methods below test both pointers before
// using them.
void Agent::Awake() {
  engine::GameObject& go = GetGameObject();
  damageable = go.GetComponent<AgentDamageable>();
  damageDealer = go.GetComponent<AgentDamageDealer>();
  if (!damageable) engine::Log::Error("Agent '" + go.Name() + "' has no AgentDamageable");
  if (!damageDealer) engine::Log::Error("Agent '" + go.Name() + "' has no AgentDamageDealer");
  Init();
}

// The event is a member reused for each death of this pooled agent, so its pointer needs to be set
// just once.
void Agent::Init() { deadEvent.deadAgent = this; }

void Agent::OnEnable() {
  SelfDespawnTickableBehaviour::OnEnable();
  EventManager::Instance().AddListener(this, &Agent::OnAgentDead);
}

void Agent::OnDisable() {
  SelfDespawnTickableBehaviour::OnDisable();
  EventManager::Instance().RemoveListener(this, &Agent::OnAgentDead);
}

// A dead unit goes back to its pool and still exists, so the weak reference would keep resolving
// to it; this listener is what clears it. The cast is needed because TargetEnemy holds the
// interface pointer, and with several base classes that address can differ from the component's
// own.
void Agent::OnAgentDead(AgentDeadEvent& e) {
  if (!TargetEnemy || !e.deadAgent || !e.deadAgent->damageable) return;
  if (TargetEnemy == static_cast<IDamageable*>(e.deadAgent->damageable)) TargetEnemy = nullptr;
}

// The stats are stored before the parts are told, so a part's SetInfo can already read them
// through the agent. They are a copy, so damage lowers the Hp of this agent alone.
void Agent::SetInfo(TeamType newTeam, const AgentInfo& newInfo) {
  team = newTeam;
  info = newInfo;
  if (damageable) damageable->SetInfo(this);
  if (damageDealer) damageDealer->SetInfo(this);
}

void Agent::ResetInfo() {
  TargetEnemy = nullptr;
  if (damageable) damageable->ResetInfo();
  if (damageDealer) damageDealer->ResetInfo();
}

// Raising the event after the despawn relies on the pool keeping the object alive, since deadEvent
// is a member of the agent itself.
void Agent::Die() {
  if (damageable) damageable->ResetInfo();
  // Back in the pool first: it has stopped listening when its own death goes out.
  SelfDespawn();
  deadEvent.Trigger();
}

// --- AgentDamageable ---------------------------------------------------------------------------

void AgentDamageable::Awake() {
  if (!targetPoint) targetPoint = &GetTransform();
  if (!col) col = GetGameObject().GetComponent<engine::Collider>();
}

// Switches the collider back on after a fatal hit turned it off, so an agent reused from the pool
// can be hit again.
void AgentDamageable::SetInfo(Agent* owner) {
  agent = owner;
  if (col) col->SetEnabled(true);
}

engine::Transform* AgentDamageable::TargetPoint() { return targetPoint ? targetPoint : &GetTransform(); }

engine::Transform& AgentDamageable::Transform() { return GetTransform(); }

// The fraction is cut, not rounded: 250.9 gives "-250". Exactly 9999 is still written in full,
// while 9999.5 already goes to the converter.
std::string AgentDamageable::DamageText(float damage) {
  if (damage > FULL_NUMBER_LIMIT) {
    return "-" + NumberConverter::ToStringN0(engine::BigInteger::FromDouble(damage));
  }
  return "-" + std::to_string(static_cast<long long>(damage));
}

void AgentDamageable::TakeDamage(float damage, IDamageDealer* dealer) {
  if (!agent) {
    engine::Log::Error("AgentDamageable on '" + GetGameObject().Name() + "' was hit before its agent was set up");
    return;
  }
  if (agent->info.Hp <= 0) return;  // already dead: a second hit in the same frame kills nobody
  // The negated comparison also catches NaN, which would otherwise spread into Hp; infinity is
  // caught by the second test. A damage of 0 is accepted.
  if (!(damage >= 0) || !std::isfinite(damage)) {
    engine::Log::Error("AgentDamageable on '" + GetGameObject().Name() + "' refused a damage of " +
                       std::to_string(damage));
    return;
  }

  const glm::vec3 hitPosition = TargetPoint()->Position();
  const BonusStatCalculator& bonus = BonusStatCalculator::Instance();
  const int draw = GetEngine().GetRandom().Range(0, CRITICAL_DRAW_END);
  if (bonus.GetCriticalRate() >= static_cast<float>(draw)) {
    if (!critVfx.IsNull()) FastPoolExtension::Spawn<Vfx>(critVfx, hitPosition);
    // With a critical damage percent of 50, a hit of 100 becomes 150. The text, the Hp loss and
    // onTakeDamage below all use the raised value.
    damage *= 1.f + bonus.GetCriticalDamagePercent() / 100.f;
  }

  if (ShowDamageText() && !damageTxt.IsNull()) {
    if (FlyTextVfx* fly = FastPoolExtension::Spawn<FlyTextVfx>(damageTxt, hitPosition)) {
      fly->SetText(DamageText(damage), DAMAGE_TEXT_SCALE);
      fly->SetColor(damageColor);
    }
  }

  damageDealer = dealer;
  // Hp stops at 0, but listeners get the full damage: 30 Hp hit for 50 leaves 0 and reports 50.
  agent->info.Hp = std::max(agent->info.Hp - damage, 0.f);
  onTakeDamage.Invoke(dealer, damage);

  if (agent->info.Hp <= 0) {
    if (col) col->SetEnabled(false);
    // Read before the agent goes back to its pool, which may move it under the pool's root.
    const glm::vec3 deathPosition = TargetPoint()->Position();
    agent->Die();
    // Comes last, so its listeners run when the agent is already despawned and its death event is
    // out.
    onDead.Invoke(deathPosition);
  }
}

// --- AgentDamageDealer -------------------------------------------------------------------------

void AgentDamageDealer::SetInfo(Agent* owner) { agent = owner; }

void AgentDamageDealer::DealDamage() {
  if (!agent || !agent->TargetEnemy) return;
  // The hit may kill the target, and its death clears TargetEnemy.
  IDamageable* target = agent->TargetEnemy.Get();
  const float damage = agent->info.Damage;
  target->TakeDamage(damage, this);
  // Reports the damage before any critical bonus, because the target raises only its own copy of
  // the number.
  onDealDamage.Invoke(target, damage);
}

// One unit above the object's position along the world's Y axis, whatever way the object is
// turned.
glm::vec3 AgentDamageDealer::AttackPoint() { return GetTransform().Position() + glm::vec3(0.f, 1.f, 0.f); }

float AgentDamageDealer::AttackRange() const { return agent ? agent->info.AttackRange : 0.f; }

// The view points into the agent's own string, so it must not be kept after the agent is gone or
// its tag changes.
std::string_view AgentDamageDealer::TargetTag() const { return agent ? std::string_view(agent->targetTag) : ""; }

int AgentDamageDealer::TargetLayerMask() const { return agent ? agent->targetLayerMask : 0; }

engine::Transform& AgentDamageDealer::Transform() { return GetTransform(); }
