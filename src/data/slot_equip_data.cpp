/*
 * Looks up unlock conditions by slot index; a missing slot is logged as an error. The returned
 * pointer refers into the map, so it must not outlive that entry or the object holding it.
 */
#include "data/slot_equip_data.h"

#include <string>

#include "engine/log.h"

const SlotEquipWeaponUnlockData* SlotEquipWeaponBaseData::GetUnlockData(int slot) const {
  if (auto it = unlockDataSlotEquipWeapon.find(slot); it != unlockDataSlotEquipWeapon.end()) return &it->second;
  engine::Log::Error("No unlock data for weapon slot " + std::to_string(slot));
  return nullptr;
}

const SlotEquipPetUnlockData* SlotEquipPetBaseData::GetUnlockData(int slot) const {
  if (auto it = slotsUnlockData.find(slot); it != slotsUnlockData.end()) return &it->second;
  engine::Log::Error("No unlock data for pet slot " + std::to_string(slot));
  return nullptr;
}
