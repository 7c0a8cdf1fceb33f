#pragma once
// A tab of the main bottom bar. It unlocks with the player's stage: its unlock stage comes from
// the game configuration by the tab's place in the bar (BottomPanelTabType; the Upgrade tab is
// open from stage 1), read through UIGameHooks. An unlock stage of 0 or less means the feature is
// not in the game yet ("Coming Soon"); a stage above the player's says when it opens.
//
// The active tab grows (width 1.5x, height 1.2x of its layout size when it was created, icon
// scale 1.5) in 0.2 s of real time; an inactive one goes back.
#include <string>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "engine/tween/sequence.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/tabs/tab_button_ui.h"


class MainBottomTab : public TabButtonUI {
 public:
  static constexpr float ACTIVE_WIDTH_FACTOR = 1.5f;
  static constexpr float ACTIVE_HEIGHT_FACTOR = 1.2f;
  static constexpr float ACTIVE_ICON_SCALE = 1.5f;
  static constexpr float EFFECT_DURATION = 0.2f;
  static constexpr const char* COMING_SOON_TEXT = "Coming Soon";
  static constexpr const char* UNLOCK_AT_STAGE_TEXT = "Unlock at Stage ";

  void SetLockState(LockState state) override;
  void SetActiveEffect(bool active) override;
  void OnLockClicked() override;
  int GetUnlockStage() const;
  void CheckUnlockState();

  void SetTabTxt(engine::Text* text) { tabTxt_.Reset(text); }
  engine::Text* TabTxt() const { return tabTxt_.Get(); }
  void SetIconTrans(engine::Transform* tf);
  void SetIcon(engine::Image* icon) { icon_.Reset(icon); }
  engine::Image* Icon() const { return icon_.Get(); }
  void SetLockIcon(engine::GameObject* lockIcon) { lockIcon_.Reset(lockIcon); }
  engine::GameObject* LockIcon() const { return lockIcon_.Get(); }
  void SetLockIconSprite(engine::Sprite sprite) { lockIconSprite_ = std::move(sprite); }
  void SetUnlockIconSprite(engine::Sprite sprite) { unlockIconSprite_ = std::move(sprite); }
  float OrginalWidth() const { return orginalWidth_; }
  float OriginalHeight() const { return originalHeight_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Text> tabTxt_;
  engine::Handle<engine::GameObject> iconTrans_;  // the icon's object (its transform is scaled)
  engine::Handle<engine::Image> icon_;
  engine::Handle<engine::GameObject> lockIcon_;
  engine::Sprite lockIconSprite_;
  engine::Sprite unlockIconSprite_;
  float orginalWidth_ = 0;
  float originalHeight_ = 0;
  engine::Sequence animSeq_;
};
