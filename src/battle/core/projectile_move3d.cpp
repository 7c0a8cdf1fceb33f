/*
 * Steers a projectile. UpdateInfo aims the shot and puts it at its start point, and Bounce calls
 * it again for the next target; Move then advances it by one physics step. The two share
 * moveDirection, which is a direction to be multiplied by speed for straight and homing shots but
 * a full velocity for curved ones. Homing shots go through CanTrace in each step, which may swap a
 * lost target for one found by FindTarget.
 */
#include <algorithm>

#include <glm/geometric.hpp>

#include "battle/core/projectile3d.h"
#include "battle/core/projectile_targets.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/transform.h"

namespace {

// The square of SAME_POINT_DISTANCE, because it is compared with a squared length and so needs no
// root.
constexpr float ZERO_DIRECTION_SQ = 1e-10f;
constexpr float SAME_POINT_DISTANCE = 1e-5f;
// Homing shots look for a new target in a column under them.
constexpr float SEARCH_RADIUS = 5.f;
constexpr float SEARCH_DEPTH = 10.f;
constexpr int SEARCH_ATTEMPTS = 5;

void Place(Projectile3D& p, const glm::vec3& position) {
  if (p.rigid) {
    p.rigid->SetPosition(position);
  } else {
    p.GetTransform().SetPosition(position);
  }
}

// Through the body, so that the physics step sweeps the trigger along the way.
void MoveTo(Projectile3D& p, const glm::vec3& position) {
  if (p.rigid) {
    p.rigid->MovePosition(position);
  } else {
    p.GetTransform().SetPosition(position);
  }
}

}  // namespace

ProjectileMove3D::ProjectileMove3D(Projectile3D& owner) : projectile(&owner) {}

// Keeps a pointer to newInfo, not a copy, so the object must live as long as the shot uses it. For
// a curved shot the speed must be set before this call, since the arc is worked out from it.
void ProjectileMove3D::UpdateInfo(ProjectileInfo& newInfo) {
  // Set before aiming: CalculateDirection reads the move type from info and would treat the shot
  // as straight without it.
  info = &newInfo;
  glm::vec3 direction{0.f};
  engine::Transform* point = projectile_targets::IsAlive(info->target) ? info->target->TargetPoint() : nullptr;
  if (point) {
    direction = CalculateDirection(info->startPos, point->Position());
    // A target point right at the start gives no direction, so the shot aims at targetPos instead.
    if (glm::dot(direction, direction) < ZERO_DIRECTION_SQ) {
      direction = CalculateDirection(info->startPos, info->targetPos);
    }
  } else {
    direction = CalculateDirection(info->startPos, info->targetPos);
  }
  moveDirection = direction;
  Place(*projectile, info->startPos);
  projectile->GetTransform().SetForward(moveDirection);
}

glm::vec3 ProjectileMove3D::CalculateDirection(const glm::vec3& start, const glm::vec3& end) const {
  const ProjectileMoveType type = info ? info->moveType : ProjectileMoveType::Straight;
  switch (type) {
    case ProjectileMoveType::Straight:
    case ProjectileMoveType::Traceable: {
      const glm::vec3 d = end - start;
      const float length = glm::length(d);
      return length < SAME_POINT_DISTANCE ? glm::vec3(0.f) : d / length;
    }
    case ProjectileMoveType::Curve: {
      const glm::vec3 h(end.x - start.x, 0.f, end.z - start.z);
      const float distance = glm::length(h);
      // No arc to a point straight below or above, nor without speed: the shot just drops.
      if (distance < SAME_POINT_DISTANCE || !(speed > 0.f)) return glm::vec3(0.f);
      // The arc covers the ground distance at constant speed, which fixes the flight time t; vy is
      // then the upward speed that reaches end.y at t under gravity. With distance 10, speed 5,
      // gravity -10 and equal heights, t is 2 and vy is (0 + 0.5 * 10 * 4) / 2 = 10.
      const float t = distance / speed;
      const float vy = (end.y - start.y - 0.5f * gravity.y * t * t) / t;
      return {h.x / t, vy, h.z / t};
    }
  }
  // Reached for a move type without a case above: the shot keeps the way it already faces.
  return projectile->GetTransform().Forward();
}

void ProjectileMove3D::Move(float dt) {
  if (!info) return;
  engine::Transform& t = projectile->GetTransform();
  const glm::vec3 position = t.Position();
  switch (info->moveType) {
    case ProjectileMoveType::Straight:
      MoveTo(*projectile, position + moveDirection * speed * dt);
      break;
    case ProjectileMoveType::Curve:
      // Here moveDirection is a velocity that already contains speed, so the step below multiplies
      // by dt alone.
      moveDirection += gravity * dt;
      t.SetForward(moveDirection);
      MoveTo(*projectile, position + moveDirection * dt);
      break;
    case ProjectileMoveType::Traceable: {
      // Without a live target the point is null and the steering is skipped, so the shot flies on
      // along its last direction.
      engine::Transform* point = CanTrace() ? info->target->TargetPoint() : nullptr;
      if (point) {
        const glm::vec3 toTarget = point->Position() - position;
        const float length = glm::length(toTarget);
        // On top of the target there is no direction to normalise; the old one is kept rather than
        // dividing by nearly zero.
        if (length >= SAME_POINT_DISTANCE) {
          // With rotateSpeed 5 and a step of 0.02 s the direction moves a tenth of the way towards
          // the desired one. The clamp keeps steps longer than 0.2 s from turning past it.
          const glm::vec3 desired = toTarget / length;
          // Not renormalised: a shot slows a little while it turns.
          moveDirection += (desired - moveDirection) * std::clamp(rotateSpeed * dt, 0.f, 1.f);
          t.SetForward(moveDirection);
        }
      }
      MoveTo(*projectile, position + moveDirection * speed * dt);
      break;
    }
    default:
      MoveTo(*projectile, position + moveDirection * speed * dt);
      break;
  }
}

// More than a query: with autoFindTarget set it writes a newly found unit into info->target.
bool ProjectileMove3D::CanTrace() {
  if (!info) return false;
  if (!projectile_targets::IsAlive(info->target) && info->autoFindTarget) {
    if (IDamageable* found = FindTarget()) info->target.Reset(found);
  }
  return projectile_targets::IsAlive(info->target);
}

IDamageable* ProjectileMove3D::FindTarget() {
  if (!info || !projectile->abilityControl) return nullptr;
  // Borrows the buffer that Explode and Bounce also fill, so its contents are good only until the
  // next search.
  auto& buffer = projectile->abilityControl->nearbyTargets;
  const glm::vec3 top = projectile->GetTransform().Position();
  const glm::vec3 bottom = top - glm::vec3(0.f, SEARCH_DEPTH, 0.f);
  const int count = engine::Physics::OverlapCapsuleNonAlloc(top, bottom, SEARCH_RADIUS, buffer.data(),
                                                            static_cast<int>(buffer.size()), info->targetLayerMask);
  if (count <= 0) return nullptr;
  engine::Random& random = projectile->GetEngine().GetRandom();
  // Draws at random and may draw the same collider twice, so it can return null although a live
  // unit is in the column. Move asks again at the next step.
  for (int attempt = 0; attempt < SEARCH_ATTEMPTS; ++attempt) {
    engine::Collider* pick = buffer[static_cast<std::size_t>(random.Range(0, count))];
    IDamageable* candidate = projectile_targets::DamageableOf(*pick);
    if (projectile_targets::IsAlive(candidate)) return candidate;
  }
  return nullptr;
}
