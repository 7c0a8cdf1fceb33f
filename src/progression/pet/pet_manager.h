#pragma once
// The rules of the pets the player owns: shards unlock and level them like weapons; every
// unlocked pet adds its owned bonus to the attack multiplier, and every equipped one rides beside
// the train as a robot.
//
// Promises:
// - bonusValue = sum of OwnedBonus + level x OwnedBonusByLevelUp over the unlocked pets (attack
//   percent, whatever the catalogue's Bonus field says); dpsAverageValue = sum over the equipped
//   unlocked pets of the attack multiplier x (Dmg + level x DmgBonusByLevelUp) x AtkSpd, cut.
// - PetUpdateInfosEvent is raised when either total changes and on every equip, unequip and
//   level change, so that the train re-fields its robots at once.
// - The pets' damage total follows the attack multiplier: the bonus calculator calls
//   OnAttackMultiplierChanged after it has recomputed the multiplier for a booster.
// - The refusals and repairs of equipment_rules.h; ids the catalogue no longer has count for
//   nothing. Before Init every answer is 0 or nothing and every change is refused.
//
// One per engine (Instance()); the service manager calls Init once the profiles are loaded and
// LoadInfosIntoPanel once all managers exist.
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/utils/weighted_randomizer.h"
#include "data/enums/bonus_enums.h"
#include "data/enums/item_enums.h"
#include "data/pet_data.h"
#include "data/slot_equip_data.h"
#include "engine/big_integer.h"
#include "profiles/pet_profile.h"
#include "progression/equipment/equipment_collection.h"
#include "progression/pet/pet_events.h"

class PlayerProfile;

// The pets' pieces for the shared equipment rules.
struct PetKind {
  using Profile = PetProfile;
  using Item = ItemPetProfileData;
  using Slot = SlotEquipPetProfileData;
  using Fields = PetFields;
  using Catalogue = PetData;
  using SlotData = SlotEquipPetBaseData;
  static constexpr auto ITEMS = &PetProfile::itemPetData;
  static constexpr auto SLOTS = &PetProfile::slotEquipPetData;
  static const auto& Entries(const PetData& data) { return data.petsData; }
  static int MaxLevel(const SinglePetData& p) { return p.MaxLevel; }
  static ItemTier Rarity(const SinglePetData& p) { return p.Rarity; }
  static int RequiredShard(const PetData& data, int id, int level) { return data.GetRequiredShard(id, level); }
  static std::optional<std::pair<int, int>> Unlock(const SlotEquipPetBaseData& data, int slotId) {
    const SlotEquipPetUnlockData* at = data.GetUnlockData(slotId);
    return at ? std::optional(std::make_pair(at->stageUnlock, at->levelUnlock)) : std::nullopt;
  }
};

namespace Kestrel::Core::Runtime {
class EventManager;
}

class PetManager {
 private:
  // First: the public references below are into it.
  EquipmentCollection<PetKind> pets_{"PetManager"};

 public:
  static constexpr const char* EQUIP_PET_EVENT = "equip_pet";
  static constexpr const char* UPGRADE_PET_EVENT = "click_boss_tab";

  static PetManager& Instance();

  PetManager() = default;
  ~PetManager();
  PetManager(const PetManager&) = delete;
  PetManager& operator=(const PetManager&) = delete;

  struct Links {
    // The pet screen's reload. Unset: nothing to reload.
    std::function<void()> reloadPanel;
  };
  Links links;

  std::shared_ptr<PetProfile>& petProfile = pets_.profile;
  std::shared_ptr<const PetData>& petData = pets_.catalogue;
  std::shared_ptr<const SlotEquipPetBaseData>& slotData = pets_.slotData;
  std::shared_ptr<PlayerProfile>& playerProfile = pets_.player;
  // The ids of the equipped entries, in the order they were equipped.
  std::vector<int>& currentPetsEquipped = pets_.equipped;
  PetUpdateInfosEvent _petUpdateInfosEvent;
  engine::BigInteger bonusValue;
  engine::BigInteger lastBonusValue;
  engine::BigInteger dpsAverageValue;
  engine::BigInteger lastDpsAverageValue;
  Kestrel::Core::Runtime::WeightedRandomization::WeightedRandomizer<int> Randomizer;

  void Init();
  void Init(std::shared_ptr<PetProfile> profile, std::shared_ptr<const PetData> data,
            std::shared_ptr<const SlotEquipPetBaseData> slots, std::shared_ptr<PlayerProfile> player);
  bool IsReady() const { return pets_.IsReady(); }

  std::vector<ItemPetProfileData>& currentPets() { return pets_.Items(); }
  std::vector<SlotEquipPetProfileData>& currentEquipPetSlot() { return pets_.Slots(); }
  // The equipped entries in the order they were equipped (what the train fields).
  std::vector<const ItemPetProfileData*> EquippedPets() const;

  // --- per pet (0 for an id not owned) ----------------------------------------------------------
  engine::BigInteger GetPetOwnerBonus(int idPet) const;
  // For comparing pets only: BasePower + level x PowerBonusByLevelUp.
  engine::BigInteger GetPetPower(int idPet) const;
  engine::BigInteger GetPetDps(int idPet) const;
  // The Pet source of the bonus calculator: bonusValue for Attack, 0 otherwise.
  float GetPetBonusValue(BonusStatType bonusStatType) const;
  // The power number's share: PetData.GetPetPower(id, level) over the equipped pets.
  engine::BigInteger GetEquippedPetsPower() const;

  void PetManagerInit();
  void LoadInfosIntoPanel();
  // petsChanged: an equip, unequip or level change, which the battle must hear of even when the
  // totals stay.
  void RecalculatePetOwnerBonus(bool petsChanged = false);
  void OnAttackMultiplierChanged();

  void UpdatePetShared(PetGetSharedEvent& e);
  bool GrantShards(int idPet, int shardCount);
  bool CheckPetUpgradeable(int idPet) const;
  int UpgradePet(int idPet);
  void UpgradeAllPetsAble();
  bool EquipNewPet(int idPet, int slotId);
  bool CheckUnequippedPet(int slotId);
  int TryFindBetterPet(int idPet) const;
  void AutoEquipPet();
  void CheckUnlockSlotEquipPet();

  const ItemPetProfileData* GetInfosPetBySlotId(int slotId) const;
  const ItemPetProfileData* GetPetInfosById(int id) const;
  const SlotEquipPetProfileData* GetSlotInfosById(int id) const;

  std::vector<int> GetResultSummonByRarity(ItemTier rarity, int summonNumber);
  int GetRandomOfferPetSharedByRarity(ItemTier rarity);

 private:
  void ComputeTotals();
  void PetsChanged();

  Kestrel::Core::Runtime::EventManager* bus_ = nullptr;
};
