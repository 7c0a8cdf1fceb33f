/*
 * Walks from an object up through its parents and applies each enabled mask that has a
 * RectTransform, either to test a point or to build the shared clip area.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool RectMask2D::PassesMasks(const GameObject& go, glm::vec2 canvasPoint) {
  for (const Transform* t = &go.GetTransform(); t; t = t->Parent()) {
    GameObject& g = t->GetGameObject();
    auto* mask = g.GetComponent<RectMask2D>();
    if (!mask || !mask->Enabled()) continue;
    if (auto* rt = g.GetComponent<RectTransform>()) {
      // One failing mask is enough to reject the point, so the walk stops there.
      if (!rt->CanvasRect().Contains(canvasPoint)) return false;
    }
  }
  return true;
}

engine::Rect RectMask2D::ClipRect(const GameObject& go, bool& clipped) {
  clipped = false;
  engine::Rect clip;
  for (const Transform* t = &go.GetTransform(); t; t = t->Parent()) {
    GameObject& g = t->GetGameObject();
    auto* mask = g.GetComponent<RectMask2D>();
    if (!mask || !mask->Enabled()) continue;
    auto* rt = g.GetComponent<RectTransform>();
    if (!rt) continue;
    const engine::Rect r = rt->CanvasRect();
    // The first mask's rectangle is taken as it is; intersecting it with the empty starting
    // rectangle would leave no area.
    clip = clipped ? clip.Intersection(r) : r;
    clipped = true;
  }
  return clip;
}

}  // namespace engine
