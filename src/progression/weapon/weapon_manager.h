#pragma once
// The rules of the weapons the player owns: shards unlock and level them, every unlocked weapon
// adds its owned bonus to the attack multiplier and every equipped one its equipped bonus on top;
// equip slots open as the campaign advances.
//
// Promises:
// - Totals (attack percent): equipped = sum of EquippedBonus + level x EquippedBonusByLevelUp over
//   the equipped weapons; owned = sum of OwnedBonus + level x OwnedBonusByLevelUp over the unlocked
//   ones. Every weapon bonus counts as attack. WeaponUpdateInfosEvent is raised when either total
//   changes.
// - The refusals and repairs of equipment_rules.h: bad grants, equips and draws change nothing.
// - Ids the catalogue no longer has are kept in the profile and count for nothing.
// - Before Init (or without its profile or catalogue) every answer is 0 or nothing and every
//   change is refused with an error.
//
// One per engine (Instance()); the service manager calls Init once the profiles are loaded.
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/utils/weighted_randomizer.h"
#include "data/enums/bonus_enums.h"
#include "data/enums/item_enums.h"
#include "data/slot_equip_data.h"
#include "data/weapon_data.h"
#include "engine/big_integer.h"
#include "profiles/weapon_profile.h"
#include "progression/equipment/equipment_collection.h"
#include "progression/weapon/weapon_events.h"

class PlayerProfile;

// The weapons' pieces for the shared equipment rules.
struct WeaponKind {
  using Profile = WeaponProfile;
  using Item = ItemWeaponProfileData;
  using Slot = SlotEquipWeaponProfileData;
  using Fields = WeaponFields;
  using Catalogue = WeaponData;
  using SlotData = SlotEquipWeaponBaseData;
  static constexpr auto ITEMS = &WeaponProfile::itemWeaponData;
  static constexpr auto SLOTS = &WeaponProfile::slotEquipWeaponData;
  static const auto& Entries(const WeaponData& data) { return data.weaponsData; }
  static int MaxLevel(const SingleWeaponData& w) { return w.Maxlevel; }
  static ItemTier Rarity(const SingleWeaponData& w) { return w.Rarity; }
  static int RequiredShard(const WeaponData& data, int id, int level) { return data.GetRequiredShard(id, level); }
  static std::optional<std::pair<int, int>> Unlock(const SlotEquipWeaponBaseData& data, int slotId) {
    const SlotEquipWeaponUnlockData* at = data.GetUnlockData(slotId);
    return at ? std::optional(std::make_pair(at->stageUnlock, at->levelUnlock)) : std::nullopt;
  }
};

namespace Kestrel::Core::Runtime {
class EventManager;
}

class WeaponManager {
 private:
  // First: the public references below are into it.
  EquipmentCollection<WeaponKind> weapons_{"WeaponManager"};

 public:
  static WeaponManager& Instance();

  WeaponManager() = default;
  ~WeaponManager();
  WeaponManager(const WeaponManager&) = delete;
  WeaponManager& operator=(const WeaponManager&) = delete;

  struct Links {
    // WeaponPanel.ReloadInfos. Unset: nothing to reload.
    std::function<void()> reloadPanel;
  };
  Links links;

  std::shared_ptr<WeaponProfile>& weaponProfile = weapons_.profile;
  std::shared_ptr<const WeaponData>& weaponData = weapons_.catalogue;
  std::shared_ptr<const SlotEquipWeaponBaseData>& slotData = weapons_.slotData;
  std::shared_ptr<PlayerProfile>& playerProfile = weapons_.player;
  // The ids of the equipped entries, in the order they were equipped.
  std::vector<int>& currentWeaponsEquipped = weapons_.equipped;
  WeaponUpdateInfosEvent weaponUpdateInfosEvent;
  engine::BigInteger equipBonusValue;
  engine::BigInteger lastEquipBonusValue;
  engine::BigInteger ownerBonusValue;
  engine::BigInteger lastOwnerBonusValue;
  Kestrel::Core::Runtime::WeightedRandomization::WeightedRandomizer<int> Randomizer;

  // With the game manager's registered profiles and data.
  void Init();
  void Init(std::shared_ptr<WeaponProfile> profile, std::shared_ptr<const WeaponData> data,
            std::shared_ptr<const SlotEquipWeaponBaseData> slots, std::shared_ptr<PlayerProfile> player);
  bool IsReady() const { return weapons_.IsReady(); }

  // The profile's lists (empty before Init).
  std::vector<ItemWeaponProfileData>& currentWeapons() { return weapons_.Items(); }
  std::vector<SlotEquipWeaponProfileData>& currentEquipWeaponSlot() { return weapons_.Slots(); }

  // --- per weapon (0, logged, for an id not owned) ----------------------------------------------
  engine::BigInteger GetWeaponEquippedBonusValue(int idWeapon) const;
  engine::BigInteger GetWeaponOwnerBonusValue(int idWeapon) const;
  engine::BigInteger GetWeaponPower(int idWeapon) const;

  // --- totals: Attack only, 0 for the other stats -----------------------------------------------
  float GetEquipWeaponBonusValue(BonusStatType type) const;
  float GetOwnerWeaponBonusValue(BonusStatType type) const;
  // The Weapon source of the bonus calculator.
  float GetTotalBonusValue(BonusStatType type) const;

  void WeaponManagerInit();
  void RecalculateWeaponOwnerAndEquippedBonus();
  void LoadInfosIntoPanel();

  void UpdateWeaponShared(WeaponGetSharedEvent& e);
  // The same without an event object: false when nothing was granted.
  bool GrantShards(int idWeapon, int shardCount);
  bool CheckWeaponUpgradeAble(int idWeapon) const;
  // As many levels as the shards pay for, in one call; the levels gained.
  int UpgradeWeapon(int idWeapon);
  void UpgradeAllWeaponsAble();
  bool EquipNewWeapon(int idWeapon, int idSlot);
  bool CheckUnequippedWeapon(int slotId);
  int TryFindBetterWeapon(int idWeapon) const;
  void AutoEquipWeapon();
  // After every level change: slots whose stage and level the player reached open.
  void CheckUnlockSlotEquipWeapon();

  const ItemWeaponProfileData* GetInfosWeaponBySlotId(int slotId) const;
  const ItemWeaponProfileData* GetInfosWeaponById(int idWeapon) const;
  const SlotEquipWeaponProfileData* GetInfosSlotById(int idSlot) const;

  // Draws with repetition among the weapons of that rarity, each granted one shard; the ids drawn.
  std::vector<int> GetResultSummonByRarity(ItemTier rarity, int summonNumber);
  // One weapon of that rarity, granting nothing; -1 when there is none.
  int GetRandomOfferWeaponSharedByRarity(ItemTier rarity);

 private:
  void ComputeTotals();
  const ItemWeaponProfileData* Entry(int idWeapon, const char* what) const;

  Kestrel::Core::Runtime::EventManager* bus_ = nullptr;
};
