// The developer options page's own input rule, without a window: F12 opens and closes it, and
// while it is closed (or has no window to draw in) every other event is the game's.
#include "frontend/dev_options/dev_options_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"

namespace {

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

TEST(DevOptionsWindow, F12TogglesThePageAndHeldKeysDoNotFlicker) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  frontend::DevOptionsWindow page(eng);
  EXPECT_FALSE(page.Visible());
  EXPECT_TRUE(page.HandleEvent(Key(SDL_KEYDOWN, SDLK_F12), false));
  EXPECT_TRUE(page.Visible());
  // Held down, the key repeats: the page stays open, and the repeats are not the game's.
  EXPECT_TRUE(page.HandleEvent(Key(SDL_KEYDOWN, SDLK_F12, 1), false));
  EXPECT_TRUE(page.Visible());
  EXPECT_TRUE(page.HandleEvent(Key(SDL_KEYDOWN, SDLK_F12), false));
  EXPECT_FALSE(page.Visible());
}

TEST(DevOptionsWindow, OtherEventsStayTheGames) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  frontend::DevOptionsWindow page(eng);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  EXPECT_FALSE(page.HandleEvent(press, false));
  EXPECT_FALSE(page.HandleEvent(Key(SDL_KEYDOWN, SDLK_F11), false));
  // Open but not started (no window): nothing to catch the pointer.
  page.Toggle();
  EXPECT_FALSE(page.HandleEvent(press, false));
  page.RunPendingCommands();
}

}  // namespace

namespace {

SDL_Event Mouse(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  return e;
}

// A click on the page's text (no button there, so ImGui's judgement of the frame before may say
// nothing): the press, its moves and its release all stay the page's, wherever the release is.
TEST(PageMouseRule, APressOnThePageKeepsItsMovesAndReleaseFromTheGame) {
  struct Step {
    Uint32 type;
    bool over;
    bool gamePressed;
    bool pageTakes;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"click on the page",
       {{SDL_MOUSEMOTION, true, false, true},
        {SDL_MOUSEBUTTONDOWN, true, false, true},
        {SDL_MOUSEBUTTONUP, true, false, true}}},
      {"press on the page, release over the game",
       {{SDL_MOUSEBUTTONDOWN, true, false, true},
        {SDL_MOUSEMOTION, false, false, true},
        {SDL_MOUSEBUTTONUP, false, false, true},
        {SDL_MOUSEMOTION, false, false, false}}},
      {"click on the game beside the page",
       {{SDL_MOUSEMOTION, false, false, false},
        {SDL_MOUSEBUTTONDOWN, false, false, false},
        {SDL_MOUSEBUTTONUP, false, true, false}}},
      {"a drag the game started ends in the game over the page",
       {{SDL_MOUSEMOTION, true, true, false},
        {SDL_MOUSEBUTTONDOWN, true, true, false},
        {SDL_MOUSEBUTTONUP, true, true, false}}},
      {"the wheel over the page", {{SDL_MOUSEWHEEL, true, false, true}, {SDL_MOUSEWHEEL, false, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frontend::PageMouseRule rule;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      EXPECT_EQ(rule.Takes(Mouse(s.type), s.over, s.gamePressed), s.pageTakes) << "step " << i;
    }
    EXPECT_FALSE(rule.PagePressed());
  }
}

TEST(PageMouseRule, ThePagesRectangleHoldsItsInsideOnly) {
  const frontend::PageRect rect{10, 10, 340, 200};
  EXPECT_TRUE(rect.Contains(10, 10));
  EXPECT_TRUE(rect.Contains(349, 209));
  EXPECT_FALSE(rect.Contains(350, 100));
  EXPECT_FALSE(rect.Contains(100, 9));
  EXPECT_FALSE(frontend::PageRect{}.Contains(0, 0));  // not drawn yet
}

}  // namespace
