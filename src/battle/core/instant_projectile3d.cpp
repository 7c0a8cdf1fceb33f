#include <glm/gtc/quaternion.hpp>

#include "battle/core/projectile3d.h"
#include "battle/core/projectile_targets.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"

namespace {
// Where a shot without a target appears, along its direction from the start.
constexpr float NO_TARGET_DISTANCE = 5.f;
}  // namespace

void InstantProjectile3D::SetInfo(const ProjectileInfo& info) {
  Projectile3D::SetInfo(info);
  speed = 0;
  moveControl->SetSpeed(0);
  engine::Transform* point =
      projectile_targets::IsAlive(projectileInfo->target) ? projectileInfo->target->TargetPoint() : nullptr;
  const glm::vec3 position =
      point ? point->Position() : projectileInfo->startPos + moveControl->moveDirection * NO_TARGET_DISTANCE;
  // Placed, not moved: it must not sweep through whatever lies between the gun and the target.
  if (rigid) {
    rigid->SetPosition(position);
  } else {
    GetTransform().SetPosition(position);
  }
  // Up is the world's up (the identity turn).
  GetTransform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}
