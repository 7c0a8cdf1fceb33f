/*
 * Finds a target with a physics query and computes the rotations that face it. All functions are
 * static; the caller owns the target reference and the collider buffer and passes them in. A
 * shooter usually calls Keep before FindInRange, so that a lost target is gone before a new one is
 * looked for.
 */
#include "battle/units/gun_targeting.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/transform.h"

IDamageable* GunTargeting::FindInRange(const glm::vec3& center, float range, Buffer& buffer) {
  // Written as a negation so that a NaN range is refused too.
  if (!(range > 0)) return nullptr;
  auto& physics = engine::PhysicsWorld::Current();
  const int count =
      physics.OverlapSphereNonAlloc(center, range, buffer.data(), static_cast<int>(buffer.size()), ENEMY_LAYER_MASK);
  IDamageable* first = nullptr;
  // Only the first count entries belong to this query; later ones may be left from an earlier
  // call. With ten slots, a boss that did not fit in the buffer is not seen.
  for (int i = 0; i < count; ++i) {
    engine::GameObject& go = buffer[static_cast<std::size_t>(i)]->GetGameObject();
    auto* damageable = go.GetComponent<IDamageable>();
    if (!damageable || damageable->IsDead()) continue;
    // Ends the search at once, but after the dead check, so a dead boss does not draw fire.
    if (go.CompareTag(BOSS_TAG)) return damageable;
    if (!first) first = damageable;
  }
  return first;
}

bool GunTargeting::IsLost(const DamageableRef& target) {
  IDamageable* t = target.Get();
  return !t || !target.Active() || t->IsDead();
}

bool GunTargeting::Keep(DamageableRef& target) {
  if (!target.Get()) return false;
  if (IsLost(target)) {
    target.Reset();
    return false;
  }
  return true;
}

engine::Transform* GunTargeting::TransformOf(const DamageableRef& target) {
  engine::Component* c = target.Component();
  return c ? &c->GetTransform() : nullptr;
}

bool GunTargeting::HorizontalLook(const glm::vec3& from, const glm::vec3& to, glm::quat& out) {
  glm::vec3 dir = to - from;
  dir.y = 0;
  // Compares the squared length, so the limit is a distance of 0.00001. Normalizing a zero vector
  // would give NaN; on false, out is left untouched.
  if (glm::dot(dir, dir) < 1e-10f) return false;
  out = engine::LookRotation(glm::normalize(dir));
  return true;
}

glm::quat GunTargeting::RotateTowards(const glm::quat& from, const glm::quat& to, float maxRadians) {
  // q and -q are the same rotation, so the absolute value gives the shorter angle. Rounding can
  // push the dot product above 1, where acos returns NaN.
  const float d = std::min(1.f, std::abs(glm::dot(from, to)));
  const float angle = 2.f * std::acos(d);
  if (angle <= maxRadians || angle < 1e-6f) return to;
  if (maxRadians <= 0) return from;
  // For a quarter turn (1.571 radians) and a limit of 0.4, this goes about 0.255 of the way. The
  // tests above keep the divisor away from zero.
  return glm::normalize(glm::slerp(from, to, maxRadians / angle));
}

void GunTargeting::TurnTowards(engine::Transform& transform, const glm::vec3& to, float maxRadians) {
  glm::quat look;
  if (!HorizontalLook(transform.Position(), to, look)) return;
  transform.SetRotation(RotateTowards(transform.Rotation(), look, maxRadians));
}

void GunTargeting::Face(engine::Transform& transform, const glm::vec3& to) {
  glm::quat look;
  if (HorizontalLook(transform.Position(), to, look)) transform.SetRotation(look);
}
