/*
 * Turns anchors, pivot, anchoredPosition and sizeDelta into a rectangle and keeps the x and y of
 * the object's Transform in step with it. Sizes are worked out on demand by walking up the
 * parents, while positions are cached in the Transform, and Sync reconciles the two in both
 * directions. Setters therefore sync first, store the new value, then call Changed to push it to
 * this Transform or the whole subtree. The canvas-space queries build on CanvasMatrix, which syncs
 * each rectangle it passes on the way up to the root canvas.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {

// The product applies scale first, then rotation, then translation, so the offset itself is
// neither scaled nor rotated by this Transform.
glm::mat4 LocalMatrixOf(const Transform& t) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), t.LocalPosition());
  m *= glm::mat4_cast(t.LocalRotation());
  return glm::scale(m, t.LocalScale());
}

GameObject& CreateUIObject(std::string name, Transform& parent) {
  GameObject& go = parent.GetGameObject().GetEngine().CreateGameObject(std::move(name), parent);
  RectTransformOf(go);
  return go;
}

GameObject& CreateUIObject(std::string name, Transform& parent, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                           glm::vec2 size) {
  GameObject& go = CreateUIObject(std::move(name), parent);
  RectTransform& rt = RectTransformOf(go);
  // Both anchors are the same point, so the parent's size adds nothing and sizeDelta is the full
  // size.
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot(pivot);
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return go;
}

GameObject& CreateStretchedUIObject(std::string name, Transform& parent) {
  GameObject& go = CreateUIObject(std::move(name), parent);
  RectTransform& rt = RectTransformOf(go);
  // A new rectangle has a sizeDelta of 100, which would overhang the parent. Zeroing both offsets
  // brings sizeDelta and anchoredPosition to 0: along an axis with pivot 0.5 the first call gives
  // 50 and 25, the second 0 and 0.
  rt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  rt.SetOffsetMin({0.f, 0.f});
  rt.SetOffsetMax({0.f, 0.f});
  return go;
}

RectTransform& RectTransformOf(GameObject& go) {
  if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
  return *go.AddComponent<RectTransform>();
}

// --- settings ---------------------------------------------------------------------------------

void RectTransform::Changed(bool sizeChanged) {
  // A move alone changes no size: only its own Transform follows (scrolling stays cheap).
  if (sizeChanged) {
    UISystem::Of(GetEngine()).MarkLayoutDirty();
    // Children measure their anchors from this rectangle, so their Transforms must be rewritten
    // along with its own.
    SyncSubtree();
  } else {
    Sync();
  }
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
  // Takes over a pending Transform move while the old anchors still match lastWritten_. The Sync
  // in Changed then sees no move and only shifts the reference point.
  Sync();
  if (v == anchorMin_) return;
  anchorMin_ = v;
  Changed(true);
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
  Sync();
  if (v == anchorMax_) return;
  anchorMax_ = v;
  Changed(true);
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  Sync();
  if (min == anchorMin_ && max == anchorMax_) return;
  anchorMin_ = min;
  anchorMax_ = max;
  Changed(true);
}

// anchoredPosition is kept, so the rectangle shifts around its pivot: at size 100 with coinciding
// anchors, going from pivot x 0.5 to 0 moves it 50 to the right.
void RectTransform::SetPivot(glm::vec2 v) {
  Sync();
  if (v == pivot_) return;
  pivot_ = v;
  Changed(true);
}

glm::vec2 RectTransform::AnchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
  Sync();
  if (v == anchoredPosition_) return;
  anchoredPosition_ = v;
  Changed(false);
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
  Sync();
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  Changed(true);
}

glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }

glm::vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (glm::vec2(1.f) - pivot_); }

// Moves the lower-left corner and leaves the upper-right one in place. With sizeDelta 100, pivot
// 0.5 and position 0, raising the offset from -50 to 0 gives sizeDelta 50 and position 25, so
// OffsetMax stays 50. OffsetMin syncs first, through AnchoredPosition.
void RectTransform::SetOffsetMin(glm::vec2 v) {
  const glm::vec2 offset = v - OffsetMin();
  if (offset == glm::vec2(0.f)) return;
  sizeDelta_ -= offset;
  anchoredPosition_ += offset * (glm::vec2(1.f) - pivot_);
  Changed(true);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  const glm::vec2 offset = v - OffsetMax();
  if (offset == glm::vec2(0.f)) return;
  sizeDelta_ += offset;
  anchoredPosition_ += offset * pivot_;
  Changed(true);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Sync();
  const int a = static_cast<int>(axis);
  // The anchors' span already supplies part of the size: in a parent 400 wide with anchors 0 and
  // 1, asking for 300 stores a sizeDelta of -100.
  const float span = ParentSize()[a] * (anchorMax_[a] - anchorMin_[a]);
  if (sizeDelta_[a] == size - span) return;
  sizeDelta_[a] = size - span;
  Changed(true);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  Sync();
  const int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool fromMax = edge == Edge::Top || edge == Edge::Right;
  const float anchor = fromMax ? 1.f : 0.f;
  // Positions are measured to the pivot, and inward from a right or top edge is negative. Right
  // edge, inset 10, size 50, pivot 0.5 gives -35, which puts the right side at -10.
  const float position = fromMax ? -inset - size * (1.f - pivot_[a]) : inset + size * pivot_[a];
  if (anchorMin_[a] == anchor && anchorMax_[a] == anchor && sizeDelta_[a] == size && anchoredPosition_[a] == position) {
    return;
  }
  anchorMin_[a] = anchor;
  anchorMax_[a] = anchor;
  sizeDelta_[a] = size;
  anchoredPosition_[a] = position;
  Changed(true);
}

// --- geometry ---------------------------------------------------------------------------------

RectTransform* RectTransform::ParentRectTransform() const {
  Transform* p = GetTransform().Parent();
  return p ? p->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

// Without a parent RectTransform the result is an empty rectangle at the origin, so the size is
// sizeDelta alone and anchors have no effect.
engine::Rect RectTransform::ParentRect() const {
  RectTransform* p = ParentRectTransform();
  return p ? p->Rect() : engine::Rect{};
}

glm::vec2 RectTransform::ParentSize() const { return ParentRect().Size(); }

engine::Rect RectTransform::Rect() const {
  // A root canvas takes its size from the Canvas and is centred on the origin whatever its pivot.
  if (drivingCanvas_) {
    const glm::vec2 size = drivingCanvas_->CanvasSize();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  }
  const glm::vec2 size = Size();
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::Size() const {
  if (drivingCanvas_) return drivingCanvas_->CanvasSize();
  return ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

// The point in the parent's local space that anchoredPosition counts from: the own pivot's
// fraction of the way between the anchors. For a parent spanning -100 to 100, anchors 0 and 1 and
// pivot 0.25 give -50.
glm::vec2 RectTransform::AnchorReference() const {
  const engine::Rect parent = ParentRect();
  return parent.Min() + parent.Size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::Sync() const {
  if (drivingCanvas_) return;
  Transform& t = GetTransform();
  const glm::vec3 lp = t.LocalPosition();
  if (synced_) {
    // A difference from the last written value means someone moved the Transform. With reference
    // 20 and position 10 it was written as 30; a move to 45 makes the position 25, and nothing
    // needs writing back. Before the first sync there is no value to compare with, so the
    // Transform's x and y are overwritten instead.
    anchoredPosition_ += glm::vec2(lp.x, lp.y) - lastWritten_;
  }
  const glm::vec2 want = AnchorReference() + anchoredPosition_;
  // z belongs to the Transform and is passed through unchanged.
  if (want.x != lp.x || want.y != lp.y) t.SetLocalPosition({want.x, want.y, lp.z});
  lastWritten_ = want;
  synced_ = true;
}

void RectTransform::SyncSubtree() const {
  Sync();
  for (Transform* child : GetTransform().Children()) {
    // The descent ends at a child without a RectTransform. Rectangles below it see an empty parent
    // rectangle, so they do not depend on this one.
    if (auto* rt = child->GetGameObject().GetComponent<RectTransform>()) rt->SyncSubtree();
  }
}

glm::mat4 RectTransform::CanvasMatrix() const {
  // Up to (not including) the root canvas, whose local space is canvas space.
  glm::mat4 m(1.f);
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    GameObject& go = t->GetGameObject();
    if (auto* rt = go.GetComponent<RectTransform>()) {
      if (rt->drivingCanvas_) break;
      // The Transform may still hold a position from before a layout change, so it is brought up
      // to date before its matrix is read.
      rt->Sync();
    }
    m = LocalMatrixOf(*t) * m;
  }
  return m;
}

std::array<glm::vec2, 4> RectTransform::GetWorldCorners() const {
  const glm::mat4 m = CanvasMatrix();
  const engine::Rect r = Rect();
  const glm::vec2 local[4] = {{r.x, r.y}, {r.x, r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.y}};
  std::array<glm::vec2, 4> out{};
  for (int i = 0; i < 4; ++i) {
    const glm::vec4 p = m * glm::vec4(local[i], 0.f, 1.f);
    out[static_cast<std::size_t>(i)] = {p.x, p.y};
  }
  return out;
}

engine::Rect RectTransform::CanvasRect() const {
  const auto c = GetWorldCorners();
  glm::vec2 lo = c[0], hi = c[0];
  // All four corners are needed because rotation or negative scale can make any of them the
  // extreme one.
  for (const glm::vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return engine::Rect::MinMax(lo, hi);
}

glm::vec2 RectTransform::CanvasCenter() const { return LocalToCanvasPoint(Rect().Center()); }

glm::vec2 RectTransform::LocalToCanvasPoint(glm::vec2 local) const {
  const glm::vec4 p = CanvasMatrix() * glm::vec4(local, 0.f, 1.f);
  return {p.x, p.y};
}

bool RectTransform::CanvasToLocalPoint(glm::vec2 canvasPoint, glm::vec2& local) const {
  const glm::mat4 m = CanvasMatrix();
  // Only the x-y part matters for a flat UI; a zero scale leaves no inverse.
  const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  const float det = a * d - b * c;
  if (det == 0.f || !std::isfinite(det)) return false;
  // Undoes the translation, then applies the inverse of the 2x2 part. With scale 2 and translation
  // (10, 0), canvas point (30, 0) gives q (20, 0), det 4 and local (10, 0).
  const glm::vec2 q = canvasPoint - glm::vec2(m[3][0], m[3][1]);
  local = {(d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det};
  return true;
}

bool RectTransform::ContainsCanvasPoint(glm::vec2 canvasPoint) const {
  glm::vec2 local;
  // The order matters: local has no value unless the conversion succeeds, so a degenerate
  // rectangle contains no point.
  return CanvasToLocalPoint(canvasPoint, local) && Rect().Contains(local);
}

Canvas* RectTransform::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

Canvas* RectTransform::RootCanvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    // The walk goes on after a match, so the last canvas found is the outermost; null when there
    // is none.
    if (auto* c = t->GetGameObject().GetComponent<Canvas>()) found = c;
  }
  return found;
}

std::string RectTransform::Path() const {
  std::string path = GetGameObject().Name();
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    path = t->GetGameObject().Name() + "/" + path;
  }
  return path;
}

void RectTransform::Awake() { Sync(); }

// Layout groups place active children only, so turning this object on or off can move its
// siblings.
void RectTransform::OnEnable() { UISystem::Of(GetEngine()).MarkLayoutDirty(); }

void RectTransform::OnDisable() { UISystem::Of(GetEngine()).MarkLayoutDirty(); }

}  // namespace engine
