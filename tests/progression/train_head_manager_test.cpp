/*
 * Covers paying for train head upgrades, unlocking by purchase or reward, choosing the head in
 * use, and the bonuses and power it gives. Head(id) refers to the entry stored in the profile,
 * where level 0 means locked, so tests can both read and overwrite state through it. Unlocking
 * with a currency pays one of the head's listed ways, while unlocking by id grants it free.
 * Refused calls are checked for leaving levels and balances as they were.
 */
#include "progression/train_head/train_head_manager.h"

#include <gtest/gtest.h>

#include "equipment_fixture.h"

namespace {

using progression_test::EquipmentTest;
using progression_test::EventCounter;
using TrainHeadManagerTest = EquipmentTest;

TEST_F(TrainHeadManagerTest, UpgradesPayTheGrowingPriceInTrainTickets) {
  StartAll();
  player->trainTicket = 1000;
  EventCounter<UpgradeTrainHeadEvent> upgrades;
  // The price is 100 x 1.2^(level + 1) with the fraction dropped: 144, 172.8 and 207.36. It is not
  // built from the previous rounded price, as 172 x 1.2 would give 206.
  for (int price : {144, 172, 207}) {
    const engine::BigInteger before = player->trainTicket;
    // The stored cost is read before the upgrade, because a successful upgrade replaces it with
    // the price of the next level.
    ASSERT_EQ(Head(1).upgradeCost, engine::BigInteger(price));
    ASSERT_TRUE(headsManager().UpgradeTrainHead(Head(1)));
    EXPECT_EQ(before - player->trainTicket, engine::BigInteger(price));
  }
  EXPECT_EQ(Head(1).level, 4);
  EXPECT_EQ(upgrades.count, 3);
  EXPECT_EQ(Sent("event upgrade_train_head").size(), 3u);
  EXPECT_EQ(Sent("event upgrade_train_head").front(), "event upgrade_train_head name=Old");

  player->trainTicket = 10;
  EXPECT_FALSE(headsManager().UpgradeTrainHead(Head(1)));
  EXPECT_EQ(tooltips.back(), "Not enough Train Ticket !");
  EXPECT_EQ(Head(1).level, 4);
  EXPECT_EQ(player->trainTicket, engine::BigInteger(10));
}

TEST_F(TrainHeadManagerTest, AHeadAtLevelFiveHasItsLevelFiveExtraAndNotItsLevelTenOne) {
  order->BonusOrders = {{BonusFeatureType::TrainHead, BonusFeatureType::TrainHeadBonus}};
  StartAll();
  // Overwrites the profile entry directly, so no event is raised and the calculator is not
  // refreshed until the upgrade below. The manager's own getters read the new level at once.
  Head(1) = TrainHeadInfo(trainHeads->TrainHeads.at(1), 5);
  EXPECT_FLOAT_EQ(headsManager().GetTrainExtraBonus(BonusStatType::Gold), 5);
  EXPECT_FLOAT_EQ(headsManager().GetTrainExtraBonus(BonusStatType::Attack), 0);
  EXPECT_FLOAT_EQ(headsManager().GetTrainBonus(BonusStatType::Attack), 5 + 4 * 2);
  EXPECT_FLOAT_EQ(headsManager().GetTrainBonus(BonusStatType::Gold), 0) << "the base bonus is Attack's";
  // The upgrade to the next level refreshes the calculator: 13 + 2 more percent of attack.
  player->trainTicket = 100000;
  ASSERT_TRUE(headsManager().UpgradeTrainHead(Head(1)));
  EXPECT_FLOAT_EQ(BonusStatCalculator::Instance().GetBonusAttack(), 1.15f);
  // Old is now at level 6 and still has the 5 % of Gold, so an extra stays in force once its level
  // is reached.
  EXPECT_FLOAT_EQ(BonusStatCalculator::Instance().bonusStatMultipliers.at(BonusStatType::Gold), 1.05f);
}

TEST_F(TrainHeadManagerTest, TheAdsUnlockSpendsWatchedVideosAndRefusesWhenTooFew) {
  StartAll();
  EventCounter<BuyTrainHeadEvent> bought;
  std::vector<int> panels;
  // Records the id handed to the panel link, which shows that a refused unlock opens no panel and
  // a successful one opens it once.
  headsManager().links.showNewTrainUnlockPanel = [&](int id) { panels.push_back(id); };
  player->watchedAdsCount = 7;
  EXPECT_FALSE(headsManager().UnlockTrainHead(Head(3), PriceCurrencyType::Ads));
  EXPECT_EQ(tooltips.back(), "Not enough Ads Watched !");
  EXPECT_EQ(player->watchedAdsCount, 7);
  EXPECT_EQ(Head(3).level, 0);
  EXPECT_EQ(bought.count, 0);
  EXPECT_TRUE(panels.empty());

  player->watchedAdsCount = 10;
  ASSERT_TRUE(headsManager().UnlockTrainHead(Head(3), PriceCurrencyType::Ads));
  EXPECT_EQ(player->watchedAdsCount, 2);
  EXPECT_EQ(Head(3).level, 1);
  EXPECT_EQ(bought.count, 1);
  EXPECT_EQ(panels, std::vector<int>{3});
  EXPECT_EQ(Sent("event buy_train_head"), std::vector<std::string>{"event buy_train_head name=Swift"});
  EXPECT_EQ(headProfile().usingTrainHeadId, 1) << "unlocking does not put the head in use";
}

TEST_F(TrainHeadManagerTest, TheDiamondUnlockPaysTheWayOfItsTypeAndRefusesWaysTheHeadLacks) {
  StartAll();
  player->currentDiamond = 600;
  // Iron has only a Diamond way. Asking for Ads is refused outright and does not fall back to the
  // diamonds, although 600 would cover the price of 500.
  EXPECT_FALSE(headsManager().UnlockTrainHead(Head(2), PriceCurrencyType::Ads));
  EXPECT_EQ(player->currentDiamond, engine::BigInteger(600));
  ASSERT_TRUE(headsManager().UnlockTrainHead(Head(2), PriceCurrencyType::Diamond));
  EXPECT_EQ(player->currentDiamond, engine::BigInteger(100));
  EXPECT_FALSE(headsManager().UnlockTrainHead(Head(2), PriceCurrencyType::Diamond)) << "already unlocked";
  EXPECT_EQ(player->currentDiamond, engine::BigInteger(100));
  // The second way of a head with two.
  player->watchedAdsCount = 4;
  // The player could pay Twin either way, with 100 diamonds or 4 videos; only the requested
  // currency is charged.
  ASSERT_TRUE(headsManager().UnlockTrainHead(Head(5), PriceCurrencyType::Ads));
  EXPECT_EQ(player->watchedAdsCount, 0);
  EXPECT_EQ(player->currentDiamond, engine::BigInteger(100));
}

TEST_F(TrainHeadManagerTest, ARewardOnlyHeadComesAsARewardAndIsThenAvailable) {
  StartAll();
  // Rows count from 0 in id order, so index 3 is head 4. The pointer is kept to show that the same
  // row changes in place after the unlock.
  const TrainHeadItemData* row = headsManager().GetTrainDataByIndex(3);
  ASSERT_EQ(row->info->id, 4);
  EXPECT_FALSE(row->isAvaialable) << "coming soon";
  // Iron is locked as well, but it has a way to be bought, and that is enough to make its row
  // available.
  EXPECT_TRUE(headsManager().GetTrainDataByIndex(1)->isAvaialable);
  // The listed price of 0 does not make the head free to take: this way cannot be paid through the
  // purchase call.
  EXPECT_FALSE(headsManager().UnlockTrainHead(Head(4), PriceCurrencyType::NewYearCheckIn)) << "not sold";
  EXPECT_EQ(Head(4).level, 0);

  ASSERT_TRUE(headsManager().UnlockTrainHead(4));
  EXPECT_EQ(Head(4).level, 1);
  EXPECT_TRUE(row->isAvaialable);

  // A reward of a head already owned leaves its level alone.
  Head(1) = TrainHeadInfo(trainHeads->TrainHeads.at(1), 6);
  EXPECT_FALSE(headsManager().UnlockTrainHead(1));
  EXPECT_EQ(Head(1).level, 6);
}

TEST_F(TrainHeadManagerTest, OnlyAnUnlockedHeadIsUsedOrUpgradedAndUsingTheHeadInUseSendsNothing) {
  StartAll();
  player->trainTicket = 100000;
  EventCounter<UseTrainHeadEvent> used;
  // Old is in use from the start, so choosing it again returns false, just as a locked head does.
  EXPECT_FALSE(headsManager().CheckUseTrainHead(1));
  EXPECT_FALSE(headsManager().CheckUseTrainHead(2)) << "locked";
  EXPECT_FALSE(headsManager().UpgradeTrainHead(Head(2)));
  EXPECT_EQ(Head(2).level, 0);
  EXPECT_EQ(player->trainTicket, engine::BigInteger(100000));
  EXPECT_EQ(used.count, 0);
  EXPECT_TRUE(Sent("event use_train_head").empty());

  ASSERT_TRUE(headsManager().UnlockTrainHead(2));
  ASSERT_TRUE(headsManager().CheckUseTrainHead(2));
  EXPECT_EQ(used.count, 1);
  EXPECT_EQ(headProfile().usingTrainHeadId, 2);
  EXPECT_EQ(Sent("event use_train_head"), std::vector<std::string>{"event use_train_head name=Iron"});
  EXPECT_TRUE(headsManager().GetTrainDataByIndex(1)->isUsing);
  EXPECT_FALSE(headsManager().GetTrainDataByIndex(0)->isUsing);
  // With five heads, index 6 wraps to 6 - 5 = 1, which is Iron's row.
  EXPECT_EQ(headsManager().GetTrainDataByIndex(6)->info->id, 2) << "rows wrap around";
}

TEST_F(TrainHeadManagerTest, ALockedHeadInUseAddsNothingAndSaysSo) {
  // Set before StartAll, because the profile takes its head in use from this default when the
  // store is empty. Iron thus ends up in use while still at level 0.
  trainHeads->defaultTrainHeadId = 2;
  order->BonusOrders = {{BonusFeatureType::TrainHead}};
  StartAll();
  EXPECT_EQ(headProfile().usingTrainHeadId, 2);
  EXPECT_FLOAT_EQ(headsManager().GetTrainBonus(BonusStatType::Gold), 0);
  // A lower bound, so that further bonus queries which log the same warning do not break the test.
  EXPECT_GE(eng.GetLog().Count(engine::LogLevel::Warning, "Train Iron is not unlocked"), 1u);
  // A locked head gives no power at all, not even the base skill power of 100 it would have at
  // level 1.
  EXPECT_EQ(headsManager().GetCurrentTrainHeadPower(), engine::BigInteger(0));
}

}  // namespace
