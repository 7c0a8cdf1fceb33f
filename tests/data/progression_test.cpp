/*
 * Checks the arithmetic and the random draws behind player progression: experience per level,
 * level-up offers, upgrade prices and bonuses, and booster lookup. The data objects are built in
 * code, not loaded from files, so each expected number can be worked out from the small tables in
 * Picks and Rows. Upgrade state such as count, price, bonus and milestone is passed in by the
 * caller, and the tests carry it from call to call. An engine is created where a call draws random
 * numbers or logs an error.
 */
#include <gtest/gtest.h>

#include <limits>

#include <map>
#include <set>

#include "data/boosters_base_data.h"
#include "data/player_level_bonus_data.h"
#include "data/player_level_data.h"
#include "data/upgrade_data.h"
#include "data_test_support.h"

namespace {

// In each row the third entry is the stat's value and the last its draw rate. Attack is in both
// tiers with different values, 3 and 8, so a lookup that ignored the tier would be noticed.
PlayerLevelBonusData Picks() {
  PlayerLevelBonusData data;
  data.items = {
      {BonusStatsTier::Normal, BonusStatsType::Attack, 3, StatsValueType::Percent, 30},
      {BonusStatsTier::Normal, BonusStatsType::CriticalRate, 1, StatsValueType::Percent, 20},
      {BonusStatsTier::Normal, BonusStatsType::GoldBonus, 4, StatsValueType::Percent, 0.5f},
      {BonusStatsTier::Special, BonusStatsType::CriticalDmg, 15, StatsValueType::Percent, 10},
      {BonusStatsTier::Special, BonusStatsType::Attack, 8, StatsValueType::Percent, 10},
  };
  return data;
}

// Cost rows hold base cost, the count up to which the row applies, and the growth factor. Bonus
// rows hold the step per purchase, the count that unlocks the level-up, and the raised step.
UpgradeData Rows() {
  UpgradeData data;
  data.UpgradeCosts[UpgradeType::AttackBonus] = {{UpgradeType::AttackBonus, 100, 1000, 1.1f}};
  data.UpgradeCosts[UpgradeType::BuyWagon] = {{UpgradeType::BuyWagon, 20, 2, 1.5f}, {UpgradeType::BuyWagon, 0, 100, 1.05f}};
  data.UpgradeBonuses[UpgradeType::AttackBonus] = {{UpgradeType::AttackBonus, 5, 10, 8}};
  data.UpgradeBonuses[UpgradeType::BuyWagon] = {{UpgradeType::BuyWagon, 1, 15, 2}, {UpgradeType::BuyWagon, 0, 60, 3}};
  return data;
}

}  // namespace

TEST(PlayerLevelData, ExperienceComesFromTheTableThenGrowsByFifty) {
  PlayerLevelData data;
  // Fills levels 0 to 9 with 0 to 900, so level 10 is the first one beyond the table.
  for (int level = 0; level <= 9; ++level) data.playerLevels.push_back({level, level * 100});
  EXPECT_EQ(data.GetLevelExpRequire(0), 0);
  EXPECT_EQ(data.GetLevelExpRequire(-3), 0);
  EXPECT_EQ(data.GetLevelExpRequire(4), 400);
  EXPECT_EQ(data.GetLevelExpRequire(9), 900);
  EXPECT_EQ(data.GetLevelExpRequire(10), 950);
  EXPECT_EQ(data.GetLevelExpRequire(11), 1000);
  // Three levels past the last entry: 900 + 3 x 50 = 1050.
  EXPECT_EQ(data.GetLevelExpRequire(12), 1050);
  // The formula would give about 100 billion here, so the result has to stop at the largest int
  // instead of wrapping.
  EXPECT_EQ(data.GetLevelExpRequire(2000000000), std::numeric_limits<int>::max());
}

TEST(PlayerLevelBonusData, WeightIsTheRateTimesAHundredCut) {
  EXPECT_EQ(PlayerLevelBonusData::PickWeight(0.5f), 50);
  EXPECT_EQ(PlayerLevelBonusData::PickWeight(30), 3000);
  // 0.004 x 100 = 0.4 is cut to 0, and a stat of weight 0 does not count as drawable.
  EXPECT_EQ(PlayerLevelBonusData::PickWeight(0.004f), 0);
}

TEST(PlayerLevelBonusData, TwoNormalPicksAreAlwaysDifferentStatsWithTheirValues) {
  // The fixed seed makes the 300 rounds repeatable.
  engine::Engine eng{data_test::Quiet(7)};
  const PlayerLevelBonusData data = Picks();
  const std::map<BonusStatsType, int> values = {
      {BonusStatsType::Attack, 3}, {BonusStatsType::CriticalRate, 1}, {BonusStatsType::GoldBonus, 4}};
  std::set<BonusStatsType> seenFirst;
  for (int i = 0; i < 300; ++i) {
    const LevelUpPicks picks = data.GetRandomNormalItems(false);
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_NE(picks[0].first, picks[1].first);
    // at() throws for a stat outside the normal tier, so a wrong pick cannot pass unnoticed.
    for (const auto& [stat, value] : picks) EXPECT_EQ(value, values.at(stat));
    seenFirst.insert(picks[0].first);
    const LevelUpPicks special = data.GetRandomSpecialItems(false);
    ASSERT_EQ(special.size(), 1u);
    EXPECT_TRUE(special[0].first == BonusStatsType::CriticalDmg || special[0].first == BonusStatsType::Attack);
    EXPECT_EQ(special[0].second, special[0].first == BonusStatsType::Attack ? 8 : 15);
  }
  // GoldBonus is left out on purpose of these checks: its weight is 50 of 5050, so it comes first
  // in only about one round in a hundred.
  EXPECT_TRUE(seenFirst.contains(BonusStatsType::Attack));
  EXPECT_TRUE(seenFirst.contains(BonusStatsType::CriticalRate));
}

TEST(PlayerLevelBonusData, ARestoredOfferUsesTheStoredStatsWithTheirTierValues) {
  engine::Engine eng{data_test::Quiet()};
  const PlayerLevelBonusData data = Picks();
  // Stored: normal GoldBonus, normal Attack, special Attack (the special Attack is worth 8, not 3).
  const std::vector<int> stored = {3, 0, 0};
  // The first two stored numbers are the normal picks and the third is the special one. Their
  // order is kept in the offer.
  const LevelUpPicks normal = data.GetRandomNormalItems(true, stored);
  ASSERT_EQ(normal.size(), 2u);
  EXPECT_EQ(normal[0], std::make_pair(BonusStatsType::GoldBonus, 4));
  EXPECT_EQ(normal[1], std::make_pair(BonusStatsType::Attack, 3));
  const LevelUpPicks special = data.GetRandomSpecialItems(true, stored);
  ASSERT_EQ(special.size(), 1u);
  EXPECT_EQ(special[0], std::make_pair(BonusStatsType::Attack, 8));
}

TEST(PlayerLevelBonusData, BrokenOffersAreLoggedInsteadOfLoopingOrReadingPastTheList) {
  engine::Engine eng{data_test::Quiet()};
  PlayerLevelBonusData data = Picks();
  // The special pick is the third stored number, so a list of two has nothing to offer and must
  // not be read past its end.
  EXPECT_TRUE(data.GetRandomSpecialItems(true, {0, 1}).empty());
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "Stored level up picks missing: 2 of 3"));
  // A stored stat with no item of that tier.
  EXPECT_TRUE(data.GetRandomSpecialItems(true, {0, 1, 1}).empty());
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "No Special level up bonus for CriticalRate"));
  // A single drawable normal stat can never give a second, different one.
  data.items = {{BonusStatsTier::Normal, BonusStatsType::Attack, 3, StatsValueType::Percent, 30},
                {BonusStatsTier::Normal, BonusStatsType::GoldBonus, 4, StatsValueType::Percent, 0}};
  // Only Attack has a weight here. Drawing again until a different stat came up would never end,
  // so the offer stays empty.
  EXPECT_TRUE(data.GetRandomNormalItems(false).empty());
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "needs two normal stats with a weight, found 1"));
}

TEST(UpgradeData, PriceGrowsByTheWholePercentAndDividesEveryStep) {
  // The arguments are the count to reach, the count already paid for and the price at that count.
  // One step from zero is 100 x 110 / 100 = 110.
  const UpgradeData data = Rows();
  // From zero at start-up: the first purchase already costs one step.
  EXPECT_EQ(data.CalculateUpgradeCost(UpgradeType::AttackBonus, 1, 0, 0), 110);
  EXPECT_EQ(data.CalculateUpgradeCost(UpgradeType::AttackBonus, 2, 1, 110), 121);
  // 121 x 110 / 100 = 133.1, cut to 133. Since every step is cut, prices have to be computed one
  // after another, not with a single power.
  EXPECT_EQ(data.CalculateUpgradeCost(UpgradeType::AttackBonus, 3, 2, 121), 133);
  // Starting from zero replays all three steps and has to meet the price reached step by step.
  EXPECT_EQ(data.CalculateUpgradeCost(UpgradeType::AttackBonus, 3, 0, 0), 133);
  // Rows switch once the count passes their UpgradeCount: steps 0..2 at 150, then 104 (1.05).
  EXPECT_EQ(data.CalculateUpgradeCost(UpgradeType::BuyWagon, 3, 0, 0), 67);  // 20 -> 30 -> 45 -> 67
  // The factor 1.05 is slightly less than that as a float, so its percentage is cut to 104: 67 x
  // 104 / 100 = 69.68, giving 69.
  EXPECT_EQ(data.CalculateUpgradeCost(UpgradeType::BuyWagon, 4, 3, 67), 69);  // 67 x 104 / 100
  EXPECT_EQ(data.CalculateUpgradeCost(UpgradeType::GoldBonus, 5, 0, 77), 77) << "no rows: unchanged";
}

TEST(UpgradeData, PercentBonusAddsItsStepUntilTheLevelUpRaisesIt) {
  const UpgradeData data = Rows();
  int bonus = 0;
  // The milestone is the index of the last level-up taken, and -1 means none yet.
  int milestone = -1;
  for (int purchase = 1; purchase <= 10; ++purchase) {
    EXPECT_EQ(data.FindLevelUpBonus(UpgradeType::AttackBonus, purchase - 1, milestone), nullptr) << purchase;
    // Ten purchases at a step of 5 give 50. The offer check above sees counts 0 to 9, all below
    // the 10 that unlocks the level-up.
    bonus = data.CalculateUpgradeBonus(UpgradeType::AttackBonus, bonus, milestone);
  }
  EXPECT_EQ(bonus, 50);
  const RawUpgradeBonus* offer = data.FindLevelUpBonus(UpgradeType::AttackBonus, 10, milestone);
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->Bonus, 8);
  // Taking the offer is up to the caller; finding it changes nothing in the data.
  milestone += 1;
  EXPECT_EQ(data.FindLevelUpBonus(UpgradeType::AttackBonus, 11, milestone), nullptr) << "taken, nothing more";
  // With row 0 taken the step is 8 in place of 5: 50 + 8 = 58.
  EXPECT_EQ(data.CalculateUpgradeBonus(UpgradeType::AttackBonus, bonus, milestone), 58);
}

// A stored bonus of 2^31 - 1 plus one more step wrapped to a penalty (and aborted the sanitized
// build).
TEST(UpgradeData, PercentBonusStopsAtTheEndsOfInt) {
  const UpgradeData data = Rows();
  constexpr int MAX = std::numeric_limits<int>::max();
  EXPECT_EQ(data.CalculateUpgradeBonus(UpgradeType::AttackBonus, MAX, -1), MAX);
  // Milestone 0 adds 8 to a value only 5 below the limit, so the sum has to be held at the limit.
  // The next line lands on it exactly.
  EXPECT_EQ(data.CalculateUpgradeBonus(UpgradeType::AttackBonus, MAX - 5, 0), MAX);
  EXPECT_EQ(data.CalculateUpgradeBonus(UpgradeType::AttackBonus, MAX - 5, -1), MAX);
}

TEST(UpgradeData, WagonBonusIsTheStepItselfAndMilestonesClamp) {
  const UpgradeData data = Rows();
  // The 7 passed in is ignored for wagons: the result is the current step, not a running total.
  // Milestone 5 is past the last row and uses that row's 3.
  EXPECT_EQ(data.CalculateUpgradeBonus(UpgradeType::BuyWagon, 7, -1), 1);
  EXPECT_EQ(data.CalculateUpgradeBonus(UpgradeType::BuyWagon, 7, 0), 2);
  EXPECT_EQ(data.CalculateUpgradeBonus(UpgradeType::BuyWagon, 7, 5), 3);
  EXPECT_EQ(data.CalculateUpgradeBonus(UpgradeType::None, 7, 0), 0);
  EXPECT_EQ(data.CalculateUpgradeBonus(UpgradeType::MergeWagon, 7, 0), 0);
  // Only the upper end clamps to a row; below zero there is none, so callers have to expect null.
  EXPECT_EQ(data.GetBonusMilestone(UpgradeType::BuyWagon, -1), nullptr);
  EXPECT_EQ(data.GetBonusMilestone(UpgradeType::BuyWagon, 9)->UpgradeCount, 60);
  // Level-ups of a two-row table: row 0 from 15 purchases, row 1 from 60, one at a time.
  EXPECT_EQ(data.FindLevelUpBonus(UpgradeType::BuyWagon, 14, -1), nullptr);
  EXPECT_EQ(data.FindLevelUpBonus(UpgradeType::BuyWagon, 15, -1)->Bonus, 2);
  // 70 purchases satisfy both rows, yet row 0 is offered first, so the caller has to take it
  // before row 1 can follow.
  EXPECT_EQ(data.FindLevelUpBonus(UpgradeType::BuyWagon, 70, -1)->Bonus, 2) << "the next row, not a skip";
  EXPECT_EQ(data.FindLevelUpBonus(UpgradeType::BuyWagon, 59, 0), nullptr);
  EXPECT_EQ(data.FindLevelUpBonus(UpgradeType::BuyWagon, 60, 0)->Bonus, 3);
  // Milestone 1 is the last row, so no count brings another offer.
  EXPECT_EQ(data.FindLevelUpBonus(UpgradeType::BuyWagon, 500, 1), nullptr);
}

TEST(BoostersBaseData, LooksUpBothBoostersAndLogsOthers) {
  engine::Engine eng{data_test::Quiet()};
  BoostersBaseData data;
  data.BoostersData[BoosterType::BonusAttack] = {50, 10, 2, 300};
  EXPECT_EQ(data.GetBoosterData(BoosterType::BonusAttack)->Duration, 300);
  // A booster without data gives null as well as a logged error, so the result needs a check
  // before use.
  EXPECT_EQ(data.GetBoosterData(BoosterType::None), nullptr);
  EXPECT_TRUE(data_test::LogHas(engine::LogLevel::Error, "No booster data for None"));
}
