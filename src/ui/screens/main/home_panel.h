#pragma once
// The start button's panel: PLAY starts the battle, hides this panel and shows the battle HUD.
// The battle controller starts the first battle by itself, so nothing opens this panel in the
// normal flow; it is built hidden for the flows that stop on the home screen.
//
// A press while a battle is already running is refused with a warning: starting it again would
// spawn a second wave and restart the level timer.
#include <functional>

#include "ui/kit/base_ui.h"

namespace engine {
class Transform;
}

class HomePanel : public Kestrel::UI::BaseUI {
 public:
  static constexpr const char* START_BUTTON_NAME = "ButtonStartBattle";

  struct Links {
    // GameController.StartBattle. Unset: the press is refused with an error.
    std::function<void()> startBattle;
    // True while a battle runs. Unset: no battle runs.
    std::function<bool()> isBattleRunning;
    // Shows the battle HUD. Unset: nothing.
    std::function<void()> showBattlePanel;
  };
  Links links;

  static HomePanel& Build(engine::Transform& canvas);

  // False when the battle could not be started.
  bool OnStartClicked();
};
