#pragma once
// The train head catalogue: heads by id (1 to count), their base bonus, unlock ways, upgrade price
// bands, active skill and extra bonuses.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/enums/battle_enums.h"
#include "data/enums/bonus_enums.h"
#include "data/enums/equipment_enums.h"
#include "data/enums/item_enums.h"
#include "engine/big_integer.h"

struct TrainUnlockInfo {
  PriceCurrencyType UnlockType = PriceCurrencyType::None;
  int price = 0;  // diamonds, or watched rewarded videos for Ads
};

struct TrainUpgradeMilestone {
  int Level = 0;                  // the level up to which this band applies
  float IncreaseCostByLevel = 1;  // growth factor per level
};

struct TrainExtraBonus {
  int unlockLevel = 0;
  BonusStatType bonusType = BonusStatType::Attack;
  int bonusValue = 0;  // percent
};

struct TrainHeadSkillData {
  TrainHeadSkillType Skill = TrainHeadSkillType::None;
  std::string Description;  // format: {0} projectiles, {1} damage, {2} seconds between volleys
  int ProjectileCount = 0;
  int BaseDamage = 0;
  int DmgIncreaseByLevelUp = 0;
  float AtkSpeed = 0;
  float AttackRange = 0;
  DamageType DmgType = DamageType::Single;
  float AoeRange = 0;
  float BasePower = 0;
  float PowerIncreaseByLevelUp = 0;
};

struct TrainHeadSingleData {
  int Id = 0;
  std::string Name;
  ItemTier Rarity = ItemTier::Common;
  BonusStatType BaseBonusType = BonusStatType::Attack;
  int BaseBonusValue = 0;
  int BaseBonusIncreaseByLevelUp = 0;
  std::vector<TrainUnlockInfo> UnlockInfos;
  ItemType UpgradePriceType = ItemType::TrainTicket;
  int BaseUpgradeCost = 0;
  std::vector<TrainUpgradeMilestone> UpgradeMilestones;
  TrainHeadSkillData skillData;
  std::vector<TrainExtraBonus> ExtraBonus;  // ascending unlockLevel

  // The price from startLevel to targetLevel: startCost (BaseUpgradeCost when 0) times each level's
  // whole-percent band factor, with one division at the end so that nothing is rounded between
  // the steps.
  engine::BigInteger CalculateUpgradeCost(int targetLevel, int startLevel, engine::BigInteger startCost) const;
};

class TrainHeadData {
 public:
  static constexpr std::string_view TYPE_NAME = "TrainHeadData";

  int defaultTrainHeadId = 1;
  std::map<int, TrainHeadSingleData> TrainHeads;

  // nullptr for an unknown id (no log: callers ask for ids that may not exist).
  const TrainHeadSingleData* GetTrainHeadById(int id) const;
};
