#pragma once
// The two boosters: strength at level 0, strength per level, run time per activation.
#include <map>
#include <string_view>

#include "data/enums/progression_enums.h"

struct BoosterBaseData {
  int BaseBonus = 0;            // percent at booster level 0
  int LevelUpBonus = 0;         // percent added per booster level
  int RequireAdsToLevelUp = 0;  // shown only; a level takes two activations
  int Duration = 0;             // seconds of game time per activation
};

class BoostersBaseData {
 public:
  static constexpr std::string_view TYPE_NAME = "BoostersBaseData";

  std::map<BoosterType, BoosterBaseData> BoostersData;

  // nullptr with "No booster data for {type}" (the table holds both boosters; None has none).
  const BoosterBaseData* GetBoosterData(BoosterType type) const;
};
