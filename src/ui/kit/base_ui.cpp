/*
 * Ties a screen to its UIPanel and routes Show and Hide either through the priority queue or
 * straight to the element. The element is found or added on first use, and this component becomes
 * its listener, which is how the animation hooks get called.
 */
#include "ui/kit/base_ui.h"

#include "engine/game_object.h"
#include "ui/kit/panel_priority_queue.h"

namespace Kestrel::UI {

void BaseUI::Awake() { GetUIPanel(); }

UIPanel* BaseUI::GetUIPanel() {
  if (UIPanel* p = uiPanel_.Get()) return p;
  UIPanel* p = GetGameObject().GetComponent<UIPanel>();
  if (!p) p = GetGameObject().AddComponent<UIPanel>();
  SetUIPanel(p);
  return p;
}

void BaseUI::SetUIPanel(UIPanel* panel) {
  uiPanel_.Reset(panel);
  if (panel) panel->SetListener(this, this);
}

int BaseUI::CompareTo(const BaseUI* other) const {
  if (!other) return 1;
  return priority_ < other->priority_ ? -1 : (priority_ > other->priority_ ? 1 : 0);
}

void BaseUI::Show() {
  if (usePriority_) {
    Queue().Show(*this);
  } else {
    ShowWithoutQueue();
  }
}

void BaseUI::Hide() {
  if (usePriority_) {
    Queue().Hide(*this);
  } else {
    HideWithoutQueue();
  }
}

// Reads the handle rather than GetUIPanel(), so asking never adds an element; without one the
// answer is false.
bool BaseUI::IsVisible() const {
  const UIPanel* p = uiPanel_.Get();
  return p && p->IsVisible();
}

void BaseUI::ShowWithoutQueue(bool instant) { GetUIPanel()->Show(instant); }

void BaseUI::HideWithoutQueue(bool instant) { GetUIPanel()->Hide(instant); }

void BaseUI::SetPanelQueue(PanelPriorityQueue* queue, const engine::Component* owner) {
  queue_ = queue;
  queueOwner_.Reset(owner);
}

PanelPriorityQueue& BaseUI::Queue() const {
  // queue_ is a raw pointer into its owner, so it is used only while the owner's handle is live.
  if (queue_ && queueOwner_) return *queue_;
  return PanelPriorityQueue::Default(GetEngine());
}

}  // namespace Kestrel::UI
