/*
 * Turns a filled GunShot into a launched projectile, and holds the interval, movement and muzzle
 * effect rules that guns and robots share. It keeps no state between calls: the caller fills the
 * fields, calls Fire, and attaches the muzzle effect itself.
 */
#include "battle/units/gun_shot.h"

#include <cmath>
#include <limits>
#include <string>

#include "battle/core/projectile3d.h"
#include "battle/effects/vfx.h"
#include "battle/game_mode.h"
#include "core/pool/fast_pool_extension.h"
#include "engine/log.h"
#include "engine/transform.h"

using Kestrel::Core::Runtime::FastPoolExtension;
using Kestrel::Core::Runtime::PoolTemplate;

float GunShot::IntervalOf(float attackSpeed, const char* owner) {
  // A speed of 4 gives 0.25 s. NaN fails the first test; an infinite speed is refused because its
  // interval would be 0, a shot on every tick.
  if (attackSpeed > 0 && std::isfinite(attackSpeed)) return 1.f / attackSpeed;
  engine::Log::Error(std::string(owner) + " has an attack speed that is not a positive number; it will not fire");
  return std::numeric_limits<float>::infinity();
}

ProjectileMoveType GunShot::MoveTypeFor(ProjectileMoveType levelMove) {
  return CurrentGameMode() == GameMode::BossHunt ? ProjectileMoveType::Traceable : levelMove;
}

Projectile3D* GunShot::Fire(const char* owner) const {
  Projectile3D* shot = nullptr;
  if (projectile && !projectile->IsNull()) {
    shot = FastPoolExtension::Spawn<Projectile3D>(*projectile, spawnPosition, nullptr, PRELOAD_COUNT);
  }
  if (!shot) {
    engine::Log::Error(std::string(owner) + " could not spawn its projectile \"" +
                       (projectile ? projectile->Name() : std::string()) + "\"");
    return nullptr;
  }
  // Set on every shot, since a copy from the pool may have been scaled for another shooter.
  shot->GetTransform().SetLocalScale(glm::vec3(scale));
  ProjectileInfo info(MoveTypeFor(moveType), dealer, startPosition, target, damage);
  shot->SetInfo(info);
  if (explode) shot->SetExplosion(explodeRadius, damage);
  return shot;
}

Vfx* GunShot::SpawnMuzzle(const PoolTemplate& effect, engine::Transform& muzzle) {
  if (effect.IsNull()) return nullptr;
  Vfx* vfx = FastPoolExtension::Spawn<Vfx>(effect, glm::vec3(0.f), &muzzle, PRELOAD_COUNT);
  if (!vfx) return nullptr;
  engine::Transform& t = vfx->GetTransform();
  t.SetLocalPosition(glm::vec3(0.f));
  // glm's quaternion constructor takes w first, so this is the identity: the effect points where
  // the muzzle points.
  t.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  return vfx;
}
