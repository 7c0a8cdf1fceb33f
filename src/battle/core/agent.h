#pragma once
// Every fighting unit of the battle: an Agent (pooled, ticked in the "Agent" group) with its stats
// (AgentInfo), the part that takes hits (AgentDamageable) and the part that hands out damage
// (AgentDamageDealer, or AgentRangerDamageDealer which fires a projectile). The three parts sit on
// the same object; Awake of the agent finds the other two.
//
// Promises:
// - A hit on an agent whose Hp is already 0 is ignored, so two hits in one frame kill once.
// - On death the agent returns to its pool first and raises its AgentDeadEvent after (it has
//   already stopped listening when its own event goes out).
// - Every enabled agent drops a target that died, in the same frame.
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "battle/core/damage_interfaces.h"
#include "core/events/game_event.h"
#include "core/pool/pool_template.h"
#include "core/process/multicast_callback.h"
#include "core/tick/self_despawn_tickable_behaviour.h"
#include "data/enums/battle_enums.h"

namespace engine {
class Collider;
}

class Agent;
class AgentDamageable;
class AgentDamageDealer;

struct AgentInfo {
  float Hp = 0;  // never below 0
  ::AttackType AttackType = ::AttackType::Melee;
  float AttackRange = 0;
  float AttackSpeed = 0;  // attacks per second
  ::DamageType DamageType = ::DamageType::Single;
  float DamageAoeRange = 0;
  float Damage = 0;
  float MoveSpeed = 0;
  float gold = 0;
  float exp = 0;
};

class AgentDeadEvent : public Kestrel::Core::Runtime::GameEvent {
 public:
  Agent* deadAgent = nullptr;
};

class Agent : public Kestrel::Core::Runtime::SelfDespawnTickableBehaviour {
 public:
  AgentDamageable* damageable = nullptr;
  AgentDamageDealer* damageDealer = nullptr;
  TeamType team = TeamType::Neutral;
  int targetLayerMask = 0;
  std::string targetTag;
  DamageableRef TargetEnemy;  // weak: null once the target is destroyed
  AgentInfo info;
  AgentDeadEvent deadEvent;

  int GetId() const override;

  virtual void OnAgentDead(AgentDeadEvent& e);
  virtual void Init();
  virtual void SetInfo(TeamType team, const AgentInfo& info);
  virtual void ResetInfo();
  virtual void Die();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

class AgentDamageable : public engine::Component, public IDamageable, public ITransform {
 public:
  Agent* agent = nullptr;
  engine::Collider* col = nullptr;
  engine::Transform* targetPoint = nullptr;  // defaults to the object's own transform
  Kestrel::Core::Runtime::MulticastCallback<IDamageDealer*, float> onTakeDamage;
  Kestrel::Core::Runtime::MulticastCallback<glm::vec3> onDead;
  Kestrel::Core::Runtime::PoolTemplate critVfx;   // a Vfx template; empty: no effect
  Kestrel::Core::Runtime::PoolTemplate damageTxt; // a FlyTextVfx template; empty: no text
  glm::vec4 damageColor{1.f, 1.f, 1.f, 1.f};
  IDamageDealer* damageDealer = nullptr;  // the dealer of the last hit, valid during the hit only

  void Awake() override;

  virtual void SetInfo(Agent* agent);
  virtual void ResetInfo() {}

  void TakeDamage(float damage, IDamageDealer* damageDealer) override;
  engine::Transform* TargetPoint() override;
  bool IsDead() const override { return false; }
  engine::Transform& Transform() override;

 private:
  // "-12 K" above 9999, else "-250" (the damage cut to an integer).
  static std::string DamageText(float damage);
};

class AgentDamageDealer : public engine::Component, public IDamageDealer, public ITransform {
 public:
  Agent* agent = nullptr;
  Kestrel::Core::Runtime::MulticastCallback<IDamageable*, float> onDealDamage;

  virtual void SetInfo(Agent* agent);
  virtual void ResetInfo() {}
  virtual void DealDamage();

  glm::vec3 AttackPoint() override;
  float AttackRange() const;
  std::string_view TargetTag() const override;
  int TargetLayerMask() const override;
  engine::Transform& Transform() override;
};
