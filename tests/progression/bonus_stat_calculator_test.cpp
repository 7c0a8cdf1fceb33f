#include "progression/bonus_stat_calculator.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/game_manager.h"
#include "app/app_scenes.h"
#include "data/bonus_order_data.h"
#include "data/game_config.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"

namespace {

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
  gm->AddData(config);
  gm->AddData(order);
  gm->InitData();

  auto& calc = BonusStatCalculator::Instance();
  EXPECT_FLOAT_EQ(calc.GetBonusAttack(), 1.f);
  EXPECT_FLOAT_EQ(calc.CalculateDamage(40.f), 40.f);
  EXPECT_FLOAT_EQ(calc.GetCriticalRate(), 7.f);
  EXPECT_FLOAT_EQ(calc.GetCriticalDamagePercent(), 40.f);
  EXPECT_EQ(calc.CalculateGold(15.f), engine::BigInteger(15));
}

TEST_F(BonusStatCalculatorTest, WithoutGameDataUsesTheBuiltInDefaults) {
  auto& calc = BonusStatCalculator::Instance();
  EXPECT_FLOAT_EQ(calc.GetCriticalRate(), GameConfig{}.defaultCriticalRate);
  EXPECT_FLOAT_EQ(calc.GetCriticalDamagePercent(), GameConfig{}.defaultCriticalDamagePercent);
  EXPECT_FLOAT_EQ(calc.bonusStatMultipliers.at(BonusStatType::Gold), 1.f);
}

TEST_F(BonusStatCalculatorTest, GoldIsFlooredAndSaturatesAtTheIntRange) {
  auto& calc = BonusStatCalculator::Instance();
  calc.bonusStatMultipliers[BonusStatType::Gold] = 1.5f;
  EXPECT_EQ(calc.CalculateGold(7.f), engine::BigInteger(10));
  calc.bonusStatMultipliers[BonusStatType::Gold] = 1e9f;
  EXPECT_EQ(calc.CalculateGold(1e9f), engine::BigInteger(2147483647));
  calc.bonusStatMultipliers[BonusStatType::Attack] = 3.5f;
  EXPECT_FLOAT_EQ(calc.CalculateDamage(10.f), 35.f);
}

}  // namespace
