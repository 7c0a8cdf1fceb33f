/*
 * Fixes the numbers of four one-byte enums and, for three of them, pairs each enumerator with its
 * text in an EnumMembers specialisation. The array sizes are written by hand: a pair too many
 * fails to compile, while a pair too few leaves a trailing entry with value 0 and an empty name.
 */
#pragma once
// Shared battle enumerations that the tuning tables name (wagons, pets, skills, enemies).
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/schema/enum_names.h"

// Has no EnumMembers table in this header, unlike the three enums below.
enum class TeamType : std::uint8_t { Neutral = 0, Ally = 1, Enemy = 2 };

enum class AttackType : std::uint8_t { Melee = 0, Ranger = 1 };

enum class DamageType : std::uint8_t { Single = 0, Aoe = 1 };

enum class ProjectileMoveType : std::uint8_t { Straight = 0, Curve = 1, Traceable = 2 };

template <>
struct EnumMembers<AttackType> {
  static constexpr std::string_view TYPE_NAME = "AttackType";
  static constexpr std::array<std::pair<AttackType, std::string_view>, 2> ALL{{
      {AttackType::Melee, "Melee"},
      {AttackType::Ranger, "Ranger"},
  }};
};

template <>
struct EnumMembers<DamageType> {
  static constexpr std::string_view TYPE_NAME = "DamageType";
  static constexpr std::array<std::pair<DamageType, std::string_view>, 2> ALL{{
      {DamageType::Single, "Single"},
      {DamageType::Aoe, "Aoe"},
  }};
};

template <>
struct EnumMembers<ProjectileMoveType> {
  static constexpr std::string_view TYPE_NAME = "ProjectileMoveType";
  static constexpr std::array<std::pair<ProjectileMoveType, std::string_view>, 3> ALL{{
      {ProjectileMoveType::Straight, "Straight"},
      {ProjectileMoveType::Curve, "Curve"},
      {ProjectileMoveType::Traceable, "Traceable"},
  }};
};
