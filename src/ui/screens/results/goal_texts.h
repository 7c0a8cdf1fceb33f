#pragma once
// The goal texts the mission card and the result screens share.
#include <cmath>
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

// Shows the kill, time and boss goal groups of a panel that has them (the mission card and the
// win screen name them alike); a goal of NO_GOAL hides its group.
template <class GoalPanel>
void ShowKillTimeBossGoals(GoalPanel& p, int targetEnemy, float timeOut, bool isBossLevel) {
  const bool hasKills = targetEnemy != NO_GOAL;
  if (auto* g = p.groupKillZombie.Get()) g->SetActive(hasKills);
  if (auto* t = p.killZombieValueText.Get(); t && hasKills) t->SetText(Twice(targetEnemy));
  const bool hasTime = timeOut != static_cast<float>(NO_GOAL);
  if (auto* g = p.groupTimeLimit.Get()) g->SetActive(hasTime);
  if (auto* t = p.timeGoalValueText.Get(); t && hasTime) t->SetText(Seconds(static_cast<int>(std::lround(timeOut))));
  if (auto* g = p.groupKillBoss.Get()) g->SetActive(isBossLevel);
  if (auto* t = p.killBossValueText.Get()) t->SetText(BOSS);
}

}  // namespace goal_texts
