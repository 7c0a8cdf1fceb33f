#pragma once
// One shot of a gun or robot: a projectile from its pool, launched at the target with the damage
// fixed now, plus the muzzle effect stuck to the muzzle. In Boss Hunt every shot homes.
#include <glm/vec3.hpp>

#include "battle/core/damage_interfaces.h"
#include "core/pool/pool_template.h"
#include "data/enums/battle_enums.h"

namespace engine {
class Transform;
}
class Projectile3D;
class Vfx;

struct GunShot {
  static constexpr int PRELOAD_COUNT = 5;

  const Kestrel::Core::Runtime::PoolTemplate* projectile = nullptr;
  IDamageDealer* dealer = nullptr;
  glm::vec3 spawnPosition{0.f};  // where the copy is taken out of the pool
  glm::vec3 startPosition{0.f};  // where its flight starts (the muzzle)
  float scale = 1;
  ProjectileMoveType moveType = ProjectileMoveType::Straight;  // before the Boss Hunt rule
  IDamageable* target = nullptr;
  float damage = 0;
  bool explode = false;
  float explodeRadius = 0;

  // Spawns and launches the projectile; null, with an error naming `owner`, when the template
  // gives no projectile.
  Projectile3D* Fire(const char* owner) const;

  // Seconds between attacks; a speed that is not a positive number logs an error naming `owner`
  // and gives infinity (the unit never fires).
  static float IntervalOf(float attackSpeed, const char* owner);
  // Traceable in Boss Hunt, else the given movement.
  static ProjectileMoveType MoveTypeFor(ProjectileMoveType levelMove);
  // The effect attached to the muzzle with no offset or turn; null for a null template.
  static Vfx* SpawnMuzzle(const Kestrel::Core::Runtime::PoolTemplate& effect, engine::Transform& muzzle);
};
