/*
 * Reads a level's required experience from the table by position and extends the table past its
 * end by a fixed step.
 */
#include "data/player_level_data.h"

#include <algorithm>
#include <cstdint>
#include <limits>

int PlayerLevelData::GetLevelExpRequire(int level) const {
  if (level <= 0 || playerLevels.empty()) return 0;
  const int count = static_cast<int>(playerLevels.size());
  if (level <= count - 1) return playerLevels[static_cast<std::size_t>(level)].exp;
  // With 10 rows and a last exp of 500, level 10 needs 550 and level 11 needs 600. The 64-bit sum
  // cannot overflow before the cap.
  const std::int64_t need = static_cast<std::int64_t>(level - count) * EXP_STEP_BEYOND_TABLE +
                            playerLevels.back().exp + EXP_STEP_BEYOND_TABLE;
  return static_cast<int>(std::min<std::int64_t>(need, std::numeric_limits<int>::max()));
}
