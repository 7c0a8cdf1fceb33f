/*
 * Runs the win screen from the granting of rewards to the start of the next level. SetInfosAndShow
 * fills the goals and reward cells, grants the rewards at once and opens the screen after a delay.
 * Continue, or a completed rewarded video, then plays the cells' take step and goes through
 * HideAndChain, which hides the screen and runs the chain ending in the next level. The pending
 * nextAction doubles as the mark that this win has not been continued yet, and showCount_ tells
 * one showing from another.
 */
#include "ui/screens/results/win_panel.h"

#include <cmath>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "app/app_services.h"
#include "app/game_manager.h"
#include "core/utils/device_utils.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "profiles/player_profile.h"
#include "services/ads/rewarded_video.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/screens/results/goal_texts.h"
#include "ui/screens/results/item_rewarded.h"
#include "ui/screens/results/result_widgets.h"
#include "ui/screens/results/win_chain_actions.h"

using Kestrel::Ads::RewardedVideo;
using Kestrel::Core::Runtime::Utils::DeviceType;
using Kestrel::Core::Runtime::Utils::DeviceUtils;
using results_ui::GoalRow;

namespace {
constexpr const char* LOG = "ui";
constexpr float CELL_STEP = 240.f;
constexpr float TABLET_SCALE = 0.8f;
}  // namespace

WinPanel& WinPanel::Create(engine::Transform& parent) {
  engine::GameObject& root = widgets::Fill(parent, "WinPanel");
  root.SetActive(false);
  root.AddComponent<engine::Image>()->SetColor(theme::DIM);  // takes the taps meant for the battle
  auto* win = root.AddComponent<WinPanel>();

  engine::GameObject& card = results_ui::Card(
      root.GetTransform(), {.prefix = "Win", .position = {0.f, 40.f}, .size = {940.f, 1240.f}, .title = "VICTORY!"});
  win->panel = &card;
  auto& t = card.GetTransform();

  win->killZombieValueText = &GoalRow(t, "WinKillZombie", "skull", "Zombies killed", -170.f);
  // GoalRow returns the value text, whose parent is the row; the group handle therefore hides
  // icon, caption and value together.
  win->groupKillZombie = &win->killZombieValueText->GetTransform().Parent()->GetGameObject();
  win->timeGoalValueText = &GoalRow(t, "WinTimeLimit", "stat_speed", "Time limit", -280.f);
  win->groupTimeLimit = &win->timeGoalValueText->GetTransform().Parent()->GetGameObject();
  win->killBossValueText = &GoalRow(t, "WinKillBoss", "skull", "Boss defeated", -390.f);
  win->groupKillBoss = &win->killBossValueText->GetTransform().Parent()->GetGameObject();
  win->rescueValueText = &GoalRow(t, "WinRescue", "badge", "Citizens rescued", -500.f);
  win->groupRescue = &win->rescueValueText->GetTransform().Parent()->GetGameObject();

  widgets::Label(t, {.name = "WinRewardsTitle", .text = "REWARDS", .position = {0.f, -20.f}, .size = {600.f, 70.f},
                     .fontSize = 54.f, .color = theme::GOLD_TEXT});
  engine::GameObject& content =
      widgets::Place(t, {.name = "WinRewards", .position = {0.f, -190.f}, .size = {900.f, 240.f}});
  win->content = &content;

  engine::Button& more = widgets::Button(t, {.name = "ButtonMoreReward", .anchor = {0.5f, 0.f},
                                             .position = {0.f, 260.f}, .size = {560.f, 130.f}, .color = theme::GREEN,
                                             .caption = "<sprite=8> x3 REWARD"});
  // Two handles to one button: the component is for blocking presses, the object for hiding it
  // when no bonus is offered.
  win->claimAdsBtn = &more;
  win->rewardBtn = &more.GetGameObject();
  engine::Button& cont = widgets::Button(t, {.name = "ButtonContinue", .anchor = {0.5f, 0.f}, .position = {0.f, 100.f},
                                             .size = {460.f, 120.f}, .color = theme::MUTED_BUTTON,
                                             .caption = "CONTINUE"});
  win->claimX1Btn = &cont;

  engine::Handle<WinPanel> self(win);
  cont.OnClick().AddListener([self] {
    if (self) self->OnContinueClicked();
  });
  more.OnClick().AddListener([self] {
    if (self) self->OnMoreRewardClicked();
  });
  return *win;
}

// Creates cells until the index exists, so callers may ask for any index from 0 up. Cells are kept
// between showings and numbered in order of creation.
ItemRewarded& WinPanel::CellAt(int index) {
  while (static_cast<int>(items.size()) <= index) {
    engine::GameObject* holder = content.Get();
    if (!holder) holder = &GetGameObject();
    items.emplace_back(&ItemRewarded::Create(holder->GetTransform(), "WinReward" + std::to_string(items.size())));
  }
  return *items[static_cast<std::size_t>(index)].Get();
}

std::vector<ItemRewarded*> WinPanel::ActiveItems() const {
  std::vector<ItemRewarded*> out;
  for (int i = 0; i < itemCount && i < static_cast<int>(items.size()); ++i) {
    if (ItemRewarded* cell = items[static_cast<std::size_t>(i)].Get()) out.push_back(cell);
  }
  return out;
}

void WinPanel::SetButtonsInteractable(bool on) {
  if (auto* b = claimX1Btn.Get()) b->SetInteractable(on);
  if (auto* b = claimAdsBtn.Get()) b->SetInteractable(on);
}

void WinPanel::SetInfosAndShow(const LevelRewardList& listItems, Action next, int targetEnemy, float timeOut,
                               bool isBossLevel, bool showReward, int rescueNum) {
  nextAction = std::move(next);
  // Marks a new showing, so that a video started during an earlier one can no longer pay its bonus
  // into this one.
  ++showCount_;
  bonusTaken_ = false;
  SetButtonsInteractable(true);
  // A close or fly step still waiting from the previous win would otherwise act on the cells and
  // the next action that belong to this one.
  closeCall_.Kill();
  flyCall_.Kill();

  itemCount = static_cast<int>(listItems.size());
  // Called only to make sure the cells exist before the loops below use them. The loop after it
  // then hides the ones left over from a longer list.
  for (int i = 0; i < itemCount; ++i) CellAt(i);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (ItemRewarded* cell = items[i].Get()) cell->GetGameObject().SetActive(static_cast<int>(i) < itemCount);
  }
  if (auto* btn = rewardBtn.Get()) btn->SetActive(showReward);

  haveCastAnimation = false;
  // Centres the row: three rewards give -240, 0 and 240, and a single one sits at 0.
  const float first = -0.5f * CELL_STEP * static_cast<float>(itemCount - 1);
  for (int i = 0; i < itemCount; ++i) {
    const auto& [type, amount] = listItems[static_cast<std::size_t>(i)];
    ItemRewarded& cell = *items[static_cast<std::size_t>(i)].Get();
    engine::RectTransformOf(cell.GetGameObject()).SetAnchoredPosition({first + CELL_STEP * static_cast<float>(i), 0.f});
    cell.SetInfosItem(ItemData{i, type, amount, ItemTier::Common}, 0.f);
    // One Gold or Diamond reward is enough to make HideAndChain wait; it does not wait for a list
    // with neither.
    if (type == ItemType::Gold || type == ItemType::Diamond) haveCastAnimation = true;
  }
  // Granted before the player presses anything.
  for (ItemRewarded* cell : ActiveItems()) cell->TakeRewardPendingReload();

  goal_texts::ShowKillTimeBossGoals(*this, targetEnemy, timeOut, isBossLevel);
  const bool hasRescue = rescueNum != goal_texts::NO_GOAL;
  // Set in both directions because the row may still be visible from an earlier win with a rescue
  // goal.
  if (auto* g = groupRescue.Get()) g->SetActive(hasRescue);
  if (auto* t = rescueValueText.Get(); t && hasRescue) t->SetText(goal_texts::Twice(rescueNum));

  if (auto* card = panel.Get()) {
    const bool tablet = DeviceUtils::GetDeviceType() == DeviceType::Tablet;
    card->GetTransform().SetLocalScale(glm::vec3(tablet ? TABLET_SCALE : 1.f));
  }
  // A second call within the wait replaces the first, so the screen opens once. The rewards are
  // already granted by now; only the display is delayed.
  showCall_.Kill();
  engine::Handle<WinPanel> self(this);
  showCall_ = engine::TweenManager::Instance().DelayedCall(
      waitTime,
      [self] {
        if (self) self->Show();
      },
      false);
}

// The rewards were granted when the screen was filled, so this only plays the take step on the
// cells. The buttons are blocked because the screen may stay up for the length of the cast
// animation.
void WinPanel::OnContinueClicked() {
  for (ItemRewarded* cell : ActiveItems()) cell->ShowTakeThisReward();
  SetButtonsInteractable(false);
  HideAndChain();
}

void WinPanel::HideAndChain() {
  engine::Handle<WinPanel> self(this);
  // Shared by the immediate and the delayed path. The handle is tested because the panel can be
  // destroyed during the wait.
  auto close = [self] {
    if (!self) return;
    self->Hide();
    self->BuildChainActionsAndStartExecute();
  };
  if (!haveCastAnimation) {
    close();
    return;
  }
  closeCall_.Kill();
  closeCall_ = engine::TweenManager::Instance().DelayedCall(CAST_ANIMATION_TIME, close, true);
}

void WinPanel::BuildChainActionsAndStartExecute() {
  // Run once: a second press of a button on its way out must not skip a level.
  Action next = std::move(nextAction);
  // Cleared explicitly because a moved-from std::function has no guaranteed state. An empty
  // nextAction is what the check below, and the one in the video callback, read as already
  // continued.
  nextAction = nullptr;
  if (!next) return;
  // The temporary pointer owns the chain until Execute returns, so the steps stay alive while they
  // run.
  BuildWinChain(std::move(next))->Execute();
}

void WinPanel::OnMoreRewardClicked() {
  engine::Handle<WinPanel> self(this);
  // Captures the number of the current showing by value, to compare it with showCount_ when the
  // video reports back.
  RewardedVideo::Current().Show(AD_POSITION, [self, showing = showCount_] {
    WinPanel* win = self.Get();
    // The bonus is paid only if the panel still exists, the chain has not started, the same win is
    // showing and no bonus was taken for it. For example, a video started in showing 3 pays
    // nothing once showing 4 has begun.
    if (!win || !win->nextAction || win->showCount_ != showing || win->bonusTaken_) return;
    win->bonusTaken_ = true;
    for (ItemRewarded* cell : win->ActiveItems()) cell->GetBonusReward(BONUS_MULTIPLIER);
    win->flyCall_.Kill();
    // The take step waits for BONUS_FLY_DELAY after the bonus is applied, unlike Continue, where
    // it starts at once.
    win->flyCall_ = engine::TweenManager::Instance().DelayedCall(
        BONUS_FLY_DELAY,
        [self] {
          if (!self) return;
          for (ItemRewarded* cell : self->ActiveItems()) cell->ShowTakeThisReward();
        },
        true);
    win->SetButtonsInteractable(false);
    if (Kestrel::Tracking::ITracking* tracking = app::AppServices::Current().tracking.get()) {
      tracking->LogEvent("reward_completed", {{"ad_position", AD_POSITION}});
    } else {
      engine::Log::Warning(LOG, "WinPanel : no tracking service; reward_completed is not sent");
    }
    // Without a cast animation this hides the screen and runs the chain before returning, so the
    // panel is not used after this call.
    win->HideAndChain();
    GameManager* gm = GameManager::ExistingInstance();
    if (auto player = gm ? gm->GetProfile<PlayerProfile>() : nullptr) player->AddWatchAdsCount(1);
  });
}

// Cancels the three delayed calls so that none stays scheduled for a destroyed panel.
void WinPanel::OnDestroy() {
  showCall_.Kill();
  closeCall_.Kill();
  flyCall_.Kill();
}
