#pragma once
// How guns, flamethrowers and pet robots pick and face a zombie. One rule for all of them:
// look at up to TARGET_BUFFER colliders on the enemy layer within range; a boss in range always
// draws fire, otherwise the first hittable one found (query order, not the nearest) is taken;
// with nothing hittable in range the old target stays, even out of range.
#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "battle/core/damage_interfaces.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

struct GunTargeting {
  static constexpr int TARGET_BUFFER = 10;
  static constexpr int ENEMY_LAYER = 7;
  static constexpr int ENEMY_LAYER_MASK = 1 << ENEMY_LAYER;  // 128
  static constexpr const char* ENEMY_TAG = "Enemy";
  static constexpr const char* BOSS_TAG = "BossEnemy";

  using Buffer = std::array<engine::Collider*, TARGET_BUFFER>;

  // The target to take among the colliders within `range` of `center`; null when none of them is
  // hittable (the caller then keeps its old target). A damageable that reports itself dead is
  // passed over.
  static IDamageable* FindInRange(const glm::vec3& center, float range, Buffer& buffer);

  // A target to give up: gone, back in its pool, or dead by its own account.
  static bool IsLost(const DamageableRef& target);
  // Drops a lost target; true when a target remains.
  static bool Keep(DamageableRef& target);
  // Where a target stands (its own transform; null when it is gone).
  static engine::Transform* TransformOf(const DamageableRef& target);

  // The world rotation that faces `to` from `from` in the horizontal plane; false when the two
  // points are (nearly) above each other.
  static bool HorizontalLook(const glm::vec3& from, const glm::vec3& to, glm::quat& out);
  // Turns the transform towards `to` in the horizontal plane by at most maxRadians.
  static void TurnTowards(engine::Transform& transform, const glm::vec3& to, float maxRadians);
  // Faces `to` in the horizontal plane at once.
  static void Face(engine::Transform& transform, const glm::vec3& to);
  static glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxRadians);
};
