#pragma once
// The weapons the player owns: one entry per catalogue weapon (level, lock, shards, the equip slot
// it sits in) and the five equip slots. The rules of owning and equipping are the weapon
// manager's; the load rules (entries kept by id, damaged pieces defaulted alone, claims
// reconciled) are those of equipment_lists.h.
//
// Load needs GameConfig (the slots open from the start) and WeaponData (the catalogue) through
// `links`; without the catalogue the stored entries are kept as they are (a warning).
#include <functional>
#include <string_view>
#include <vector>

#include "data/enums/equipment_enums.h"
#include "data/slot_equip_data.h"
#include "profiles/profile.h"

class GameConfig;
class WeaponData;

struct ItemWeaponProfileData {
  int weaponId = 0;
  int weaponCurrentLevel = 1;
  WeaponStatus weaponStatus = WeaponStatus::Lock;
  int shardCount = 0;    // toward the next level
  int slotEquipId = -1;  // -1: not equipped
};

struct SlotEquipWeaponProfileData {
  int slotId = 0;
  SlotEquipWeaponStatus slotStatus = SlotEquipWeaponStatus::LockStage;
};

// The neutral rows' fields under their weapon names (equipment_lists.h).
struct WeaponFields {
  static constexpr auto id = &ItemWeaponProfileData::weaponId;
  static constexpr auto level = &ItemWeaponProfileData::weaponCurrentLevel;
  static constexpr auto status = &ItemWeaponProfileData::weaponStatus;
  static constexpr auto shards = &ItemWeaponProfileData::shardCount;
  static constexpr auto slot = &ItemWeaponProfileData::slotEquipId;
  static constexpr auto slotId = &SlotEquipWeaponProfileData::slotId;
  static constexpr auto slotStatus = &SlotEquipWeaponProfileData::slotStatus;
};

class WeaponProfile : public IProfile {
 public:
  static constexpr std::string_view SLOT_EQUIP_WEAPON_ID = "slotEquipWeaponId";
  static constexpr std::string_view SLOT_EQUIP_WEAPON_STATUS = "slotEquipWeaponStatus";
  static constexpr std::string_view WEAPON_ID = "weaponId";
  static constexpr std::string_view WEAPON_CURRENT_LEVEL = "weaponCurrentLevel";
  static constexpr std::string_view WEAPON_STATUS = "weaponStatus";
  static constexpr std::string_view SHARD_COUNT = "shardCount";
  static constexpr std::string_view WEAPON_EQUIP_SLOT_ID = "weaponEquipSlotId";
  // Far beyond what any catalogue asks for, and far from the end of an int.
  static constexpr int MAX_SHARD_COUNT = 1'000'000'000;

  struct Links {
    std::function<const GameConfig*()> gameConfig;
    std::function<const WeaponData*()> weaponData;
  };
  Links links;

  std::vector<ItemWeaponProfileData> itemWeaponData;
  std::vector<SlotEquipWeaponProfileData> slotEquipWeaponData;
  int maxSlotEquipWeapon = SlotEquipWeaponBaseData::SLOT_COUNT;
  int numberWeapon = 0;  // the catalogue's count at the last load

  void Load() override;
  void Save() override;

  // The entry of that weapon id, or null.
  ItemWeaponProfileData* Find(int weaponId);
  SlotEquipWeaponProfileData* FindSlot(int slotId);
};
