/*
 * Converts between screen pixels and canvas units, picks the sorting order and reports layout
 * changes to the UI system. The scale comes from the outermost canvas above, so a nested canvas's
 * own scale settings have no effect while it is nested. Enabling registers the canvas and lets a
 * root one drive its RectTransform; disabling undoes both.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::Changed() { UISystem::Of(GetEngine()).MarkLayoutDirty(); }

void Canvas::SetSortingOrder(int order) { sortingOrder_ = order; }

void Canvas::SetOverrideSorting(bool on) { overrideSorting_ = on; }

void Canvas::SetScaleMode(CanvasScaleMode mode) {
  scaleMode_ = mode;
  Changed();
}

bool Canvas::SetReferenceResolution(glm::vec2 resolution) {
  // ScaleFactor divides by both sides, so zero must not get in; the negated test also catches NaN.
  if (!(resolution.x > 0 && resolution.y > 0) || !std::isfinite(resolution.x) || !std::isfinite(resolution.y)) {
    Log::Warning("ui", "Canvas reference resolution must be positive; keeping the previous one");
    return false;
  }
  referenceResolution_ = resolution;
  Changed();
  return true;
}

void Canvas::SetMatchMode(ScreenMatchMode mode) {
  matchMode_ = mode;
  Changed();
}

void Canvas::SetMatchWidthOrHeight(float match) {
  // A NaN or infinite value keeps the old match; finite ones are clamped to 0..1.
  match_ = std::isfinite(match) ? std::clamp(match, 0.f, 1.f) : match_;
  Changed();
}

bool Canvas::SetConstantScaleFactor(float scale) {
  if (!(scale > 0) || !std::isfinite(scale)) {
    Log::Warning("ui", "Canvas scale factor must be positive; keeping the previous one");
    return false;
  }
  constantScale_ = scale;
  Changed();
  return true;
}

float Canvas::ScaleFactor() const {
  // Recurses once at most, since the outermost canvas has none above it.
  if (!IsRootCanvas()) return RootCanvas()->ScaleFactor();
  if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return constantScale_;
  const Screen& screen = Screen::Of(GetEngine());
  const float w = static_cast<float>(screen.Width()) / referenceResolution_.x;
  const float h = static_cast<float>(screen.Height()) / referenceResolution_.y;
  switch (matchMode_) {
    // With w = 2, h = 0.5 and match 0.5 the logs 1 and -1 average to 0, giving scale 1; a plain
    // average would give 1.25.
    case ScreenMatchMode::MatchWidthOrHeight:
      // Blending in log space keeps a 2x wider and a 2x narrower window symmetric.
      return std::exp2(std::log2(w) * (1.f - match_) + std::log2(h) * match_);
    // For an 800x600 reference on a 1600x600 screen, w = 2 and h = 1. Expand takes 1, a 1600x600
    // canvas that holds the whole reference; Shrink takes 2, an 800x300 canvas that never exceeds
    // it.
    case ScreenMatchMode::Expand:
      return std::min(w, h);
    case ScreenMatchMode::Shrink:
      return std::max(w, h);
  }
  return 1.f;
}

glm::vec2 Canvas::CanvasSize() const {
  const Canvas* root = RootCanvas();
  return Screen::Of(GetEngine()).Size() / root->ScaleFactor();
}

engine::Rect Canvas::CanvasBounds() const {
  const glm::vec2 size = CanvasSize();
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

bool Canvas::IsRootCanvas() const {
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (t->GetGameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

Canvas* Canvas::RootCanvas() const {
  const Canvas* found = this;
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    // No early exit: later hits overwrite earlier ones, so the outermost canvas wins.
    if (auto* c = t->GetGameObject().GetComponent<Canvas>()) found = c;
  }
  return const_cast<Canvas*>(found);
}

int Canvas::EffectiveSortingOrder() const {
  if (IsRootCanvas() || overrideSorting_) return sortingOrder_;
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (auto* c = t->GetGameObject().GetComponent<Canvas>()) {
      // The nearest sorting root above decides, not the outermost canvas.
      if (c->IsSortingRoot()) return c->sortingOrder_;
    }
  }
  return sortingOrder_;
}

glm::vec2 Canvas::ScreenToCanvasPoint(glm::vec2 screenPoint) const {
  const glm::vec2 screen = Screen::Of(GetEngine()).Size();
  // On an 800x600 screen at scale 2, pixel (600, 300) becomes (100, 0): the origin is the screen
  // centre.
  return (screenPoint - screen * 0.5f) / ScaleFactor();
}

glm::vec2 Canvas::CanvasToScreenPoint(glm::vec2 canvasPoint) const {
  const glm::vec2 screen = Screen::Of(GetEngine()).Size();
  return canvasPoint * ScaleFactor() + screen * 0.5f;
}

void Canvas::ForceUpdateCanvases(Engine& engine) { UISystem::Of(engine).ForceUpdateCanvases(); }

void Canvas::RefreshDriving() {
  RectTransform& rt = RectTransformOf(GetGameObject());
  // This is stored, not worked out on demand, so it must be refreshed when the canvas gains or
  // loses a canvas above it.
  rt.drivingCanvas_ = IsActiveAndEnabled() && IsRootCanvas() ? this : nullptr;
  if (rt.drivingCanvas_) {
    // Its local space is canvas space: UI Transform positions then read in canvas units.
    Transform& t = GetTransform();
    t.SetLocalPosition(glm::vec3(0.f));
    t.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    t.SetLocalScale(glm::vec3(1.f));
  }
}

void Canvas::Awake() { RectTransformOf(GetGameObject()); }

void Canvas::OnEnable() {
  auto& ui = UISystem::Of(GetEngine());
  ui.AddCanvas(*this);
  RefreshDriving();
  ui.MarkLayoutDirty();
}

void Canvas::OnDisable() {
  auto& ui = UISystem::Of(GetEngine());
  ui.RemoveCanvas(*this);
  if (auto* rt = GetGameObject().GetComponent<RectTransform>()) {
    // Only its own claim is cleared, never that of another canvas.
    if (rt->drivingCanvas_ == this) rt->drivingCanvas_ = nullptr;
  }
  ui.MarkLayoutDirty();
}

}  // namespace engine
