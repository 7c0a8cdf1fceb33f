/*
 * Sends hand-made SDL mouse events through MouseInput into an engine with a small canvas, and
 * counts the clicks that come out at a UI button. The return value of Handle tells whether the
 * event was used, and Down whether a press is in progress. A click needs a press and a release in
 * that order, with no Cancel between them.
 */
#include "frontend/mouse_input.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"

namespace {

SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// A 540 x 960 window with one button across its top tenth.
class MouseInputTest : public ::testing::Test {
 protected:
  // There is no real window, so the screen size is set by hand before the canvas is built.
  MouseInputTest() : eng_(Quiet()) {
    engine::Screen::Of(eng_).SetSize(540, 960);
    auto& root = eng_.CreateGameObject("Canvas");
    root.AddComponent<engine::Canvas>();
    engine::RectTransformOf(root);
    auto& go = engine::CreateUIObject("Top", root.GetTransform());
    auto& rt = engine::RectTransformOf(go);
    // With a zero size delta the button fills its anchors exactly: the upper tenth of 960 is 96
    // pixels, window y 0 to 96.
    rt.SetAnchors({0.f, 0.9f}, {1.f, 1.f});
    rt.SetSizeDelta({0.f, 0.f});
    go.AddComponent<engine::Image>();
    go.AddComponent<engine::Button>()->OnClick().AddListener([this] { ++clicks_; });
  }
  static engine::EngineOptions Quiet() {
    engine::EngineOptions o;
    o.consoleLog = false;
    return o;
  }

  engine::Engine eng_;
  frontend::MouseInput mouse_;
  int clicks_ = 0;
};

TEST_F(MouseInputTest, ALeftClickNearTheWindowTopHitsTheTopButton) {
  // Window y grows downwards: y = 30 is inside the top bar, y = 900 is near the bottom.
  EXPECT_TRUE(mouse_.Handle(Button(SDL_MOUSEBUTTONDOWN, 270, 30), eng_));
  EXPECT_TRUE(mouse_.Down());
  EXPECT_TRUE(mouse_.Handle(Button(SDL_MOUSEBUTTONUP, 270, 30), eng_));
  EXPECT_EQ(clicks_, 1);
  // Counted from the bottom, y = 900 is about 60 up, far below the button's lower edge at 864.
  mouse_.Handle(Button(SDL_MOUSEBUTTONDOWN, 270, 900), eng_);
  mouse_.Handle(Button(SDL_MOUSEBUTTONUP, 270, 900), eng_);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(MouseInputTest, OtherButtonsAndTouchSynthesisedEventsAreIgnored) {
  EXPECT_FALSE(mouse_.Handle(Button(SDL_MOUSEBUTTONDOWN, 270, 30, SDL_BUTTON_RIGHT), eng_));
  EXPECT_FALSE(mouse_.Handle(Button(SDL_MOUSEBUTTONUP, 270, 30, SDL_BUTTON_RIGHT), eng_));
  // SDL marks mouse events it makes out of touches with this id.
  EXPECT_FALSE(mouse_.Handle(Button(SDL_MOUSEBUTTONDOWN, 270, 30, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), eng_));
  // This release is an ordinary left one; it is refused because none of the presses above was
  // taken.
  EXPECT_FALSE(mouse_.Handle(Button(SDL_MOUSEBUTTONUP, 270, 30), eng_));  // no press in progress
  EXPECT_EQ(clicks_, 0);
  EXPECT_FALSE(mouse_.Down());
}

TEST_F(MouseInputTest, ACancelledPressDoesNotClick) {
  mouse_.Handle(Button(SDL_MOUSEBUTTONDOWN, 270, 30), eng_);
  // After the cancel, the release over the same button finds no press to complete.
  mouse_.Cancel(eng_);
  EXPECT_FALSE(mouse_.Down());
  EXPECT_FALSE(mouse_.Handle(Button(SDL_MOUSEBUTTONUP, 270, 30), eng_));
  EXPECT_EQ(clicks_, 0);
}

}  // namespace
