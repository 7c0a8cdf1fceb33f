/*
 * Resizes an object to the layout sizes its content reports, one axis per call to Fit. The setters
 * and enable hooks only mark the layout dirty; the resizing happens when Fit is called.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/engine.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
  horizontal_ = mode;
  UISystem::Of(GetEngine()).MarkLayoutDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
  vertical_ = mode;
  UISystem::Of(GetEngine()).MarkLayoutDirty();
}

void ContentSizeFitter::Fit(Axis axis) {
  const FitMode mode = axis == Axis::Horizontal ? horizontal_ : vertical_;
  if (mode == FitMode::Unconstrained) return;
  RectTransform& rt = RectTransformOf(GetGameObject());
  const LayoutSizes s = GetLayoutSizes(rt, axis);
  // Unconstrained has already returned, so whatever is not MinSize here is PreferredSize.
  rt.SetSizeWithCurrentAnchors(axis, mode == FitMode::MinSize ? s.min : s.preferred);
}

void ContentSizeFitter::OnEnable() { UISystem::Of(GetEngine()).MarkLayoutDirty(); }

void ContentSizeFitter::OnDisable() { UISystem::Of(GetEngine()).MarkLayoutDirty(); }

}  // namespace engine
