/*
 * Picks unit templates for a zombie theme, by enemy type for normal zombies and at random for
 * bosses.
 */
#include "data/zombie_data.h"

#include "engine/log.h"
#include "engine/random.h"

std::string ZombieData::GetNormalZombieTemplate(EnemyType enemyType) const {
  if (normalZombieTemplates.empty()) {
    engine::Log::Error("No normal zombie template");
    return {};
  }
  // The modulo lets types share looks when templates are fewer: value 7 with 3 templates picks
  // index 1.
  return normalZombieTemplates[static_cast<std::size_t>(enemyType) % normalZombieTemplates.size()];
}

std::string ZombieData::GetRandomBossTemplate() const {
  if (bossZombieTemplates.empty()) {
    engine::Log::Error("No boss zombie template");
    return {};
  }
  const int index = engine::Random::Current().Range(0, static_cast<int>(bossZombieTemplates.size()));
  return bossZombieTemplates[static_cast<std::size_t>(index)];
}
