#pragma once
// The window the UI is shown in, as the frontend reports it (one per engine:
// Engine::Current().Service<Screen>()). Headless runs keep the default portrait window.
//
// Screen points are pixels with the origin at the bottom left and y up, the convention of the
// camera's screen coordinates; the frontend turns its window coordinates (origin top left, y down)
// into screen points with WindowToScreenPoint before feeding the EventSystem.
#include <glm/vec2.hpp>

namespace engine {

class Engine;

class Screen {
 public:
  static constexpr int DEFAULT_WIDTH = 540;
  static constexpr int DEFAULT_HEIGHT = 960;

  static Screen& Of(Engine& engine);
  static Screen& Current();

  int Width() const { return width_; }
  int Height() const { return height_; }
  glm::vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // A size that is not positive (a minimised window) is refused with a warning; the last size stays.
  bool SetSize(int width, int height);
  // Bumped on every accepted change, so layouts know when to follow.
  unsigned Generation() const { return generation_; }

  glm::vec2 WindowToScreenPoint(glm::vec2 windowPixel) const {
    return {windowPixel.x, static_cast<float>(height_) - windowPixel.y};
  }
  glm::vec2 ScreenToWindowPoint(glm::vec2 screenPoint) const {
    return {screenPoint.x, static_cast<float>(height_) - screenPoint.y};
  }

 private:
  int width_ = DEFAULT_WIDTH;
  int height_ = DEFAULT_HEIGHT;
  unsigned generation_ = 0;
};

}  // namespace engine
