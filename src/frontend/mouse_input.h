#pragma once
// The mouse as the player's finger: the left button presses, moves drag, the wheel scrolls; other
// buttons and SDL's mouse events synthesised from touches are ignored (a touch screen would
// otherwise press twice). Window coordinates (origin top left) become screen points through the
// engine's Screen before they reach its EventSystem.
#include <SDL2/SDL_events.h>

namespace engine { class Engine; }

namespace frontend {

class MouseInput {
 public:
  // Returns whether the event was a mouse event it used.
  bool Handle(const SDL_Event& e, engine::Engine& engine);
  // Ends a press without a click (focus lost, window minimised).
  void Cancel(engine::Engine& engine);
  bool Down() const { return down_; }

 private:
  bool down_ = false;
};

}  // namespace frontend
