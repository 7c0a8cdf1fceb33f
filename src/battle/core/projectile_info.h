#pragma once
// One shot: who fired it, at what, how it moves and how hard it hits. The shooter fills it; the
// projectile keeps it for its flight. Dealer and target are weak references: either may be gone
// (scene unloaded) or back in its pool before the shot lands.
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "battle/core/damage_interfaces.h"
#include "data/enums/battle_enums.h"

enum class ProjectileAbilityType : std::int32_t { Normal = 0, Exploding = 1, Piercing = 2, Bouncing = 4 };

constexpr ProjectileAbilityType operator|(ProjectileAbilityType a, ProjectileAbilityType b) {
  return static_cast<ProjectileAbilityType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr ProjectileAbilityType operator&(ProjectileAbilityType a, ProjectileAbilityType b) {
  return static_cast<ProjectileAbilityType>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr bool HasAbility(ProjectileAbilityType set, ProjectileAbilityType flag) {
  return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(flag)) != 0;
}

struct ProjectileInfo {
  ProjectileMoveType moveType = ProjectileMoveType::Straight;
  DamageDealerRef damageDealer;
  DamageableRef target;
  glm::vec3 targetPos{0.f};
  glm::vec3 startPos{0.f};
  float damage = 0;
  float explodeRadius = 0;
  std::string targetTag;
  int targetLayerMask = 0;
  int bounceCount = 0;
  bool autoFindTarget = false;

  ProjectileInfo() = default;
  ProjectileInfo(ProjectileMoveType moveType, IDamageDealer* dealer, glm::vec3 startPos, IDamageable* target, float damage)
      : moveType(moveType), damageDealer(dealer), target(target), startPos(startPos), damage(damage) {
    CopyDealerTargets();
  }
  ProjectileInfo(ProjectileMoveType moveType, IDamageDealer* dealer, glm::vec3 startPos, glm::vec3 targetPos, float damage)
      : moveType(moveType), damageDealer(dealer), targetPos(targetPos), startPos(startPos), damage(damage) {
    CopyDealerTargets();
  }

 private:
  void CopyDealerTargets() {
    IDamageDealer* dealer = damageDealer.Get();
    if (!dealer) return;
    targetTag = std::string(dealer->TargetTag());
    targetLayerMask = dealer->TargetLayerMask();
  }
};
