/*
 * Passes clicks on with the tab's index and paints the active or inactive look. SetActiveTab is
 * the entry point for a switch: it sets whether the button reacts, then calls the virtual
 * SetActiveEffect, which a subclass can extend. SetInfo needs a button, so Awake or SetUiButton
 * has to come before it.
 */
#include "ui/tabs/tab_button_ui.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"

void TabButtonUI::Awake() {
  // Only empty references are filled, so components assigned earlier are kept. The button goes
  // through SetUiButton so that its own transition is switched off too.
  if (!uiButton_) SetUiButton(GetGameObject().GetComponent<engine::Button>());
  if (!uiImage_) uiImage_.Reset(GetGameObject().GetComponent<engine::Image>());
  if (!uiLayoutElement_) uiLayoutElement_.Reset(GetGameObject().GetComponent<engine::LayoutElement>());
}

engine::Button* TabButtonUI::UiButton() const { return uiButton_.Get(); }
engine::Image* TabButtonUI::UiImage() const { return uiImage_.Get(); }
engine::LayoutElement* TabButtonUI::UiLayoutElement() const { return uiLayoutElement_.Get(); }

void TabButtonUI::SetUiButton(engine::Button* button) {
  uiButton_.Reset(button);
  // The tab draws its own look; the button's would fight it (the active tab is not interactable).
  if (button) button->SetTransition(engine::Transition::None);
}

void TabButtonUI::SetTransition(TabTransition transition) {
  // A refused value leaves the previous transition in force.
  if (transition == TabTransition::Animation) {
    engine::Log::Warning("TabButtonUI does not support Animation transition");
    return;
  }
  transition_ = transition;
}

void TabButtonUI::SetInfo(int index, std::function<void(int)> callback) {
  index_ = index;
  engine::Button* button = UiButton();
  if (!button) {
    engine::Log::Error(GetGameObject().Name() + " TabButtonUI: no button");
    return;
  }
  // Clearing first lets SetInfo run again, as when the default tab is chosen anew, without one
  // click firing several callbacks.
  button->OnClick().RemoveAllListeners();
  button->OnClick().AddListener([callback = std::move(callback), index] {
    if (callback) callback(index);
  });
}

void TabButtonUI::SetActiveTab(bool active) {
  if (engine::Button* button = UiButton()) button->SetInteractable(!active);
  SetActiveEffect(active);
}

void TabButtonUI::SetActiveEffect(bool active) {
  engine::Image* image = UiImage();
  if (!image) return;
  switch (transition_) {
    case TabTransition::SpriteSwap:
      image->SetSprite(active ? m_SpriteState_.selectedSprite : m_SpriteState_.disabledSprite);
      break;
    case TabTransition::ColorTint:
      image->SetColor(active ? m_Colors_.normalColor : m_Colors_.disabledColor);
      break;
    case TabTransition::Animation:
      break;
  }
}

void TabButtonUI::SetLockState(LockState state) { lockState_ = state; }
