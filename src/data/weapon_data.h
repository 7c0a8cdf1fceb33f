#pragma once
// The weapon catalogue: weapons by id (0 to count - 1), their bonuses and shard requirements.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/enums/bonus_enums.h"
#include "data/enums/item_enums.h"

struct WeaponSharedMilestone {
  int Level = 0;
  int RequireShard = 0;  // shards needed to reach this level from the one below
};

struct SingleWeaponData {
  int Id = 0;
  std::string Gear;  // display name
  int Maxlevel = 0;
  ItemTier Rarity = ItemTier::Common;
  BonusStatsType Bonus = BonusStatsType::Attack;
  StatsValueType BonusType = StatsValueType::Percent;
  int OwnedBonus = 0;
  int OwnedBonusByLevelUp = 0;
  int EquippedBonus = 0;
  int EquippedBonusByLevelUp = 0;
  int BasePower = 0;
  int PowerBonusByLevelUp = 0;
  std::vector<WeaponSharedMilestone> shareMilestones;  // level order from level 1
};

class WeaponData {
 public:
  static constexpr std::string_view TYPE_NAME = "WeaponData";

  std::map<int, SingleWeaponData> weaponsData;

  // nullptr with "Can't find weapon data id = {id}".
  const SingleWeaponData* GetWeaponDataById(int id) const;
  // Shards to go from `level` to `level` + 1: the milestone at index `level`, clamped to the list.
  // A missing id logs "Can't find weapon data id = {id} level = {level}" and gives 0.
  int GetRequiredShard(int id, int level) const;
  // The milestone of `level` itself (index level - 1, clamped); a missing id: same error, nullptr.
  const WeaponSharedMilestone* GetWeaponDataByIdAndLevel(int id, int level) const;
  int GetNumberWeapon() const { return static_cast<int>(weaponsData.size()); }
};

// The milestone list entry at `index` clamped to the list; nullptr for an empty list.
template <class Milestone>
const Milestone* ClampedMilestone(const std::vector<Milestone>& milestones, int index) {
  if (milestones.empty()) return nullptr;
  if (index < 0) index = 0;
  if (index >= static_cast<int>(milestones.size())) index = static_cast<int>(milestones.size()) - 1;
  return &milestones[static_cast<std::size_t>(index)];
}
