#pragma once
// Base statistics of every zombie type, at multiplier 1.
#include <map>
#include <string_view>

#include "data/enums/battle_enums.h"
#include "data/enums/enemy_type.h"

struct RawEnemy {
  EnemyType Enemy = EnemyType::ZombieSmall1;
  float BaseHp = 0;
  float BaseGold = 0;
  float Exp = 0;
  float MoveSpeed = 0;
  float AttackSpeed = 0;
  float AttackRange = 0;
  ::AttackType AttackType = ::AttackType::Melee;
};

class EnemyData {
 public:
  static constexpr std::string_view TYPE_NAME = "EnemyData";

  std::map<EnemyType, RawEnemy> Enemies;

  // nullptr with "No enemy data for {type}" when the type has no entry.
  const RawEnemy* GetEnemyData(EnemyType enemyType) const;
};
