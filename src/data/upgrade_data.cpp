/*
 * Works out upgrade prices, bonus steps and the next level-up on offer from the rows of one
 * upgrade type. The methods change no stored data: the caller passes in purchase counts, the
 * current price or bonus and the milestone taken. FindLevelUpBonus offers a row, and
 * CalculateUpgradeBonus reads its step once the caller passes that row's index as the milestone.
 */
#include "data/upgrade_data.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/growth.h"

engine::BigInteger UpgradeData::CalculateUpgradeCost(UpgradeType upgradeType, int targetCount, int startCount,
                                                     engine::BigInteger startCost) const {
  auto it = UpgradeCosts.find(upgradeType);
  if (it == UpgradeCosts.end() || it->second.empty()) return startCost;
  const auto& rows = it->second;
  engine::BigInteger cost = std::move(startCost);
  // A zero price means nothing has been bought yet; the cast drops any fraction of BaseCost.
  if (cost.IsZero()) cost = static_cast<long>(rows.front().BaseCost);
  std::size_t row = 0;
  // The row is chosen by the count before the step: with rows at 10 and 20, the step from 10 uses
  // the first and the step from 11 the second. The last row serves higher counts.
  while (startCount < targetCount) {
    while (rows[row].UpgradeCount < startCount && row + 1 < rows.size()) ++row;
    cost = cost * GrowthPercent(rows[row].IncreaseParam) / 100;
    ++startCount;
  }
  return cost;
}

int UpgradeData::CalculateUpgradeBonus(UpgradeType upgradeType, int currentBonus, int bonusMilestone) const {
  auto it = UpgradeBonuses.find(upgradeType);
  if (it == UpgradeBonuses.end() || it->second.empty()) return 0;
  const RawUpgradeBonus* milestone = GetBonusMilestone(upgradeType, bonusMilestone);
  // A negative milestone finds no row and falls back to the first row's BaseBonus, while 0 already
  // uses that row's Bonus. A fraction is cut, so 2.9 gives 2.
  const int step = static_cast<int>(milestone != nullptr ? milestone->Bonus : it->second.front().BaseBonus);
  switch (upgradeType) {
    case UpgradeType::BuyWagon:
    case UpgradeType::MergeWagon:
      return step;
    case UpgradeType::AttackBonus:
    case UpgradeType::GoldBonus:
      // A bonus at the top of int stays there rather than wrapping to a penalty.
      return static_cast<int>(std::clamp<std::int64_t>(
          std::int64_t{currentBonus} + step, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    default:
      return 0;
  }
}

const RawUpgradeBonus* UpgradeData::GetBonusMilestone(UpgradeType upgradeType, int milestone) const {
  // Must come before the cast below, which would turn a negative number into a huge index and pick
  // the last row.
  if (milestone < 0) return nullptr;
  auto it = UpgradeBonuses.find(upgradeType);
  if (it == UpgradeBonuses.end() || it->second.empty()) return nullptr;
  const auto& rows = it->second;
  const std::size_t index = std::min(static_cast<std::size_t>(milestone), rows.size() - 1);
  return &rows[index];
}

const RawUpgradeBonus* UpgradeData::FindLevelUpBonus(UpgradeType upgradeType, int upgradeCount,
                                                     int curMilestone) const {
  auto it = UpgradeBonuses.find(upgradeType);
  if (it == UpgradeBonuses.end() || it->second.empty()) return nullptr;
  const auto& rows = it->second;
  const int last = static_cast<int>(rows.size()) - 1;
  // k becomes the first row not yet reached, or the last row when the earlier ones are reached.
  int k = last;
  for (int i = 0; i < last; ++i) {
    if (rows[static_cast<std::size_t>(i)].UpgradeCount > upgradeCount) {
      k = i;
      break;
    }
  }
  if (curMilestone >= k) return nullptr;
  // Level-ups are offered one at a time: with rows at 10, 20 and 30, count 35 and milestone -1
  // give row 0, not row 2. Count 15 with milestone 0 gives nullptr, as row 1 needs 20.
  const int next = curMilestone + 1;
  if (next < 0 || next > last) return nullptr;
  if (upgradeCount < rows[static_cast<std::size_t>(next)].UpgradeCount) return nullptr;
  return &rows[static_cast<std::size_t>(next)];
}
