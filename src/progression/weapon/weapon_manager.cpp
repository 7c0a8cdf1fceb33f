#include "progression/weapon/weapon_manager.h"

#include <algorithm>
#include <string>

#include "app/game_manager.h"
#include "core/events/event_manager.h"
#include "data/slot_equip_data.h"
#include "data/weapon_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profiles/player_profile.h"
#include "progression/equipment/equipment_rules.h"

using Kestrel::Core::Runtime::EventManager;
namespace rules = equipment_rules;

namespace {

constexpr const char* OWNER = "WeaponManager";

engine::BigInteger Linear(int base, int level, int perLevel) {
  return engine::BigInteger(base) + engine::BigInteger(level) * perLevel;
}

std::vector<ItemWeaponProfileData> NO_WEAPONS;
std::vector<SlotEquipWeaponProfileData> NO_SLOTS;

}  // namespace

WeaponManager& WeaponManager::Instance() {
  // The bus first, so that it outlives the manager's listener.
  EventManager::Instance();
  return engine::Engine::Current().Service<WeaponManager>();
}

WeaponManager::~WeaponManager() {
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
  bus_ = &EventManager::Instance();
  bus_->AddListener(this, &WeaponManager::UpdateWeaponShared);
}

std::vector<ItemWeaponProfileData>& WeaponManager::currentWeapons() {
  if (!weaponProfile) return NO_WEAPONS = {};
  return weaponProfile->itemWeaponData;
}

std::vector<SlotEquipWeaponProfileData>& WeaponManager::currentEquipWeaponSlot() {
  if (!weaponProfile) return NO_SLOTS = {};
  return weaponProfile->slotEquipWeaponData;
}

bool WeaponManager::Known(int idWeapon) const { return weaponData && weaponData->weaponsData.contains(idWeapon); }

bool WeaponManager::Refused(const char* what) const {
  if (IsReady()) return false;
  engine::Log::Error(std::string("WeaponManager : ") + what + " : not initialised with a profile and a catalogue");
  return true;
}

const ItemWeaponProfileData* WeaponManager::Entry(int idWeapon, const char* what) const {
  const ItemWeaponProfileData* item = weaponProfile ? weaponProfile->Find(idWeapon) : nullptr;
  const SingleWeaponData* data = item && weaponData ? weaponData->GetWeaponDataById(idWeapon) : nullptr;
  if (!data) {
    engine::Log::Error(std::string(what) + " by id " + std::to_string(idWeapon) + " : Weapon not found !");
    return nullptr;
  }
  return item;
}

engine::BigInteger WeaponManager::GetWeaponEquippedBonusValue(int idWeapon) const {
  const ItemWeaponProfileData* item = Entry(idWeapon, "GetWeaponEquippedBonusValue");
  if (!item) return 0;
  const SingleWeaponData& w = weaponData->weaponsData.at(idWeapon);
  return Linear(w.EquippedBonus, item->weaponCurrentLevel, w.EquippedBonusByLevelUp);
}

engine::BigInteger WeaponManager::GetWeaponOwnerBonusValue(int idWeapon) const {
  const ItemWeaponProfileData* item = Entry(idWeapon, "GetWeaponOwnerBonusValue");
  if (!item) return 0;
  const SingleWeaponData& w = weaponData->weaponsData.at(idWeapon);
  return Linear(w.OwnedBonus, item->weaponCurrentLevel, w.OwnedBonusByLevelUp);
}

engine::BigInteger WeaponManager::GetWeaponPower(int idWeapon) const {
  const ItemWeaponProfileData* item = Entry(idWeapon, "GetWeaponPower");
  if (!item) return 0;
  const SingleWeaponData& w = weaponData->weaponsData.at(idWeapon);
  return Linear(w.BasePower, item->weaponCurrentLevel, w.PowerBonusByLevelUp);
}

float WeaponManager::GetEquipWeaponBonusValue(BonusStatType type) const {
  return type == BonusStatType::Attack ? equipBonusValue.ToFloat() : 0.f;
}

float WeaponManager::GetOwnerWeaponBonusValue(BonusStatType type) const {
  return type == BonusStatType::Attack ? ownerBonusValue.ToFloat() : 0.f;
}

float WeaponManager::GetTotalBonusValue(BonusStatType type) const {
  return type == BonusStatType::Attack ? (equipBonusValue + ownerBonusValue).ToFloat() : 0.f;
}

void WeaponManager::WeaponManagerInit() {
  currentWeaponsEquipped.clear();
  if (weaponProfile) rules::RebuildEquipped<WeaponFields>(weaponProfile->itemWeaponData, currentWeaponsEquipped);
  ComputeTotals();
  lastEquipBonusValue = equipBonusValue;
  lastOwnerBonusValue = ownerBonusValue;
}

void WeaponManager::ComputeTotals() {
  equipBonusValue = 0;
  ownerBonusValue = 0;
  if (!IsReady()) return;
  for (int id : currentWeaponsEquipped) {
    if (Known(id)) equipBonusValue += GetWeaponEquippedBonusValue(id);
  }
  for (const ItemWeaponProfileData& item : weaponProfile->itemWeaponData) {
    if (item.weaponStatus != WeaponStatus::Lock && Known(item.weaponId)) {
      ownerBonusValue += GetWeaponOwnerBonusValue(item.weaponId);
    }
  }
}

void WeaponManager::RecalculateWeaponOwnerAndEquippedBonus() {
  lastEquipBonusValue = equipBonusValue;
  lastOwnerBonusValue = ownerBonusValue;
  ComputeTotals();
  if (equipBonusValue != lastEquipBonusValue || ownerBonusValue != lastOwnerBonusValue) {
    weaponUpdateInfosEvent.Trigger();
  }
}

void WeaponManager::LoadInfosIntoPanel() {
  RecalculateWeaponOwnerAndEquippedBonus();
  if (links.reloadPanel) links.reloadPanel();
}

void WeaponManager::UpdateWeaponShared(WeaponGetSharedEvent& e) { GrantShards(e.idWeapon, e.shardCount); }

bool WeaponManager::GrantShards(int idWeapon, int shardCount) {
  if (Refused("UpdateWeaponShared")) return false;
  ItemWeaponProfileData* item = weaponProfile->Find(idWeapon);
  bool granted = false;
  if (!item || !Known(idWeapon)) {
    engine::Log::Error("Not found weapon with id: " + std::to_string(idWeapon) + " : its shards are not granted");
  } else {
    granted = rules::GrantShards<WeaponFields>(*item, shardCount, OWNER, WeaponProfile::MAX_SHARD_COUNT);
  }
  LoadInfosIntoPanel();
  return granted;
}

bool WeaponManager::CheckWeaponUpgradeAble(int idWeapon) const {
  if (!IsReady() || !Known(idWeapon)) return false;
  const ItemWeaponProfileData* item = weaponProfile->Find(idWeapon);
  if (!item) return false;
  const SingleWeaponData& w = weaponData->weaponsData.at(idWeapon);
  if (item->weaponCurrentLevel >= w.Maxlevel) return false;
  return item->shardCount >= weaponData->GetRequiredShard(idWeapon, item->weaponCurrentLevel);
}

int WeaponManager::UpgradeWeapon(int idWeapon) {
  if (Refused("UpgradeWeapon")) return 0;
  ItemWeaponProfileData* item = weaponProfile->Find(idWeapon);
  if (!item || !Known(idWeapon) || item->weaponStatus != WeaponStatus::Unlocked) {
    engine::Log::Error("Not found weapon with id: " + std::to_string(idWeapon) + " : nothing to upgrade");
    return 0;
  }
  const int gained =
      rules::UpgradeLevels<WeaponFields>(*item, weaponData->weaponsData.at(idWeapon).Maxlevel,
                                         [&](int level) { return weaponData->GetRequiredShard(idWeapon, level); });
  LoadInfosIntoPanel();
  return gained;
}

void WeaponManager::UpgradeAllWeaponsAble() {
  if (Refused("UpgradeAllWeaponsAble")) return;
  for (const ItemWeaponProfileData& item : std::vector<ItemWeaponProfileData>(weaponProfile->itemWeaponData)) {
    if (item.weaponStatus == WeaponStatus::Unlocked && CheckWeaponUpgradeAble(item.weaponId)) {
      UpgradeWeapon(item.weaponId);
    }
  }
}

bool WeaponManager::EquipNewWeapon(int idWeapon, int idSlot) {
  if (Refused("EquipNewWeapon")) return false;
  const bool equipped = rules::Equip<WeaponFields>(weaponProfile->itemWeaponData, weaponProfile->slotEquipWeaponData,
                                                   currentWeaponsEquipped, idWeapon, idSlot, Known(idWeapon), OWNER);
  if (equipped) LoadInfosIntoPanel();
  return equipped;
}

bool WeaponManager::CheckUnequippedWeapon(int slotId) {
  if (Refused("CheckUnequippedWeapon")) return false;
  SlotEquipWeaponProfileData* slot = weaponProfile->FindSlot(slotId);
  if (!slot) {
    engine::Log::Error("Not found slot with id: " + std::to_string(slotId));
    return false;
  }
  const bool changed = rules::Unequip<WeaponFields>(weaponProfile->itemWeaponData, *slot, currentWeaponsEquipped);
  LoadInfosIntoPanel();
  return changed;
}

int WeaponManager::TryFindBetterWeapon(int idWeapon) const {
  if (!IsReady()) return idWeapon;
  return rules::TryFindBetter<WeaponFields>(
      weaponProfile->itemWeaponData, idWeapon,
      [this](const ItemWeaponProfileData& item) { return GetWeaponPower(item.weaponId); },
      [this](int id) { return Known(id); });
}

void WeaponManager::AutoEquipWeapon() {
  if (Refused("AutoEquipWeapon")) return;
  for (const SlotEquipWeaponProfileData& slot : std::vector<SlotEquipWeaponProfileData>(currentEquipWeaponSlot())) {
    if (slot.slotStatus != SlotEquipWeaponStatus::EquipAble) continue;
    const int t = TryFindBetterWeapon(-1);
    if (t != -1 &&
        std::find(currentWeaponsEquipped.begin(), currentWeaponsEquipped.end(), t) == currentWeaponsEquipped.end())
      EquipNewWeapon(t, slot.slotId);
  }
  for (int id : std::vector<int>(currentWeaponsEquipped)) {
    const int better = TryFindBetterWeapon(id);
    const ItemWeaponProfileData* item = weaponProfile->Find(id);
    if (better == -1 || better == id || !item) continue;
    const int slotId = item->slotEquipId;
    CheckUnequippedWeapon(slotId);
    EquipNewWeapon(better, slotId);
  }
}

void WeaponManager::CheckUnlockSlotEquipWeapon() {
  if (Refused("CheckUnlockSlotEquipWeapon")) return;
  if (!playerProfile || !slotData) {
    engine::Log::Error("WeaponManager : CheckUnlockSlotEquipWeapon : no PlayerProfile or SlotEquipWeaponBaseData");
    return;
  }
  const int opened = rules::UnlockSlots<WeaponFields>(
      weaponProfile->slotEquipWeaponData, playerProfile->currentGameStage, playerProfile->currentGameLevel,
      [this](int slotId) -> std::optional<std::pair<int, int>> {
        const SlotEquipWeaponUnlockData* at = slotData->GetUnlockData(slotId);
        if (!at) return std::nullopt;
        return std::make_pair(at->stageUnlock, at->levelUnlock);
      });
  if (opened > 0) LoadInfosIntoPanel();
}

const ItemWeaponProfileData* WeaponManager::GetInfosWeaponBySlotId(int slotId) const {
  if (weaponProfile) {
    for (const ItemWeaponProfileData& item : weaponProfile->itemWeaponData) {
      if (item.slotEquipId == slotId && slotId != -1) return &item;
    }
  }
  engine::Log::Error("Not found weapon with slot id: " + std::to_string(slotId));
  return nullptr;
}

const ItemWeaponProfileData* WeaponManager::GetInfosWeaponById(int idWeapon) const {
  if (const ItemWeaponProfileData* item = weaponProfile ? weaponProfile->Find(idWeapon) : nullptr) return item;
  engine::Log::Error("Not found weapon with id: " + std::to_string(idWeapon));
  return nullptr;
}

const SlotEquipWeaponProfileData* WeaponManager::GetInfosSlotById(int idSlot) const {
  if (const SlotEquipWeaponProfileData* slot = weaponProfile ? weaponProfile->FindSlot(idSlot) : nullptr) return slot;
  engine::Log::Error("Not found slot with id: " + std::to_string(idSlot));
  return nullptr;
}

std::vector<int> WeaponManager::IdsOfRarity(ItemTier rarity) const {
  std::vector<int> ids;
  if (!weaponData) return ids;
  for (const auto& [id, weapon] : weaponData->weaponsData) {
    if (weapon.Rarity == rarity) ids.push_back(id);
  }
  return ids;
}

std::vector<int> WeaponManager::GetResultSummonByRarity(ItemTier rarity, int summonNumber) {
  if (Refused("GetResultSummonByRarity")) return {};
  const std::vector<int> drawn = rules::DrawEvenly(Randomizer, IdsOfRarity(rarity), summonNumber,
                                                   "WeaponManager : GetResultSummonByRarity " + EnumName(rarity));
  for (int id : drawn) GrantShards(id, 1);
  return drawn;
}

int WeaponManager::GetRandomOfferWeaponSharedByRarity(ItemTier rarity) {
  if (Refused("GetRandomOfferWeaponSharedByRarity")) return -1;
  const std::vector<int> drawn = rules::DrawEvenly(
      Randomizer, IdsOfRarity(rarity), 1, "WeaponManager : GetRandomOfferWeaponSharedByRarity " + EnumName(rarity));
  return drawn.empty() ? -1 : drawn.front();
}
