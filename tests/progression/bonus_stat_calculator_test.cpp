/*
 * Checks how bonus percentages from several sources become the multipliers and critical values
 * that combat and gold use. BonusOrders groups the sources into layers: attack and gold add up
 * inside a layer and multiply from one layer to the next, while critical values are plain sums on
 * top of the configured defaults. The calculator is reached through Instance, computes its values
 * on first use and keeps them. Init recomputes them and subscribes to the events that later
 * refresh single stats. Tests therefore set the order and the sources before Init, and change a
 * source without an event to show that the old value stays.
 */
#include "progression/bonus_stat_calculator.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/game_manager.h"
#include "app/app_scenes.h"
#include "data/bonus_order_data.h"
#include "data/game_config.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "progression/game_extension.h"
#include "progression_fixture.h"

namespace {

// This fixture has a bare engine and no game data, so each test adds what it needs or relies on
// the fallbacks.
class BonusStatCalculatorTest : public ::testing::Test {
 protected:
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
};

TEST_F(BonusStatCalculatorTest, StartsFromTheConfiguredDefaultsWithoutSources) {
  eng.SetPrefs(engine::PrefsStore::InMemory());
  app::RegisterAppTemplates(eng.GetResources());
  auto config = std::make_shared<GameConfig>();
  config->defaultCriticalRate = 7;
  config->defaultCriticalDamagePercent = 40;
  auto order = std::make_shared<BonusOrderData>();
  order->BonusOrders = {{BonusFeatureType::InBattleUpgrade, BonusFeatureType::PlayerLevelUp}, {BonusFeatureType::Booster}};
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  // The data has to be registered and initialised before the first Instance call below, because
  // that call already computes the values from it.
  gm->AddData(config);
  gm->AddData(order);
  gm->InitData();

  auto& calc = BonusStatCalculator::Instance();
  // The listed sources contribute nothing here, so the multiplier stays at its neutral 1 and
  // damage passes through unchanged.
  EXPECT_FLOAT_EQ(calc.GetBonusAttack(), 1.f);
  EXPECT_FLOAT_EQ(calc.CalculateDamage(40.f), 40.f);
  EXPECT_FLOAT_EQ(calc.GetCriticalRate(), 7.f);
  EXPECT_FLOAT_EQ(calc.GetCriticalDamagePercent(), 40.f);
  EXPECT_EQ(calc.CalculateGold(15.f), engine::BigInteger(15));
}

TEST_F(BonusStatCalculatorTest, WithoutGameDataUsesTheBuiltInDefaults) {
  auto& calc = BonusStatCalculator::Instance();
  // A default-constructed GameConfig supplies the expected numbers, so the test follows any change
  // to the built-in defaults.
  EXPECT_FLOAT_EQ(calc.GetCriticalRate(), GameConfig{}.defaultCriticalRate);
  EXPECT_FLOAT_EQ(calc.GetCriticalDamagePercent(), GameConfig{}.defaultCriticalDamagePercent);
  EXPECT_FLOAT_EQ(calc.bonusStatMultipliers.at(BonusStatType::Gold), 1.f);
}

TEST_F(BonusStatCalculatorTest, GoldIsFlooredAndSaturatesAtTheIntRange) {
  auto& calc = BonusStatCalculator::Instance();
  calc.bonusStatMultipliers[BonusStatType::Gold] = 1.5f;
  // 7 x 1.5 is 10.5, which is cut to 10. The second case gives about 1e18, far beyond an int, and
  // is held at 2147483647 instead of wrapping.
  EXPECT_EQ(calc.CalculateGold(7.f), engine::BigInteger(10));
  calc.bonusStatMultipliers[BonusStatType::Gold] = 1e9f;
  EXPECT_EQ(calc.CalculateGold(1e9f), engine::BigInteger(2147483647));
  calc.bonusStatMultipliers[BonusStatType::Attack] = 3.5f;
  EXPECT_FLOAT_EQ(calc.CalculateDamage(10.f), 35.f);
}

// --- the sources -------------------------------------------------------------------------------

class BonusSourcesTest : public progression_test::ProgressionTest {
 protected:
  void SetUp() override {
    Start();
    player->currentGold = engine::BigInteger::Pow(10, 6);
  }
  BonusStatCalculator& Calc() { return BonusStatCalculator::Instance(); }
  void Provide(BonusFeatureType source, BonusStatType stat, const float* value) {
    // The provider keeps the pointer, not the number, so the caller's float has to live as long as
    // the provider can be asked. Other stats get 0, which adds nothing to their layer.
    Calc().SetSourceProvider(source, [stat, value](BonusStatType asked) { return asked == stat ? *value : 0.f; });
  }
};

TEST_F(BonusSourcesTest, LayersAddWithinAndMultiplyAcross) {
  using F = BonusFeatureType;
  order->BonusOrders = {{F::InBattleUpgrade, F::PlayerLevelUp}, {F::Booster}, {F::Weapon, F::Pet}};
  upgradeProfile->SetBonus(UpgradeType::AttackBonus, 20);
  player->currentLevelUpBonus[BonusStatsType::Attack] = 5;
  const float booster = 100, weapon = 30, pet = 10;
  Provide(F::Booster, BonusStatType::Attack, &booster);
  Provide(F::Weapon, BonusStatType::Attack, &weapon);
  Provide(F::Pet, BonusStatType::Attack, &pet);
  Calc().Init();
  // The first layer holds 20 + 5 percent, the second 100 and the third 30 + 10. Multiplying across
  // all five sources instead would give a different result, so the grouping matters.
  EXPECT_FLOAT_EQ(Calc().GetBonusAttack(), 3.5f);  // 1.25 x 2.0 x 1.4
  EXPECT_FLOAT_EQ(Calc().CalculateDamage(10), 35.f);
  EXPECT_FLOAT_EQ(Calc().GetBonusValue(F::InBattleUpgrade, BonusStatType::Attack), 20.f);
  EXPECT_FLOAT_EQ(Calc().GetBonusValue(F::InBattleUpgrade, BonusStatType::CriticalRate), 0.f);
}

TEST_F(BonusSourcesTest, ASourceInTwoLayersCountsTwice) {
  order->BonusOrders = {{BonusFeatureType::InBattleUpgrade}, {BonusFeatureType::InBattleUpgrade}};
  upgradeProfile->SetBonus(UpgradeType::GoldBonus, 20);
  Calc().Init();
  // The same 20 percent is applied once per layer: 1.2 x 1.2 = 1.44. Adding it twice would give
  // 1.4.
  EXPECT_FLOAT_EQ(Calc().bonusStatMultipliers.at(BonusStatType::Gold), 1.44f);
  EXPECT_FLOAT_EQ(Calc().GetBonusAttack(), 1.f);
}

TEST_F(BonusSourcesTest, CriticalValuesAddPointsWithoutCompounding) {
  using F = BonusFeatureType;
  order->BonusOrders = {{F::PlayerLevelUp}, {F::TrainHeadBonus}, {F::PlayerLevelUp}};
  player->currentLevelUpBonus[BonusStatsType::CriticalRate] = 3;
  player->currentLevelUpBonus[BonusStatsType::CriticalDmg] = 4;
  const float extra = 2;
  Provide(F::TrainHeadBonus, BonusStatType::CriticalDmg, &extra);
  Calc().Init();
  // The leading 10 and 25 are the defaults in force here. PlayerLevelUp stands in two layers and
  // is added twice, giving 16 and 35 with no multiplication between layers.
  EXPECT_FLOAT_EQ(Calc().GetCriticalRate(), 10 + 3 + 3);
  EXPECT_FLOAT_EQ(Calc().GetCriticalDamagePercent(), 25 + 4 + 2 + 4);
}

TEST_F(BonusSourcesTest, SourcesWithoutTheirManagerAnswerZero) {
  using F = BonusFeatureType;
  for (F source : {F::Booster, F::Pet, F::Weapon, F::TrainHead, F::TrainHeadBonus}) {
    for (BonusStatType stat : BonusStatCalculator::bousStatTypes) EXPECT_EQ(Calc().GetBonusValue(source, stat), 0.f);
  }
  // An empty provider puts the built-in answer back.
  const float v = 40;
  Provide(F::Pet, BonusStatType::Attack, &v);
  EXPECT_EQ(Calc().GetBonusValue(F::Pet, BonusStatType::Attack), 40.f);
  // Passing nullptr removes the provider and is a valid call; the source then answers 0 again
  // because it has no manager behind it.
  Calc().SetSourceProvider(F::Pet, nullptr);
  EXPECT_EQ(Calc().GetBonusValue(F::Pet, BonusStatType::Attack), 0.f);
}

TEST_F(BonusSourcesTest, UpgradePurchasesRecomputeTheirStat) {
  order->BonusOrders = {{BonusFeatureType::InBattleUpgrade}};
  Calc().Init();
  // A purchase refreshes the multiplier through its event, without another Init. The first attack
  // step is 5 percent and the first gold step 3 percent.
  ASSERT_TRUE(manager().CheckUpgrade(UpgradeType::AttackBonus, false));
  EXPECT_FLOAT_EQ(Calc().GetBonusAttack(), 1.05f);
  ASSERT_TRUE(manager().CheckUpgrade(UpgradeType::GoldBonus, false));
  EXPECT_FLOAT_EQ(Calc().bonusStatMultipliers.at(BonusStatType::Gold), 1.03f);
  EXPECT_EQ(Calc().CalculateGold(100), engine::BigInteger(103));
}

TEST_F(BonusSourcesTest, ALevelUpBonusRecomputesAllFour) {
  order->BonusOrders = {{BonusFeatureType::PlayerLevelUp}};
  Calc().Init();
  EXPECT_FLOAT_EQ(Calc().GetCriticalRate(), 11);  // every stat starts at level 1
  // New bonuses are added to the starting 1 and cut to whole points: 1 + 4.7 counts as 5, so the
  // rate is 10 + 5 = 15. Attack goes from 1 to 10 percent, hence 1.10.
  player->UpdateNewLevelUpBonus({.type = BonusStatsType::CriticalRate, .value = 4.7f});
  player->UpdateNewLevelUpBonus({.type = BonusStatsType::Attack, .value = 9});
  EXPECT_FLOAT_EQ(Calc().GetCriticalRate(), 15);
  EXPECT_FLOAT_EQ(Calc().GetBonusAttack(), 1.10f);
}

TEST_F(BonusSourcesTest, AStoppedBoosterFallsBackAtItsEvent) {
  order->BonusOrders = {{BonusFeatureType::Booster}};
  float attack = 100;
  float gold = 50;
  // The lambda holds references to attack and gold, so changing the locals below changes what the
  // source answers without telling the calculator.
  Calc().SetSourceProvider(BonusFeatureType::Booster, [&](BonusStatType s) {
    return s == BonusStatType::Attack ? attack : s == BonusStatType::Gold ? gold : 0.f;
  });
  Calc().Init();
  ASSERT_FLOAT_EQ(Calc().GetBonusAttack(), 2.f);
  attack = 0;
  gold = 0;
  BoosterStatusChange stop;
  stop.BoosterType = BoosterType::BonusAttack;
  // The event carries the booster type and refreshes just the matching stat. Gold therefore keeps
  // 1.5 although its source already answers 0, until its own event arrives.
  stop.Trigger();
  EXPECT_FLOAT_EQ(Calc().GetBonusAttack(), 1.f);
  EXPECT_FLOAT_EQ(Calc().bonusStatMultipliers.at(BonusStatType::Gold), 1.5f);  // not the gold booster
  stop.BoosterType = BoosterType::BonusGold;
  stop.Trigger();
  EXPECT_FLOAT_EQ(Calc().bonusStatMultipliers.at(BonusStatType::Gold), 1.f);
}

TEST_F(BonusSourcesTest, BeforeInitEventsLeaveTheValuesAlone) {
  order->BonusOrders = {{BonusFeatureType::InBattleUpgrade}};
  BonusStatCalculator& calc = Calc();  // first use: values computed, nothing subscribed
  // 2.5 matches no source, so it can survive only while nothing recomputes attack. The first event
  // leaves it in place; after Init the value is back to 1.
  calc.bonusStatMultipliers[BonusStatType::Attack] = 2.5f;
  AttackBonusUpdateEvent e;
  e.Trigger();
  EXPECT_FLOAT_EQ(calc.GetBonusAttack(), 2.5f);
  calc.Init();
  e.Trigger();
  EXPECT_FLOAT_EQ(calc.GetBonusAttack(), 1.f);
}

TEST(GameExtension, ConvertsAndNamesTheStats) {
  EXPECT_EQ(GameExtension::ToUpgradeType(BonusStatType::Gold), UpgradeType::GoldBonus);
  // Critical rate has no in-battle upgrade and critical damage has no booster, so these
  // conversions give None. Both directions of use must cope with that value.
  EXPECT_EQ(GameExtension::ToUpgradeType(BonusStatType::CriticalRate), UpgradeType::None);
  EXPECT_EQ(GameExtension::ToLevelUpBonusType(BonusStatType::Gold), BonusStatsType::GoldBonus);
  EXPECT_EQ(GameExtension::ToLevelUpBonusType(BonusStatType::CriticalDmg), BonusStatsType::CriticalDmg);
  EXPECT_EQ(GameExtension::ToBoosterType(BonusStatType::Attack), BoosterType::BonusAttack);
  EXPECT_EQ(GameExtension::ToBoosterType(BonusStatType::CriticalDmg), BoosterType::None);
  EXPECT_EQ(GameExtension::ToName(BonusStatsType::CriticalDmg), "Critical Damage");
  EXPECT_EQ(GameExtension::ToName(BonusStatsType::None), "");
  EXPECT_EQ(GameExtension::ToName(BonusStatType::CriticalRate), "Critical Rate");
}

}  // namespace
