/*
 * Looks up campaign levels, extends the campaign past its authored stages, and converts between a
 * stage and level pair and one global level count. ComputeAuthoredMultipliers has to run once the
 * authored stages are in place, because generated stages continue from the multipliers it stores
 * in the last authored level. GetStageData then serves authored stages from the list and others
 * from a cache filled by GenerateStage. Rewards depend only on the global count, which
 * GetLevelCount supplies.
 */
#include "data/stage_database.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "engine/schema/enum_names.h"
#include "data/growth.h"
#include "engine/log.h"

namespace {

// Clamping happens in 64 bits before the cast, because a late stage number times its levels can
// exceed int.
int SaturateToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// Infinity from an overflowing power ends at the upper limit.
float Saturated(double multiplier) {
  constexpr double lo = StageDatabase::MIN_GROWTH_MULTIPLIER;
  constexpr double hi = StageDatabase::MAX_GROWTH_MULTIPLIER;
  return static_cast<float>(multiplier >= lo ? std::min(multiplier, hi) : lo);  // NaN gives the floor
}

// One pass of a stage's growth over the running multipliers, stored in the levels.
void CompoundThrough(std::vector<LevelData>& levels, float& hp, float& gold, bool saturate) {
  // The multipliers grow before they are stored, so a level includes its own bonus: steps of 1.1
  // and 1.2 from 1 store 1.1 and 1.32. hp and gold are references, so the caller can carry them
  // into the next stage.
  for (LevelData& level : levels) {
    gold *= PercentStep(level.bonusGold);
    hp *= PercentStep(level.enemyBonusHp);
    if (saturate) {
      gold = Saturated(gold);
      hp = Saturated(hp);
    }
    level.goldBonusMultiplier = gold;
    level.hpBonusMultiplier = hp;
  }
}

}  // namespace

const LevelData* StageData::GetLevelData(int level) const {
  if (level <= 0 || level > static_cast<int>(levels.size())) return nullptr;
  return &levels[static_cast<std::size_t>(level - 1)];
}

const StageData* StageDatabase::GetStageData(int stage) {
  if (stage < 1) {
    engine::Log::Error("Invalid stage number");
    return nullptr;
  }
  if (stage <= static_cast<int>(stages.size())) return &stages[static_cast<std::size_t>(stage - 1)];
  if (stages.empty()) {
    engine::Log::Error("No authored stage to generate stage " + std::to_string(stage) + " from");
    return nullptr;
  }
  // Pointers into a std::map survive later insertions, so earlier results stay usable while more
  // stages are generated.
  auto it = generatedStages.find(stage - 1);
  if (it == generatedStages.end()) it = generatedStages.emplace(stage - 1, GenerateStage(stage)).first;
  return &it->second;
}

const LevelData* StageDatabase::GetLevelData(int stage, int level) {
  const StageData* stageData = GetStageData(stage);
  // GetStageData has already logged the reason, so nothing is logged again here.
  if (stageData == nullptr) return nullptr;
  const LevelData* levelData = stageData->GetLevelData(level);
  if (levelData == nullptr) engine::Log::Error("Invalid level number");
  return levelData;
}

StageData StageDatabase::GenerateStage(int stage) {
  const int authored = static_cast<int>(stages.size());
  if (authored == 0 || stage < 1) return StageData{};
  if (stage <= authored) return stages[static_cast<std::size_t>(stage - 1)].Clone();

  // The stages between the last authored one and this one grow the multipliers by the whole growth
  // of the last authored stage each, raised to their number in one step, so that any stage costs
  // the same to build and the result does not depend on the stages built before.
  const StageData& last = stages.back();
  StageData copy = last.Clone();
  double hpPerStage = 1;
  double goldPerStage = 1;
  for (const LevelData& level : last.levels) {
    hpPerStage *= PercentStep(level.enemyBonusHp);
    goldPerStage *= PercentStep(level.bonusGold);
  }
  // Counts the stages strictly in between: with 10 authored stages, stage 13 skips 2 (11 and 12),
  // and stage 11 skips 0, which makes the power 1.
  const auto skipped = static_cast<double>(std::int64_t{stage} - authored - 1);
  float hp = Saturated(last.levels.back().hpBonusMultiplier * std::pow(hpPerStage, skipped));
  float gold = Saturated(last.levels.back().goldBonusMultiplier * std::pow(goldPerStage, skipped));
  // Overwrites the multipliers copied from the last authored stage with this stage's own.
  CompoundThrough(copy.levels, hp, gold, true);
  copy.stage = stage;
  return copy;
}

LevelRewardList StageDatabase::GetLevelReward(int stage, int level) const {
  const int count = GetLevelCount(stage, level);
  LevelRewardList rewards;
  std::set<ItemType> seen;
  for (const ItemRewardData& reward : LevelItemRewards) {
    if (!seen.insert(reward.rewardType).second) {
      engine::Log::Error("Level reward " + EnumName(reward.rewardType) + " listed twice");
      continue;
    }
    engine::BigInteger quantity = reward.baseQuantity;
    const auto& milestones = reward.levelMilestones;
    std::size_t m = 0;
    // With bands up to 10 and 50, steps 1 to 10 use the first and step 11 onwards the second, even
    // past 50. Without milestones the base amount is paid.
    for (int i = 1; i <= count && !milestones.empty(); ++i) {
      while (m + 1 < milestones.size() && milestones[m].level < i) ++m;
      // Truncation can hold small amounts still: at 104 percent, 10 becomes 1040 / 100 = 10 again,
      // while 100 becomes 104 and then 108.
      quantity = quantity * GrowthPercent(milestones[m].increaseParam) / 100;
    }
    rewards.emplace_back(reward.rewardType, std::move(quantity));
  }
  return rewards;
}

// With 3 authored stages of 5 levels, stage 6 level 2 gives 2 + 15 + 2 * 5 = 27. The level is
// added as given, without a check against the stage.
int StageDatabase::GetLevelCount(int stage, int level) const {
  std::int64_t total = level;
  const int authored = static_cast<int>(stages.size());
  for (int s = 1; s < stage && s <= authored; ++s) total += static_cast<std::int64_t>(stages[s - 1].levels.size());
  if (stage - 1 > authored && authored > 0) {
    total += static_cast<std::int64_t>(stage - 1 - authored) * static_cast<std::int64_t>(stages.back().levels.size());
  }
  return SaturateToInt(total);
}

int StageDatabase::GetLevelCountAtStage(int stage) const {
  if (stage <= 0) {
    engine::Log::Error("Invalid stage number");
    return 0;
  }
  if (stages.empty()) return 0;
  if (stage <= static_cast<int>(stages.size())) return static_cast<int>(stages[stage - 1].levels.size());
  return static_cast<int>(stages.back().levels.size());
}

std::pair<int, int> StageDatabase::GetStageAndLevelByLevelCount(int levelCount) const {
  if (levelCount <= 0) {
    engine::Log::Error("Invalid level count");
    return {0, 0};
  }
  const int authored = static_cast<int>(stages.size());
  int stage = 1;
  int remaining = levelCount;
  // The strict comparison leaves a count equal to the stage's size in that stage, as its last
  // level.
  while (stage <= authored && GetLevelCountAtStage(stage) < remaining) {
    remaining -= GetLevelCountAtStage(stage);
    ++stage;
  }
  if (stage > authored) {
    const int perStage = authored > 0 ? static_cast<int>(stages.back().levels.size()) : 0;
    if (perStage <= 0) return {0, 0};
    // Every generated stage has the same count, so the remaining walk is one division.
    const int fullStages = (remaining - 1) / perStage;
    // Count 27 with 3 stages of 5 levels arrives here as stage 4 with 12 remaining; 11 / 5 = 2
    // full stages give stage 6, level 2. Subtracting 1 before dividing keeps an exact multiple on
    // a last level instead of level 0.
    stage += fullStages;
    remaining -= fullStages * perStage;
  }
  return {stage, remaining};
}

void StageDatabase::ComputeAuthoredMultipliers() {
  float hp = 1;
  float gold = 1;
  for (StageData& stage : stages) CompoundThrough(stage.levels, hp, gold, false);
  // Cached stages were built from the previous multipliers, so they are dropped, and pointers to
  // them end here.
  generatedStages.clear();
}
