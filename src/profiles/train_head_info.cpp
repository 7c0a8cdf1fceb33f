/*
 * Derives a train head's bonuses, upgrade cost and skill from its level and its copy of the
 * catalogue entry. LevelUp and Unlock change the level first, then LoadInfo recomputes the derived
 * values and the skill is moved to the same level. Code that sets the level directly has to do
 * both refreshes itself.
 */
#include "profiles/train_head_info.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Clamps to the int range instead of wrapping, so extreme catalogue values stop at the limit.
int Saturated(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

TrainHeadInfo::TrainHeadInfo(const TrainHeadSingleData& catalogueEntry, int headLevel)
    : id(catalogueEntry.Id), level(headLevel), data(catalogueEntry) {
  LoadInfo();
  // LoadInfo does not touch the skill, so it is built separately here.
  skillInfo = TrainHeadSkillInfo(data.skillData, level);
}

void TrainHeadInfo::CalculateBonus() {
  if (level <= 0) {
    currentBonus = data.BaseBonusValue;
    nextBonus = 0;
    return;
  }
  const std::int64_t growth = data.BaseBonusIncreaseByLevelUp;
  // Widened to 64 bits before multiplying so the product cannot overflow an int. With base 10,
  // growth 5 and level 3 the bonus is 10 + 2 x 5 = 20 and the next one 25.
  currentBonus = Saturated(data.BaseBonusValue + static_cast<std::int64_t>(level - 1) * growth);
  nextBonus = Saturated(static_cast<std::int64_t>(currentBonus) + growth);
}

void TrainHeadInfo::CheckUnlockExtraBonus() {
  // Starting from empty keeps repeated calls from listing a bonus twice.
  extraBonuses.clear();
  for (const TrainExtraBonus& bonus : data.ExtraBonus) {
    if (bonus.unlockLevel <= level) extraBonuses.push_back(bonus);
  }
}

void TrainHeadInfo::CalculateUpgradeCost() { upgradeCost = data.CalculateUpgradeCost(level + 1, 0, 0); }

void TrainHeadInfo::LoadInfo() {
  CalculateBonus();
  CheckUnlockExtraBonus();
  CalculateUpgradeCost();
}

void TrainHeadInfo::LevelUp() {
  level += 1;
  LoadInfo();
  skillInfo.LevelUp(level);
}

void TrainHeadInfo::Unlock() {
  level = 1;
  LoadInfo();
  skillInfo.LevelUp(level);
}

// Sums the list left by the last CheckUnlockExtraBonus; a stat without an unlocked bonus gives 0.
int TrainHeadInfo::UnlockedExtraBonus(BonusStatType stat) const {
  std::int64_t sum = 0;
  for (const TrainExtraBonus& bonus : extraBonuses) {
    if (bonus.bonusType == stat) sum += bonus.bonusValue;
  }
  return Saturated(sum);
}
