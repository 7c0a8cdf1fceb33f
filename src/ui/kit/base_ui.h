#pragma once
// The base of every screen. Its animated element (uiPanel, a UIPanel on the same object unless
// one is set) shows and hides it; the four animation hooks are empty here and are what screens
// override to refresh their contents on opening and to stop their work on closing.
//
// A panel with usePriority opens and closes through a PanelPriorityQueue (its UI manager's, or
// the engine's default queue when no manager has claimed it), which lets one such panel show at a
// time: see panel_priority_queue.h. A panel without it is shown and hidden directly.
//
// Screens that override Awake call BaseUI::Awake first.
#include "engine/component.h"
#include "engine/object.h"
#include "ui/kit/show_hide.h"
#include "ui/kit/ui_panel.h"

namespace Kestrel::UI {

class PanelPriorityQueue;

class BaseUI : public engine::Component, public IShowHide, public IUIPanelListener {
 public:
  UIPanel* GetUIPanel();
  // Uses another object's UIPanel as this panel's element.
  void SetUIPanel(UIPanel* panel);

  bool UsePriority() const { return usePriority_; }
  void SetUsePriority(bool on) { usePriority_ = on; }
  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }

  // Negative, zero or positive as this panel's priority is below, equal to or above the other's;
  // any panel sorts after none.
  virtual int CompareTo(const BaseUI* other) const;
  void OnInAnimationStart() override {}
  void OnInAnimationFinish() override {}
  void OnOutAnimationStart() override {}
  void OnOutAnimationFinish() override {}
  void Show() override;
  void Hide() override;
  bool IsVisible() const override;

  // The element alone, bypassing the queue: for the queue itself.
  void ShowWithoutQueue(bool instant = false);
  void HideWithoutQueue(bool instant = false);

  // The queue this panel opens through; `owner` is the component that holds it.
  void SetPanelQueue(PanelPriorityQueue* queue, const engine::Component* owner);
  PanelPriorityQueue& Queue() const;

  void Awake() override;

 private:
  engine::Handle<UIPanel> uiPanel_;
  bool usePriority_ = false;
  int priority_ = 0;
  PanelPriorityQueue* queue_ = nullptr;
  engine::Handle<engine::Component> queueOwner_;
};

}  // namespace Kestrel::UI
