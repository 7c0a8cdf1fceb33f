#pragma once
// How a shot judges what it may aim at or hit: a unit that reports itself dead, or whose object
// went back to its pool, is no target any more.
#include "battle/core/damage_interfaces.h"
#include "engine/physics/collider.h"

namespace projectile_targets {

inline bool IsAlive(const DamageableRef& target) { return target.Active() && !target->IsDead(); }

inline bool IsAlive(IDamageable* target) {
  auto* component = dynamic_cast<engine::Component*>(target);
  return component && component->GetGameObject().ActiveInHierarchy() && !target->IsDead();
}

// The hittable part of a collider's object, if it has one.
inline IDamageable* DamageableOf(const engine::Collider& collider) {
  return collider.GetGameObject().GetComponent<IDamageable>();
}

}  // namespace projectile_targets
