#pragma once
// The progression fixture with small equipment catalogues and the managers started in the
// service manager's order (upgrades, pets, weapons, train heads, bonus and power calculators, then
// the pets' first reload).
//
// Weapons (power = BasePower, every level): 0 "Axe" Common 100, 1 "Bat" Common 50, 2 "Cog" Rare 10,
// 3 "Dart" Rare 30; owned 2 + 1/level, equipped 5 + 2/level; shards to reach levels 2, 3, 4: 4, 5,
// 6; highest level 4. Pets: 0 "Pup" walking, 1 "Owl" flying, 2 "Bee" flying, all Common: Dmg 10 +
// 2/level at 1.5 attacks a second, owned 3 + 1/level, power 40 + 8/level, highest level 4.
// Weapon and pet slots: 0 and 1 open from the start; 2 at stage 3 level 2, 3 at stage 8, 4 at 12.
// Heads: 1 "Old" free (Attack 5 + 2/level, 100 tickets growing by 1.2, extras Gold 5 at level 5 and
// Attack 10 at level 10, skill power 100 + 40/level); 2 "Iron" for 500 diamonds (Gold 10 + 3); 3
// "Swift" for 8 watched videos (CriticalRate 3 + 1); 4 "Frost" a New Year reward; 5 "Twin" for 100
// diamonds or 4 videos.
#include <string>
#include <vector>

#include "data/pet_data.h"
#include "data/slot_equip_data.h"
#include "data/weapon_data.h"
#include "profiles/pet_profile.h"
#include "profiles/train_head_profile.h"
#include "profiles/weapon_profile.h"
#include "progression/bonus_stat_calculator.h"
#include "progression/pet/pet_manager.h"
#include "progression/power_calculator.h"
#include "progression/progression_fixture.h"
#include "progression/train_head/train_head_manager.h"
#include "progression/weapon/weapon_manager.h"

namespace progression_test {

class EquipmentTest : public ProgressionTest {
 protected:
  EquipmentTest() {
    config->numPreOpenSlotEquipWeapon = 2;
    config->numPreOpenSlotEquipPet = 2;
    const std::vector<WeaponSharedMilestone> weaponShards{{1, 1}, {2, 4}, {3, 5}, {4, 6}};
    struct W {
      const char* name;
      ItemTier rarity;
      int power;
    };
    const W w[] = {{"Axe", ItemTier::Common, 100}, {"Bat", ItemTier::Common, 50}, {"Cog", ItemTier::Rare, 10},
                   {"Dart", ItemTier::Rare, 30}};
    for (int id = 0; id < 4; ++id) {
      weapons->weaponsData[id] = {.Id = id, .Gear = w[id].name, .Maxlevel = 4, .Rarity = w[id].rarity,
                                  .OwnedBonus = 2, .OwnedBonusByLevelUp = 1, .EquippedBonus = 5,
                                  .EquippedBonusByLevelUp = 2, .BasePower = w[id].power, .PowerBonusByLevelUp = 0,
                                  .shareMilestones = weaponShards};
    }
    const char* petNames[] = {"Pup", "Owl", "Bee"};
    for (int id = 0; id < 3; ++id) {
      SinglePetData pet;
      pet.Id = id;
      pet.Bot = petNames[id];
      pet.MaxLevel = 4;
      pet.OwnedBonus = 3;
      pet.OwnedBonusByLevelUp = 1;
      pet.petTemplate = "pet";
      pet.Dmg = 10;
      pet.DmgBonusByLevelUp = 2;
      pet.AtkSpd = 1.5f;
      pet.MoveType = id == 0 ? MoveType::Walk : MoveType::Fly;
      pet.BasePower = 40;
      pet.PowerBonusByLevelUp = 8;
      pet.shareMilestones = {{1, 1}, {2, 4}, {3, 5}, {4, 6}};
      pets->petsData[id] = pet;
    }
    const std::pair<int, int> unlocks[] = {{1, 1}, {1, 1}, {3, 2}, {8, 1}, {12, 1}};
    for (int slot = 0; slot < 5; ++slot) {
      weaponSlots->unlockDataSlotEquipWeapon[slot] = {unlocks[slot].first, unlocks[slot].second};
      petSlots->slotsUnlockData[slot] = {unlocks[slot].first, unlocks[slot].second};
    }
    AddHead(1, "Old", BonusStatType::Attack, 5, 2, {});
    trainHeads->TrainHeads[1].ExtraBonus = {{5, BonusStatType::Gold, 5}, {10, BonusStatType::Attack, 10}};
    AddHead(2, "Iron", BonusStatType::Gold, 10, 3, {{PriceCurrencyType::Diamond, 500}});
    AddHead(3, "Swift", BonusStatType::CriticalRate, 3, 1, {{PriceCurrencyType::Ads, 8}});
    AddHead(4, "Frost", BonusStatType::CriticalDmg, 20, 5, {{PriceCurrencyType::NewYearCheckIn, 0}});
    AddHead(5, "Twin", BonusStatType::Attack, 8, 2, {{PriceCurrencyType::Diamond, 100}, {PriceCurrencyType::Ads, 4}});

    gm->AddData(weapons);
    gm->AddData(pets);
    gm->AddData(weaponSlots);
    gm->AddData(petSlots);
    gm->InitData();
  }

  void AddHead(int id, std::string name, BonusStatType stat, int bonus, int growth, std::vector<TrainUnlockInfo> ways) {
    TrainHeadSingleData head;
    head.Id = id;
    head.Name = std::move(name);
    head.BaseBonusType = stat;
    head.BaseBonusValue = bonus;
    head.BaseBonusIncreaseByLevelUp = growth;
    head.UnlockInfos = std::move(ways);
    head.BaseUpgradeCost = 100;
    head.UpgradeMilestones = {{1000, 1.2f}};
    head.skillData.Skill = TrainHeadSkillType::Firework;
    head.skillData.BaseDamage = 40;
    head.skillData.DmgIncreaseByLevelUp = 15;
    head.skillData.BasePower = 100;
    head.skillData.PowerIncreaseByLevelUp = 40;
    trainHeads->TrainHeads[id] = head;
  }

  // The profiles loaded and every manager started as the gameplay scene starts them.
  void StartAll() {
    Start();
    InitManagers();
  }
  void InitManagers() {
    PetManager::Instance().Init();
    WeaponManager::Instance().Init();
    TrainHeadManager::Instance().Init();
    BonusStatCalculator::Instance().Init();
    PowerCalculator::Instance().Init();
    PetManager::Instance().LoadInfosIntoPanel();
  }

  WeaponManager& weaponsManager() { return WeaponManager::Instance(); }
  PetManager& petsManager() { return PetManager::Instance(); }
  TrainHeadManager& headsManager() { return TrainHeadManager::Instance(); }
  WeaponProfile& weaponProfile() { return *gm->GetProfile<WeaponProfile>(); }
  PetProfile& petProfile() { return *gm->GetProfile<PetProfile>(); }
  TrainHeadProfile& headProfile() { return *gm->GetProfile<TrainHeadProfile>(); }
  const ItemWeaponProfileData& Weapon(int id) { return *weaponProfile().Find(id); }
  const ItemPetProfileData& Pet(int id) { return *petProfile().Find(id); }
  TrainHeadInfo& Head(int id) { return headProfile().TrainHeadInfos.at(id); }

  std::string ErrorTexts() {
    std::string out;
    for (const engine::LogRecord& r : eng.GetLog().Records()) {
      if (r.level == engine::LogLevel::Error) out += r.text + "\n";
    }
    return out;
  }

  // The analytics calls that start with `prefix`.
  std::vector<std::string> Sent(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : tracking->calls) {
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
  }

  std::shared_ptr<WeaponData> weapons = std::make_shared<WeaponData>();
  std::shared_ptr<PetData> pets = std::make_shared<PetData>();
  std::shared_ptr<SlotEquipWeaponBaseData> weaponSlots = std::make_shared<SlotEquipWeaponBaseData>();
  std::shared_ptr<SlotEquipPetBaseData> petSlots = std::make_shared<SlotEquipPetBaseData>();
};

}  // namespace progression_test
