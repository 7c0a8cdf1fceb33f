/*
 * Holds the window size that the frontend reports, handing it out through one service per engine.
 */
#include "engine/ui/screen.h"

#include "engine/engine.h"

namespace engine {

Screen& Screen::Of(Engine& engine) { return engine.Service<Screen>(); }

Screen& Screen::Current() { return Of(Engine::Current()); }

bool Screen::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("ui", "Screen size must be positive; keeping " + std::to_string(width_) + "x" +
                           std::to_string(height_));
    return false;
  }
  // A repeated size succeeds without bumping the generation, so layouts are not redone.
  if (width == width_ && height == height_) return true;
  width_ = width;
  height_ = height;
  ++generation_;
  return true;
}

}  // namespace engine
