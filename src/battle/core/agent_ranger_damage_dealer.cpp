/*
 * Replaces the base dealer's direct hit with a launched projectile. DealDamage resolves the
 * agent's target, ShootProjectile takes a shot from the pool, and a single SetInfo call gives it
 * the dealer, the start, the target or aim point and the damage. onDealDamage is therefore raised
 * at launch, not on contact.
 */
#include "battle/core/agent_ranger_damage_dealer.h"

#include <string>

#include "battle/core/projectile_info.h"
#include "core/pool/fast_pool_extension.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/transform.h"

using Kestrel::Core::Runtime::FastPoolExtension;

void AgentRangerDamageDealer::DealDamage() {
  if (!agent) {
    engine::Log::Error("AgentRangerDamageDealer on '" + GetGameObject().Name() + "' has no agent: no shot");
    return;
  }
  IDamageable* target = agent->TargetEnemy.Get();
  ShootProjectile(target);
  // Unlike the base dealer, this one also attacks without a target, so listeners must accept a
  // null one.
  onDealDamage.Invoke(target, agent->info.Damage);
}

glm::vec3 AgentRangerDamageDealer::AttackPoint() { return ShootTransform().Position(); }

engine::Transform& AgentRangerDamageDealer::ShootTransform() { return shootPoint ? *shootPoint : GetTransform(); }

Projectile3D* AgentRangerDamageDealer::ShootProjectile(IDamageable* target) {
  if (projectile.IsNull()) {
    engine::Log::Error("AgentRangerDamageDealer on '" + GetGameObject().Name() + "' has no projectile template");
    return nullptr;
  }
  const glm::vec3 start = ShootTransform().Position();
  Projectile3D* shot = FastPoolExtension::Spawn(projectile, start);
  if (!shot) {
    engine::Log::Error("AgentRangerDamageDealer on '" + GetGameObject().Name() + "' could not spawn projectile '" +
                       projectile.Template().Name() + "'");
    return nullptr;
  }
  // This method can be called directly, without the agent check of DealDamage; the shot then
  // carries no damage.
  const float damage = agent ? agent->info.Damage : 0.f;
  if (target) {
    shot->SetInfo(ProjectileInfo(projectileMoveType, this, start, target, damage));
  } else {
    engine::Random& random = GetEngine().GetRandom();
    const int a = random.Range(NO_TARGET_OFFSET_MIN, NO_TARGET_OFFSET_MAX);
    const int b = random.Range(NO_TARGET_OFFSET_MIN, NO_TARGET_OFFSET_MAX);
    // Height stays that of the start, so the shot flies level: from (0, 1, 0), draws of 12 and 17
    // aim at (12, 1, 17).
    const glm::vec3 aim = start + glm::vec3(static_cast<float>(a), 0.f, static_cast<float>(b));
    shot->SetInfo(ProjectileInfo(projectileMoveType, this, start, aim, damage));
  }
  return shot;
}
