/*
 * Checks the lookup and growth rules of the game's data tables on small tables built by hand,
 * without reading asset files. The weapon, pet and slot lookups report a missing id through the
 * engine log and return null, zero or an empty optional, so their tests construct an engine first.
 * Train head lookups miss silently, and the upgrade cost and wagon tests need no engine. The
 * expected numbers follow from the few fields set in the helpers, so changing a helper changes the
 * results of the tests using it.
 */
#include <gtest/gtest.h>

#include "data/pet_data.h"
#include "data/slot_equip_data.h"
#include "data/train_head_data.h"
#include "data/wagon_data.h"
#include "data/weapon_data.h"
#include "data_test_support.h"

namespace {

// The milestones pair a level with a shard count. The counts are uneven on purpose of telling
// neighbours apart: reading one level too high or too low gives a different number.
WeaponData OneWeapon() {
  SingleWeaponData weapon;
  weapon.Id = 0;
  weapon.Maxlevel = 4;
  weapon.shareMilestones = {{1, 1}, {2, 4}, {3, 5}, {4, 7}};
  WeaponData data;
  data.weaponsData.emplace(0, weapon);
  return data;
}

// Growth is linear from level 1, so level n adds n - 1 bonuses. At level 3 that is 100 + 2 x 30 =
// 160 power and 20 + 2 x 6 = 32 damage.
PetData OnePet() {
  SinglePetData pet;
  pet.Id = 2;
  pet.MaxLevel = 3;
  pet.BasePower = 100;
  pet.PowerBonusByLevelUp = 30;
  pet.Dmg = 20;
  pet.DmgBonusByLevelUp = 6;
  pet.AtkSpd = 1.5f;
  pet.AttackRange = 9;
  pet.AoeRange = 2.5f;
  pet.DmgType = DamageType::Aoe;
  pet.shareMilestones = {{1, 1}, {2, 3}, {3, 6}};
  PetData data;
  data.petsData.emplace(2, pet);
  return data;
}

// Each band pairs the last level it covers with the cost multiplier for steps starting up to that
// level.
TrainHeadSingleData HeadWithBands(int baseCost, std::vector<TrainUpgradeMilestone> bands) {
  TrainHeadSingleData head;
  head.BaseUpgradeCost = baseCost;
  head.UpgradeMilestones = std::move(bands);
  return head;
}

}  // namespace

TEST(WeaponData, RequiredShardIsTheNextLevelsMilestoneAndTheOwnMilestoneIsOneBelow) {
  engine::Engine eng{data_test::Quiet()};
  const WeaponData data = OneWeapon();
  EXPECT_EQ(data.GetRequiredShard(0, 1), 4);   // level 1 -> 2
  EXPECT_EQ(data.GetRequiredShard(0, 2), 5);   // level 2 -> 3
  EXPECT_EQ(data.GetRequiredShard(0, 4), 7);   // at the end: the last milestone
  // Levels past the end are held at the last milestone, so callers get 7 rather than an error.
  EXPECT_EQ(data.GetRequiredShard(0, 99), 7);
  // The same field name carries a different meaning here: the level's own milestone (1), where
  // GetRequiredShard for level 1 gives the cost of the next one (4).
  EXPECT_EQ(data.GetWeaponDataByIdAndLevel(0, 1)->RequireShard, 1);
  // Levels outside 1 to 4 are clamped to the nearest end, so an existing weapon gives a result for
  // both 0 and 9.
  EXPECT_EQ(data.GetWeaponDataByIdAndLevel(0, 0)->Level, 1);
  EXPECT_EQ(data.GetWeaponDataByIdAndLevel(0, 9)->Level, 4);
  EXPECT_EQ(data.GetNumberWeapon(), 1);
}

TEST(WeaponData, MissingIdsLogTheirTextsAndGiveNothing) {
  engine::Engine eng{data_test::Quiet()};
  const WeaponData data = OneWeapon();
  EXPECT_EQ(data.GetWeaponDataById(3), nullptr);
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "Can't find weapon data id = 3"));
  EXPECT_EQ(data.GetRequiredShard(5, 2), 0);
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "Can't find weapon data id = 5 level = 2"));
  EXPECT_EQ(data.GetWeaponDataByIdAndLevel(6, 1), nullptr);
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "Can't find weapon data id = 6 level = 1"));
}

TEST(PetData, PowerAndBattleInfoGrowFromLevelOne) {
  engine::Engine eng{data_test::Quiet()};
  const PetData data = OnePet();
  // Level 0 counts as level 1, otherwise the formula would subtract a bonus and give 70.
  EXPECT_EQ(data.GetPetPower(2, 0), 100);
  EXPECT_EQ(data.GetPetPower(2, 1), 100);
  EXPECT_EQ(data.GetPetPower(2, 3), 160);
  const auto info = data.GetBattleInfo(2, 3);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->Id, 2);
  EXPECT_EQ(info->Level, 3);
  EXPECT_EQ(info->Damage, 32);
  EXPECT_EQ(info->AttackSpeed, 1.5f);
  EXPECT_EQ(info->DamageAoe, 2.5f);
  EXPECT_EQ(info->AttackRange, 9);
  EXPECT_EQ(info->DamageType, DamageType::Aoe);
  EXPECT_EQ(data.GetRequiredShard(2, 1), 3);
  EXPECT_EQ(data.GetPetDataByIdAndLevel(2, 3)->RequireShard, 6);
}

TEST(PetData, MissingIdsLogTheirTexts) {
  engine::Engine eng{data_test::Quiet()};
  const PetData data = OnePet();
  // Wrapping each call in a function lets lookups with different return types share one table. The
  // texts are matched as written, including the missing space after "=" in two of them.
  const struct {
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {[&] { EXPECT_EQ(data.GetPetDataById(7), nullptr); }, "Can't find pet data id = 7"},
      {[&] { EXPECT_EQ(data.GetRequiredShard(7, 2), 0); }, "Can't find pet data id = 7 level = 2"},
      {[&] { EXPECT_EQ(data.GetPetDataByIdAndLevel(7, 2), nullptr); }, "Can't find pet data id =7 level = 2"},
      {[&] { EXPECT_EQ(data.GetPetPower(7, 4), 0); }, "Can't find pet data id = 7 level = 4"},
      {[&] { EXPECT_FALSE(data.GetBattleInfo(7, 1).has_value()); }, "Can't find pet data id =7"},
  };
  for (const auto& c : cases) {
    // Several texts begin alike, so old records are dropped to make sure the match comes from this
    // call.
    eng.GetLog().ClearRecords();
    c.call();
    EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, c.text)) << c.text;
  }
}

TEST(TrainHeadSingleData, UpgradeCostDividesOnceAtTheEnd) {
  // The arguments are target level, starting level and starting cost, where a starting cost of 0
  // means the head's own base cost. The multiplier is applied once per level from the start up to,
  // but not including, the target.
  const TrainHeadSingleData oneAndAHalf = HeadWithBands(100, {{100, 1.5f}});
  EXPECT_EQ(oneAndAHalf.CalculateUpgradeCost(3, 1, 0), 225);  // 100 x 150 x 150 / 10000
  const TrainHeadSingleData onePointTwo = HeadWithBands(100, {{100, 1.2f}});
  EXPECT_EQ(onePointTwo.CalculateUpgradeCost(2, 0, 0), 144);  // a head at level 1
  EXPECT_EQ(onePointTwo.CalculateUpgradeCost(3, 0, 0), 172);  // 172.8, cut once
  EXPECT_EQ(onePointTwo.CalculateUpgradeCost(4, 0, 0), 207);  // 207.36; step-wise cutting would give 206
  EXPECT_EQ(onePointTwo.CalculateUpgradeCost(4, 0, 1000), 2073);  // a given start cost replaces the base
  EXPECT_EQ(onePointTwo.CalculateUpgradeCost(2, 2, 0), 100) << "no step when already there";
}

TEST(TrainHeadSingleData, UpgradeCostMovesToTheBandCoveringEachLevel) {
  // Levels up to 2 grow by 110, up to 4 by 120, beyond by 150.
  const TrainHeadSingleData head = HeadWithBands(1000, {{2, 1.1f}, {4, 1.2f}, {5, 1.5f}});
  // startLevel 0,1,2 -> band 0 (110); 3,4 -> band 1 (120); 5, 6 -> band 2 (150).
  const engine::BigInteger expected = engine::BigInteger(1000) * 110 * 110 * 110 * 120 * 120 * 150 * 150 /
                                      engine::BigInteger::Pow(100, 7);
  // Seven steps, from 0 to 6, give one factor of 100 each in the divisor. Level 6 lies past the
  // last band's end at 5 and keeps using that band. The result is 4312.44, cut to 4312.
  EXPECT_EQ(head.CalculateUpgradeCost(7, 0, 0), expected);
}

TEST(TrainHeadData, LooksUpHeadsByIdWithoutLogging) {
  engine::Engine eng{data_test::Quiet()};
  TrainHeadData data;
  data.TrainHeads.emplace(1, TrainHeadSingleData{.Id = 1, .Name = "Old Faithful"});
  EXPECT_EQ(data.GetTrainHeadById(1)->Name, "Old Faithful");
  EXPECT_EQ(data.GetTrainHeadById(2), nullptr);
  // A missing head is an ordinary answer here, unlike a missing weapon or pet, so callers must
  // handle the null themselves.
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(data.defaultTrainHeadId, 1);
}

TEST(WagonData, LevelsStartAtOneAndClonesAreStampedWithTheirLevel) {
  WagonData data;
  for (int level = 1; level <= 3; ++level) {
    RawWagon row;
    row.Level = level;
    row.Damage = 10.0f * level;
    row.GunTemplate = "gun_" + std::to_string(level);
    data.rawData.rawWagons.push_back(row);
  }
  EXPECT_EQ(data.GetWagonData(0), nullptr);
  EXPECT_EQ(data.GetWagonData(4), nullptr);
  ASSERT_NE(data.GetWagonData(1), nullptr);
  EXPECT_EQ(data.GetWagonData(1)->Damage, 10);
  // Rows are found by position, level 2 being index 1, and the copy takes its level from the
  // request. Without that stamp the clone would carry 77.
  data.rawData.rawWagons[1].Level = 77;  // a stale level inside the row
  const auto copy = data.CloneWagonData(2);
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(copy->Level, 2);
  EXPECT_EQ(copy->GunTemplate, "gun_2");
  EXPECT_FALSE(data.CloneWagonData(0).has_value());
}

TEST(SlotEquipData, UnlockRulesBySlotIndex) {
  engine::Engine eng{data_test::Quiet()};
  SlotEquipWeaponBaseData weapons;
  // The key is the slot index and the first number is the stage that unlocks it.
  weapons.unlockDataSlotEquipWeapon[2] = {3, 2};
  EXPECT_EQ(weapons.GetUnlockData(2)->stageUnlock, 3);
  EXPECT_EQ(weapons.GetUnlockData(4), nullptr);
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "No unlock data for weapon slot 4"));
  SlotEquipPetBaseData pets;
  EXPECT_EQ(pets.GetUnlockData(0), nullptr);
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "No unlock data for pet slot 0"));
}
