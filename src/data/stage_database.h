#pragma once
// The campaign: authored stages of levels, stages generated without end beyond them (same levels
// as the last authored stage, with health and gold growing on), and the reward for winning a level.
//
// Generated growth saturates: its multipliers stay within [MIN_GROWTH_MULTIPLIER,
// MAX_GROWTH_MULTIPLIER], so that every generated stage up to the last int gives zombies a finite
// health above zero and finite gold, whatever the enemy table's base values (at most 1e9).
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "data/enums/enemy_type.h"
#include "data/enums/item_enums.h"
#include "engine/big_integer.h"

struct EnemySpawnRate {
  EnemyType enemy = EnemyType::ZombieSmall1;
  float rate = 0;  // weight; the battle cuts it to an integer
};

struct LevelData {
  int level = 0;  // 1-based within its stage
  int mapId = 0;
  int initEnemy = 0;
  int maxEnemy = 0;
  int targetEnemyKill = 0;
  float timeOut = 0;
  float enemyBonusHp = 0;  // percent over the previous level
  float bonusGold = 0;     // percent over the previous level
  float hpBonusMultiplier = 1;    // cumulative
  float goldBonusMultiplier = 1;  // cumulative
  std::vector<EnemySpawnRate> enemySpawnRate;

  LevelData Clone() const { return *this; }
};

struct StageData {
  int stage = 0;
  std::vector<LevelData> levels;  // level n at position n - 1; the last is the boss level

  // nullptr for level <= 0 or beyond the list (no log).
  const LevelData* GetLevelData(int level) const;
  bool IsLastLevel(int level) const { return level == static_cast<int>(levels.size()); }
  StageData Clone() const { return *this; }
};

struct ItemRewardMilestone {
  int level = 0;  // global level count up to which this growth applies
  float increaseParam = 1;
};

struct ItemRewardData {
  ItemType rewardType = ItemType::Gold;
  int baseQuantity = 0;
  std::vector<ItemRewardMilestone> levelMilestones;  // ascending level
};

// A level's reward, in the order the rewards are listed.
using LevelRewardList = std::vector<std::pair<ItemType, engine::BigInteger>>;

class StageDatabase {
 public:
  static constexpr std::string_view TYPE_NAME = "StageDatabase";
  static constexpr float MIN_GROWTH_MULTIPLIER = 1e-29f;
  static constexpr float MAX_GROWTH_MULTIPLIER = 1e29f;

  std::vector<StageData> stages;  // authored; stage n at position n - 1
  std::vector<ItemRewardData> LevelItemRewards;

  // stage < 1: "Invalid stage number", nullptr. Beyond the authored list the stage is generated
  // once and cached; the pointer stays valid for the asset's life.
  const StageData* GetStageData(int stage);
  // Invalid stage: nullptr; a level outside the stage: "Invalid level number", nullptr.
  const LevelData* GetLevelData(int stage, int level);
  // Stage `stage` beyond the authored list, built from the last authored stage in constant time:
  // the multipliers start from the last authored level's, grown by the whole growth of that stage
  // once per stage in between (one power, in double precision), and then grow level by level in
  // single precision. Not cached by this call. An authored stage gives a copy.
  StageData GenerateStage(int stage);

  // The reward for winning (stage, level): each reward grows from its base once per global level
  // 1..n by its milestone's whole-percent factor, truncated at every step.
  LevelRewardList GetLevelReward(int stage, int level) const;

  // Global 1-based index of a level across the campaign.
  int GetLevelCount(int stage, int level) const;
  // Levels of a stage (the last authored stage's count beyond the list); stage <= 0 logs
  // "Invalid stage number" and gives 0.
  int GetLevelCountAtStage(int stage) const;
  // The inverse of GetLevelCount; a count <= 0 logs "Invalid level count" and gives (0, 0).
  std::pair<int, int> GetStageAndLevelByLevelCount(int levelCount) const;

  // Fills hpBonusMultiplier and goldBonusMultiplier of the authored levels by walking them from 1.
  void ComputeAuthoredMultipliers();

  const std::map<int, StageData>& GeneratedStages() const { return generatedStages; }

 private:
  std::map<int, StageData> generatedStages;  // keyed by stage - 1; rebuilt each run
};
