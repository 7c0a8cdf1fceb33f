/*
 * Numbers the fourteen enemy types from 0 to 13 without gaps and pairs each with its text.
 * EnemyData uses the enum as its map key, so walking that map follows these numbers: small,
 * normal, big, then bosses.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/schema/enum_names.h"

enum class EnemyType : std::uint8_t {
  ZombieSmall1 = 0,
  ZombieSmall2 = 1,
  ZombieSmall3 = 2,
  ZombieNormal1 = 3,
  ZombieNormal2 = 4,
  ZombieNormal3 = 5,
  ZombieBig1 = 6,
  ZombieBig2 = 7,
  ZombieBig3 = 8,
  Boss1 = 9,
  Boss2 = 10,
  Boss3 = 11,
  Boss4 = 12,
  Boss5 = 13,
};

template <>
struct EnumMembers<EnemyType> {
  static constexpr std::string_view TYPE_NAME = "EnemyType";
  /* Listed in value order, so index and value agree: Boss1 is 9 and stands at index 9. */
  static constexpr std::array<std::pair<EnemyType, std::string_view>, 14> ALL{{
      {EnemyType::ZombieSmall1, "ZombieSmall1"},
      {EnemyType::ZombieSmall2, "ZombieSmall2"},
      {EnemyType::ZombieSmall3, "ZombieSmall3"},
      {EnemyType::ZombieNormal1, "ZombieNormal1"},
      {EnemyType::ZombieNormal2, "ZombieNormal2"},
      {EnemyType::ZombieNormal3, "ZombieNormal3"},
      {EnemyType::ZombieBig1, "ZombieBig1"},
      {EnemyType::ZombieBig2, "ZombieBig2"},
      {EnemyType::ZombieBig3, "ZombieBig3"},
      {EnemyType::Boss1, "Boss1"},
      {EnemyType::Boss2, "Boss2"},
      {EnemyType::Boss3, "Boss3"},
      {EnemyType::Boss4, "Boss4"},
      {EnemyType::Boss5, "Boss5"},
  }};
};
