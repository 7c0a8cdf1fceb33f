/*
 * Finds weapons by id and reads their shard milestones, logging an error for an unknown id.
 */
#include "data/weapon_data.h"

#include "engine/log.h"

const SingleWeaponData* WeaponData::GetWeaponDataById(int id) const {
  if (auto it = weaponsData.find(id); it != weaponsData.end()) return &it->second;
  engine::Log::Error("Can't find weapon data id = " + std::to_string(id));
  return nullptr;
}

int WeaponData::GetRequiredShard(int id, int level) const {
  auto it = weaponsData.find(id);
  if (it == weaponsData.end()) {
    engine::Log::Error("Can't find weapon data id = " + std::to_string(id) + " level = " + std::to_string(level));
    return 0;
  }
  // Level 1 sits at index 0, so index `level` is the next level's row: from level 3 it reads level
  // 4's requirement. At the top, clamping repeats the last row.
  const WeaponSharedMilestone* milestone = ClampedMilestone(it->second.shareMilestones, level);
  return milestone == nullptr ? 0 : milestone->RequireShard;
}

const WeaponSharedMilestone* WeaponData::GetWeaponDataByIdAndLevel(int id, int level) const {
  auto it = weaponsData.find(id);
  if (it == weaponsData.end()) {
    engine::Log::Error("Can't find weapon data id = " + std::to_string(id) + " level = " + std::to_string(level));
    return nullptr;
  }
  return ClampedMilestone(it->second.shareMilestones, level - 1);
}
