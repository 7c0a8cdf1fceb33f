/*
 * Spreads one attack over several barrels, using Robot's targeting, timing and ShootFrom.
 */
#include "battle/units/multi_shoot_robot.h"

#include "engine/log.h"
#include "engine/transform.h"

void MultiShootRobot::SetInfo(const PetBattleInfo& petInfo, engine::Transform* followPoint, bool moving,
                              bool canFire) {
  Robot::SetInfo(petInfo, followPoint, moving, canFire);
  if (shootPoints.empty()) engine::Log::Warning("MultiShootRobot has no shoot points; it fires from its muzzle only");
}

void MultiShootRobot::DealDamage() {
  if (!target.Get()) return;
  if (shootPoints.empty()) {
    ShootFrom(Muzzle());
    return;
  }
  // Each barrel deals the full realDamage, so three points launch three times that. Null entries
  // are skipped.
  for (engine::Transform* point : shootPoints) {
    if (point) ShootFrom(*point);
  }
}
