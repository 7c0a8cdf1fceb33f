/*
 * Prices train head upgrades by compounding one band factor per level, and looks heads up by id.
 */
#include "data/train_head_data.h"

#include "data/growth.h"

engine::BigInteger TrainHeadSingleData::CalculateUpgradeCost(int targetLevel, int startLevel,
                                                             engine::BigInteger startCost) const {
  if (startCost.IsZero()) startCost = BaseUpgradeCost;
  if (UpgradeMilestones.empty()) return startCost;
  engine::BigInteger numerator = std::move(startCost);
  engine::BigInteger denominator = 1;
  std::size_t band = 0;
  // A band serves start levels up to and including its Level: with a first band of Level 10, the
  // step from 10 uses it and the step from 11 the next.
  while (startLevel < targetLevel) {
    while (UpgradeMilestones[band].Level < startLevel && band + 1 < UpgradeMilestones.size()) ++band;
    numerator *= GrowthPercent(UpgradeMilestones[band].IncreaseCostByLevel);
    denominator *= 100;
    ++startLevel;
  }
  return numerator / denominator;
}

const TrainHeadSingleData* TrainHeadData::GetTrainHeadById(int id) const {
  auto it = TrainHeads.find(id);
  return it == TrainHeads.end() ? nullptr : &it->second;
}
