#pragma once
// One button of a tab group. Its own look (not the Button's transition, which it switches off)
// tells the active tab from the others: with a colour tint the image takes the colour block's
// normal colour when active and its disabled colour when inactive; with a sprite swap the sprite
// state's selected sprite when active and its disabled sprite when inactive. The active tab's
// button is not interactable.
//
// uiButton, uiImage and uiLayoutElement default to the components on the same object.
// A plain tab starts unlocked; the lock is for tab bars that unlock with progress.
#include <functional>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/selectable.h"
#include "ui/tabs/lock_state.h"

class TabButtonUI : public engine::Component {
 public:
  enum class TabTransition : std::uint8_t { ColorTint = 1, SpriteSwap = 2, Animation = 3 };

  // Stores the index and makes a click call `callback(index)` (the button's other click listeners
  // are removed).
  void SetInfo(int index, std::function<void(int)> callback);
  void SetActiveTab(bool active);
  virtual void SetLockState(LockState state);
  virtual void SetActiveEffect(bool active);
  virtual void OnLockClicked() {}

  LockState GetLockState() const { return lockState_; }
  // The tab's place in its group; authored, and set again by SetInfo.
  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }
  TabTransition Transition() const { return transition_; }
  // Animation is refused with a warning: the tab look has no animation.
  void SetTransition(TabTransition transition);
  const engine::ColorBlock& Colors() const { return m_Colors_; }
  void SetColors(const engine::ColorBlock& colors) { m_Colors_ = colors; }
  const engine::SpriteState& GetSpriteState() const { return m_SpriteState_; }
  void SetSpriteState(const engine::SpriteState& state) { m_SpriteState_ = state; }

  engine::Button* UiButton() const;
  void SetUiButton(engine::Button* button);
  engine::Image* UiImage() const;
  void SetUiImage(engine::Image* image) { uiImage_.Reset(image); }
  engine::LayoutElement* UiLayoutElement() const;
  void SetUiLayoutElement(engine::LayoutElement* element) { uiLayoutElement_.Reset(element); }

  void Awake() override;

 protected:
  LockState lockState_ = LockState::Unlock;

 private:
  engine::Handle<engine::Button> uiButton_;
  engine::Handle<engine::Image> uiImage_;
  engine::Handle<engine::LayoutElement> uiLayoutElement_;
  TabTransition transition_ = TabTransition::ColorTint;
  engine::ColorBlock m_Colors_;
  engine::SpriteState m_SpriteState_;
  int index_ = 0;
};
