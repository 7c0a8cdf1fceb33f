/*
 * Finds an enemy's statistics by type in the map and returns a pointer to the stored entry, not a
 * copy.
 */
#include "data/enemy_data.h"

#include <string>

#include "engine/log.h"

const RawEnemy* EnemyData::GetEnemyData(EnemyType enemyType) const {
  if (auto it = Enemies.find(enemyType); it != Enemies.end()) return &it->second;
  engine::Log::Error("No enemy data for " + EnumName(enemyType));
  return nullptr;
}
