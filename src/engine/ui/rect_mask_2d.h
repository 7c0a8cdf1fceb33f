#pragma once
// Clips its object's subtree to its rectangle: nothing outside it is drawn or hit (a scroll
// view's viewport). Clipping uses the axis-aligned bounds of the rectangle in canvas units.
#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/ui/rect.h"

namespace engine {

class GameObject;

class RectMask2D : public Component {
 public:
  // Whether a canvas point survives every enabled mask at and above the object.
  static bool PassesMasks(const GameObject& go, glm::vec2 canvasPoint);
  // The visible area left by the masks at and above the object; `clipped` is false when there
  // are none (the result is then meaningless).
  static engine::Rect ClipRect(const GameObject& go, bool& clipped);
};

}  // namespace engine
