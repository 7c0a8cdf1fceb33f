// The weapon, pet and train-head profiles saved to a store file, the engine thrown away, a new
// engine on the same file: every value reads back equal.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/game_config.h"
#include "data/pet_data.h"
#include "data/train_head_data.h"
#include "data/weapon_data.h"
#include "profile_test_support.h"
#include "profiles/pet_profile.h"
#include "profiles/player_prefs.h"
#include "profiles/train_head_profile.h"
#include "profiles/weapon_profile.h"

namespace {

using EquipmentRoundTripTest = profile_test::ProfilesTest;

// Checks that equipment progress survives a restart of the engine. The catalogues hold four
// weapons, four pets and three train heads, and one instance serves both engine runs, so a
// difference found at the end comes from the store and not from the master data. Each profile is
// linked, loaded, changed and saved, then a second set is linked and loaded from the same file and
// compared with the first, which is still in memory. Linking comes before loading, because the
// profiles get their config and catalogues through those links.
struct Catalogues {
  Catalogues() {
    config.numPreOpenSlotEquipWeapon = 2;
    config.numPreOpenSlotEquipPet = 1;
    for (int id = 0; id < 4; ++id) {
      weapons.weaponsData[id] = {.Id = id, .Maxlevel = 10};
      pets.petsData[id] = {.Id = id, .MaxLevel = 10};
    }
    for (int id = 1; id <= 3; ++id) {
      TrainHeadSingleData head;
      head.Id = id;
      if (id > 1) head.UnlockInfos = {{PriceCurrencyType::Diamond, 100}};
      heads.TrainHeads[id] = head;
    }
  }
  // The links capture this and hand out pointers into the object, so it must outlive the linked
  // profiles and must not be moved or copied in their place.
  void Link(WeaponProfile& w, PetProfile& p, TrainHeadProfile& h) {
    w.links.gameConfig = [this] { return &config; };
    w.links.weaponData = [this] { return &weapons; };
    p.links.gameConfig = [this] { return &config; };
    p.links.petData = [this] { return &pets; };
    h.links.trainHeadData = [this] { return &heads; };
  }
  GameConfig config;
  WeaponData weapons;
  PetData pets;
  TrainHeadData heads;
};

TEST_F(EquipmentRoundTripTest, EverySavedValueReadsBackFromTheFileInANewEngine) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "equipment_round_trip";
  // A file left by an earlier run would be loaded as saved progress, so the folder is emptied
  // first.
  std::filesystem::remove_all(dir);
  const std::filesystem::path file = dir / "prefs.sqlite";
  const engine::SystemTime start = profile_test::Local(2026, 3, 11, 10, 0, 0);
  Catalogues catalogues;

  StartEngineOnFile(start, file);
  ASSERT_NE(eng->Prefs(), nullptr);
  WeaponProfile weapons;
  PetProfile pets;
  TrainHeadProfile heads;
  catalogues.Link(weapons, pets, heads);
  weapons.Load();
  pets.Load();
  heads.Load();
  // Within each weapon row the four numbers differ, so two fields swapped on their way through the
  // store would show up below.
  weapons.itemWeaponData[2] = {2, 6, WeaponStatus::Unlocked, 11, 1};
  weapons.itemWeaponData[3] = {3, 2, WeaponStatus::Unlocked, 0, -1};
  weapons.slotEquipWeaponData[1].slotStatus = SlotEquipWeaponStatus::Equipped;
  // Index 4 relies on Load having built at least five weapon slots.
  weapons.slotEquipWeaponData[4].slotStatus = SlotEquipWeaponStatus::LockAds;
  pets.itemPetData[0] = {0, 4, PetStatus::Unlocked, 3, 0};
  pets.itemPetData[1] = {1, 9, PetStatus::Unlocked, 27, -1};
  pets.slotEquipPetData[0].slotStatus = SlotEquipPetStatus::Equipped;
  pets.slotEquipPetData[1].slotStatus = SlotEquipPetStatus::EquipAble;
  // at() throws on an id that Load did not create, where operator[] would quietly insert it. Head
  // 2 stays as loaded.
  heads.TrainHeadInfos.at(1) = TrainHeadInfo(catalogues.heads.TrainHeads.at(1), 12);
  heads.TrainHeadInfos.at(3) = TrainHeadInfo(catalogues.heads.TrainHeads.at(3), 2);
  heads.usingTrainHeadId = 3;
  weapons.Save();
  pets.Save();
  heads.Save();
  // Stops here if the write fails, since the second engine would then have nothing new to read.
  ASSERT_TRUE(PlayerPrefs::Save());

  StartEngineOnFile(start + std::chrono::hours{1}, file);
  ASSERT_NE(eng->Prefs(), nullptr);
  WeaponProfile weaponsAfter;
  PetProfile petsAfter;
  TrainHeadProfile headsAfter;
  catalogues.Link(weaponsAfter, petsAfter, headsAfter);
  weaponsAfter.Load();
  petsAfter.Load();
  headsAfter.Load();

  // The fold joins the comparisons with &&, so one differing member gives false. A member not
  // named in the call is not compared.
  auto same = [](const auto& a, const auto& b, auto... fields) { return ((a.*fields == b.*fields) && ...); };
  // The sizes must match before the loop, which indexes both lists by the length of the first.
  ASSERT_EQ(weaponsAfter.itemWeaponData.size(), weapons.itemWeaponData.size());
  for (std::size_t i = 0; i < weapons.itemWeaponData.size(); ++i) {
    using W = ItemWeaponProfileData;
    EXPECT_TRUE(same(weapons.itemWeaponData[i], weaponsAfter.itemWeaponData[i], &W::weaponId, &W::weaponCurrentLevel,
                     &W::weaponStatus, &W::shardCount, &W::slotEquipId))
        << "weapon " << i;
  }
  ASSERT_EQ(weaponsAfter.slotEquipWeaponData.size(), weapons.slotEquipWeaponData.size());
  for (std::size_t i = 0; i < weapons.slotEquipWeaponData.size(); ++i) {
    using S = SlotEquipWeaponProfileData;
    EXPECT_TRUE(same(weapons.slotEquipWeaponData[i], weaponsAfter.slotEquipWeaponData[i], &S::slotId, &S::slotStatus))
        << "weapon slot " << i;
  }
  ASSERT_EQ(petsAfter.itemPetData.size(), pets.itemPetData.size());
  for (std::size_t i = 0; i < pets.itemPetData.size(); ++i) {
    using P = ItemPetProfileData;
    EXPECT_TRUE(same(pets.itemPetData[i], petsAfter.itemPetData[i], &P::petId, &P::petCurrentLevel, &P::petStatus,
                     &P::shardCount, &P::slotEquipId))
        << "pet " << i;
  }
  ASSERT_EQ(petsAfter.slotEquipPetData.size(), pets.slotEquipPetData.size());
  for (std::size_t i = 0; i < pets.slotEquipPetData.size(); ++i) {
    using S = SlotEquipPetProfileData;
    EXPECT_TRUE(same(pets.slotEquipPetData[i], petsAfter.slotEquipPetData[i], &S::slotId, &S::slotStatus))
        << "pet slot " << i;
  }
  EXPECT_EQ(headsAfter.usingTrainHeadId, 3);
  ASSERT_EQ(headsAfter.TrainHeadInfos.size(), 3u);
  for (const auto& [id, info] : heads.TrainHeadInfos) {
    EXPECT_EQ(headsAfter.TrainHeadInfos.at(id).level, info.level) << id;
  }
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
