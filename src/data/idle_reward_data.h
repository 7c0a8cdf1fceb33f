#pragma once
// The offline reward: zombies counted per offline minute and the cap on counted minutes.
#include <string_view>

class IdleRewardData {
 public:
  static constexpr std::string_view TYPE_NAME = "IdleRewardData";

  int enemyPerMinute = 0;
  int maxTimeOffline = 0;  // minutes
  float speedEarnRewardOffline = 1;
};
