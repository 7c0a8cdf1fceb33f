/*
 * One flag, pagePressed_, settles ownership: a button-down sets it only when the pointer is over
 * the page and the game holds no press; a button-up clears it, and without it the release is the
 * game's.
 */
#include "frontend/dev_options/page_mouse_rule.h"

namespace frontend {

bool PageMouseRule::Takes(const SDL_Event& e, bool over, bool gamePressed) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (pagePressed_) return true;
      if (gamePressed || !over) return false;
      pagePressed_ = true;
      return true;
    case SDL_MOUSEBUTTONUP:
      if (!pagePressed_) return false;
      pagePressed_ = false;
      return true;
    case SDL_MOUSEMOTION:
      if (pagePressed_) return true;
      return !gamePressed && over;
    case SDL_MOUSEWHEEL:
      return pagePressed_ || (!gamePressed && over);
    default:
      return false;
  }
}

}  // namespace frontend
