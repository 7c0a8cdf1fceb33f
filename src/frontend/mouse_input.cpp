/*
 * Turns SDL mouse events into pointer and scroll calls on the engine's EventSystem. The down_ flag
 * ties the calls together: an accepted press sets it, and a release or Cancel is passed on only
 * while it is set.
 */
#include "frontend/mouse_input.h"

#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

#include "engine/ui/event_system.h"
#include "engine/ui/screen.h"

namespace frontend {

bool MouseInput::Handle(const SDL_Event& e, engine::Engine& engine) {
  auto& events = engine::EventSystem::Of(engine);
  const auto& screen = engine::Screen::Of(engine);
  auto point = [&](int x, int y) { return screen.WindowToScreenPoint({static_cast<float>(x), static_cast<float>(y)}); };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID || down_) return false;
      down_ = true;
      events.PointerDown(point(e.button.x, e.button.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      // Drops a release whose press was not accepted, or whose press Cancel has already ended.
      if (e.button.button != SDL_BUTTON_LEFT || !down_) return false;
      down_ = false;
      events.PointerUp(point(e.button.x, e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      events.PointerMove(point(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // The wheel event has no position: the pointer is where the mouse last moved.
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      // A flipped wheel reports negated amounts, so multiplying by -1 restores them: y = -1
      // becomes 1.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      events.Scroll(point(x, y), {static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
      return true;
    }
    default:
      return false;
  }
}

void MouseInput::Cancel(engine::Engine& engine) {
  if (!down_) return;
  // Cleared so that the button-up still to come is ignored.
  down_ = false;
  engine::EventSystem::Of(engine).CancelPointer();
}

}  // namespace frontend
