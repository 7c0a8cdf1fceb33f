/*
 * Fixes the numbers and text names of the booster kinds and the upgrade kinds. In both enums None
 * is 127, far from the real members, and a zero-initialised value is a real kind: BonusAttack or
 * BuyWagon.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/schema/enum_names.h"

enum class BoosterType : std::uint8_t { BonusAttack = 0, BonusGold = 1, None = 127 };

enum class UpgradeType : std::uint8_t { BuyWagon = 0, MergeWagon = 1, AttackBonus = 2, GoldBonus = 3, None = 127 };

template <>
struct EnumMembers<BoosterType> {
  static constexpr std::string_view TYPE_NAME = "BoosterType";
  /* None is listed too, so its text belongs to the named members although BoostersBaseData has no
     entry for it. */
  static constexpr std::array<std::pair<BoosterType, std::string_view>, 3> ALL{{
      {BoosterType::BonusAttack, "BonusAttack"},
      {BoosterType::BonusGold, "BonusGold"},
      {BoosterType::None, "None"},
  }};
};

template <>
struct EnumMembers<UpgradeType> {
  static constexpr std::string_view TYPE_NAME = "UpgradeType";
  static constexpr std::array<std::pair<UpgradeType, std::string_view>, 5> ALL{{
      {UpgradeType::BuyWagon, "BuyWagon"},
      {UpgradeType::MergeWagon, "MergeWagon"},
      {UpgradeType::AttackBonus, "AttackBonus"},
      {UpgradeType::GoldBonus, "GoldBonus"},
      {UpgradeType::None, "None"},
  }};
};
