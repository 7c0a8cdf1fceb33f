/*
 * Builds the mission card shown when a battle starts and fills it for each new battle. Create
 * makes it inactive; SetInfosAndShow writes title and goals, shows it and schedules its hiding
 * through hideCall_.
 */
#include "ui/screens/results/level_mission_panel.h"

#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/screens/results/goal_texts.h"
#include "ui/screens/results/result_widgets.h"

using namespace results_ui;

LevelMissionPanel& LevelMissionPanel::Create(engine::Transform& parent) {
  engine::GameObject& go = Place(parent, "MissionPanel", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -330.f}, {820.f, 520.f});
  go.SetActive(false);
  // The card and its ribbon take no raycasts, so touches reach the battle beneath.
  Panel(go, "panel", BAR, 40.f).SetRaycastTarget(false);
  auto* panel = go.AddComponent<LevelMissionPanel>();
  auto& t = go.GetTransform();
  engine::GameObject& ribbon = Place(t, "MissionRibbon", {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 110.f});
  Panel(ribbon, "pill", ACCENT, 64.f).SetRaycastTarget(false);
  panel->titleTxt = &Label(ribbon.GetTransform(), "MissionTitle", "Mission 1-1", {0.5f, 0.5f}, {0.f, 2.f},
                           {560.f, 90.f}, 62.f, CREAM);
  panel->killZombieValueText = &GoalRow(t, "MissionKillZombie", "skull", "Kill zombies", -140.f);
  // GoalRow returns the value text. Its parent is the whole row, kept so that a goal can be hidden
  // together with its icon and caption.
  panel->groupKillZombie = &panel->killZombieValueText->GetTransform().Parent()->GetGameObject();
  panel->timeGoalValueText = &GoalRow(t, "MissionTimeLimit", "stat_speed", "Time limit", -250.f);
  panel->groupTimeLimit = &panel->timeGoalValueText->GetTransform().Parent()->GetGameObject();
  panel->killBossValueText = &GoalRow(t, "MissionKillBoss", "skull", "Defeat the boss", -360.f);
  panel->groupKillBoss = &panel->killBossValueText->GetTransform().Parent()->GetGameObject();
  return *panel;
}

void LevelMissionPanel::SetInfosAndShow(int stage, int level, int targetEnemy, float timeOut, bool isBossLevel) {
  if (auto* t = titleTxt.Get()) t->SetText("Mission " + std::to_string(stage) + "-" + std::to_string(level));
  goal_texts::ShowKillTimeBossGoals(*this, targetEnemy, timeOut, isBossLevel);

  Show();
  // Drops the timer of an earlier showing. A second mission shown after 2 s would otherwise vanish
  // 0.5 s later instead of after its own 2.5 s.
  hideCall_.Kill();
  engine::Handle<LevelMissionPanel> self(this);
  hideCall_ = engine::TweenManager::Instance().DelayedCall(
      waitToHideTime,
      [self] {
        if (self) self->Hide();
      },
      false);
}

// Cancels the pending hide when the card goes away.
void LevelMissionPanel::OnDestroy() { hideCall_.Kill(); }
