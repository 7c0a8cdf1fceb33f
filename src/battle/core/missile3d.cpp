/*
 * Flies a timed straight run, then switches the stored move type to homing, with launch, lifetime
 * and contacts left to the base projectile.
 */
#include "battle/core/projectile3d.h"

void Missile3D::SetInfo(const ProjectileInfo& info) {
  // Launched straight; it starts homing once its straight run is over.
  ProjectileInfo straight = info;
  straight.moveType = ProjectileMoveType::Straight;
  Projectile3D::SetInfo(straight);
  // Must follow the base SetInfo, which overwrites the whole projectileInfo.
  SetAutoFindTarget(autoFindTarget);
  moveStraightTimer = 0;
  isMoveStraight = true;
}

void Missile3D::OnTickableFixedUpdated(float dt) {
  Projectile3D::OnTickableFixedUpdated(dt);
  // Tested after the base tick, which may have ended the shot and cleared its info.
  if (!isFlying || !isMoveStraight) return;
  moveStraightTimer += dt;
  if (moveStraightTimer > moveStraightTime) {
    isMoveStraight = false;
    projectileInfo->moveType = ProjectileMoveType::Traceable;
  }
}
