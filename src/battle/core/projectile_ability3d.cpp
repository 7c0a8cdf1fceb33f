#include <algorithm>
#include <array>
#include <cstddef>

#include "battle/core/projectile3d.h"
#include "battle/core/projectile_targets.h"
#include "engine/physics/physics.h"

namespace {

constexpr float BOUNCE_RADIUS = 25.f;

}  // namespace

ProjectileAbility3D::ProjectileAbility3D(Projectile3D& owner, ProjectileMove3D& move)
    : projectile(&owner), moveControl(&move) {}

bool ProjectileAbility3D::ProcessTargetHit(engine::Collider& hit) {
  if (!info) return true;
  const ProjectileAbilityType abilities = projectile->projectileAbility;
  const bool exploding = HasAbility(abilities, ProjectileAbilityType::Exploding);
  const bool piercing = HasAbility(abilities, ProjectileAbilityType::Piercing);
  const bool bouncing = HasAbility(abilities, ProjectileAbilityType::Bouncing);

  if (exploding) {
    // The hit unit is inside the blast and takes its damage there, once.
    Explode(&hit);
  } else if (!projectile->alreadyDamageTarget || piercing || bouncing) {
    // A plain, piercing or bouncing shot hits what it touched; a plain one only once.
    if (IDamageable* target = projectile_targets::DamageableOf(hit)) {
      const float damage = info->damage;
      IDamageDealer* dealer = info->damageDealer.Get();
      projectile->alreadyDamageTarget = true;
      target->TakeDamage(damage, dealer);
    }
  }
  // The damage may have ended the battle and returned this shot already.
  if (!info) return false;
  if (bouncing) return Bounce(hit) && !piercing;
  return !piercing;
}

void ProjectileAbility3D::Explode() { Explode(nullptr); }

void ProjectileAbility3D::Explode(engine::Collider* directHit) {
  if (!info) return;
  const float damage = info->damage;
  const int mask = info->targetLayerMask;
  IDamageDealer* dealer = info->damageDealer.Get();
  const int count = engine::Physics::OverlapSphereNonAlloc(projectile->GetTransform().Position(), info->explodeRadius,
                                                           nearbyTargets.data(),
                                                           static_cast<int>(nearbyTargets.size()), mask);
  // Gathered first: a unit with two colliders is hit once, and a unit that dies (and leaves the
  // physics world) cannot disturb the list being walked.
  std::array<IDamageable*, NEARBY_BUFFER + 1> victims{};
  std::size_t victimCount = 0;
  auto add = [&](engine::Collider* c) {
    if (!c || !engine::LayerMask::Contains(mask, c->GetGameObject().Layer())) return;
    IDamageable* d = projectile_targets::DamageableOf(*c);
    auto end = victims.begin() + static_cast<std::ptrdiff_t>(victimCount);
    if (d && std::find(victims.begin(), end, d) == end) victims[victimCount++] = d;
  };
  for (int i = 0; i < count; ++i) add(nearbyTargets[static_cast<std::size_t>(i)]);
  add(directHit);
  for (std::size_t i = 0; i < victimCount; ++i) victims[i]->TakeDamage(damage, dealer);
}

bool ProjectileAbility3D::Bounce(engine::Collider& hit) {
  if (!info) return true;
  if (info->bounceCount <= 0) return true;
  const int count = engine::Physics::OverlapSphereNonAlloc(projectile->GetTransform().Position(), BOUNCE_RADIUS,
                                                           nearbyTargets.data(),
                                                           static_cast<int>(nearbyTargets.size()),
                                                           info->targetLayerMask);
  IDamageable* hitUnit = projectile_targets::DamageableOf(hit);
  IDamageable* next = nullptr;
  for (int i = 0; i < count && !next; ++i) {
    engine::Collider* c = nearbyTargets[static_cast<std::size_t>(i)];
    if (c == &hit) continue;
    IDamageable* d = projectile_targets::DamageableOf(*c);
    // Another collider of the unit just hit is no new target.
    if (d && d != hitUnit && projectile_targets::IsAlive(d) && d->TargetPoint()) next = d;
  }
  if (!next) {
    info->bounceCount = 0;
    return true;
  }
  --info->bounceCount;
  info->target.Reset(next);
  info->startPos = projectile->GetTransform().Position();
  moveControl->UpdateInfo(*info);
  projectile->ResetLifetimeCounter();
  return false;
}
