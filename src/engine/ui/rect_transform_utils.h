#pragma once
// Helpers on rectangles that the screens use: edge offsets as a layout editor shows them, and
// conversions between screen points (pixels, origin bottom left), canvas units ("world" for UI
// objects) and a rectangle's local space.
#include <glm/vec2.hpp>

namespace engine {

class RectTransform;

class RectTransformUtils {
 public:
  // Left and bottom are the minimum offset; right and top the negated maximum offset, so a
  // stretched rectangle inset by 10 on every side has 10 for all four.
  static void SetLeft(RectTransform& rt, float left);
  static void SetRight(RectTransform& rt, float right);
  static void SetTop(RectTransform& rt, float top);
  static void SetBottom(RectTransform& rt, float bottom);
  static float GetLeft(const RectTransform& rt);
  static float GetRight(const RectTransform& rt);
  static float GetTop(const RectTransform& rt);
  static float GetBottom(const RectTransform& rt);

  // Whether a screen point falls inside the rectangle (false when it is under no canvas).
  static bool RectangleContainsScreenPoint(const RectTransform& rt, glm::vec2 screenPoint);
  // The screen point in the rectangle's local space (pivot at the origin).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, glm::vec2 screenPoint, glm::vec2& local);
  // The screen point in canvas units of the rectangle's root canvas.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rt, glm::vec2 screenPoint, glm::vec2& world);
  // A point in the canvas units of the rectangle's root canvas, on screen.
  static bool WorldToScreenPoint(const RectTransform& rt, glm::vec2 world, glm::vec2& screenPoint);
  // Where the rectangle's centre is on screen.
  static bool CenterOnScreen(const RectTransform& rt, glm::vec2& screenPoint);
};

}  // namespace engine
