/*
 * Replaces the robot's projectiles with direct damage along a beam: each tick follows the slot,
 * picks a target, pins the beam's end to it and applies the hits due.
 */
#include "battle/units/laser_robot.h"

#include "battle/core/laser_beam.h"
#include "engine/log.h"

void LaserRobot::SetInfo(const PetBattleInfo& petInfo, engine::Transform* followPoint, bool moving, bool canFire) {
  Robot::SetInfo(petInfo, followPoint, moving, canFire);
  if (!laserBeam) {
    engine::Log::Error("LaserRobot has no laser beam; it fights without showing it");
    return;
  }
  laserBeam->SetStartPoint(&Muzzle()).SetEndPoint(nullptr);
}

void LaserRobot::ClearBeam() {
  if (laserBeam) laserBeam->SetEndPoint(nullptr);
}

void LaserRobot::OnTickableUpdated(float dt) {
  GunTargeting::Keep(target);
  Follow(dt);
  if (!canFire_) {
    shootTimer = 0;
    ClearBeam();
    return;
  }
  FindTarget();
  IDamageable* victim = target.Get();
  if (!victim) {
    ClearBeam();
    // Time without a target is not saved up, so a new target is first hit after a full interval.
    shootTimer = 0;
    return;
  }
  if (laserBeam) {
    engine::Transform* end = victim->TargetPoint();
    laserBeam->SetEndPoint(end ? end : GunTargeting::TransformOf(target));
  }
  // Every interval the step covers is one hit; the beam stops hitting once its target is gone.
  for (int hits = ShotsDue(dt); hits > 0 && target.Get() == victim && !victim->IsDead(); --hits) {
    victim->TakeDamage(realDamage, this);
  }
}

void LaserRobot::ResetInfo() {
  Robot::ResetInfo();
  ClearBeam();
}
