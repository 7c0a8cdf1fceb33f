#pragma once
// The same panel contract as BaseUI for panels whose fields go through the inspector serialiser:
// an animated element (uiPanel) that Show, Hide and IsVisible forward to, always animated, and
// the four hooks. It takes no part in the priority queue.
#include "engine/component.h"
#include "engine/object.h"
#include "ui/kit/show_hide.h"
#include "ui/kit/ui_panel.h"

namespace Kestrel::UI {

class BaseUISerialize : public engine::Component, public IShowHide, public IUIPanelListener {
 public:
  UIPanel* GetUIPanel();
  void SetUIPanel(UIPanel* panel);

  void OnInAnimationStart() override {}
  void OnInAnimationFinish() override {}
  void OnOutAnimationStart() override {}
  void OnOutAnimationFinish() override {}
  void Show() override { GetUIPanel()->Show(false); }
  void Hide() override { GetUIPanel()->Hide(false); }
  bool IsVisible() const override {
    const UIPanel* p = uiPanel_.Get();
    return p && p->IsVisible();
  }

  void Awake() override { GetUIPanel(); }

 private:
  engine::Handle<UIPanel> uiPanel_;
};

}  // namespace Kestrel::UI
