/*
 * Gives five enums fixed numbers and one text name per member, held in the ALL array of each
 * EnumMembers specialisation. The first two enums share most member names but not their numbers,
 * so a value has to be translated member by member and not cast. A new member needs three matching
 * edits: the enum, the list in ALL and the array size.
 */
#pragma once
// The stats and sources of the bonus calculation, as the progression tables name them.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/schema/enum_names.h"

// The calculator's four effective values.
enum class BonusStatType : std::uint8_t { Attack = 0, Gold = 1, CriticalRate = 2, CriticalDmg = 3 };

// The stats named by level-up bonuses, weapons, pets and the player profile.
enum class BonusStatsType : std::uint8_t { Attack = 0, CriticalRate = 1, CriticalDmg = 2, GoldBonus = 3, None = 127 };

enum class BonusStatsTier : std::uint8_t { Normal = 0, Special = 1 };

enum class StatsValueType : std::uint8_t { Percent = 0, Number = 1 };

// BonusOrderData::BonusOrders lists these sources in layers. That grouping decides what is added
// and what is multiplied; the numbers here do not.
enum class BonusFeatureType : std::uint8_t {
  InBattleUpgrade = 0,
  PlayerLevelUp = 1,
  Booster = 2,
  Pet = 3,
  Weapon = 4,
  TrainHead = 5,
  TrainHeadBonus = 6,
};

template <>
struct EnumMembers<BonusStatType> {
  static constexpr std::string_view TYPE_NAME = "BonusStatType";
  // Gold is 1 and CriticalRate is 2 here, while in BonusStatsType 1 is CriticalRate and 2 is
  // CriticalDmg.
  static constexpr std::array<std::pair<BonusStatType, std::string_view>, 4> ALL{{
      {BonusStatType::Attack, "Attack"},
      {BonusStatType::Gold, "Gold"},
      {BonusStatType::CriticalRate, "CriticalRate"},
      {BonusStatType::CriticalDmg, "CriticalDmg"},
  }};
};

template <>
struct EnumMembers<BonusStatsType> {
  static constexpr std::string_view TYPE_NAME = "BonusStatsType";
  // None stands at index 4 but has the value 127, so a member has to be searched for by value; the
  // value is no index into this array.
  static constexpr std::array<std::pair<BonusStatsType, std::string_view>, 5> ALL{{
      {BonusStatsType::Attack, "Attack"},
      {BonusStatsType::CriticalRate, "CriticalRate"},
      {BonusStatsType::CriticalDmg, "CriticalDmg"},
      {BonusStatsType::GoldBonus, "GoldBonus"},
      {BonusStatsType::None, "None"},
  }};
};

template <>
struct EnumMembers<BonusStatsTier> {
  static constexpr std::string_view TYPE_NAME = "BonusStatsTier";
  static constexpr std::array<std::pair<BonusStatsTier, std::string_view>, 2> ALL{{
      {BonusStatsTier::Normal, "Normal"},
      {BonusStatsTier::Special, "Special"},
  }};
};

template <>
struct EnumMembers<StatsValueType> {
  static constexpr std::string_view TYPE_NAME = "StatsValueType";
  static constexpr std::array<std::pair<StatsValueType, std::string_view>, 2> ALL{{
      {StatsValueType::Percent, "Percent"},
      {StatsValueType::Number, "Number"},
  }};
};

template <>
struct EnumMembers<BonusFeatureType> {
  static constexpr std::string_view TYPE_NAME = "BonusFeatureType";
  static constexpr std::array<std::pair<BonusFeatureType, std::string_view>, 7> ALL{{
      {BonusFeatureType::InBattleUpgrade, "InBattleUpgrade"},
      {BonusFeatureType::PlayerLevelUp, "PlayerLevelUp"},
      {BonusFeatureType::Booster, "Booster"},
      {BonusFeatureType::Pet, "Pet"},
      {BonusFeatureType::Weapon, "Weapon"},
      {BonusFeatureType::TrainHead, "TrainHead"},
      {BonusFeatureType::TrainHeadBonus, "TrainHeadBonus"},
  }};
};
