#pragma once
// Experience needed per player level; levels past the table need 50 more than the one before.
#include <string_view>
#include <vector>

struct PlayerLevelItem {
  int level = 0;
  int exp = 0;
};

class PlayerLevelData {
 public:
  static constexpr std::string_view TYPE_NAME = "PlayerLevelData";
  static constexpr int EXP_STEP_BEYOND_TABLE = 50;

  std::vector<PlayerLevelItem> playerLevels;  // position L is level L; position 0 is unused

  // 0 for level <= 0; the table's exp within it; beyond it (level - count) * 50 + last exp + 50.
  int GetLevelExpRequire(int level) const;
};
