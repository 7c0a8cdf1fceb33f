/*
 * Adapts the weapon rows to the shared equipment lists. Load turns the linked config and catalogue
 * into the loader's inputs and spreads the neutral lists it returns over itemWeaponData and
 * slotEquipWeaponData; Save gathers those two vectors again under the same keys. WeaponFields
 * tells the shared templates which member plays which part, so no load rule is repeated here.
 */
#include "profiles/weapon_profile.h"

#include "data/game_config.h"
#include "data/weapon_data.h"
#include "engine/log.h"
#include "profiles/equipment_lists.h"

namespace {

// A status renumbered on one side only stops the build here, before stored numbers could be read
// as another state.
static_assert(static_cast<int>(WeaponStatus::Lock) == equipment_state::LOCK);
static_assert(static_cast<int>(WeaponStatus::Unlocked) == equipment_state::UNLOCKED);
static_assert(static_cast<int>(SlotEquipWeaponStatus::LockStage) == equipment_state::SLOT_LOCK_STAGE);
static_assert(static_cast<int>(SlotEquipWeaponStatus::LockAds) == equipment_state::SLOT_LOCK_ADS);
static_assert(static_cast<int>(SlotEquipWeaponStatus::EquipAble) == equipment_state::SLOT_EQUIP_ABLE);
static_assert(static_cast<int>(SlotEquipWeaponStatus::Equipped) == equipment_state::SLOT_EQUIPPED);

// Filled by position, and each entry is a string_view, so the compiler would accept two swapped
// keys and the lists would land under each other's names.
constexpr EquipmentListKeys KEYS{WeaponProfile::SLOT_EQUIP_WEAPON_ID,
                                 WeaponProfile::SLOT_EQUIP_WEAPON_STATUS,
                                 WeaponProfile::WEAPON_ID,
                                 WeaponProfile::WEAPON_CURRENT_LEVEL,
                                 WeaponProfile::WEAPON_STATUS,
                                 WeaponProfile::SHARD_COUNT,
                                 WeaponProfile::WEAPON_EQUIP_SLOT_ID};

}  // namespace

void WeaponProfile::Load() {
  // Calling an empty std::function throws, so an unset link is tested first and ends as null, just
  // like a link that answers null.
  const GameConfig* config = links.gameConfig ? links.gameConfig() : nullptr;
  const WeaponData* data = links.weaponData ? links.weaponData() : nullptr;
  if (!config) engine::Log::Warning("WeaponProfile : no GameConfig; a new player's slots all start locked");
  if (!data) engine::Log::Warning("WeaponProfile : no WeaponData; the stored weapons are kept unchecked");
  EquipmentCatalogue catalogue;
  if (data) {
    for (const auto& [id, weapon] : data->weaponsData) catalogue[id] = weapon.Maxlevel;
  }
  // A missing catalogue is passed as null, not as an empty map, so the loader can tell "no
  // catalogue" from "a catalogue without weapons".
  const EquipmentLists lists = LoadEquipmentLists({.owner = "WeaponProfile",
                                                   .keys = KEYS,
                                                   .catalogue = data ? &catalogue : nullptr,
                                                   .slotCount = maxSlotEquipWeapon,
                                                   .preOpenSlots = config ? config->numPreOpenSlotEquipWeapon : 0,
                                                   .maxShards = MAX_SHARD_COUNT});
  // Without the catalogue this is 0 even when stored weapons were kept, so it is not the size of
  // itemWeaponData.
  numberWeapon = data ? data->GetNumberWeapon() : 0;
  FromEquipmentLists<WeaponFields>(lists, itemWeaponData, slotEquipWeaponData);
}

void WeaponProfile::Save() {
  SaveEquipmentLists(KEYS, ToEquipmentLists<WeaponFields>(itemWeaponData, slotEquipWeaponData));
}

ItemWeaponProfileData* WeaponProfile::Find(int weaponId) {
  return FindEquipmentRow<WeaponFields::id>(itemWeaponData, weaponId);
}

SlotEquipWeaponProfileData* WeaponProfile::FindSlot(int slotId) {
  return FindEquipmentRow<WeaponFields::slotId>(slotEquipWeaponData, slotId);
}
