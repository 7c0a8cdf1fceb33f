/*
 * Translates a bonus stat into the enum of each system that can raise it, and stats into display
 * names, so that a calculation can ask every system in its own terms. The functions are plain
 * switches without state; a value with no counterpart gives None, or an empty name.
 */
#include "progression/game_extension.h"

// Only Attack and Gold have an upgrade. Both critical stats give None, which callers must be ready
// to pass on or handle.
UpgradeType GameExtension::ToUpgradeType(BonusStatType type) {
  switch (type) {
    case BonusStatType::Attack:
      return UpgradeType::AttackBonus;
    case BonusStatType::Gold:
      return UpgradeType::GoldBonus;
    default:
      return UpgradeType::None;
  }
}

BonusStatsType GameExtension::ToLevelUpBonusType(BonusStatType type) {
  switch (type) {
    case BonusStatType::Attack:
      return BonusStatsType::Attack;
    case BonusStatType::Gold:
      return BonusStatsType::GoldBonus;
    case BonusStatType::CriticalRate:
      return BonusStatsType::CriticalRate;
    case BonusStatType::CriticalDmg:
      return BonusStatsType::CriticalDmg;
  }
  // Each named stat returns above. Having no default label lets a compiler warn when a new stat
  // lacks a case.
  return BonusStatsType::None;
}

BoosterType GameExtension::ToBoosterType(BonusStatType type) {
  switch (type) {
    case BonusStatType::Attack:
      return BoosterType::BonusAttack;
    case BonusStatType::Gold:
      return BoosterType::BonusGold;
    default:
      return BoosterType::None;
  }
}

std::string GameExtension::ToName(BonusStatsType type) {
  switch (type) {
    case BonusStatsType::Attack:
      return "Attack";
    case BonusStatsType::CriticalRate:
      return "Critical Rate";
    case BonusStatsType::CriticalDmg:
      return "Critical Damage";
    case BonusStatsType::GoldBonus:
      return "Gold";
    default:
      return "";
  }
}

// Keep these names in step with the overload above, so that a stat reads the same from either
// enum.
std::string GameExtension::ToName(BonusStatType type) {
  switch (type) {
    case BonusStatType::Attack:
      return "Attack";
    case BonusStatType::Gold:
      return "Gold";
    case BonusStatType::CriticalRate:
      return "Critical Rate";
    case BonusStatType::CriticalDmg:
      return "Critical Damage";
  }
  return "";
}
