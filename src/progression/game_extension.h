#pragma once
// Conversions between the calculator's stats and the stats of the features that feed it, and the
// stats' display names. A stat a feature does not have converts to that feature's None.
#include <string>

#include "data/enums/bonus_enums.h"
#include "data/enums/progression_enums.h"

class GameExtension {
 public:
  // Attack -> AttackBonus, Gold -> GoldBonus, anything else None.
  static UpgradeType ToUpgradeType(BonusStatType type);
  // Attack, Gold -> GoldBonus, CriticalRate, CriticalDmg; anything else None.
  static BonusStatsType ToLevelUpBonusType(BonusStatType type);
  // Attack -> BonusAttack, Gold -> BonusGold, anything else None.
  static BoosterType ToBoosterType(BonusStatType type);

  // "Attack", "Critical Rate", "Critical Damage", "Gold"; "" for None.
  static std::string ToName(BonusStatsType type);
  // "Attack", "Gold", "Critical Rate", "Critical Damage".
  static std::string ToName(BonusStatType type);

  GameExtension() = delete;
};
