/*
 * Answers questions about one pet by finding its id in the map first; a missing id logs an error
 * and yields a null, zero or empty result. Level-dependent numbers are computed on each call from
 * a base value and a per-level bonus, and nothing is cached.
 */
#include "data/pet_data.h"

#include "data/weapon_data.h"
#include "engine/log.h"

namespace {

std::string IdAndLevel(int id, int level) { return std::to_string(id) + " level = " + std::to_string(level); }

}  // namespace

// The pointer leads into the map itself, so it must not outlive the catalogue or the entry.
const SinglePetData* PetData::GetPetDataById(int id) const {
  if (auto it = petsData.find(id); it != petsData.end()) return &it->second;
  engine::Log::Error("Can't find pet data id = " + std::to_string(id));
  return nullptr;
}

int PetData::GetRequiredShard(int id, int level) const {
  auto it = petsData.find(id);
  if (it == petsData.end()) {
    engine::Log::Error("Can't find pet data id = " + IdAndLevel(id, level));
    return 0;
  }
  // Passes level unchanged, where GetPetDataByIdAndLevel passes level - 1: for level 3 the
  // arguments are 3 and 2.
  const PetSharedMilestone* milestone = ClampedMilestone(it->second.shareMilestones, level);
  return milestone == nullptr ? 0 : milestone->RequireShard;
}

const PetSharedMilestone* PetData::GetPetDataByIdAndLevel(int id, int level) const {
  auto it = petsData.find(id);
  if (it == petsData.end()) {
    engine::Log::Error("Can't find pet data id =" + IdAndLevel(id, level));
    return nullptr;
  }
  return ClampedMilestone(it->second.shareMilestones, level - 1);
}

int PetData::GetPetPower(int id, int level) const {
  auto it = petsData.find(id);
  if (it == petsData.end()) {
    engine::Log::Error("Can't find pet data id = " + IdAndLevel(id, level));
    return 0;
  }
  const SinglePetData& pet = it->second;
  // Without this case level 0 would fall one bonus below BasePower. Level 1 also gives exactly
  // BasePower.
  if (level <= 0) return pet.BasePower;
  return pet.BasePower + (level - 1) * pet.PowerBonusByLevelUp;
}

std::optional<PetBattleInfo> PetData::GetBattleInfo(int id, int level) const {
  auto it = petsData.find(id);
  if (it == petsData.end()) {
    engine::Log::Error("Can't find pet data id =" + std::to_string(id));
    return std::nullopt;
  }
  const SinglePetData& pet = it->second;
  PetBattleInfo info;
  info.Id = id;
  info.Level = level;
  info.AttackSpeed = pet.AtkSpd;
  // Worked out in int, then converted: Dmg 10 with a bonus of 3 gives 19 at level 4.
  info.Damage = static_cast<float>(pet.Dmg + (level - 1) * pet.DmgBonusByLevelUp);
  info.DamageAoe = pet.AoeRange;
  info.AttackRange = pet.AttackRange;
  info.DamageType = pet.DmgType;
  return info;
}
