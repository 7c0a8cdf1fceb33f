#pragma once
// A gameplay world from the shipped assets (the battle controller's test world) with the screens
// the test chooses (`screens`, before Prepare), and a UI driver to press their buttons like a
// player.
#include <gtest/gtest.h>

#include <string_view>

#include "battle/controller/controller_test_support.h"
#include "engine/ui/ui_test_driver.h"

namespace screens_test {

using controller_test::FRAME;

class ScreenWorld : public controller_test::BattleWorld {
 public:
  ScreenWorld() : driver(eng) {}

  // Clicks like a player: the element must be visible, reachable and interactable when pressed.
  ::testing::AssertionResult Press(std::string_view query) {
    const engine::ClickResult r = driver.Click(query);
    if (r.Clicked()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << r.message;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng.Step(FRAME);
  }

  engine::UiTestDriver driver;
};

}  // namespace screens_test
