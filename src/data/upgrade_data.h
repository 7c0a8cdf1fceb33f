#pragma once
// Prices and bonus steps of the four in-battle upgrades. Rows of one type are in ascending
// UpgradeCount; a price grows by the whole-percent factor of the row that covers the purchase
// count, and is divided at every step.
#include <map>
#include <string_view>
#include <vector>

#include "data/enums/progression_enums.h"
#include "engine/big_integer.h"

struct RawUpgradeCost {
  ::UpgradeType UpgradeType = ::UpgradeType::None;
  float BaseCost = 0;    // read from the first row only
  int UpgradeCount = 0;  // purchase count up to which IncreaseParam applies
  float IncreaseParam = 1;
};

struct RawUpgradeBonus {
  ::UpgradeType UpgradeType = ::UpgradeType::None;
  float BaseBonus = 0;   // read from the first row only
  int UpgradeCount = 0;  // purchase count from which this row's level-up is offered
  float Bonus = 0;       // the bonus step once this row's level-up is taken
};

class UpgradeData {
 public:
  static constexpr std::string_view TYPE_NAME = "UpgradeData";

  std::map<UpgradeType, std::vector<RawUpgradeCost>> UpgradeCosts;
  std::map<UpgradeType, std::vector<RawUpgradeBonus>> UpgradeBonuses;

  // The price after growing from startCount to targetCount; startCost 0 starts from the first
  // row's BaseCost. A type without cost rows gives startCost unchanged.
  engine::BigInteger CalculateUpgradeCost(UpgradeType upgradeType, int targetCount, int startCount,
                                          engine::BigInteger startCost) const;
  // The bonus after one more purchase: the step for the wagon upgrades, currentBonus + step for
  // the percentage upgrades (stopping at the ends of int), 0 for any other type or a type without
  // bonus rows.
  int CalculateUpgradeBonus(UpgradeType upgradeType, int currentBonus, int bonusMilestone) const;
  // nullptr for milestone < 0 or no rows; otherwise the row at min(milestone, count - 1).
  const RawUpgradeBonus* GetBonusMilestone(UpgradeType upgradeType, int milestone) const;
  // The level-up on offer after upgradeCount purchases with curMilestone taken, or nullptr.
  const RawUpgradeBonus* FindLevelUpBonus(UpgradeType upgradeType, int upgradeCount, int curMilestone) const;
};
