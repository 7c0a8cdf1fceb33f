#pragma once
// The wagon-limit offer opened from the wagon counter: the limit now and after the offer, a
// watch-a-video button (WagonLimitPanel's logic plays it and grants the limit) and a close button.
// Named apart from WagonLimitPanel, the widget-free logic it draws.
//
// A modal over the battle: a veil dims the whole screen and takes its taps, and it closes when the
// level ends. The battle goes on behind it (nothing in the rules stops the game for this offer).
#include <functional>
#include <memory>

#include "engine/object.h"
#include "progression/wagon_limit_panel.h"
#include "ui/kit/base_ui.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class WagonLimitPopup : public Kestrel::UI::BaseUI {
 public:
  static WagonLimitPopup& Build(engine::Transform& canvas);

  // Reads the limits again, writes them and shows the popup.
  void SetInfo();
  void OnWatchAdsClicked();

  WagonLimitPanel& Logic() { return *logic_; }

  engine::Handle<engine::Text> currentLimitTxt;
  engine::Handle<engine::Text> nextLimitTxt;

 private:
  std::unique_ptr<WagonLimitPanel> logic_;
};
