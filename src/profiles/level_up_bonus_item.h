#pragma once
// One claimed level-up bonus pick: the stat and its value in percentage points.
#include "data/enums/bonus_enums.h"

struct LevelUpBonusItem {
  BonusStatsType type = BonusStatsType::Attack;
  float value = 0;
};
