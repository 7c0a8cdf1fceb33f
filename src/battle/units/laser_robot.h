#pragma once
// A pet with a continuous beam instead of shots: the beam runs from its muzzle to the target's
// target point, and the target takes realDamage directly at every shootInterval while it is held.
// Without a target (or without firing) the beam's end is cleared and the count starts again.
#include "battle/units/robot.h"

class LaserBeam;

class LaserRobot : public Robot {
 public:
  LaserBeam* laserBeam = nullptr;  // set by the template

  void OnTickableUpdated(float dt) override;
  void SetInfo(const PetBattleInfo& info, engine::Transform* followPoint, bool isMoving, bool canFire) override;

 protected:
  void ResetInfo() override;

 private:
  void ClearBeam();
};
