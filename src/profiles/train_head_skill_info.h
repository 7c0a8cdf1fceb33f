#pragma once
// A train head's skill at the head's level: the catalogue's skill data (copied, so the info stays
// valid whatever happens to the catalogue) and the damage of one projectile before bonuses.
#include <algorithm>
#include <string>

#include "data/train_head_data.h"
#include "engine/big_integer.h"

struct TrainHeadSkillInfo {
  TrainHeadSkillData data;
  int level = 0;
  int Damage = 0;

  TrainHeadSkillInfo() = default;
  TrainHeadSkillInfo(const TrainHeadSkillData& skillData, int skillLevel) : data(skillData) { LevelUp(skillLevel); }

  // The damage follows the level: BaseDamage plus DmgIncreaseByLevelUp per level above the first.
  // Never below 0: a negative hit would heal the zombies (a locked head at level 0 with a large
  // growth per level).
  void LevelUp(int newLevel) {
    level = newLevel;
    Damage = std::max(0, data.BaseDamage + data.DmgIncreaseByLevelUp * (level - 1));
  }

  // The skill's share of the train's power: 0 for a head without a skill or below level 1, else
  // BasePower plus PowerIncreaseByLevelUp per level above the first, cut toward zero.
  engine::BigInteger CalculateSkillPower() const;

  // The catalogue's description with {0} = the projectile count, {1} = Damage and {2} = the
  // seconds between volleys (1 / AtkSpeed, whole seconds; below one second with two digits);
  // doubled braces show as one.
  std::string GetDescription() const;
};
