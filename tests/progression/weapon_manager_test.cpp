/*
 * Checks the weapon manager: shards unlock and level weapons, owned and equipped weapons add to
 * bonus totals, and slots open by stage and level. Each test but the last calls StartAll first,
 * since the manager refuses work before it is initialised. Tests then grant shards to own a weapon
 * before equipping it, and read the outcome from the weapon, slot and equipped-list state, the
 * update event and the error log.
 */
#include "progression/weapon/weapon_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "equipment_fixture.h"

namespace {

using progression_test::EquipmentTest;
using progression_test::EventCounter;
using WeaponManagerTest = EquipmentTest;

TEST_F(WeaponManagerTest, TheFirstShardUnlocksAndLaterShardsAddUp) {
  StartAll();
  // The first shard is used up by unlocking, so a grant of 1 leaves 0. Likewise 3 leave 2 on
  // weapon 1, and the later 5, with nothing left to unlock, make 7.
  ASSERT_TRUE(weaponsManager().GrantShards(0, 1));
  EXPECT_EQ(Weapon(0).weaponStatus, WeaponStatus::Unlocked);
  EXPECT_EQ(Weapon(0).shardCount, 0);
  // The event is a second way into the same grant: triggering it must unlock and count just as a
  // direct call does.
  WeaponGetSharedEvent grant;
  grant.idWeapon = 1;
  grant.shardCount = 3;
  grant.Trigger();
  EXPECT_EQ(Weapon(1).weaponStatus, WeaponStatus::Unlocked);
  EXPECT_EQ(Weapon(1).shardCount, 2);
  ASSERT_TRUE(weaponsManager().GrantShards(1, 5));
  EXPECT_EQ(Weapon(1).shardCount, 7);
}

TEST_F(WeaponManagerTest, AGrantOfNoShardUnlocksNothingAndASumPastTheLimitIsCapped) {
  StartAll();
  // An amount below one has to be refused before the unlock step, otherwise an empty grant would
  // hand out the weapon.
  for (int grant : {0, -4}) {
    EXPECT_FALSE(weaponsManager().GrantShards(2, grant)) << grant;
    EXPECT_EQ(Weapon(2).weaponStatus, WeaponStatus::Lock) << grant;
    EXPECT_EQ(Weapon(2).shardCount, 0) << grant;
  }
  EXPECT_EQ(Errors("a grant of"), 2u);
  EXPECT_FALSE(weaponsManager().GrantShards(9, 3));
  EXPECT_EQ(Errors("Not found weapon with id: 9"), 1u);

  // The first grant leaves the limit less the one shard spent on unlocking. The second would carry
  // the sum far past the limit, so it is cut to it and still counts as granted.
  ASSERT_TRUE(weaponsManager().GrantShards(2, WeaponProfile::MAX_SHARD_COUNT));
  ASSERT_TRUE(weaponsManager().GrantShards(2, WeaponProfile::MAX_SHARD_COUNT));
  EXPECT_EQ(Weapon(2).shardCount, WeaponProfile::MAX_SHARD_COUNT);
}

TEST_F(WeaponManagerTest, OneUpgradeTakesEveryLevelTheShardsPayForAndStopsAtTheTop) {
  StartAll();
  weaponsManager().GrantShards(0, 11);  // unlocks and leaves 10
  ASSERT_TRUE(weaponsManager().CheckWeaponUpgradeAble(0));
  // The result is the number of levels gained, not the new level. 10 shards pay 4 and then 5,
  // which leaves 1, too few for the next step.
  EXPECT_EQ(weaponsManager().UpgradeWeapon(0), 2);
  EXPECT_EQ(Weapon(0).weaponCurrentLevel, 3) << "4 to level 2, 5 to level 3";
  EXPECT_EQ(Weapon(0).shardCount, 1);

  // Now 1 + 30 = 31 shards. The step to level 4 costs 6 and leaves 25; level 4 is the top, so the
  // rest stays unspent.
  weaponsManager().GrantShards(0, 30);
  EXPECT_EQ(weaponsManager().UpgradeWeapon(0), 1);
  EXPECT_EQ(Weapon(0).weaponCurrentLevel, 4);
  EXPECT_EQ(Weapon(0).shardCount, 25) << "shards keep coming at the top level";
  EXPECT_FALSE(weaponsManager().CheckWeaponUpgradeAble(0));
  EXPECT_EQ(weaponsManager().UpgradeWeapon(0), 0);
  EXPECT_EQ(Weapon(0).weaponCurrentLevel, 4);
}

TEST_F(WeaponManagerTest, TotalsFollowOwnedAndEquippedWeaponsAndRaiseTheirEvent) {
  StartAll();
  // Made after StartAll, so it counts only the updates that the steps below cause.
  EventCounter<WeaponUpdateInfosEvent> updates;
  weaponsManager().GrantShards(0, 1);
  EXPECT_EQ(updates.count, 1);
  EXPECT_FLOAT_EQ(weaponsManager().GetOwnerWeaponBonusValue(BonusStatType::Attack), 2 + 1);
  ASSERT_TRUE(weaponsManager().EquipNewWeapon(0, 0));
  EXPECT_EQ(updates.count, 2);
  EXPECT_FLOAT_EQ(weaponsManager().GetEquipWeaponBonusValue(BonusStatType::Attack), 5 + 2);
  // The owned bonus of 3 and the equipped bonus of 7 add up: equipping a weapon does not replace
  // what owning it gives.
  EXPECT_FLOAT_EQ(weaponsManager().GetTotalBonusValue(BonusStatType::Attack), 10);
  EXPECT_FLOAT_EQ(weaponsManager().GetTotalBonusValue(BonusStatType::Gold), 0);
  weaponsManager().GrantShards(0, 1);  // shards alone change no total
  EXPECT_EQ(updates.count, 2);
  // Weapon 3 was never granted, so power can be asked for a locked weapon. An unknown id answers
  // zero and logs an error.
  EXPECT_EQ(weaponsManager().GetWeaponPower(3), engine::BigInteger(30));
  EXPECT_EQ(weaponsManager().GetWeaponPower(7), engine::BigInteger(0));
  EXPECT_EQ(Errors("GetWeaponPower by id 7 : Weapon not found !"), 1u);
}

TEST_F(WeaponManagerTest, AutoEquipPutsTheStrongestOwnedWeaponsInTheOpenSlots) {
  StartAll();
  for (int id : {0, 1, 2}) weaponsManager().GrantShards(id, 1);  // Axe 100, Bat 50, Cog 10
  weaponsManager().AutoEquipWeapon();
  // Sorted as a copy, because which of the two slots each weapon takes is not fixed here, only
  // that the slots differ.
  std::vector<int> equipped = weaponsManager().currentWeaponsEquipped;
  std::sort(equipped.begin(), equipped.end());
  EXPECT_EQ(equipped, (std::vector<int>{0, 1}));
  EXPECT_EQ(Weapon(2).slotEquipId, -1);
  EXPECT_NE(Weapon(0).slotEquipId, Weapon(1).slotEquipId);
  // Weapon 1 has 50 and the only free one, Cog, has 10, so the answer is the id that was asked
  // about. Once Dart with 30 is owned it beats Cog, and the same question for weapon 2 gives 3.
  EXPECT_EQ(weaponsManager().TryFindBetterWeapon(1), 1) << "no free weapon is stronger";
  weaponsManager().GrantShards(3, 1);  // Dart 30
  EXPECT_EQ(weaponsManager().TryFindBetterWeapon(2), 3);
  EXPECT_EQ(weaponsManager().TryFindBetterWeapon(-1), 3) << "the last free candidate";
}

// One refused equip request. The why text is a part of the expected error, so a request turned
// down for a different reason fails the test too.
struct EquipCase {
  const char* name;
  int weapon;
  int slot;
  const char* why;
};

class WeaponEquipRefusalTest : public EquipmentTest, public ::testing::WithParamInterface<EquipCase> {};

TEST_P(WeaponEquipRefusalTest, IsRefusedAndChangesNothing) {
  const EquipCase& c = GetParam();
  StartAll();
  weaponsManager().GrantShards(0, 1);
  // A valid equip comes first, so that there is a list and a total which a half-finished refusal
  // could damage. The event counter is made after it and must stay at zero.
  ASSERT_TRUE(weaponsManager().EquipNewWeapon(0, 0));
  EventCounter<WeaponUpdateInfosEvent> updates;
  const std::vector<int> before = weaponsManager().currentWeaponsEquipped;
  const float total = weaponsManager().GetTotalBonusValue(BonusStatType::Attack);
  EXPECT_FALSE(weaponsManager().EquipNewWeapon(c.weapon, c.slot));
  EXPECT_EQ(Errors(c.why), 1u) << ErrorTexts();
  EXPECT_EQ(weaponsManager().currentWeaponsEquipped, before);
  EXPECT_FLOAT_EQ(weaponsManager().GetTotalBonusValue(BonusStatType::Attack), total);
  EXPECT_EQ(updates.count, 0);
}

// Only weapon 0 is owned and it sits in slot 0, so each row breaks one rule against that state.
// The names become test names, for which GoogleTest allows letters and digits but no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, WeaponEquipRefusalTest,
                         ::testing::Values(EquipCase{"EquippedAgainInItsSlot", 0, 0, "it is there already"},
                                           EquipCase{"LockedWeapon", 1, 1, "it is locked"},
                                           EquipCase{"StageLockedSlot", 0, 3, "the slot is locked"},
                                           EquipCase{"UnknownSlot", 0, 7, "there is no such slot"},
                                           EquipCase{"UnknownWeapon", 9, 1, "it is not owned"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponManagerTest, EquippingMovesAWeaponOutOfItsOldSlotAndOutOfTheWayOfAnother) {
  StartAll();
  weaponsManager().GrantShards(0, 1);
  weaponsManager().GrantShards(1, 1);
  ASSERT_TRUE(weaponsManager().EquipNewWeapon(0, 0));
  // Equipping a weapon that is already in slot 0 into slot 1 is a move. The old slot must become
  // free again and the weapon must stay in the list once, or its bonus of 7 would count double.
  ASSERT_TRUE(weaponsManager().EquipNewWeapon(0, 1));
  EXPECT_EQ(weaponsManager().currentWeaponsEquipped, (std::vector<int>{0})) << "counted once";
  EXPECT_EQ(weaponsManager().GetInfosSlotById(0)->slotStatus, SlotEquipWeaponStatus::EquipAble);
  EXPECT_EQ(weaponsManager().GetInfosSlotById(1)->slotStatus, SlotEquipWeaponStatus::Equipped);
  EXPECT_FLOAT_EQ(weaponsManager().GetEquipWeaponBonusValue(BonusStatType::Attack), 7);

  // An occupied slot is taken over, not refused: weapon 0 is put back to -1 and leaves the list.
  ASSERT_TRUE(weaponsManager().EquipNewWeapon(1, 1));
  EXPECT_EQ(Weapon(0).slotEquipId, -1) << "the weapon that held the slot leaves it";
  EXPECT_EQ(weaponsManager().currentWeaponsEquipped, (std::vector<int>{1}));
}

TEST_F(WeaponManagerTest, UnequippingEmptiesTheSlotButNeverOpensALockedOne) {
  StartAll();
  weaponsManager().GrantShards(0, 1);
  ASSERT_TRUE(weaponsManager().EquipNewWeapon(0, 1));
  // The argument is a slot id, not a weapon id: weapon 0 was put into slot 1.
  EXPECT_TRUE(weaponsManager().CheckUnequippedWeapon(1));
  EXPECT_EQ(weaponsManager().GetInfosSlotById(1)->slotStatus, SlotEquipWeaponStatus::EquipAble);
  EXPECT_TRUE(weaponsManager().currentWeaponsEquipped.empty());
  EXPECT_FLOAT_EQ(weaponsManager().GetEquipWeaponBonusValue(BonusStatType::Attack), 0);
  // Emptying a slot sets it to EquipAble, so a locked slot has to be refused first or this call
  // would open it.
  EXPECT_FALSE(weaponsManager().CheckUnequippedWeapon(3));
  EXPECT_EQ(weaponsManager().GetInfosSlotById(3)->slotStatus, SlotEquipWeaponStatus::LockStage);
}

TEST_F(WeaponManagerTest, ASlotOpensOnlyOnceBothItsStageAndItsLevelAreReached) {
  StartAll();
  auto status = [&] { return weaponsManager().GetInfosSlotById(2)->slotStatus; };
  // Slot 2 needs stage 4 and level 2 together. Stage 4 level 1 has the stage only, and stage 2
  // level 5 shows that a high level does not make up for a low stage. The manager is kept between
  // rows, so the one row that opens the slot stands last.
  for (auto [stage, level, open] : {std::tuple{3, 1, false}, {4, 1, false}, {2, 5, false}, {4, 2, true}}) {
    player->currentGameStage = stage;
    player->currentGameLevel = level;
    weaponsManager().CheckUnlockSlotEquipWeapon();
    EXPECT_EQ(status() == SlotEquipWeaponStatus::EquipAble, open) << stage << "-" << level;
  }
  EXPECT_EQ(weaponsManager().GetInfosSlotById(3)->slotStatus, SlotEquipWeaponStatus::LockStage);
}

TEST_F(WeaponManagerTest, DrawsByRarityTakeOnlyThatRarityAndARarityWithoutWeaponsDrawsNothing) {
  StartAll();
  // The draw also grants what it draws. Weapons 2 and 3 start locked, so 2 of the 20 shards go
  // into unlocking and 18 remain.
  const std::vector<int> drawn = weaponsManager().GetResultSummonByRarity(ItemTier::Rare, 20);
  ASSERT_EQ(drawn.size(), 20u);
  std::map<int, int> count;
  for (int id : drawn) ++count[id];
  EXPECT_EQ(count.size(), 2u);
  EXPECT_EQ(count[2] + count[3], 20);
  EXPECT_EQ(Weapon(2).shardCount + Weapon(3).shardCount, 20 - 2) << "one shard each, the first two unlocking";
  EXPECT_EQ(Weapon(0).weaponStatus, WeaponStatus::Lock);

  // A rarity without weapons must give an empty list, or -1 for a single offer, never a default
  // id, since 0 is a real weapon. The draw of 3 logs once for the call, not once for each draw.
  EXPECT_TRUE(weaponsManager().GetResultSummonByRarity(ItemTier::Epic, 3).empty());
  EXPECT_EQ(weaponsManager().GetRandomOfferWeaponSharedByRarity(ItemTier::Legendary), -1);
  EXPECT_EQ(Errors("there is nothing to draw"), 2u);
  EXPECT_EQ(Weapon(0).shardCount, 0) << "nothing fell on the first weapon";
  const int offer = weaponsManager().GetRandomOfferWeaponSharedByRarity(ItemTier::Common);
  EXPECT_TRUE(offer == 0 || offer == 1);
  EXPECT_EQ(Weapon(0).weaponStatus, WeaponStatus::Lock) << "an offer grants nothing";
}

TEST_F(WeaponManagerTest, BeforeInitEverythingIsRefusedAndAnswersZero) {
  // StartAll is left out on purpose. The calls must give their neutral answers instead of touching
  // data that is not loaded; of the four, three errors are expected, so at least one answers
  // quietly.
  EXPECT_FALSE(weaponsManager().GrantShards(0, 1));
  EXPECT_FALSE(weaponsManager().EquipNewWeapon(0, 0));
  EXPECT_FLOAT_EQ(weaponsManager().GetTotalBonusValue(BonusStatType::Attack), 0);
  EXPECT_TRUE(weaponsManager().GetResultSummonByRarity(ItemTier::Common, 1).empty());
  EXPECT_EQ(Errors("not initialised"), 3u);
}

}  // namespace
