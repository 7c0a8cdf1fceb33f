/*
 * Runs the player's pets on top of the shared collection pets_: shard grants, level-ups, slots and
 * draws by rarity. After a change the two totals, owned bonus and equipped damage, are recomputed
 * from the profile's rows and compared with the last announced pair. The update event goes out
 * when they differ, or regardless after an equip, unequip or level-up. Init has to run first,
 * since operations that change pets refuse with an error until profile and catalogue are set.
 * Damage also passes through the bonus calculator, so that total can move without a pet changing.
 */
#include "progression/pet/pet_manager.h"

#include <cmath>
#include <string>

#include "app/game_manager.h"
#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "profiles/player_profile.h"
#include "progression/bonus_stat_calculator.h"
#include "progression/progression_analytics.h"

using Kestrel::Core::Runtime::EventManager;

namespace {

constexpr const char* NOT_FOUND_ID = "Not found item with id: ";
constexpr const char* NOT_FOUND_SLOT = "Not found item with slotId: ";

// The product is formed as a BigInteger, so a high level cannot overflow int. Base 10, level 3 and
// 5 per level give 25.
engine::BigInteger Linear(int base, int level, int perLevel) {
  return engine::BigInteger(base) + engine::BigInteger(level) * perLevel;
}

}  // namespace

PetManager& PetManager::Instance() {
  EventManager::Instance();
  return engine::Engine::Current().Service<PetManager>();
}

PetManager::~PetManager() {
  // bus_ stays null until the four-argument Init has run, so a manager never initialised has
  // nothing to remove.
  if (bus_) bus_->RemoveListener(this, &PetManager::UpdatePetShared);
}

void PetManager::Init() {
  GameManager* gm = GameManager::ExistingInstance();
  if (!gm) {
    engine::Log::Error("PetManager : Init : no GameManager; pets cannot be owned");
    // Still runs the full Init with nulls: the totals become zero and the listener is registered,
    // so a later grant is refused with an error.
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
  // Sets the totals and their baseline before the listener is added, so the first grant is
  // compared with the loaded state.
  PetManagerInit();
  bus_ = &EventManager::Instance();
  bus_->AddListener(this, &PetManager::UpdatePetShared);
}

// In equip order, skipping ids that are not owned or not in the catalogue. The pointers lead into
// the profile's list and last only while that list is not resized.
std::vector<const ItemPetProfileData*> PetManager::EquippedPets() const {
  std::vector<const ItemPetProfileData*> equipped;
  for (int id : currentPetsEquipped) {
    if (const ItemPetProfileData* pet = pets_.Entry(id)) equipped.push_back(pet);
  }
  return equipped;
}

engine::BigInteger PetManager::GetPetOwnerBonus(int idPet) const {
  const ItemPetProfileData* pet = pets_.Entry(idPet);
  if (!pet) return 0;
  const SinglePetData& p = pets_.CatalogueEntry(idPet);
  return Linear(p.OwnedBonus, pet->petCurrentLevel, p.OwnedBonusByLevelUp);
}

engine::BigInteger PetManager::GetPetPower(int idPet) const {
  const ItemPetProfileData* pet = pets_.Entry(idPet);
  if (!pet) return 0;
  const SinglePetData& p = pets_.CatalogueEntry(idPet);
  return Linear(p.BasePower, pet->petCurrentLevel, p.PowerBonusByLevelUp);
}

engine::BigInteger PetManager::GetPetDps(int idPet) const {
  const ItemPetProfileData* pet = pets_.Entry(idPet);
  if (!pet) return 0;
  const SinglePetData& p = pets_.CatalogueEntry(idPet);
  const float base =
      static_cast<float>(p.Dmg) + static_cast<float>(pet->petCurrentLevel) * static_cast<float>(p.DmgBonusByLevelUp);
  const float dps = BonusStatCalculator::Instance().CalculateDamage(base) * p.AtkSpd;
  // A float that overflowed to infinity or became NaN counts as 0 and so cannot spoil the summed
  // total.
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
  pets_.RebuildEquipped();
  ComputeTotals();
  // Loading counts as already announced: the baseline takes the fresh totals and no event is
  // raised.
  lastBonusValue = bonusValue;
  lastDpsAverageValue = dpsAverageValue;
}

// Despite its name, dpsAverageValue is a sum over the equipped pets. The owned bonus counts
// unlocked pets whether equipped or not.
void PetManager::ComputeTotals() {
  bonusValue = 0;
  dpsAverageValue = 0;
  if (!IsReady()) return;
  for (const ItemPetProfileData* pet : EquippedPets()) {
    if (pet->petStatus == PetStatus::Unlocked) dpsAverageValue += GetPetDps(pet->petId);
  }
  for (const ItemPetProfileData& pet : pets_.Items()) {
    if (pet.petStatus == PetStatus::Unlocked && pets_.Known(pet.petId)) bonusValue += GetPetOwnerBonus(pet.petId);
  }
}

void PetManager::LoadInfosIntoPanel() {
  RecalculatePetOwnerBonus();
  if (links.reloadPanel) links.reloadPanel();
}

// petsChanged forces the event, because swapping two pets of equal damage leaves both totals as
// they were while listeners still need to know.
void PetManager::RecalculatePetOwnerBonus(bool petsChanged) {
  ComputeTotals();
  if (!petsChanged && bonusValue == lastBonusValue && dpsAverageValue == lastDpsAverageValue) return;
  // Stored before the trigger, so a listener that leads back here with unchanged totals ends at
  // the check above instead of looping.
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
  if (pets_.Refused("UpdatePetShared")) return false;
  // Five shards for a locked pet unlock it and leave four. The unlock adds its owned bonus to the
  // total, which is how the reload below comes to raise the event.
  const bool granted = pets_.Grant(idPet, shardCount, NOT_FOUND_ID, PetProfile::MAX_SHARD_COUNT);
  LoadInfosIntoPanel();
  return granted;
}

bool PetManager::CheckPetUpgradeable(int idPet) const { return pets_.Upgradeable(idPet); }

int PetManager::UpgradePet(int idPet) {
  if (pets_.Refused("UpgradePet")) return 0;
  // Gains as many levels as the shards pay for: 10 shards against needs of 3 and then 5 give two
  // levels and leave 2.
  const int gained = pets_.Upgrade(idPet, NOT_FOUND_ID);
  // Sent for a catalogue pet even when no level was gained.
  if (pets_.Known(idPet)) {
    progression_analytics::LogEvent(UPGRADE_PET_EVENT, {{"pet_name", pets_.CatalogueEntry(idPet).Bot}});
  }
  if (gained > 0) {
    PetsChanged();
  } else {
    LoadInfosIntoPanel();
  }
  return gained;
}

void PetManager::UpgradeAllPetsAble() {
  if (pets_.Refused("UpgradeAllPetsAble")) return;
  // The ids are collected before the first upgrade; each pet then sends its own analytics and
  // update event.
  for (int id : pets_.UpgradeableIds()) UpgradePet(id);
}

bool PetManager::EquipNewPet(int idPet, int slotId) {
  if (pets_.Refused("EquipNewPet")) return false;
  if (!pets_.Equip(idPet, slotId)) return false;
  // The trackers send this one-element list without parameters.
  progression_analytics::LogEvent(EQUIP_PET_EVENT, {});
  PetsChanged();
  return true;
}

bool PetManager::CheckUnequippedPet(int slotId) {
  if (pets_.Refused("CheckUnequippedPet")) return false;
  // Three outcomes: no such slot ends here, a slot that held a pet forces the event, and an empty
  // one only refreshes, as its status may still have changed.
  const std::optional<bool> changed = pets_.Unequip(slotId, NOT_FOUND_SLOT);
  if (!changed) return false;
  if (*changed) {
    PetsChanged();
  } else {
    LoadInfosIntoPanel();
  }
  return *changed;
}

// Returns idPet itself when no free pet is stronger. With free pets 7 (power 20) and 9 (power 15)
// in that order, a pet of power 10 yields 7, while -1 yields 9, the last candidate.
int PetManager::TryFindBetterPet(int idPet) const {
  return pets_.TryFindBetter(idPet, [this](const ItemPetProfileData& pet) { return GetPetPower(pet.petId); });
}

void PetManager::AutoEquipPet() {
  if (pets_.Refused("AutoEquipPet")) return;
  // Going through this manager's own calls means a completed swap raises the update event twice,
  // once for emptying the slot and once for filling it.
  pets_.AutoEquip([this](const ItemPetProfileData& pet) { return GetPetPower(pet.petId); },
                  [this](int id, int slot) { EquipNewPet(id, slot); }, [this](int slot) { CheckUnequippedPet(slot); });
}

void PetManager::CheckUnlockSlotEquipPet() {
  if (pets_.Refused("CheckUnlockSlotEquipPet")) return;
  // UnlockSlots gives -1 without a player or unlock table, so this test covers failure as well as
  // nothing opened.
  if (pets_.UnlockSlots() > 0) LoadInfosIntoPanel();
}

const ItemPetProfileData* PetManager::GetInfosPetBySlotId(int slotId) const {
  for (const ItemPetProfileData& pet : pets_.Items()) {
    // Unequipped pets carry -1 as their slot, so without the second test asking for -1 would
    // return the first of them.
    if (pet.slotEquipId == slotId && slotId != -1) return &pet;
  }
  engine::Log::Info(NOT_FOUND_SLOT + std::to_string(slotId));
  return nullptr;
}

const ItemPetProfileData* PetManager::GetPetInfosById(int id) const {
  // Looks at the owned rows alone, so a pet whose id has left the catalogue is still found here.
  if (const ItemPetProfileData* pet = pets_.Find(id)) return pet;
  engine::Log::Info(NOT_FOUND_ID + std::to_string(id));
  return nullptr;
}

const SlotEquipPetProfileData* PetManager::GetSlotInfosById(int id) const {
  return petProfile ? petProfile->FindSlot(id) : nullptr;
}

std::vector<int> PetManager::GetResultSummonByRarity(ItemTier rarity, int summonNumber) {
  if (pets_.Refused("GetResultSummonByRarity")) return {};
  const std::vector<int> drawn = pets_.DrawByRarity(Randomizer, rarity, summonNumber, "GetResultSummonByRarity");
  // One shard per draw, so a locked pet drawn three times is unlocked and gains two shards. An id
  // whose grant is refused still stays in the result.
  for (int id : drawn) GrantShards(id, 1);
  return drawn;
}

// Only picks a pet and grants nothing; -1 means not ready or no pet of that rarity.
int PetManager::GetRandomOfferPetSharedByRarity(ItemTier rarity) {
  if (pets_.Refused("GetRandomOfferPetSharedByRarity")) return -1;
  const std::vector<int> drawn = pets_.DrawByRarity(Randomizer, rarity, 1, "GetRandomOfferPetSharedByRarity");
  return drawn.empty() ? -1 : drawn.front();
}
