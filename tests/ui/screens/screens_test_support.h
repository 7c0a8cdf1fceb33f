#pragma once
// A gameplay world from the shipped assets (the battle controller's test world) with the game's
// screens registered on top, and a UI driver to press their buttons like a player.
#include <gtest/gtest.h>

#include <string_view>

#include "battle/controller/controller_test_support.h"
#include "engine/ui/ui_test_driver.h"

namespace screens_test {

using controller_test::FRAME;

class ScreenWorld : public controller_test::BattleWorld {
 public:
  ScreenWorld() : driver(eng) {}

  // The element must be visible and interactable when pressed. (The driver reads interactability
  // after the click, so a button that hides itself reports NotInteractable although it worked.)
  ::testing::AssertionResult Press(std::string_view query) {
    if (!driver.IsVisible(query)) return ::testing::AssertionFailure() << query << " is not visible";
    if (!driver.IsInteractable(query)) return ::testing::AssertionFailure() << query << " is not interactable";
    const engine::ClickResult r = driver.Click(query);
    if (r.Clicked() || r.outcome == engine::ClickOutcome::NotInteractable) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << r.message;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng.Step(FRAME);
  }

  engine::UiTestDriver driver;
};

}  // namespace screens_test
