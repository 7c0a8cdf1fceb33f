// The developer options page's own input rule, without a window: F12 opens and closes it, and
// while it is closed (or has no window to draw in) every other event is the game's.
#include "frontend/dev_options/dev_options_window.h"

#include <gtest/gtest.h>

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
