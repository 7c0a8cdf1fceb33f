#pragma once
// Folds the player's bonus sources into four effective values: the attack and gold multipliers,
// the critical chance and the critical damage bonus (both in percent).
//
// Promises:
// - Attack and Gold start at 1.0, CriticalRate and CriticalDmg at GameConfig's defaults; each layer
//   of BonusOrderData sums its sources' contributions, which multiply (1 + sum / 100) into Attack
//   and Gold and add to the critical values.
// - One calculator per engine (Instance()), created on first use with every value computed, so a
//   unit set up before the service manager finds its starting values.
// - GetBonusValue answers 0 for a source whose manager is not part of the game yet.
#include <array>
#include <map>

#include "data/enums/bonus_enums.h"
#include "engine/big_integer.h"

class BonusStatCalculator {
 public:
  static BonusStatCalculator& Instance();

  std::map<BonusStatType, float> bonusStatMultipliers;
  static constexpr std::array<BonusStatType, 4> bousStatTypes{BonusStatType::Attack, BonusStatType::Gold,
                                                              BonusStatType::CriticalRate, BonusStatType::CriticalDmg};

  void Init();
  void CalculateAllBonusStat();
  void CalculateBonusState(BonusStatType bonusStatType);
  float GetBonusValue(BonusFeatureType bonusFeature, BonusStatType bonusStatType) const;

  float CalculateDamage(float baseDamage) const;
  engine::BigInteger CalculateGold(float baseGold) const;
  float GetCriticalRate() const;
  float GetCriticalDamagePercent() const;
  float GetBonusAttack() const;

 private:
  float Value(BonusStatType type) const;
  bool initialized_ = false;
};
