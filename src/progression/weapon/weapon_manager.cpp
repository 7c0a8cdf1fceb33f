/*
 * Runs the weapon feature: shards, upgrades, equipment slots, summons and the attack bonus that
 * weapons give. Work on single weapons and slots is handed to weapons_, while this code keeps the
 * totals and tells others about changes. A changing call first asks weapons_.Refused, then makes
 * its change, then goes through LoadInfosIntoPanel, which recomputes the totals, raises the update
 * event if they moved and reloads the panel. Shards arrive from the event bus or by direct call,
 * and both ways end in GrantShards. Init has to run first, as it sets the data and registers the
 * listener.
 */
#include "progression/weapon/weapon_manager.h"

#include <string>

#include "app/game_manager.h"
#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profiles/player_profile.h"

using Kestrel::Core::Runtime::EventManager;

namespace {

constexpr const char* NOT_FOUND_ID = "Not found weapon with id: ";
constexpr const char* NOT_FOUND_SLOT = "Not found slot with id: ";

// Base 10, level 3 and 5 per level give 10 + 3 * 5 = 25; level 0 gives the base alone. The level
// is made a BigInteger before the product, so the multiplication cannot overflow an int.
engine::BigInteger Linear(int base, int level, int perLevel) {
  return engine::BigInteger(base) + engine::BigInteger(level) * perLevel;
}

}  // namespace

WeaponManager& WeaponManager::Instance() {
  // The bus first, so that it outlives the manager's listener.
  EventManager::Instance();
  return engine::Engine::Current().Service<WeaponManager>();
}

WeaponManager::~WeaponManager() {
  // The bus is null if Init never ran, and then there is no listener to remove.
  if (bus_) bus_->RemoveListener(this, &WeaponManager::UpdateWeaponShared);
}

void WeaponManager::Init() {
  GameManager* gm = GameManager::ExistingInstance();
  if (!gm) {
    engine::Log::Error("WeaponManager : Init : no GameManager; weapons cannot be owned");
    Init(nullptr, nullptr, nullptr, nullptr);
    return;
  }
  Init(gm->GetProfile<WeaponProfile>(), gm->GetData<WeaponData>(), gm->GetData<SlotEquipWeaponBaseData>(),
       gm->GetProfile<PlayerProfile>());
}

void WeaponManager::Init(std::shared_ptr<WeaponProfile> profile, std::shared_ptr<const WeaponData> data,
                         std::shared_ptr<const SlotEquipWeaponBaseData> slots, std::shared_ptr<PlayerProfile> player) {
  weaponProfile = std::move(profile);
  weaponData = std::move(data);
  slotData = std::move(slots);
  playerProfile = std::move(player);
  if (!weaponProfile) engine::Log::Error("WeaponManager : Init : no WeaponProfile; weapons cannot be owned");
  if (!weaponData) engine::Log::Error("WeaponManager : Init : no WeaponData; weapons cannot be owned");
  WeaponManagerInit();
  // Registered last, so that a shard event finds the profile, the data and the totals already set.
  bus_ = &EventManager::Instance();
  bus_->AddListener(this, &WeaponManager::UpdateWeaponShared);
}

// The weapon has to be in both the profile and the catalogue. The value getters rely on this when
// they read CatalogueEntry without a test of their own; on null they return 0.
const ItemWeaponProfileData* WeaponManager::Entry(int idWeapon, const char* what) const {
  const ItemWeaponProfileData* item = weapons_.Find(idWeapon);
  if (!item || !weaponData || !weaponData->GetWeaponDataById(idWeapon)) {
    engine::Log::Error(std::string(what) + " by id " + std::to_string(idWeapon) + " : Weapon not found !");
    return nullptr;
  }
  return item;
}

engine::BigInteger WeaponManager::GetWeaponEquippedBonusValue(int idWeapon) const {
  const ItemWeaponProfileData* item = Entry(idWeapon, "GetWeaponEquippedBonusValue");
  if (!item) return 0;
  const SingleWeaponData& w = weapons_.CatalogueEntry(idWeapon);
  return Linear(w.EquippedBonus, item->weaponCurrentLevel, w.EquippedBonusByLevelUp);
}

engine::BigInteger WeaponManager::GetWeaponOwnerBonusValue(int idWeapon) const {
  const ItemWeaponProfileData* item = Entry(idWeapon, "GetWeaponOwnerBonusValue");
  if (!item) return 0;
  const SingleWeaponData& w = weapons_.CatalogueEntry(idWeapon);
  return Linear(w.OwnedBonus, item->weaponCurrentLevel, w.OwnedBonusByLevelUp);
}

// Ranks weapons for TryFindBetterWeapon and AutoEquipWeapon; it plays no part in the bonus totals.
engine::BigInteger WeaponManager::GetWeaponPower(int idWeapon) const {
  const ItemWeaponProfileData* item = Entry(idWeapon, "GetWeaponPower");
  if (!item) return 0;
  const SingleWeaponData& w = weapons_.CatalogueEntry(idWeapon);
  return Linear(w.BasePower, item->weaponCurrentLevel, w.PowerBonusByLevelUp);
}

// Weapons raise attack only, so other stats get 0 here and in the two getters below.
float WeaponManager::GetEquipWeaponBonusValue(BonusStatType type) const {
  return type == BonusStatType::Attack ? equipBonusValue.ToFloat() : 0.f;
}

float WeaponManager::GetOwnerWeaponBonusValue(BonusStatType type) const {
  return type == BonusStatType::Attack ? ownerBonusValue.ToFloat() : 0.f;
}

float WeaponManager::GetTotalBonusValue(BonusStatType type) const {
  // Added as big integers and converted once, so the sum is not built from two rounded floats.
  return type == BonusStatType::Attack ? (equipBonusValue + ownerBonusValue).ToFloat() : 0.f;
}

// Sets the previous totals equal to the new ones and raises no event: the starting values do not
// count as a change.
void WeaponManager::WeaponManagerInit() {
  weapons_.RebuildEquipped();
  ComputeTotals();
  lastEquipBonusValue = equipBonusValue;
  lastOwnerBonusValue = ownerBonusValue;
}

// Starts from zero each time instead of adjusting the old sums. An equipped weapon that is not
// locked counts in both: with an equipped bonus of 20 and an owner bonus of 5 it adds 25 to the
// total.
void WeaponManager::ComputeTotals() {
  equipBonusValue = 0;
  ownerBonusValue = 0;
  if (!IsReady()) return;
  for (int id : currentWeaponsEquipped) {
    // Known is asked first because the getter logs an error for an id it cannot find.
    if (weapons_.Known(id)) equipBonusValue += GetWeaponEquippedBonusValue(id);
  }
  for (const ItemWeaponProfileData& item : weapons_.Items()) {
    if (item.weaponStatus != WeaponStatus::Lock && weapons_.Known(item.weaponId)) {
      ownerBonusValue += GetWeaponOwnerBonusValue(item.weaponId);
    }
  }
}

void WeaponManager::RecalculateWeaponOwnerAndEquippedBonus() {
  // Saved before ComputeTotals overwrites them; the comparison below needs the old values.
  lastEquipBonusValue = equipBonusValue;
  lastOwnerBonusValue = ownerBonusValue;
  ComputeTotals();
  if (equipBonusValue != lastEquipBonusValue || ownerBonusValue != lastOwnerBonusValue) {
    weaponUpdateInfosEvent.Trigger();
  }
}

// The totals come before the reload, so the panel shows the new ones. It reloads even when they
// did not move, as shard counts or slots may have changed.
void WeaponManager::LoadInfosIntoPanel() {
  RecalculateWeaponOwnerAndEquippedBonus();
  if (links.reloadPanel) links.reloadPanel();
}

void WeaponManager::UpdateWeaponShared(WeaponGetSharedEvent& e) { GrantShards(e.idWeapon, e.shardCount); }

// The panel is refreshed whether or not the grant succeeded; the result tells a direct caller,
// while the event handler drops it.
bool WeaponManager::GrantShards(int idWeapon, int shardCount) {
  if (weapons_.Refused("UpdateWeaponShared")) return false;
  const bool granted = weapons_.Grant(idWeapon, shardCount, NOT_FOUND_ID, WeaponProfile::MAX_SHARD_COUNT);
  LoadInfosIntoPanel();
  return granted;
}

bool WeaponManager::CheckWeaponUpgradeAble(int idWeapon) const { return weapons_.Upgradeable(idWeapon); }

int WeaponManager::UpgradeWeapon(int idWeapon) {
  if (weapons_.Refused("UpgradeWeapon")) return 0;
  const int gained = weapons_.Upgrade(idWeapon, NOT_FOUND_ID);
  LoadInfosIntoPanel();
  return gained;
}

void WeaponManager::UpgradeAllWeaponsAble() {
  if (weapons_.Refused("UpgradeAllWeaponsAble")) return;
  // Goes through UpgradeWeapon, so totals and panel are refreshed after each weapon: three
  // upgradeable weapons mean three refreshes.
  for (int id : weapons_.UpgradeableIds()) UpgradeWeapon(id);
}

bool WeaponManager::EquipNewWeapon(int idWeapon, int idSlot) {
  if (weapons_.Refused("EquipNewWeapon")) return false;
  // A failed equip leaves before the totals and the panel are touched.
  if (!weapons_.Equip(idWeapon, idSlot)) return false;
  LoadInfosIntoPanel();
  return true;
}

bool WeaponManager::CheckUnequippedWeapon(int slotId) {
  if (weapons_.Refused("CheckUnequippedWeapon")) return false;
  // Three outcomes: an empty result ends here without a refresh, while a held true or false
  // refreshes the panel and is returned as it is.
  const std::optional<bool> changed = weapons_.Unequip(slotId, NOT_FOUND_SLOT);
  if (!changed) return false;
  LoadInfosIntoPanel();
  return *changed;
}

int WeaponManager::TryFindBetterWeapon(int idWeapon) const {
  return weapons_.TryFindBetter(idWeapon,
                                [this](const ItemWeaponProfileData& item) { return GetWeaponPower(item.weaponId); });
}

void WeaponManager::AutoEquipWeapon() {
  if (weapons_.Refused("AutoEquipWeapon")) return;
  // The callbacks use the public equip and unequip methods, so each swap updates the totals and
  // may raise the event.
  weapons_.AutoEquip([this](const ItemWeaponProfileData& item) { return GetWeaponPower(item.weaponId); },
                     [this](int id, int slot) { EquipNewWeapon(id, slot); },
                     [this](int slot) { CheckUnequippedWeapon(slot); });
}

void WeaponManager::CheckUnlockSlotEquipWeapon() {
  if (weapons_.Refused("CheckUnlockSlotEquipWeapon")) return;
  // Stays quiet when no slot was opened.
  if (weapons_.UnlockSlots() > 0) LoadInfosIntoPanel();
}

const ItemWeaponProfileData* WeaponManager::GetInfosWeaponBySlotId(int slotId) const {
  for (const ItemWeaponProfileData& item : weapons_.Items()) {
    // Slot -1 never matches, even if an item stores it, so asking for -1 ends in the error and
    // null. If several items named one slot, the first would be returned.
    if (item.slotEquipId == slotId && slotId != -1) return &item;
  }
  engine::Log::Error("Not found weapon with slot id: " + std::to_string(slotId));
  return nullptr;
}

const ItemWeaponProfileData* WeaponManager::GetInfosWeaponById(int idWeapon) const {
  if (const ItemWeaponProfileData* item = weapons_.Find(idWeapon)) return item;
  engine::Log::Error(NOT_FOUND_ID + std::to_string(idWeapon));
  return nullptr;
}

const SlotEquipWeaponProfileData* WeaponManager::GetInfosSlotById(int idSlot) const {
  if (weaponProfile) {
    if (const SlotEquipWeaponProfileData* slot = weaponProfile->FindSlot(idSlot)) return slot;
  }
  engine::Log::Error(NOT_FOUND_SLOT + std::to_string(idSlot));
  return nullptr;
}

std::vector<int> WeaponManager::GetResultSummonByRarity(ItemTier rarity, int summonNumber) {
  if (weapons_.Refused("GetResultSummonByRarity")) return {};
  const std::vector<int> drawn = weapons_.DrawByRarity(Randomizer, rarity, summonNumber, "GetResultSummonByRarity");
  // The draw is complete before the first grant. Duplicates each count: a draw of 4, 4 and 7 gives
  // weapon 4 two shards and weapon 7 one.
  for (int id : drawn) GrantShards(id, 1);
  return drawn;
}

// Only picks the weapon for an offer and grants nothing, unlike GetResultSummonByRarity. -1 stands
// for a refusal or an empty draw, so callers must test for it before using the id.
int WeaponManager::GetRandomOfferWeaponSharedByRarity(ItemTier rarity) {
  if (weapons_.Refused("GetRandomOfferWeaponSharedByRarity")) return -1;
  const std::vector<int> drawn = weapons_.DrawByRarity(Randomizer, rarity, 1, "GetRandomOfferWeaponSharedByRarity");
  return drawn.empty() ? -1 : drawn.front();
}
