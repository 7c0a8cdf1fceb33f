/*
 * Holds the colour, hit test and layout notices that drawn UI components share. Enabling or
 * disabling one marks the layout dirty, while a colour change does not.
 */
#include "engine/ui/graphic.h"

#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Graphic::SetColor(const glm::vec4& color) { color_ = color; }

glm::vec4 Graphic::EffectiveColor() const {
  glm::vec4 c = color_ * tint_;
  // Only alpha is inherited: a colour alpha of 0.8, a tint of 0.5 and a group at 0.5 give 0.2.
  c.a *= CanvasGroup::InheritedAlpha(GetGameObject());
  return c;
}

RectTransform& Graphic::GetRectTransform() const { return RectTransformOf(GetGameObject()); }

bool Graphic::Raycast(glm::vec2 canvasPoint) const { return GetRectTransform().ContainsCanvasPoint(canvasPoint); }

void Graphic::LayoutChanged() const { UISystem::Of(GetEngine()).MarkLayoutDirty(); }

// Called for its effect of giving the object a RectTransform; the result is not needed.
void Graphic::Awake() { RectTransformOf(GetGameObject()); }

void Graphic::OnEnable() { LayoutChanged(); }

void Graphic::OnDisable() { LayoutChanged(); }

}  // namespace engine
