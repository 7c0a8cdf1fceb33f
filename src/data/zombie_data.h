#pragma once
// One zombie theme's look-set: the unit templates of normal zombies and of bosses.
#include <string>
#include <string_view>
#include <vector>

#include "data/enums/enemy_type.h"

struct ZombieData {
  static constexpr std::string_view TYPE_NAME = "ZombieData";

  std::vector<std::string> normalZombieTemplates;
  std::vector<std::string> bossZombieTemplates;

  // normalZombieTemplates[value of the type modulo the count]; "" with an error when empty.
  std::string GetNormalZombieTemplate(EnemyType enemyType) const;
  // A uniformly random boss template; "" with an error when empty.
  std::string GetRandomBossTemplate() const;
};
