#pragma once
// The pool of level-up bonus picks: two different normal stats and one special stat per offer,
// each drawn by weight.
#include <string_view>
#include <utility>
#include <vector>

#include "data/enums/bonus_enums.h"

struct PlayerLevelBonusItem {
  BonusStatsTier tier = BonusStatsTier::Normal;
  BonusStatsType type = BonusStatsType::Attack;
  int value = 0;  // added to that stat's level-up bonus level when claimed
  StatsValueType valueType = StatsValueType::Percent;
  float ratePercent = 0;  // weight, in percent
};

// Picked stats with their values, in pick order (the first normal pick first).
using LevelUpPicks = std::vector<std::pair<BonusStatsType, int>>;

class PlayerLevelBonusData {
 public:
  static constexpr std::string_view TYPE_NAME = "PlayerLevelBonusData";

  std::vector<PlayerLevelBonusItem> items;

  // Two different Normal stats. With loadOldData the stats are the first two stored picks
  // (PlayerProfile's LevelUpBonusWaitClaim: normal 1, normal 2, special) with their table values.
  LevelUpPicks GetRandomNormalItems(bool loadOldData, const std::vector<int>& storedPicks = {}) const;
  // One Special stat; with loadOldData the third stored pick.
  LevelUpPicks GetRandomSpecialItems(bool loadOldData, const std::vector<int>& storedPicks = {}) const;

  // ratePercent * 100 in single precision, cut to an integer.
  static int PickWeight(float ratePercent);
};
