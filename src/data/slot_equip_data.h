#pragma once
// When the weapon and pet equip slots unlock: by campaign stage and level, each on its own.
#include <map>
#include <string_view>

struct SlotEquipWeaponUnlockData {
  int stageUnlock = 0;
  int levelUnlock = 0;
};

struct SlotEquipPetUnlockData {
  int stageUnlock = 0;
  int levelUnlock = 0;
};

class SlotEquipWeaponBaseData {
 public:
  static constexpr std::string_view TYPE_NAME = "SlotEquipWeaponBaseData";
  static constexpr int SLOT_COUNT = 5;

  std::map<int, SlotEquipWeaponUnlockData> unlockDataSlotEquipWeapon;  // by slot index

  // nullptr with "No unlock data for weapon slot {slot}".
  const SlotEquipWeaponUnlockData* GetUnlockData(int slot) const;
};

class SlotEquipPetBaseData {
 public:
  static constexpr std::string_view TYPE_NAME = "SlotEquipPetBaseData";
  static constexpr int SLOT_COUNT = 5;

  std::map<int, SlotEquipPetUnlockData> slotsUnlockData;  // by slot index

  // nullptr with "No unlock data for pet slot {slot}".
  const SlotEquipPetUnlockData* GetUnlockData(int slot) const;
};
