/*
 * Builds the mission card with three goal rows, fills it for a level and hides it again after a
 * delay. Create returns it inactive, and each SetInfosAndShow call sets the title and rows, shows
 * the card and starts a new hide timer in place of the old one.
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
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/screens/results/result_widgets.h"

LevelMissionPanel& LevelMissionPanel::Create(engine::Transform& parent) {
  engine::GameObject& go = widgets::Place(parent, {.name = "MissionPanel", .anchor = {0.5f, 1.f}, .pivot = {0.5f, 1.f},
                                                   .position = {0.f, -330.f}, .size = {820.f, 520.f}});
  go.SetActive(false);
  widgets::Panel(go, {.sprite = "panel", .color = theme::CARD, .border = theme::CARD_BORDER, .raycastTarget = false});
  auto* panel = go.AddComponent<LevelMissionPanel>();
  auto& t = go.GetTransform();
  engine::Image& ribbon = widgets::Panel(t, {.name = "MissionRibbon", .anchor = {0.5f, 1.f}, .size = {600.f, 110.f},
                                             .color = theme::ACCENT, .raycastTarget = false});
  panel->titleTxt = &widgets::Label(ribbon.GetTransform(), {.name = "MissionTitle", .text = "Mission 1-1",
                                                            .position = theme::CAPTION_LIFT, .size = {560.f, 90.f},
                                                            .fontSize = 62.f, .color = theme::CREAM});
  // The rows sit at fixed heights 110 units apart. Hiding one does not move the others: without a
  // time limit, the boss row stays at -360 and a gap remains.
  panel->killZombieValueText = &results_ui::GoalRow(t, "MissionKillZombie", "skull", "Kill zombies", -140.f);
  // GoalRow returns the value text, and its direct parent is taken as the row to hide. If the text
  // were nested deeper, only part of the row would disappear.
  panel->groupKillZombie = &panel->killZombieValueText->GetTransform().Parent()->GetGameObject();
  panel->timeGoalValueText = &results_ui::GoalRow(t, "MissionTimeLimit", "stat_speed", "Time limit", -250.f);
  panel->groupTimeLimit = &panel->timeGoalValueText->GetTransform().Parent()->GetGameObject();
  panel->killBossValueText = &results_ui::GoalRow(t, "MissionKillBoss", "skull", "Defeat the boss", -360.f);
  panel->groupKillBoss = &panel->killBossValueText->GetTransform().Parent()->GetGameObject();
  return *panel;
}

void LevelMissionPanel::SetInfosAndShow(int stage, int level, int targetEnemy, float timeOut, bool isBossLevel) {
  if (auto* t = titleTxt.Get()) t->SetText("Mission " + std::to_string(stage) + "-" + std::to_string(level));
  goal_texts::ShowKillTimeBossGoals(*this, targetEnemy, timeOut, isBossLevel);

  Show();
  // A timer left from an earlier call would hide the new card too soon, so showing it again
  // restarts the full wait.
  hideCall_.Kill();
  engine::Handle<LevelMissionPanel> self(this);
  hideCall_ = engine::TweenManager::Instance().DelayedCall(
      waitToHideTime,
      [self] {
        if (self) self->Hide();
      },
      false);
}

// Drops a pending hide together with the card.
void LevelMissionPanel::OnDestroy() { hideCall_.Kill(); }
