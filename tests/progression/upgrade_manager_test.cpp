/*
 * Follows purchases through the upgrade manager: the checks for battle, wagon limit and gold, the
 * payment, the stored count, the next price and the bonus step, and the level-ups offered at set
 * counts. The usual test calls Start(), arranges gold and the fake battle, then calls
 * CheckUpgrade() with the type and whether a video pays. Refusals are checked by comparing a
 * Snapshot from before with one from after, so a partial change is caught. Event counters and the
 * fake battle's call counts cover the effects a snapshot does not hold.
 */
#include "progression/upgrade_manager.h"

#include <gtest/gtest.h>

#include <map>

#include "progression_fixture.h"

namespace {

using progression_test::EventCounter;
using progression_test::ProgressionTest;

// Everything a purchase may change.
struct Snapshot {
  engine::BigInteger gold;
  std::map<UpgradeType, int> counts, bonuses, milestones;
  std::map<UpgradeType, engine::BigInteger> prices;
  // The defaulted comparison covers every member, so a member added later is compared without
  // further work.
  bool operator==(const Snapshot&) const = default;
};

class UpgradeManagerTest : public ProgressionTest {
 protected:
  Snapshot Take() {
    // The order must follow the members of Snapshot: the three maps in the middle have the same
    // type, so a swap would still compile.
    return {player->currentGold, upgradeProfile->upgradeCount, upgradeProfile->upgradeBonuses,
            upgradeProfile->upgradeBonusMilestones, manager().upgradeCosts};
  }
};

TEST_F(UpgradeManagerTest, EachPurchaseGrowsThePriceByOneStep) {
  Start();
  player->currentGold = 1000;
  EXPECT_EQ(manager().GetUpgradeCost(UpgradeType::GoldBonus), engine::BigInteger(110));
  ASSERT_TRUE(manager().CheckUpgrade(UpgradeType::GoldBonus, false));
  // 1000 - 110 = 890; the second purchase then takes 121 and leaves 769. The price paid is the one
  // quoted before the purchase.
  EXPECT_EQ(player->currentGold, engine::BigInteger(890));
  EXPECT_EQ(manager().GetUpgradeCost(UpgradeType::GoldBonus), engine::BigInteger(121));
  ASSERT_TRUE(manager().CheckUpgrade(UpgradeType::GoldBonus, false));
  EXPECT_EQ(manager().GetUpgradeCost(UpgradeType::GoldBonus), engine::BigInteger(133));
  EXPECT_EQ(player->currentGold, engine::BigInteger(769));
  // Another type keeps its own price.
  EXPECT_EQ(manager().GetUpgradeCost(UpgradeType::AttackBonus), engine::BigInteger(110));
}

TEST_F(UpgradeManagerTest, AtStartThePriceIsRebuiltFromTheStoredCount) {
  // The count has to go through the store, because Start() loads the profiles again. Two stored
  // purchases give three steps: 110, 121, 133.
  upgradeProfile->Load();
  upgradeProfile->upgradeCount[UpgradeType::AttackBonus] = 2;
  upgradeProfile->Save();
  Start();
  EXPECT_EQ(manager().GetUpgradeCost(UpgradeType::AttackBonus), engine::BigInteger(133));
  EXPECT_EQ(manager().GetUpgradeCost(UpgradeType::GoldBonus), engine::BigInteger(110));
}

TEST_F(UpgradeManagerTest, AFactorOf105GrowsByFourPercent) {
  // The factor is cut to whole hundredths. 1.05 in single precision lies just below 1.05, so times
  // 100 it cuts to 104, and 100 x 104 / 100 = 104.
  upgrades->UpgradeCosts[UpgradeType::GoldBonus] = {
      {.UpgradeType = UpgradeType::GoldBonus, .BaseCost = 100, .UpgradeCount = 1000, .IncreaseParam = 1.05f}};
  Start();
  EXPECT_EQ(manager().GetUpgradeCost(UpgradeType::GoldBonus), engine::BigInteger(104));
}

TEST_F(UpgradeManagerTest, TheAttackBonusStepGrowsAfterItsLevelUp) {
  Start();
  player->currentGold = engine::BigInteger::Pow(10, 9);
  EventCounter<AttackBonusUpdateEvent> attackEvents;
  EventCounter<GoldBonusUpdateEvent> goldEvents;
  for (int i = 1; i <= 10; ++i) {
    // Asked before each purchase, at counts 0 to 9, where no level-up is due yet.
    EXPECT_EQ(manager().CheckShowOfferLevelUp(UpgradeType::AttackBonus), nullptr) << i;
    ASSERT_TRUE(manager().CheckUpgrade(UpgradeType::AttackBonus, false));
    EXPECT_EQ(manager().GetCurrentUpgradeBonus(UpgradeType::AttackBonus), 5 * i);
  }
  EXPECT_EQ(attackEvents.count, 10);
  EXPECT_EQ(goldEvents.count, 0);
  // Ten purchases are made but the level-up is not taken, so the next step is still 5: 50 + 5.
  EXPECT_EQ(manager().GetNextUpgradeBonus(UpgradeType::AttackBonus), 55);

  const RawUpgradeBonus* offer = manager().CheckShowOfferLevelUp(UpgradeType::AttackBonus);
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->Bonus, 8);
  // An offer alone does not change the level; there is level data only once LevelUpUpgrade() has
  // been called.
  EXPECT_EQ(manager().GetCurrentUpgradeLevelData(UpgradeType::AttackBonus), nullptr);

  manager().LevelUpUpgrade(UpgradeType::AttackBonus);
  EXPECT_EQ(manager().GetCurrentUpgradeBonus(UpgradeType::AttackBonus), 50);  // from the next purchase on
  // The next row asks for 20 purchases and the count is 10, so no second offer follows at once.
  EXPECT_EQ(manager().CheckShowOfferLevelUp(UpgradeType::AttackBonus), nullptr);
  ASSERT_NE(manager().GetCurrentUpgradeLevelData(UpgradeType::AttackBonus), nullptr);
  EXPECT_EQ(manager().GetCurrentUpgradeLevelData(UpgradeType::AttackBonus)->Bonus, 8);
  // The first purchase after the level-up adds the new step: 50 + 8 = 58.
  ASSERT_TRUE(manager().CheckUpgrade(UpgradeType::AttackBonus, false));
  EXPECT_EQ(manager().GetCurrentUpgradeBonus(UpgradeType::AttackBonus), 58);
}

TEST_F(UpgradeManagerTest, TheWagonLevelUpTakesTheNewStepAtOnce) {
  Start();
  player->currentGold = 10000;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(manager().CheckUpgrade(UpgradeType::MergeWagon, false));
  // For wagons the bonus is the amount per purchase, not a running sum, so three purchases leave
  // it at 1.
  EXPECT_EQ(manager().GetCurrentUpgradeBonus(UpgradeType::MergeWagon), 1);
  ASSERT_NE(manager().CheckShowOfferLevelUp(UpgradeType::MergeWagon), nullptr);
  manager().LevelUpUpgrade(UpgradeType::MergeWagon);
  // The level-up replaces the 1 by 3 instead of adding to it, and needs no further purchase.
  EXPECT_EQ(manager().GetCurrentUpgradeBonus(UpgradeType::MergeWagon), 3);
  EXPECT_EQ(upgradeProfile->GetBonusMilestone(UpgradeType::MergeWagon), 0);
  // One merge for each of the three gold purchases; the level-up itself starts none.
  EXPECT_EQ(battle.mergeCalls, 3);
}

TEST_F(UpgradeManagerTest, GoldPurchasesOfWagonsAddAndMergeThroughTheBattle) {
  Start();
  player->currentGold = 1000;
  battle.wagonCount = 2;
  ASSERT_TRUE(manager().CheckUpgrade(UpgradeType::BuyWagon, false));
  EXPECT_EQ(battle.addWagonsCalls, 1);
  ASSERT_TRUE(manager().CheckUpgrade(UpgradeType::MergeWagon, false));
  EXPECT_EQ(battle.mergeCalls, 1);
  // By video the caller delivers the wagons once the video was watched.
  ASSERT_TRUE(manager().CheckUpgrade(UpgradeType::BuyWagon, true));
  ASSERT_TRUE(manager().CheckUpgrade(UpgradeType::MergeWagon, true));
  EXPECT_EQ(battle.addWagonsCalls, 1);
  EXPECT_EQ(battle.mergeCalls, 1);
  // Both ways of paying advance the count, although only the gold purchase called the battle.
  EXPECT_EQ(upgradeProfile->GetUpgradeCount(UpgradeType::BuyWagon), 2);
}

TEST_F(UpgradeManagerTest, APurchaseByVideoAdvancesWithoutGold) {
  Start();
  player->currentGold = 5;
  EventCounter<AttackBonusUpdateEvent> attackEvents;
  ASSERT_TRUE(manager().CheckUpgrade(UpgradeType::AttackBonus, true));
  EXPECT_EQ(player->currentGold, engine::BigInteger(5));
  EXPECT_EQ(upgradeProfile->GetUpgradeCount(UpgradeType::AttackBonus), 1);
  EXPECT_EQ(manager().GetCurrentUpgradeBonus(UpgradeType::AttackBonus), 5);
  // The price rises from 110 to 121 just as after a gold purchase, although no gold was taken.
  EXPECT_EQ(manager().GetUpgradeCost(UpgradeType::AttackBonus), engine::BigInteger(121));
  EXPECT_EQ(attackEvents.count, 1);
}

TEST_F(UpgradeManagerTest, RefusalsShowTheirTextAndChangeNothing) {
  struct Case {
    const char* name;
    UpgradeType type;
    std::function<void()> arrange;
    const char* tooltip;
  };
  const Case cases[] = {
      {"wagon limit", UpgradeType::BuyWagon,
       [this] {
         // 9 wagons plus the 2 that one purchase brings would make 11, above the limit of 10.
         player->maxWagonCount = 10;
         battle.wagonCount = 9;
         upgradeProfile->upgradeBonuses[UpgradeType::BuyWagon] = 2;
       },
       "You have reached the wagon limit !"},
      {"nothing to merge", UpgradeType::MergeWagon, [this] { battle.canMerge = false; },
       "No wagons to merge !"},
      {"gold short by one", UpgradeType::GoldBonus, [this] { player->currentGold = 109; },
       "Not enough gold !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loads the profiles again for each case, so the bonus of 2 arranged in the first case does
    // not carry over.
    Start();
    player->currentGold = 1000;
    // Assigning in place restores the defaults and keeps the address the manager was given in
    // Start().
    battle = {};
    tooltips.clear();
    // Runs after the resets, which would undo it, and before the snapshot and the counters, so its
    // own changes do not count as effects of the refusal.
    c.arrange();
    EventCounter<GoldChangedEvent> goldEvents;
    EventCounter<GoldBonusUpdateEvent> bonusEvents;
    const Snapshot before = Take();
    EXPECT_FALSE(manager().CheckUpgrade(c.type, false));
    EXPECT_EQ(tooltips, std::vector<std::string>{c.tooltip});
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(goldEvents.count, 0);
    EXPECT_EQ(bonusEvents.count, 0);
    EXPECT_EQ(battle.addWagonsCalls + battle.mergeCalls, 0);
  }
}

TEST_F(UpgradeManagerTest, TheWagonLimitCountsTheWholeBuyBonus) {
  Start();
  player->currentGold = 1000;
  player->maxWagonCount = 10;
  // 8 + 2 = 10 just reaches the limit and is allowed; 9 + 2 in the test above is refused.
  battle.wagonCount = 8;
  upgradeProfile->upgradeBonuses[UpgradeType::BuyWagon] = 2;
  EXPECT_TRUE(manager().CheckUpgrade(UpgradeType::BuyWagon, true));  // exactly to the limit
  EXPECT_TRUE(tooltips.empty());
}

TEST_F(UpgradeManagerTest, WithoutABattleNoWagonIsBoughtOrMerged) {
  Start();
  manager().SetBattle(nullptr);
  player->currentGold = 1000;
  const Snapshot before = Take();
  for (bool byVideo : {false, true}) {
    EXPECT_FALSE(manager().CheckUpgrade(UpgradeType::BuyWagon, byVideo));
    EXPECT_FALSE(manager().CheckUpgrade(UpgradeType::MergeWagon, byVideo));
  }
  EXPECT_TRUE(Take() == before);
  // Two wagon types, each tried with gold and by video, give four errors. The player sees no
  // tooltip, as this is not something they can act on.
  EXPECT_EQ(Errors("no battle is running"), 4u);
  EXPECT_TRUE(tooltips.empty());
  // The stat upgrades need no battle.
  EXPECT_TRUE(manager().CheckUpgrade(UpgradeType::AttackBonus, false));
}

TEST_F(UpgradeManagerTest, AMergeTheBattleCannotStartIsUndoneAndRefunded) {
  Start();
  player->currentGold = 1000;
  // canMerge stays true, so the purchase gets past the check and fails only when the battle is
  // asked to merge.
  battle.mergeStarts = false;
  const Snapshot before = Take();
  EXPECT_FALSE(manager().CheckUpgrade(UpgradeType::MergeWagon, false));
  EXPECT_EQ(battle.mergeCalls, 1);
  // Gold, count, bonus and price are all back at their earlier values, not just the gold.
  EXPECT_TRUE(Take() == before);
  EXPECT_EQ(Errors("could not start the merge"), 1u);
}

TEST_F(UpgradeManagerTest, TypesWithoutAPriceAreNeverFree) {
  // Removed before Start(), because the missing rows are reported while the manager starts.
  upgrades->UpgradeCosts.erase(UpgradeType::GoldBonus);
  Start();
  EXPECT_EQ(Errors("no cost rows for GoldBonus"), 1u);
  player->currentGold = 1000;
  const Snapshot before = Take();
  EXPECT_FALSE(manager().CheckUpgrade(UpgradeType::GoldBonus, false));
  // None has no cost rows in the fixture either, and is refused in the same way.
  EXPECT_FALSE(manager().CheckUpgrade(UpgradeType::None, false));
  EXPECT_TRUE(Take() == before);
}

TEST_F(UpgradeManagerTest, BeforeInitEverythingAnswersTheSafeValue) {
  // A separate manager on which Init() was not called; the shared instance plays no part here.
  UpgradeManager fresh;
  EXPECT_EQ(fresh.GetUpgradeCost(UpgradeType::AttackBonus), engine::BigInteger(0));
  EXPECT_EQ(fresh.GetCurrentUpgradeBonus(UpgradeType::AttackBonus), 0);
  EXPECT_FALSE(fresh.CanUpgrade(UpgradeType::AttackBonus));
  EXPECT_FALSE(fresh.CheckUpgrade(UpgradeType::AttackBonus, true));
  EXPECT_EQ(fresh.CheckShowOfferLevelUp(UpgradeType::AttackBonus), nullptr);
  // The five calls above log a single refusal between them; the rest answer without that error.
  EXPECT_EQ(Errors("refused"), 1u);
}

TEST_F(UpgradeManagerTest, CurrentBonusOfNoneIsZero) {
  Start();
  // The profile does hold a value for None, so the 0 comes from the manager and not from an empty
  // entry.
  upgradeProfile->upgradeBonuses[UpgradeType::None] = 9;
  EXPECT_EQ(manager().GetCurrentUpgradeBonus(UpgradeType::None), 0);
}

}  // namespace
