#include "progression/bonus_stat_calculator.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "app/game_manager.h"
#include "data/bonus_order_data.h"
#include "data/game_config.h"
#include "engine/engine.h"

BonusStatCalculator& BonusStatCalculator::Instance() {
  auto& calculator = engine::Engine::Current().Service<BonusStatCalculator>();
  if (!calculator.initialized_) calculator.Init();
  return calculator;
}

void BonusStatCalculator::Init() {
  initialized_ = true;
  bonusStatMultipliers.clear();
  CalculateAllBonusStat();
}

void BonusStatCalculator::CalculateAllBonusStat() {
  for (BonusStatType type : bousStatTypes) CalculateBonusState(type);
}

void BonusStatCalculator::CalculateBonusState(BonusStatType bonusStatType) {
  auto* manager = GameManager::ExistingInstance();
  std::shared_ptr<GameConfig> config = manager ? manager->GetData<GameConfig>() : nullptr;
  std::shared_ptr<BonusOrderData> order = manager ? manager->GetData<BonusOrderData>() : nullptr;
  const GameConfig defaults;
  const GameConfig& cfg = config ? *config : defaults;

  const bool multiplies = bonusStatType == BonusStatType::Attack || bonusStatType == BonusStatType::Gold;
  float value = 1.f;
  if (bonusStatType == BonusStatType::CriticalRate) value = cfg.defaultCriticalRate;
  if (bonusStatType == BonusStatType::CriticalDmg) value = cfg.defaultCriticalDamagePercent;
  if (order) {
    for (const auto& layer : order->BonusOrders) {
      float sum = 0;
      for (BonusFeatureType source : layer) sum += GetBonusValue(source, bonusStatType);
      if (multiplies) {
        value *= 1.f + sum / 100.f;
      } else {
        value += sum;
      }
    }
  }
  bonusStatMultipliers[bonusStatType] = value;
}

float BonusStatCalculator::GetBonusValue(BonusFeatureType, BonusStatType) const {
  // The upgrade, level-up, booster, pet, weapon and train-head managers join the game with their
  // features; until then no source raises a stat.
  return 0;
}

float BonusStatCalculator::Value(BonusStatType type) const {
  auto it = bonusStatMultipliers.find(type);
  return it == bonusStatMultipliers.end() ? 0.f : it->second;
}

float BonusStatCalculator::CalculateDamage(float baseDamage) const { return baseDamage * Value(BonusStatType::Attack); }

engine::BigInteger BonusStatCalculator::CalculateGold(float baseGold) const {
  double gold = std::floor(static_cast<double>(Value(BonusStatType::Gold)) * static_cast<double>(baseGold));
  // Saturate instead of the undefined conversion a huge value would make.
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  if (!(gold >= lo)) gold = std::isnan(gold) ? 0 : lo;
  if (gold > hi) gold = hi;
  return engine::BigInteger(static_cast<std::int64_t>(gold));
}

float BonusStatCalculator::GetCriticalRate() const { return Value(BonusStatType::CriticalRate); }
float BonusStatCalculator::GetCriticalDamagePercent() const { return Value(BonusStatType::CriticalDmg); }
float BonusStatCalculator::GetBonusAttack() const { return Value(BonusStatType::Attack); }
