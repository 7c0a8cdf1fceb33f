/*
 * Works out whether a bottom tab is open from the player's stage and animates its size between the
 * active and inactive looks. CheckUnlockState compares the result of GetUnlockStage with the
 * current stage and passes a state to SetLockState, which updates the icons; OnLockClicked later
 * picks its message from that stored state. SetActiveEffect scales from the sizes captured in
 * Awake, so Awake has to run before a tab is first activated.
 */
#include "ui/tabs/main_bottom_tab.h"

#include <optional>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"
#include "ui/tooltip/toop_tip_panel.h"
#include "ui/ui_game_hooks.h"

void MainBottomTab::Awake() {
  TabButtonUI::Awake();
  // The size is read once, before a tween has altered it. Later targets are computed from these
  // stored values, so repeated activations do not compound.
  if (const engine::LayoutElement* le = UiLayoutElement()) {
    orginalWidth_ = le->PreferredWidth();
    originalHeight_ = le->PreferredHeight();
  }
}

void MainBottomTab::OnDestroy() { animSeq_.Kill(); }

void MainBottomTab::SetIconTrans(engine::Transform* tf) { iconTrans_.Reset(tf ? &tf->GetGameObject() : nullptr); }

void MainBottomTab::SetLockState(LockState state) {
  TabButtonUI::SetLockState(state);
  if (engine::GameObject* lock = lockIcon_.Get()) lock->SetActive(state != LockState::Unlock);
  // Both locked states share one sprite; they differ only in the message a click gives.
  if (engine::Image* icon = icon_.Get()) icon->SetSprite(state == LockState::Unlock ? unlockIconSprite_ : lockIconSprite_);
}

void MainBottomTab::SetActiveEffect(bool active) {
  TabButtonUI::SetActiveEffect(active);
  // A switch during a running animation drops the old sequence, so two sequences never pull the
  // same size towards different targets.
  animSeq_.Kill();
  auto& tweens = engine::TweenManager::Instance();
  animSeq_ = tweens.CreateSequence();
  if (engine::LayoutElement* le = UiLayoutElement()) {
    // The tween lambdas hold a handle instead of the raw pointer, so a step that runs after the
    // element is destroyed does nothing.
    engine::Handle<engine::LayoutElement> h(le);
    // With a stored size of 200 x 100, the active target is 300 x 120 and the inactive one is 200
    // x 100 again.
    const float width = active ? orginalWidth_ * ACTIVE_WIDTH_FACTOR : orginalWidth_;
    const float height = active ? originalHeight_ * ACTIVE_HEIGHT_FACTOR : originalHeight_;
    animSeq_.Join(tweens.To([h] { return h ? h->PreferredWidth() : 0.f; },
                            [h](const float& v) { if (h) h->SetPreferredWidth(v); }, width, EFFECT_DURATION,
                            engine::TweenTarget::Of(*le)));
    animSeq_.Join(tweens.To([h] { return h ? h->PreferredHeight() : 0.f; },
                            [h](const float& v) { if (h) h->SetPreferredHeight(v); }, height, EFFECT_DURATION,
                            engine::TweenTarget::Of(*le)));
  }
  if (engine::GameObject* icon = iconTrans_.Get()) {
    animSeq_.Join(engine::DOScale(icon->GetTransform(), active ? ACTIVE_ICON_SCALE : 1.f, EFFECT_DURATION));
  }
  animSeq_.SetUpdate(true).SetTarget(engine::TweenTarget::Of(*this));
}

// The index must follow the order of BottomPanelTabType, since it alone selects the hook. Upgrade
// and indices outside the enumeration take the default, 1.
int MainBottomTab::GetUnlockStage() const {
  const UIGameHooks& hooks = UIGameHooks::Current();
  const std::function<int()>* source = nullptr;
  switch (static_cast<BottomPanelTabType>(Index())) {
    case BottomPanelTabType::Weapon: source = &hooks.weaponGroupUnlockStage; break;
    case BottomPanelTabType::Pet: source = &hooks.petUnlockStage; break;
    case BottomPanelTabType::BossRaid: source = &hooks.bossRaidUnlockStage; break;
    case BottomPanelTabType::Shop: source = &hooks.shopUnlockStage; break;
    default: return 1;
  }
  // Calling an empty std::function would throw. The 0 returned here makes CheckUnlockState choose
  // the permanent lock.
  if (!*source) {
    engine::Log::Error("MainBottomTab: the unlock stage of tab " + std::to_string(Index()) + " is not known");
    return 0;
  }
  return (*source)();
}

void MainBottomTab::CheckUnlockState() {
  const int unlockStage = GetUnlockStage();
  // This test comes first because a stage of 0 would otherwise count as already reached. With an
  // unlock stage of 5, a player at stage 4 gets the temporary lock and one at stage 5 gets the
  // open tab.
  if (unlockStage <= 0) {
    SetLockState(LockState::PermanentLock);
  } else if (UIGameHooks::Current().CurrentStage() < unlockStage) {
    SetLockState(LockState::TemporaryLock);
  } else {
    SetLockState(LockState::Unlock);
  }
}

void MainBottomTab::OnLockClicked() {
  ToopTipPanel* toast = ToopTipPanel::Instance();
  if (!toast) return;
  if (lockState_ == LockState::PermanentLock) {
    toast->ShowTooltip(COMING_SOON_TEXT);
  } else if (lockState_ == LockState::TemporaryLock) {
    toast->ShowTooltip(UNLOCK_AT_STAGE_TEXT + std::to_string(GetUnlockStage()));
  }
}
