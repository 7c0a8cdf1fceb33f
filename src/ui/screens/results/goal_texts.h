#pragma once
// The goal texts the mission card and the result screens share.
#include <string>

namespace goal_texts {

constexpr int NO_GOAL = -1;
// Kill and rescue targets: "30/30".
inline std::string Twice(int n) { return std::to_string(n) + "/" + std::to_string(n); }
// A time limit: "60s".
inline std::string Seconds(int s) { return std::to_string(s) + "s"; }
inline constexpr const char* BOSS = "1/1";
// A goal that fell short: the reached count in red, then the target.
inline std::string ShortOf(int reached, int target) {
  return "<color=#FF0000>" + std::to_string(reached) + "</color>/" + std::to_string(target);
}

}  // namespace goal_texts
