#pragma once
// Which mouse events belong to the developer options page rather than to the game under it. The
// page's own judgement (ImGui's "wants the mouse") is a frame old when an event arrives: a pointer
// that jumps onto the page and clicks within one frame would reach the game's buttons under it. So
// the page's rectangle as last drawn counts too, and a press keeps its owner to its release.
//
// - A press over the page is the page's, with every move and the release that follow, wherever
//   they happen. A press the game holds stays the game's, moves and release included.
// - Without a press, moves and the wheel over the page are the page's (the game sees no hover
//   through it); elsewhere they are the game's.
#include <SDL2/SDL_events.h>

namespace frontend {

struct PageRect {
  float x = 0, y = 0, width = 0, height = 0;  // window pixels, origin top left
  bool Contains(float px, float py) const {
    return width > 0 && height > 0 && px >= x && py >= y && px < x + width && py < y + height;
  }
};

class PageMouseRule {
 public:
  // `over`: the event's point is on the page (its rectangle, or ImGui says so); `gamePressed`: the
  // game holds a press. True when the game must not see the event.
  bool Takes(const SDL_Event& e, bool over, bool gamePressed);
  bool PagePressed() const { return pagePressed_; }
  // The page closed: a press it held ends with it.
  void Reset() { pagePressed_ = false; }

 private:
  bool pagePressed_ = false;
};

}  // namespace frontend
