#pragma once
// The pet catalogue: pets by id (0 to count - 1), their owned bonus, battle values and shards.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/enums/battle_enums.h"
#include "data/enums/bonus_enums.h"
#include "data/enums/equipment_enums.h"
#include "data/enums/item_enums.h"

struct PetSharedMilestone {
  int Level = 0;
  int RequireShard = 0;
};

struct SinglePetData {
  int Id = 0;
  std::string Bot;  // display name
  int MaxLevel = 0;
  ItemTier Rarity = ItemTier::Common;
  BonusStatsType Bonus = BonusStatsType::Attack;
  StatsValueType BonusType = StatsValueType::Percent;
  int OwnedBonus = 0;
  int OwnedBonusByLevelUp = 0;
  std::string petTemplate;  // the pet's battle unit
  int Dmg = 0;
  int DmgBonusByLevelUp = 0;
  float AtkSpd = 0;
  float AttackRange = 0;
  DamageType DmgType = DamageType::Single;
  float AoeRange = 0;
  ::MoveType MoveType = ::MoveType::Walk;
  int BasePower = 0;
  int PowerBonusByLevelUp = 0;
  std::vector<PetSharedMilestone> shareMilestones;
};

// A pet's values for one battle at one level.
struct PetBattleInfo {
  int Id = 0;
  int Level = 0;
  float AttackSpeed = 0;
  float Damage = 0;
  float DamageAoe = 0;
  float AttackRange = 0;
  ::DamageType DamageType = ::DamageType::Single;
};

class PetData {
 public:
  static constexpr std::string_view TYPE_NAME = "PetData";

  std::map<int, SinglePetData> petsData;

  // nullptr with "Can't find pet data id = {id}".
  const SinglePetData* GetPetDataById(int id) const;
  // As for weapons; a missing id logs "Can't find pet data id = {id} level = {level}" and gives 0.
  int GetRequiredShard(int id, int level) const;
  // A missing id logs "Can't find pet data id ={id} level = {level}" and gives nullptr.
  const PetSharedMilestone* GetPetDataByIdAndLevel(int id, int level) const;
  // BasePower for level <= 0, else BasePower + (level - 1) * PowerBonusByLevelUp; 0 for a missing id.
  int GetPetPower(int id, int level) const;
  // Damage = Dmg + (level - 1) * DmgBonusByLevelUp; a missing id logs "Can't find pet data id ={id}".
  std::optional<PetBattleInfo> GetBattleInfo(int id, int level) const;
  int GetNumberPet() const { return static_cast<int>(petsData.size()); }
};
