#pragma once
// The main screen's links to the rest of the game: the battle controller's screen hooks (HUD,
// wagon counter, home panel), the power calculator's display, the upgrade manager's and the
// player profile's toasts, and what the panel framework reads from the game (UIGameHooks: the
// player's stage, the tabs' unlock stages, the no-ads flag, the counters' refresh, the process
// runner). The banner switch stays unset: no banner is drawn, so no room is kept for one.
#include "ui/screens/main/main_screen.h"

namespace game {

// Links a main screen just built in the current engine's gameplay scene; the battle controller
// is linked at once when it is there, else on the screen's first frame.
void LinkMainScreen(const MainScreen& screen);

}  // namespace game
