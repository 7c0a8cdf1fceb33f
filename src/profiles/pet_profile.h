#pragma once
// The pets the player owns: one entry per catalogue pet (level, lock, shards, the equip slot it
// sits in) and the five equip slots. The rules are the pet manager's; the load rules (entries kept
// by id, damaged pieces defaulted alone, claims reconciled) are those of equipment_lists.h.
//
// Load needs GameConfig (the slots open from the start) and PetData (the catalogue) through
// `links`; without the catalogue the stored entries are kept as they are (a warning).
#include <functional>
#include <string_view>
#include <vector>

#include "data/enums/equipment_enums.h"
#include "data/slot_equip_data.h"
#include "profiles/profile.h"

class GameConfig;
class PetData;

struct ItemPetProfileData {
  int petId = 0;
  int petCurrentLevel = 1;
  PetStatus petStatus = PetStatus::Lock;
  int shardCount = 0;
  int slotEquipId = -1;  // -1: not equipped
};

struct SlotEquipPetProfileData {
  int slotId = 0;
  SlotEquipPetStatus slotStatus = SlotEquipPetStatus::LockStage;
};

// The neutral rows' fields under their pet names (equipment_lists.h).
struct PetFields {
  static constexpr auto id = &ItemPetProfileData::petId;
  static constexpr auto level = &ItemPetProfileData::petCurrentLevel;
  static constexpr auto status = &ItemPetProfileData::petStatus;
  static constexpr auto shards = &ItemPetProfileData::shardCount;
  static constexpr auto slot = &ItemPetProfileData::slotEquipId;
  static constexpr auto slotId = &SlotEquipPetProfileData::slotId;
  static constexpr auto slotStatus = &SlotEquipPetProfileData::slotStatus;
};

class PetProfile : public IProfile {
 public:
  static constexpr std::string_view SLOT_ID = "slot_id";
  static constexpr std::string_view SLOT_STATUS = "slot_status";
  static constexpr std::string_view PET_ID = "pet_id";
  static constexpr std::string_view PET_CURRENT_LEVEL = "pet_current_level";
  static constexpr std::string_view PET_STATUS = "pet_status";
  static constexpr std::string_view CARD_COUNT = "card_count";
  static constexpr std::string_view SLOT_EQUIP_ID = "slot_equip_id";
  static constexpr int MAX_SHARD_COUNT = 1'000'000'000;

  struct Links {
    std::function<const GameConfig*()> gameConfig;
    std::function<const PetData*()> petData;
  };
  Links links;

  std::vector<ItemPetProfileData> itemPetData;
  std::vector<SlotEquipPetProfileData> slotEquipPetData;
  int maxSlotEquipPet = SlotEquipPetBaseData::SLOT_COUNT;
  int numberPet = 0;  // the catalogue's count at the last load

  void Load() override;
  void Save() override;

  ItemPetProfileData* Find(int petId);
  SlotEquipPetProfileData* FindSlot(int slotId);
};
