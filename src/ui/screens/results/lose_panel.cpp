/*
 * Shows the defeat card after a short wait, then counts down on the retry button and retries by
 * itself at zero. SetInfosAndShow stores the retry action and fills in the goals, and the
 * countdown starts only when the card begins to animate in. A tap and the timer both end in
 * OnRetryClicked, which offers an interstitial before it hides the panel and runs the action.
 */
#include "ui/screens/results/lose_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <glm/vec3.hpp>

#include "battle/controller/game_controller.h"
#include "core/utils/device_utils.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/ads/interstitial.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/screens/results/goal_texts.h"
#include "ui/screens/results/result_widgets.h"

using Kestrel::Core::Runtime::Utils::DeviceType;
using Kestrel::Core::Runtime::Utils::DeviceUtils;
using results_ui::GoalRow;

namespace {
constexpr float TABLET_SCALE = 0.8f;
}

LosePanel& LosePanel::Create(engine::Transform& parent) {
  engine::GameObject& root = widgets::Fill(parent, "LosePanel");
  root.SetActive(false);
  root.AddComponent<engine::Image>()->SetColor(theme::DIM);
  auto* lose = root.AddComponent<LosePanel>();

  engine::GameObject& card = results_ui::Card(root.GetTransform(), {.prefix = "Lose", .position = {0.f, 40.f},
                                                                    .size = {900.f, 900.f}, .title = "DEFEAT",
                                                                    .ribbonColor = theme::RED});
  lose->panel = &card;
  auto& t = card.GetTransform();
  widgets::Icon(
      t, {.name = "LoseSkull", .sprite = "skull", .anchor = {0.5f, 1.f}, .position = {0.f, -190.f}, .size = 150.f});

  lose->zombieGoalValue = &GoalRow(t, "LoseKillZombie", "skull", "Zombies killed", -340.f);
  lose->groupZombieGoal = &lose->zombieGoalValue->GetTransform().Parent()->GetGameObject();
  engine::Text& boss = GoalRow(t, "LoseKillBoss", "skull", "Boss defeated", -450.f);
  // Fixed text, since this row is shown only on boss levels and SetInfosAndShow changes just its
  // visibility.
  boss.SetText("<color=#FF0000>0</color>/1");
  lose->groupBossGoal = &boss.GetTransform().Parent()->GetGameObject();
  lose->rescueGoalValue = &GoalRow(t, "LoseRescue", "badge", "Citizens rescued", -560.f);
  lose->groupRescueGoal = &lose->rescueGoalValue->GetTransform().Parent()->GetGameObject();

  engine::Button& retry = widgets::Button(t, {.name = "ButtonRetry", .anchor = {0.5f, 0.f}, .position = {0.f, 120.f},
                                              .size = {480.f, 130.f}, .color = theme::GREEN, .caption = "Retry(5)"});
  // The caption is expected to be the button's first child; anything placed before it would leave
  // the countdown without its text.
  lose->textRetry = retry.GetGameObject().GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::Text>();
  engine::Handle<LosePanel> self(lose);
  retry.OnClick().AddListener([self] {
    if (self) self->OnRetryClicked();
  });
  return *lose;
}

void LosePanel::SetInfosAndShow(Action retry, int targetEnemy, float /*timeOut*/, bool isBossLevel, int recueNum,
                                int totalCitizens) {
  retryAction = std::move(retry);
  // A negative target or rescue count means the level has no such goal, and its row is hidden.
  const bool hasKills = targetEnemy >= 0;
  if (auto* g = groupZombieGoal.Get()) g->SetActive(hasKills);
  if (auto* t = zombieGoalValue.Get(); t && hasKills) {
    const GameController* controller = GameController::ExistingInstance();
    // Without a battle controller the count reads 0. With a target of 30, 12 kills give a red 12
    // before "/30", while 35 give a plain "35/30".
    const int kills = controller ? controller->killZombieCount : 0;
    t->SetText(kills < targetEnemy ? goal_texts::ShortOf(kills, targetEnemy)
                                   : std::to_string(kills) + "/" + std::to_string(targetEnemy));
  }
  if (auto* g = groupBossGoal.Get()) g->SetActive(isBossLevel);
  const bool hasRescue = recueNum >= 0;
  if (auto* g = groupRescueGoal.Get()) g->SetActive(hasRescue);
  if (auto* t = rescueGoalValue.Get(); t && hasRescue) t->SetText(goal_texts::ShortOf(recueNum, totalCitizens));

  if (auto* card = panel.Get()) {
    const bool tablet = DeviceUtils::GetDeviceType() == DeviceType::Tablet;
    // On a tablet the 900-unit card is drawn at 720.
    card->GetTransform().SetLocalScale(glm::vec3(tablet ? TABLET_SCALE : 1.f));
  }
  // A second call before the panel appears replaces the pending show, so the wait starts over.
  showCall_.Kill();
  engine::Handle<LosePanel> self(this);
  showCall_ = engine::TweenManager::Instance().DelayedCall(
      waitTime,
      [self] {
        if (self) self->Show();
      },
      false);
}

void LosePanel::OnInAnimationStart() {
  // Set here rather than in SetInfosAndShow, so the wait before the card appears takes nothing off
  // the countdown.
  autoCloseTimer = delayAutoClose;
  countingDown_ = true;
  ShowRetryText();
}

void LosePanel::OnOutAnimationStart() { countingDown_ = false; }

void LosePanel::ShowRetryText() {
  if (auto* t = textRetry.Get()) {
    char buf[32];
    // The last frame takes the timer a little below 0, which would print "-0".
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(std::max(0.f, autoCloseTimer)));
    t->SetText("Retry(" + std::string(buf) + ")");
  }
}

void LosePanel::Update() {
  if (!countingDown_) return;
  // Tested before the subtraction, so the frame that reaches zero still draws "Retry(0)" and the
  // retry follows on the next one.
  if (autoCloseTimer <= 0) {
    OnRetryClicked();
    return;
  }
  // Unscaled time keeps the countdown going when game time is slowed or stopped.
  autoCloseTimer -= GetEngine().GetTime().UnscaledDeltaTime();
  ShowRetryText();
}

void LosePanel::OnRetryClicked() {
  // Stopped first, or Update would call this again on each frame while an ad is open.
  countingDown_ = false;
  Action retry = std::move(retryAction);
  // The action is moved out and the member cleared, so a second tap finds nothing to run and the
  // level is retried once.
  retryAction = nullptr;
  // An interstitial opportunity: the retry follows when no ad plays, or when the ad closes.
  engine::Handle<LosePanel> self(this);
  Kestrel::Ads::Interstitial::Current().Show("lose_retry", [self, retry = std::move(retry)] {
    LosePanel* panel = self.Get();
    // If the panel is destroyed before the ad closes, the retry is dropped with it.
    if (!panel) return;
    panel->Hide();
    if (retry) retry();
  });
}

// Cancels a show still waiting for its delay.
void LosePanel::OnDestroy() { showCall_.Kill(); }
