#include "progression/pet/pet_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/game_manager.h"
#include "core/events/event_manager.h"
#include "data/pet_data.h"
#include "data/slot_equip_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profiles/player_profile.h"
#include "progression/bonus_stat_calculator.h"
#include "progression/equipment/equipment_rules.h"
#include "progression/progression_analytics.h"

using Kestrel::Core::Runtime::EventManager;
namespace rules = equipment_rules;

namespace {

constexpr const char* OWNER = "PetManager";

engine::BigInteger Linear(int base, int level, int perLevel) {
  return engine::BigInteger(base) + engine::BigInteger(level) * perLevel;
}

std::vector<ItemPetProfileData> NO_PETS;
std::vector<SlotEquipPetProfileData> NO_SLOTS;

}  // namespace

PetManager& PetManager::Instance() {
  EventManager::Instance();
  return engine::Engine::Current().Service<PetManager>();
}

PetManager::~PetManager() {
  if (bus_) bus_->RemoveListener(this, &PetManager::UpdatePetShared);
}

void PetManager::Init() {
  GameManager* gm = GameManager::ExistingInstance();
  if (!gm) {
    engine::Log::Error("PetManager : Init : no GameManager; pets cannot be owned");
    Init(nullptr, nullptr, nullptr, nullptr);
    return;
  }
  Init(gm->GetProfile<PetProfile>(), gm->GetData<PetData>(), gm->GetData<SlotEquipPetBaseData>(),
       gm->GetProfile<PlayerProfile>());
}

void PetManager::Init(std::shared_ptr<PetProfile> profile, std::shared_ptr<const PetData> data,
                      std::shared_ptr<const SlotEquipPetBaseData> slots, std::shared_ptr<PlayerProfile> player) {
  petProfile = std::move(profile);
  petData = std::move(data);
  slotData = std::move(slots);
  playerProfile = std::move(player);
  if (!petProfile) engine::Log::Error("PetManager : Init : no PetProfile; pets cannot be owned");
  if (!petData) engine::Log::Error("PetManager : Init : no PetData; pets cannot be owned");
  PetManagerInit();
  bus_ = &EventManager::Instance();
  bus_->AddListener(this, &PetManager::UpdatePetShared);
}

std::vector<ItemPetProfileData>& PetManager::currentPets() {
  if (!petProfile) return NO_PETS = {};
  return petProfile->itemPetData;
}

std::vector<SlotEquipPetProfileData>& PetManager::currentEquipPetSlot() {
  if (!petProfile) return NO_SLOTS = {};
  return petProfile->slotEquipPetData;
}

std::vector<const ItemPetProfileData*> PetManager::EquippedPets() const {
  std::vector<const ItemPetProfileData*> pets;
  if (!petProfile) return pets;
  for (int id : currentPetsEquipped) {
    if (const ItemPetProfileData* pet = petProfile->Find(id); pet && Known(id)) pets.push_back(pet);
  }
  return pets;
}

bool PetManager::Known(int idPet) const { return petData && petData->petsData.contains(idPet); }

bool PetManager::Refused(const char* what) const {
  if (IsReady()) return false;
  engine::Log::Error(std::string("PetManager : ") + what + " : not initialised with a profile and a catalogue");
  return true;
}

const ItemPetProfileData* PetManager::Entry(int idPet) const {
  return petProfile && Known(idPet) ? petProfile->Find(idPet) : nullptr;
}

engine::BigInteger PetManager::GetPetOwnerBonus(int idPet) const {
  const ItemPetProfileData* pet = Entry(idPet);
  if (!pet) return 0;
  const SinglePetData& p = petData->petsData.at(idPet);
  return Linear(p.OwnedBonus, pet->petCurrentLevel, p.OwnedBonusByLevelUp);
}

engine::BigInteger PetManager::GetPetPower(int idPet) const {
  const ItemPetProfileData* pet = Entry(idPet);
  if (!pet) return 0;
  const SinglePetData& p = petData->petsData.at(idPet);
  return Linear(p.BasePower, pet->petCurrentLevel, p.PowerBonusByLevelUp);
}

engine::BigInteger PetManager::GetPetDps(int idPet) const {
  const ItemPetProfileData* pet = Entry(idPet);
  if (!pet) return 0;
  const SinglePetData& p = petData->petsData.at(idPet);
  const float base =
      static_cast<float>(p.Dmg) + static_cast<float>(pet->petCurrentLevel) * static_cast<float>(p.DmgBonusByLevelUp);
  const float dps = BonusStatCalculator::Instance().CalculateDamage(base) * p.AtkSpd;
  return std::isfinite(dps) ? engine::BigInteger::FromDouble(dps) : engine::BigInteger(0);
}

float PetManager::GetPetBonusValue(BonusStatType bonusStatType) const {
  return bonusStatType == BonusStatType::Attack ? bonusValue.ToFloat() : 0.f;
}

engine::BigInteger PetManager::GetEquippedPetsPower() const {
  engine::BigInteger power;
  for (const ItemPetProfileData* pet : EquippedPets()) power += petData->GetPetPower(pet->petId, pet->petCurrentLevel);
  return power;
}

void PetManager::PetManagerInit() {
  currentPetsEquipped.clear();
  if (petProfile) rules::RebuildEquipped<PetFields>(petProfile->itemPetData, currentPetsEquipped);
  ComputeTotals();
  lastBonusValue = bonusValue;
  lastDpsAverageValue = dpsAverageValue;
}

void PetManager::ComputeTotals() {
  bonusValue = 0;
  dpsAverageValue = 0;
  if (!IsReady()) return;
  for (const ItemPetProfileData* pet : EquippedPets()) {
    if (pet->petStatus == PetStatus::Unlocked) dpsAverageValue += GetPetDps(pet->petId);
  }
  for (const ItemPetProfileData& pet : petProfile->itemPetData) {
    if (pet.petStatus == PetStatus::Unlocked && Known(pet.petId)) bonusValue += GetPetOwnerBonus(pet.petId);
  }
}

void PetManager::LoadInfosIntoPanel() {
  RecalculatePetOwnerBonus();
  if (links.reloadPanel) links.reloadPanel();
}

void PetManager::RecalculatePetOwnerBonus(bool petsChanged) {
  ComputeTotals();
  if (!petsChanged && bonusValue == lastBonusValue && dpsAverageValue == lastDpsAverageValue) return;
  lastBonusValue = bonusValue;
  lastDpsAverageValue = dpsAverageValue;
  _petUpdateInfosEvent.Trigger();
}

void PetManager::PetsChanged() {
  RecalculatePetOwnerBonus(true);
  if (links.reloadPanel) links.reloadPanel();
}

void PetManager::OnAttackMultiplierChanged() {
  if (IsReady()) LoadInfosIntoPanel();
}

void PetManager::UpdatePetShared(PetGetSharedEvent& e) { GrantShards(e.idPet, e.shardCount); }

bool PetManager::GrantShards(int idPet, int shardCount) {
  if (Refused("UpdatePetShared")) return false;
  ItemPetProfileData* pet = petProfile->Find(idPet);
  bool granted = false;
  if (!pet || !Known(idPet)) {
    engine::Log::Error("Not found item with id: " + std::to_string(idPet) + " : its shards are not granted");
  } else {
    granted = rules::GrantShards<PetFields>(*pet, shardCount, OWNER, PetProfile::MAX_SHARD_COUNT);
  }
  LoadInfosIntoPanel();
  return granted;
}

bool PetManager::CheckPetUpgradeable(int idPet) const {
  const ItemPetProfileData* pet = Entry(idPet);
  if (!pet) return false;
  if (pet->petCurrentLevel >= petData->petsData.at(idPet).MaxLevel) return false;
  return pet->shardCount >= petData->GetRequiredShard(idPet, pet->petCurrentLevel);
}

int PetManager::UpgradePet(int idPet) {
  if (Refused("UpgradePet")) return 0;
  ItemPetProfileData* pet = petProfile->Find(idPet);
  if (!pet || !Known(idPet) || pet->petStatus != PetStatus::Unlocked) {
    engine::Log::Error("Not found item with id: " + std::to_string(idPet) + " : nothing to upgrade");
    return 0;
  }
  const SinglePetData& data = petData->petsData.at(idPet);
  const int gained = rules::UpgradeLevels<PetFields>(
      *pet, data.MaxLevel, [&](int level) { return petData->GetRequiredShard(idPet, level); });
  progression_analytics::LogEvent(UPGRADE_PET_EVENT, {{"pet_name", data.Bot}});
  if (gained > 0) {
    PetsChanged();
  } else {
    LoadInfosIntoPanel();
  }
  return gained;
}

void PetManager::UpgradeAllPetsAble() {
  if (Refused("UpgradeAllPetsAble")) return;
  for (const ItemPetProfileData& pet : std::vector<ItemPetProfileData>(petProfile->itemPetData)) {
    if (pet.petStatus == PetStatus::Unlocked && CheckPetUpgradeable(pet.petId)) UpgradePet(pet.petId);
  }
}

bool PetManager::EquipNewPet(int idPet, int slotId) {
  if (Refused("EquipNewPet")) return false;
  const bool equipped = rules::Equip<PetFields>(petProfile->itemPetData, petProfile->slotEquipPetData,
                                                currentPetsEquipped, idPet, slotId, Known(idPet), OWNER);
  if (!equipped) return false;
  // The trackers send this one-element list without parameters.
  progression_analytics::LogEvent(EQUIP_PET_EVENT, {});
  PetsChanged();
  return true;
}

bool PetManager::CheckUnequippedPet(int slotId) {
  if (Refused("CheckUnequippedPet")) return false;
  SlotEquipPetProfileData* slot = petProfile->FindSlot(slotId);
  if (!slot) {
    engine::Log::Error("Not found item with slotId: " + std::to_string(slotId));
    return false;
  }
  const bool changed = rules::Unequip<PetFields>(petProfile->itemPetData, *slot, currentPetsEquipped);
  if (changed) {
    PetsChanged();
  } else {
    LoadInfosIntoPanel();
  }
  return changed;
}

int PetManager::TryFindBetterPet(int idPet) const {
  if (!IsReady()) return idPet;
  return rules::TryFindBetter<PetFields>(
      petProfile->itemPetData, idPet, [this](const ItemPetProfileData& pet) { return GetPetPower(pet.petId); },
      [this](int id) { return Known(id); });
}

void PetManager::AutoEquipPet() {
  if (Refused("AutoEquipPet")) return;
  for (const SlotEquipPetProfileData& slot : std::vector<SlotEquipPetProfileData>(currentEquipPetSlot())) {
    if (slot.slotStatus != SlotEquipPetStatus::EquipAble) continue;
    const int t = TryFindBetterPet(-1);
    if (t != -1 && std::find(currentPetsEquipped.begin(), currentPetsEquipped.end(), t) == currentPetsEquipped.end()) {
      EquipNewPet(t, slot.slotId);
    }
  }
  for (int id : std::vector<int>(currentPetsEquipped)) {
    const int better = TryFindBetterPet(id);
    const ItemPetProfileData* pet = petProfile->Find(id);
    if (better == -1 || better == id || !pet) continue;
    const int slotId = pet->slotEquipId;
    CheckUnequippedPet(slotId);
    EquipNewPet(better, slotId);
  }
}

void PetManager::CheckUnlockSlotEquipPet() {
  if (Refused("CheckUnlockSlotEquipPet")) return;
  if (!playerProfile || !slotData) {
    engine::Log::Error("PetManager : CheckUnlockSlotEquipPet : no PlayerProfile or SlotEquipPetBaseData");
    return;
  }
  const int opened = rules::UnlockSlots<PetFields>(petProfile->slotEquipPetData, playerProfile->currentGameStage,
                                                   playerProfile->currentGameLevel,
                                                   [this](int slotId) -> std::optional<std::pair<int, int>> {
                                                     const SlotEquipPetUnlockData* at = slotData->GetUnlockData(slotId);
                                                     if (!at) return std::nullopt;
                                                     return std::make_pair(at->stageUnlock, at->levelUnlock);
                                                   });
  if (opened > 0) LoadInfosIntoPanel();
}

const ItemPetProfileData* PetManager::GetInfosPetBySlotId(int slotId) const {
  if (petProfile && slotId != -1) {
    for (const ItemPetProfileData& pet : petProfile->itemPetData) {
      if (pet.slotEquipId == slotId) return &pet;
    }
  }
  engine::Log::Info("Not found item with slotId: " + std::to_string(slotId));
  return nullptr;
}

const ItemPetProfileData* PetManager::GetPetInfosById(int id) const {
  if (const ItemPetProfileData* pet = petProfile ? petProfile->Find(id) : nullptr) return pet;
  engine::Log::Info("Not found item with id: " + std::to_string(id));
  return nullptr;
}

const SlotEquipPetProfileData* PetManager::GetSlotInfosById(int id) const {
  return petProfile ? petProfile->FindSlot(id) : nullptr;
}

std::vector<int> PetManager::IdsOfRarity(ItemTier rarity) const {
  std::vector<int> ids;
  if (!petData) return ids;
  for (const auto& [id, pet] : petData->petsData) {
    if (pet.Rarity == rarity) ids.push_back(id);
  }
  return ids;
}

std::vector<int> PetManager::GetResultSummonByRarity(ItemTier rarity, int summonNumber) {
  if (Refused("GetResultSummonByRarity")) return {};
  const std::vector<int> drawn = rules::DrawEvenly(Randomizer, IdsOfRarity(rarity), summonNumber,
                                                   "PetManager : GetResultSummonByRarity " + EnumName(rarity));
  for (int id : drawn) GrantShards(id, 1);
  return drawn;
}

int PetManager::GetRandomOfferPetSharedByRarity(ItemTier rarity) {
  if (Refused("GetRandomOfferPetSharedByRarity")) return -1;
  const std::vector<int> drawn = rules::DrawEvenly(Randomizer, IdsOfRarity(rarity), 1,
                                                   "PetManager : GetRandomOfferPetSharedByRarity " + EnumName(rarity));
  return drawn.empty() ? -1 : drawn.front();
}
