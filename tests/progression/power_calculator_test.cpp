/*
 * Checks how base power, the attack multiplier and the two critical stats combine into one
 * whole-number total, and when that total is shown or announced as a change. SetUp() fills the
 * head and wagon tables, starts the game, then points two display links at recorders, so `shown`
 * holds the totals sent to the screen and `popups` the pairs of old and new total. The arithmetic
 * tests write bases and multipliers directly and call CalculateTotalPower(false); the later ones
 * go through Init(), wagon changes and purchases.
 */
#include "progression/power_calculator.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "progression/bonus_stat_calculator.h"
#include "progression_fixture.h"

namespace {

using progression_test::ProgressionTest;

class PowerCalculatorTest : public ProgressionTest {
 protected:
  void SetUp() override {
    TrainHeadSingleData head;
    head.Id = 1;
    head.skillData.Skill = TrainHeadSkillType::Firework;
    head.skillData.BasePower = 120.7f;
    trainHeads->TrainHeads[1] = head;
    trainHeads->defaultTrainHeadId = 1;
    for (int level = 1; level <= 3; ++level) {
      wagonData->rawData.rawWagons.push_back({.Level = level, .BasePower = level * 10});
    }
    // The recorders are linked after Start(), so anything shown during start-up is not in `shown`
    // or `popups`.
    Start();
    power().links.setPower = [this](const engine::BigInteger& p) { shown.push_back(p); };
    power().links.showPowerChange = [this](const engine::BigInteger& o, const engine::BigInteger& n) {
      popups.emplace_back(o, n);
    };
  }
  PowerCalculator& power() { return PowerCalculator::Instance(); }
  BonusStatCalculator& bonus() { return BonusStatCalculator::Instance(); }
  // Writes the multipliers directly, past the bonus calculator's own computation, so the test must
  // trigger the power calculation itself afterwards.
  void SetStats(float attack, float rate, float damage) {
    bonus().bonusStatMultipliers[BonusStatType::Attack] = attack;
    bonus().bonusStatMultipliers[BonusStatType::CriticalRate] = rate;
    bonus().bonusStatMultipliers[BonusStatType::CriticalDmg] = damage;
  }

  std::vector<engine::BigInteger> shown;
  std::vector<std::pair<engine::BigInteger, engine::BigInteger>> popups;
};

TEST_F(PowerCalculatorTest, CriticalsRaiseTheAttackPowerInWholeNumbers) {
  SetStats(1.5f, 10, 25);
  power().baseTrainPower = 1000;
  power().basePetPower = 0;
  power().CalculateTotalPower(false);
  EXPECT_EQ(power().TotalPower, engine::BigInteger(1537));  // 1500 + 1500 x 25 x 10 / 10000
  EXPECT_EQ(shown.back(), engine::BigInteger(1537));
  EXPECT_TRUE(popups.empty());
}

TEST_F(PowerCalculatorTest, WithoutBonusesThePowerIsTheBase) {
  struct Case {
    int train, pets;
    float rate, damage;
  };
  // With an attack of 1 the critical part is all that could lift the total. It is 0 when the rate,
  // the damage or the base is 0, and in the last case 7 x 99.9 x 0.9 / 10000 is about 0.06, which
  // is cut to 0.
  for (Case c : {Case{1000, 0, 0, 25}, Case{640, 37, 10, 0}, Case{0, 0, 50, 50}, Case{3, 4, 0.9f, 99.9f}}) {
    SetStats(1.f, c.rate, c.damage);
    power().baseTrainPower = c.train;
    power().basePetPower = c.pets;
    power().CalculateTotalPower(false);
    EXPECT_EQ(power().TotalPower, engine::BigInteger(c.train + c.pets)) << c.train;
  }
}

TEST_F(PowerCalculatorTest, AmountsBeyondTheIntRangeStayExact) {
  SetStats(2.f, 20, 50);
  power().baseTrainPower = engine::BigInteger::Pow(10, 30);
  power().basePetPower = 0;
  power().CalculateTotalPower(false);
  // A = 2e30, total = A + A x 50 x 20 / 10000 = 2.2e30
  EXPECT_EQ(power().TotalPower, engine::BigInteger::Pow(10, 29) * 22);
}

TEST_F(PowerCalculatorTest, ANegativeBonusShowsNoNegativePower) {
  // 100 x -0.5 would be -50; the total is held at 0 instead.
  SetStats(-0.5f, 10, 25);
  power().baseTrainPower = 100;
  power().CalculateTotalPower(false);
  EXPECT_EQ(power().TotalPower, engine::BigInteger(0));
}

TEST_F(PowerCalculatorTest, TheTrainIsTheDefaultHeadAndEveryWagon) {
  player->wagons = {1, 1, 3};
  // The head's 120.7 counts as 120, and a level that occurs twice is added twice.
  EXPECT_EQ(power().CalculateBaseTrainPower(), engine::BigInteger(120 + 10 + 10 + 30));
  // Level 7 has no row: it is reported and adds nothing, while the level 2 wagon still counts.
  player->wagons = {2, 7};
  EXPECT_EQ(power().CalculateBaseTrainPower(), engine::BigInteger(120 + 20));
  EXPECT_EQ(Errors("no wagon of level 7"), 1u);

  // A set link replaces the head's power from the table, giving 500 + 20; clearing it brings the
  // table back.
  power().links.trainHeadPower = [] { return engine::BigInteger(500); };
  EXPECT_EQ(power().CalculateBaseTrainPower(), engine::BigInteger(520));
  power().links.trainHeadPower = nullptr;
  // A head without a skill adds nothing, so only the level 2 wagon's 20 remains.
  trainHeads->TrainHeads[1].skillData.Skill = TrainHeadSkillType::None;
  EXPECT_EQ(power().CalculateBaseTrainPower(), engine::BigInteger(20));
  EXPECT_EQ(power().CalculateBasePetPower(), engine::BigInteger(0));
}

TEST_F(PowerCalculatorTest, InitShowsThePowerAndWagonChangesPopItsChange) {
  SetStats(1.f, 0, 0);
  player->wagons = {1, 1};  // 120 + 20
  power().Init();
  EXPECT_EQ(power().TotalPower, engine::BigInteger(140));
  EXPECT_EQ(shown, std::vector<engine::BigInteger>{140});
  EXPECT_TRUE(popups.empty());

  // SetWagons() leads to a recalculation without a further call. One level 2 wagon is worth two of
  // level 1, so the total stays 140.
  player->SetWagons(std::vector<int>{2});
  EXPECT_EQ(power().baseTrainPower, engine::BigInteger(140));
  EXPECT_TRUE(popups.empty());  // same power, no popup
  player->SetWagons(std::vector<int>{2, 3});
  EXPECT_EQ(power().TotalPower, engine::BigInteger(170));
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0], std::make_pair(engine::BigInteger(140), engine::BigInteger(170)));
  // One entry from Init() and one from each SetWagons(): an unchanged total is shown again, only
  // its popup is left out.
  EXPECT_EQ(shown.size(), 3u);
}

TEST_F(PowerCalculatorTest, AttackChangesRecomputeThePowerButGoldDoesNot) {
  order->BonusOrders = {{BonusFeatureType::InBattleUpgrade}};
  player->wagons = {3};  // 120 + 30
  player->currentGold = 10000;
  bonus().Init();
  power().Init();
  const engine::BigInteger start = power().TotalPower;
  // Drops what Init() showed, so that an entry can only come from the gold purchase.
  shown.clear();
  ASSERT_TRUE(manager().CheckUpgrade(UpgradeType::GoldBonus, false));
  EXPECT_TRUE(shown.empty());
  ASSERT_TRUE(manager().CheckUpgrade(UpgradeType::AttackBonus, false));
  // 1.05 in single precision times 100 cuts to 104: A = 150 x 104 / 100 = 156, then
  // + 156 x 25 x 10 / 10000 = 3.
  EXPECT_EQ(power().TotalPower, engine::BigInteger(159));
  ASSERT_EQ(popups.size(), 1u);
  // The old value is the total from before both purchases, as the gold bonus left it alone.
  EXPECT_EQ(popups[0].first, start);
}

}  // namespace
