// The attack multiplier and the power number with every bonus source in play, on the worked
// examples of the rules.
#include <gtest/gtest.h>

#include "equipment_fixture.h"

namespace {

using progression_test::EquipmentTest;
using F = BonusFeatureType;

// Checks how owned and equipped weapons, pets and the train head flow into the attack multiplier
// and the total power. The helpers write ownership straight into the loaded profiles instead of
// going through the managers, so they run after Start and before InitManagers, whose start-up
// calculation picks the values up. The last test takes the other path: it starts everything first
// and then changes equipment through the managers, expecting both calculators to follow at once.
class EquipmentBonusTest : public EquipmentTest {
 protected:
  void Own(ItemWeaponProfileData& w, int level, int slot = -1) {
    w.weaponStatus = WeaponStatus::Unlocked;
    w.weaponCurrentLevel = level;
    w.slotEquipId = slot;
    if (slot >= 0) weaponProfile().FindSlot(slot)->slotStatus = SlotEquipWeaponStatus::Equipped;
  }
  void Own(ItemPetProfileData& p, int level, int slot = -1) {
    p.petStatus = PetStatus::Unlocked;
    p.petCurrentLevel = level;
    p.slotEquipId = slot;
    if (slot >= 0) petProfile().FindSlot(slot)->slotStatus = SlotEquipPetStatus::Equipped;
  }
  // Weapons worth 30 % (Axe equipped at level 4: 6 + 13, Bat at 4: 6, Cog at 3: 5) and pets worth
  // 10 % (Pup, equipped, and Owl at level 2: 5 each).
  void OwnTheExampleEquipment() {
    Own(*weaponProfile().Find(0), 4, 0);
    Own(*weaponProfile().Find(1), 4);
    Own(*weaponProfile().Find(2), 3);
    Own(*petProfile().Find(0), 2, 0);
    Own(*petProfile().Find(1), 2);
  }
};

TEST_F(EquipmentBonusTest, LayersMultiplyWithTheEquipmentAndTheHeadInIt) {
  // Sources in one inner list add their percentages and the lists then multiply: 20 + 5 gives
  // 1.25, and 30 + 10 gives 1.4.
  order->BonusOrders = {{F::InBattleUpgrade, F::PlayerLevelUp}, {F::Booster}, {F::Weapon, F::Pet},
                        {F::TrainHead, F::TrainHeadBonus}};
  Start();
  upgradeProfile->SetBonus(UpgradeType::AttackBonus, 20);
  player->currentLevelUpBonus[BonusStatsType::Attack] = 5;
  OwnTheExampleEquipment();
  InitManagers();
  BonusStatCalculator& calc = BonusStatCalculator::Instance();
  calc.SetSourceProvider(F::Booster, [](BonusStatType s) { return s == BonusStatType::Attack ? 100.f : 0.f; });
  // Runs the calculation again so that the multiplier takes in the Booster provider set just
  // above.
  calc.CalculateAllBonusStat();
  EXPECT_FLOAT_EQ(calc.GetBonusValue(F::Weapon, BonusStatType::Attack), 30);
  EXPECT_FLOAT_EQ(calc.GetBonusValue(F::Pet, BonusStatType::Attack), 10);
  EXPECT_FLOAT_EQ(calc.GetBonusValue(F::TrainHead, BonusStatType::Attack), 5);
  EXPECT_FLOAT_EQ(calc.GetBonusValue(F::TrainHeadBonus, BonusStatType::Attack), 0);
  // 1.25 x 2.0 x 1.4, and the head at level 1 adds its 5 %.
  EXPECT_FLOAT_EQ(calc.GetBonusAttack(), 3.5f * 1.05f);
  for (F source : {F::Weapon, F::Pet}) EXPECT_FLOAT_EQ(calc.GetBonusValue(source, BonusStatType::Gold), 0);
}

TEST_F(EquipmentBonusTest, ThePowerExampleHoldsWithTheHeadThePetsAndTheWeapons) {
  order->BonusOrders = {{F::Weapon, F::Pet, F::TrainHead}};
  wagonData->rawData.rawWagons = {RawWagon{.Level = 1, .BasePower = 852}};
  Start();
  player->wagons = {1};
  OwnTheExampleEquipment();
  // Dart is owned but not equipped, so it adds only 2 + 3 = 5. With all sources in one list the
  // sum is 35 + 10 + 5.
  Own(*weaponProfile().Find(3), 3);  // and 5 % more: 50 % in all
  InitManagers();
  PowerCalculator& power = PowerCalculator::Instance();
  // P = 852 (wagon) + 100 (the head's skill at level 1) + 48 (Pup at level 2) = 1000.
  EXPECT_EQ(power.baseTrainPower, engine::BigInteger(952));
  EXPECT_EQ(power.basePetPower, engine::BigInteger(48));
  EXPECT_FLOAT_EQ(BonusStatCalculator::Instance().GetBonusAttack(), 1.5f);
  // 1000 x 1.5 alone would be 1500, so the total takes in more than the base power times the
  // attack multiplier.
  EXPECT_EQ(power.TotalPower, engine::BigInteger(1537));
}

TEST_F(EquipmentBonusTest, EveryEquipmentChangeRecomputesAttackAndPower) {
  order->BonusOrders = {{F::Weapon, F::Pet, F::TrainHead}};
  StartAll();
  PowerCalculator& power = PowerCalculator::Instance();
  BonusStatCalculator& calc = BonusStatCalculator::Instance();
  const engine::BigInteger start = power.TotalPower;
  EXPECT_FLOAT_EQ(calc.GetBonusAttack(), 1.05f);

  weaponsManager().GrantShards(0, 1);  // owned 3 %
  EXPECT_FLOAT_EQ(calc.GetBonusAttack(), 1.08f);
  petsManager().GrantShards(0, 1);  // owned 4 %
  ASSERT_TRUE(petsManager().EquipNewPet(0, 0));
  // The 4 % comes from owning Pup; equipping it adds no attack percentage, only its level 1 power
  // of 40.
  EXPECT_FLOAT_EQ(calc.GetBonusAttack(), 1.12f);
  EXPECT_EQ(power.basePetPower, engine::BigInteger(40));
  EXPECT_GT(power.TotalPower, start);

  player->trainTicket = 1000;
  const engine::BigInteger train = power.baseTrainPower;
  ASSERT_TRUE(headsManager().UpgradeTrainHead(Head(1)));  // +2 % and 40 more skill power
  EXPECT_FLOAT_EQ(calc.GetBonusAttack(), 1.14f);
  EXPECT_EQ(power.baseTrainPower, train + 40);

  player->currentDiamond = 500;
  ASSERT_TRUE(headsManager().UnlockTrainHead(Head(2), PriceCurrencyType::Diamond));
  ASSERT_TRUE(headsManager().CheckUseTrainHead(2));  // Iron's bonus is Gold
  // Unlocking leaves Old in use, so the switch is a separate call. It drops Old's 7 % of attack,
  // 1.14 to 1.07, while the weapon and pet shares stay.
  EXPECT_FLOAT_EQ(calc.GetBonusAttack(), 1.07f);
  // Iron is at level 1 with skill power 100, so the 40 gained by upgrading Old no longer counts.
  EXPECT_EQ(power.baseTrainPower, train);

  ASSERT_TRUE(petsManager().CheckUnequippedPet(0));
  EXPECT_EQ(power.basePetPower, engine::BigInteger(0));
}

}  // namespace
