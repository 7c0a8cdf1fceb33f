#pragma once
// One train head as the player has it: its level (0 locked, 1 or more unlocked) and everything
// derived from the level and the catalogue entry, recomputed by LoadInfo after every change.
#include <vector>

#include "data/enums/bonus_enums.h"
#include "data/train_head_data.h"
#include "engine/big_integer.h"
#include "profiles/train_head_skill_info.h"

struct TrainHeadInfo {
  int id = 0;
  int level = 0;
  int currentBonus = 0;                       // percent: the base bonus now
  int nextBonus = 0;                          // and after one more level
  std::vector<TrainExtraBonus> extraBonuses;  // unlocked ones, in catalogue order
  TrainHeadSingleData data;                   // a copy of the catalogue entry
  TrainHeadSkillInfo skillInfo;
  engine::BigInteger upgradeCost;  // train tickets for the next level

  TrainHeadInfo() = default;
  // The head at that level with every derived value and its skill at that level.
  TrainHeadInfo(const TrainHeadSingleData& catalogueEntry, int headLevel);

  bool IsUnlock() const { return level > 0; }
  // Level 0: the base value and no next; else base + (level - 1) x growth, and one step more.
  void CalculateBonus();
  // Every catalogue extra bonus whose unlockLevel the level has reached, in catalogue order.
  void CheckUnlockExtraBonus();
  // BaseUpgradeCost grown over level + 1 steps, one division at the end.
  void CalculateUpgradeCost();
  void LoadInfo();
  // level + 1, LoadInfo, and the skill follows the level.
  void LevelUp();
  // Level := 1 with everything refreshed as a level-up refreshes it.
  void Unlock();

  // The unlocked extra bonuses of that stat, summed.
  int UnlockedExtraBonus(BonusStatType stat) const;
};
