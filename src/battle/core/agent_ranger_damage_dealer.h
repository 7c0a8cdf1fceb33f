#pragma once
// The damage dealer of an agent that fights from afar: each attack fires a projectile from its
// shoot point at the agent's target, or, with no target, at a random point 10 to 19 units
// ahead on both horizontal axes. The damage rides in the projectile and lands on contact.
#include "battle/core/agent.h"
#include "battle/core/projectile3d.h"
#include "core/pool/pool_template.h"
#include "data/enums/battle_enums.h"

namespace engine {
class Transform;
}

class AgentRangerDamageDealer : public AgentDamageDealer {
 public:
  // Offsets of a shot without a target, in whole units on X and Z: [MIN, MAX).
  static constexpr int NO_TARGET_OFFSET_MIN = 10;
  static constexpr int NO_TARGET_OFFSET_MAX = 20;

  Kestrel::Core::Runtime::Prefab<Projectile3D> projectile;
  engine::Transform* shootPoint = nullptr;  // a transform of the agent's own object; null: the object's
  ProjectileMoveType projectileMoveType = ProjectileMoveType::Straight;

  void DealDamage() override;
  glm::vec3 AttackPoint() override;
  // The fired projectile, or null when there is none to fire (logged).
  Projectile3D* ShootProjectile(IDamageable* target);

 private:
  engine::Transform& ShootTransform();
};
