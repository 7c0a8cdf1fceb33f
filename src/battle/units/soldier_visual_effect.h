#pragma once
// The effects a zombie shows: where a shot lands on it, the flash of its own attack and the puff
// when it disappears. The unit's template wires the agent's notifications to these handlers:
//   damageable.onTakeDamage -> OnTakeDamage, animation hit frame -> OnDealDamage,
//   damageable.onDead -> OnDisappear.
// An empty template shows nothing; every effect comes from its pool (preload 5).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/pool/pool_template.h"
#include "engine/component.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

class IDamageDealer;
class AgentDamageDealer;

class SoldierVisualEffect : public engine::Component {
 public:
  static constexpr int EFFECT_PRELOAD_COUNT = 5;

  Kestrel::Core::Runtime::PoolTemplate disappearVfx;
  Kestrel::Core::Runtime::PoolTemplate hitVfx;
  Kestrel::Core::Runtime::PoolTemplate muzzleVfx;
  // Found on this object when the component wakes unless the template set them.
  engine::Collider* col = nullptr;
  AgentDamageDealer* damageDealer = nullptr;

  void Awake() override;

  // At the point of the collider nearest the dealer's attack point, facing from there towards
  // it. Nothing for a hit without a dealer (there is no side it came from).
  void OnTakeDamage(IDamageDealer* dealer, float damage);
  // At the dealer's attack point, facing where the unit faces.
  void OnDealDamage();
  // At the unit's feet.
  void OnDisappear();

  // A copy of the template from its pool at the pose, every part of it told its pool so that it
  // can give itself back. Null (and nothing spawned) for an empty template.
  static engine::GameObject* SpawnEffect(const Kestrel::Core::Runtime::PoolTemplate& tmpl, const glm::vec3& position,
                                         const glm::quat& rotation);
};
