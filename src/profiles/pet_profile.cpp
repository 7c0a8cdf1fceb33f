/*
 * Maps the pet profile onto the shared equipment lists, which do the reading, checking and
 * reconciling. A load gathers the catalogue and the slot rules from the links, then replaces both
 * pet vectors with the result. A save converts whatever those vectors hold at that moment, so Load
 * has to come first.
 */
#include "profiles/pet_profile.h"

#include "data/game_config.h"
#include "data/pet_data.h"
#include "engine/log.h"
#include "profiles/equipment_lists.h"

namespace {

// Rows are converted by casting between these enums and plain ints. A renumbered enumerator would
// change what stored statuses mean, so it stops the build here.
static_assert(static_cast<int>(PetStatus::Lock) == equipment_state::LOCK);
static_assert(static_cast<int>(PetStatus::Unlocked) == equipment_state::UNLOCKED);
static_assert(static_cast<int>(SlotEquipPetStatus::LockStage) == equipment_state::SLOT_LOCK_STAGE);
static_assert(static_cast<int>(SlotEquipPetStatus::LockAds) == equipment_state::SLOT_LOCK_ADS);
static_assert(static_cast<int>(SlotEquipPetStatus::EquipAble) == equipment_state::SLOT_EQUIP_ABLE);
static_assert(static_cast<int>(SlotEquipPetStatus::Equipped) == equipment_state::SLOT_EQUIPPED);

// Positional, in the member order of EquipmentListKeys; two swapped keys would still compile and
// cross the stored lists.
constexpr EquipmentListKeys KEYS{PetProfile::SLOT_ID,           PetProfile::SLOT_STATUS, PetProfile::PET_ID,
                                 PetProfile::PET_CURRENT_LEVEL, PetProfile::PET_STATUS,  PetProfile::CARD_COUNT,
                                 PetProfile::SLOT_EQUIP_ID};

}  // namespace

void PetProfile::Load() {
  const GameConfig* config = links.gameConfig ? links.gameConfig() : nullptr;
  const PetData* data = links.petData ? links.petData() : nullptr;
  if (!config) engine::Log::Warning("PetProfile : no GameConfig; a new player's slots all start locked");
  if (!data) engine::Log::Warning("PetProfile : no PetData; the stored pets are kept unchecked");
  EquipmentCatalogue catalogue;
  if (data) {
    for (const auto& [id, pet] : data->petsData) catalogue[id] = pet.MaxLevel;
  }
  // A missing catalogue must be passed as null. An empty map would make every stored pet unknown
  // and take it out of its slot.
  const EquipmentLists lists = LoadEquipmentLists({.owner = "PetProfile",
                                                   .keys = KEYS,
                                                   .catalogue = data ? &catalogue : nullptr,
                                                   .slotCount = maxSlotEquipPet,
                                                   .preOpenSlots = config ? config->numPreOpenSlotEquipPet : 0,
                                                   .maxShards = MAX_SHARD_COUNT});
  numberPet = data ? data->GetNumberPet() : 0;
  FromEquipmentLists<PetFields>(lists, itemPetData, slotEquipPetData);
}

void PetProfile::Save() { SaveEquipmentLists(KEYS, ToEquipmentLists<PetFields>(itemPetData, slotEquipPetData)); }

// The pointer leads into the vector, so it does not survive the next Load; an unknown id gives
// null.
ItemPetProfileData* PetProfile::Find(int petId) { return FindEquipmentRow<PetFields::id>(itemPetData, petId); }

SlotEquipPetProfileData* PetProfile::FindSlot(int slotId) {
  return FindEquipmentRow<PetFields::slotId>(slotEquipPetData, slotId);
}
