#pragma once
// A pet with several barrels: each hit frame fires one projectile and one muzzle effect from every
// shoot point, in order. It raises no onDealDamage. Without shoot points it fires from its muzzle.
#include <vector>

#include "battle/units/robot.h"

class MultiShootRobot : public Robot {
 public:
  std::vector<engine::Transform*> shootPoints;  // set by the template

  void SetInfo(const PetBattleInfo& info, engine::Transform* followPoint, bool isMoving, bool canFire) override;
  void DealDamage() override;
};
