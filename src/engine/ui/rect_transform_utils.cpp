/*
 * Converts between edge insets and a rectangle's offsets, and between screen points, canvas units
 * and local space. The conversions build on each other: a containment test goes from the screen to
 * root canvas units and then to local space, while finding the centre on screen goes the other
 * way. They return false when there is no root canvas, and the output point must not be used then.
 */
#include "engine/ui/rect_transform_utils.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void RectTransformUtils::SetLeft(RectTransform& rt, float left) { rt.SetOffsetMin({left, rt.OffsetMin().y}); }

// The sign flips because a positive maximum offset points outwards: a right inset of 10 is stored
// as -10. The y part is read back and written unchanged.
void RectTransformUtils::SetRight(RectTransform& rt, float right) { rt.SetOffsetMax({-right, rt.OffsetMax().y}); }

void RectTransformUtils::SetTop(RectTransform& rt, float top) { rt.SetOffsetMax({rt.OffsetMax().x, -top}); }

void RectTransformUtils::SetBottom(RectTransform& rt, float bottom) { rt.SetOffsetMin({rt.OffsetMin().x, bottom}); }

float RectTransformUtils::GetLeft(const RectTransform& rt) { return rt.OffsetMin().x; }

float RectTransformUtils::GetRight(const RectTransform& rt) { return -rt.OffsetMax().x; }

float RectTransformUtils::GetTop(const RectTransform& rt) { return -rt.OffsetMax().y; }

float RectTransformUtils::GetBottom(const RectTransform& rt) { return rt.OffsetMin().y; }

bool RectTransformUtils::ScreenPointToWorldPointInRectangle(const RectTransform& rt, glm::vec2 screenPoint,
                                                            glm::vec2& world) {
  Canvas* canvas = rt.RootCanvas();
  if (!canvas) return false;
  world = canvas->ScreenToCanvasPoint(screenPoint);
  return true;
}

bool RectTransformUtils::ScreenPointToLocalPointInRectangle(const RectTransform& rt, glm::vec2 screenPoint,
                                                            glm::vec2& local) {
  glm::vec2 world;
  // The && keeps the uninitialised world point from being read when there is no canvas. A
  // degenerate rectangle also gives false here.
  return ScreenPointToWorldPointInRectangle(rt, screenPoint, world) && rt.CanvasToLocalPoint(world, local);
}

bool RectTransformUtils::RectangleContainsScreenPoint(const RectTransform& rt, glm::vec2 screenPoint) {
  glm::vec2 local;
  return ScreenPointToLocalPointInRectangle(rt, screenPoint, local) && rt.Rect().Contains(local);
}

bool RectTransformUtils::WorldToScreenPoint(const RectTransform& rt, glm::vec2 world, glm::vec2& screenPoint) {
  Canvas* canvas = rt.RootCanvas();
  if (!canvas) return false;
  screenPoint = canvas->CanvasToScreenPoint(world);
  return true;
}

bool RectTransformUtils::CenterOnScreen(const RectTransform& rt, glm::vec2& screenPoint) {
  return WorldToScreenPoint(rt, rt.CanvasCenter(), screenPoint);
}

}  // namespace engine
