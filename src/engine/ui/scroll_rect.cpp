/*
 * Moves a content rectangle inside a viewport in answer to drags, the wheel, code and its own
 * glide. Drags, wheel steps, glides and both position setters end in MoveContent, which applies
 * the enabled axes, puts the content back in bounds and tells the listeners. Bounds are measured
 * afresh in the viewport's local space, so nothing goes stale when a rectangle is resized. A drag
 * leaves its speed in velocity_, which LateUpdate measures while the drag lasts and spends as a
 * glide afterwards.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
constexpr float MIN_SPEED = 1.f;  // canvas units per second; slower glides stop
}

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return GetGameObject().GetComponent<RectTransform>();
}

// NaN or infinity leaves the old rate in place. The upper limit of 1 matters because the rate is
// raised to the power of the frame time: anything larger would make a glide speed up.
void ScrollRect::SetDecelerationRate(float rate) {
  decelerationRate_ = std::isfinite(rate) ? std::clamp(rate, 0.f, 1.f) : decelerationRate_;
}

engine::Rect ScrollRect::ViewBounds() const {
  RectTransform* v = Viewport();
  return v ? v->Rect() : engine::Rect{};
}

engine::Rect ScrollRect::ContentBounds() const {
  RectTransform* v = Viewport();
  RectTransform* c = Content();
  if (!v || !c) return {};
  // Starts inside out, so the first corner sets both ends. Taking the extremes of all the corners
  // gives an upright box even when the content is rotated against the viewport.
  glm::vec2 lo{INFINITY}, hi{-INFINITY};
  for (const glm::vec2& corner : c->GetWorldCorners()) {
    glm::vec2 local;
    if (!v->CanvasToLocalPoint(corner, local)) return {};
    lo = glm::min(lo, local);
    hi = glm::max(hi, local);
  }
  return engine::Rect::MinMax(lo, hi);
}

// Works from where the content is now, so MoveContent must place it first and ask afterwards. Axes
// that are switched off report 0.
glm::vec2 ScrollRect::ClampOffset() const {
  if (movement_ == MovementType::Unrestricted) return glm::vec2(0.f);
  const engine::Rect view = ViewBounds();
  const engine::Rect content = ContentBounds();
  glm::vec2 offset{0.f};
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !horizontal_ : !vertical_) continue;
    const float viewMin = view.Min()[a], viewMax = view.Max()[a];
    const float min = content.Min()[a], max = content.Max()[a];
    // With a view of 0..100 and content at 10..70, the vertical offset is 100 - 70 = 30, which
    // brings the content's top to the view's top.
    if (max - min <= viewMax - viewMin) {
      // Shorter than the view: pinned to the top (vertical) or the left (horizontal).
      offset[a] = a == 1 ? viewMax - max : viewMin - min;
    } else if (min > viewMin) {
      // A gap at the left or bottom: with a view of 0..100 and content at 20..220, the offset is
      // -20.
      offset[a] = viewMin - min;
    } else if (max < viewMax) {
      offset[a] = viewMax - max;
    }
  }
  return offset;
}

// An axis that is off keeps its present coordinate whatever the caller asks for.
void ScrollRect::MoveContent(glm::vec2 position, bool notify) {
  RectTransform* c = Content();
  if (!c) return;
  const glm::vec2 before = c->AnchoredPosition();
  glm::vec2 target = before;
  if (horizontal_) target.x = position.x;
  if (vertical_) target.y = position.y;
  c->SetAnchoredPosition(target);
  const glm::vec2 offset = ClampOffset();
  if (offset != glm::vec2(0.f)) {
    // Content is normally a direct child of the viewport: offsets in both spaces are the same.
    c->SetAnchoredPosition(target + offset);
    // Reaching an edge ends the glide on that axis only; the other axis keeps its speed.
    for (int a = 0; a < 2; ++a) {
      if (offset[a] != 0) velocity_[a] = 0;
    }
  }
  // Compared after clamping, so pushing against an edge the content already touches raises no
  // event.
  if (notify && c->AnchoredPosition() != before) onValueChanged_.Invoke(NormalizedPosition());
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) { MoveContent(position, true); }

// The share of the hidden length that lies before the view's lower end: with a view of 0..100 and
// content at -50..250, 200 units are hidden and the result is 50 / 200 = 0.25.
glm::vec2 ScrollRect::NormalizedPosition() const {
  const engine::Rect view = ViewBounds();
  const engine::Rect content = ContentBounds();
  glm::vec2 n{0.f};
  for (int a = 0; a < 2; ++a) {
    const float hidden = content.Size()[a] - view.Size()[a];
    // Nothing is hidden on this axis, so the division is skipped and the answer is one end or the
    // other.
    if (hidden <= 0) {
      n[a] = view.Min()[a] > content.Min()[a] ? 1.f : 0.f;
    } else {
      n[a] = std::clamp((view.Min()[a] - content.Min()[a]) / hidden, 0.f, 1.f);
    }
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 n) {
  RectTransform* c = Content();
  if (!c || std::isnan(n.x) || std::isnan(n.y)) return;
  const engine::Rect view = ViewBounds();
  const engine::Rect content = ContentBounds();
  glm::vec2 position = c->AnchoredPosition();
  for (int a = 0; a < 2; ++a) {
    const float hidden = content.Size()[a] - view.Size()[a];
    // Inverts NormalizedPosition: with 200 units hidden and n = 0.25, the content's lower end
    // belongs 50 below the view's. The anchored position is then shifted by the difference from
    // where that end is now. Content that fits has its hidden length raised to 0, and
    // MoveContent's clamping settles where it goes.
    const float wantMin = view.Min()[a] - std::clamp(n[a], 0.f, 1.f) * std::max(0.f, hidden);
    position[a] += wantMin - content.Min()[a];
  }
  // Otherwise a glide still running would carry the content away from the requested position on
  // the next LateUpdate.
  StopMovement();
  MoveContent(position, true);
}

void ScrollRect::SetHorizontalNormalizedPosition(float n) { SetNormalizedPosition({n, NormalizedPosition().y}); }

void ScrollRect::SetVerticalNormalizedPosition(float n) { SetNormalizedPosition({NormalizedPosition().x, n}); }

// Fails when there is no viewport, no root canvas or no valid conversion; callers then ignore the
// event.
bool ScrollRect::PointerToLocal(const PointerEventData& e, glm::vec2& local) const {
  RectTransform* v = Viewport();
  Canvas* canvas = v ? v->RootCanvas() : nullptr;
  return canvas && v->CanvasToLocalPoint(canvas->ScreenToCanvasPoint(e.position), local);
}

// Pressing on gliding content halts it at once, before it is known whether a drag will follow.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { StopMovement(); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* c = Content();
  // From where the finger went down, so the content stays under it past the drag threshold.
  PointerEventData start = e;
  start.position = e.pressPosition;
  if (!c || !IsActiveAndEnabled() || !PointerToLocal(start, pointerStartLocal_)) return;
  contentStartPosition_ = c->AnchoredPosition();
  dragging_ = true;
  // The first LateUpdate of the drag then only records a position, so movement from before the
  // drag is not taken for speed.
  hasPrevious_ = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  glm::vec2 local;
  if (!dragging_ || !IsActiveAndEnabled() || !PointerToLocal(e, local)) return;
  // Uses the whole travel since the press, not the step since the last event. Clamping therefore
  // adds no drift: a finger that went 50 units past an edge must come back those 50 before the
  // content moves again.
  MoveContent(contentStartPosition_ + (local - pointerStartLocal_), true);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  RectTransform* c = Content();
  if (!c || !IsActiveAndEnabled()) return;
  glm::vec2 delta = e.scrollDelta;
  // A wheel turned away from the player shows what is above: the content moves down.
  delta.y = -delta.y;
  // When just one axis is enabled, a wheel that reports only the other axis still scrolls. For a
  // horizontal view, a step of y = 1 becomes -1 above and then x = 1, so at a sensitivity of 40
  // the content moves 40 units right.
  if (vertical_ && !horizontal_ && delta.y == 0) delta.y = -delta.x;
  if (horizontal_ && !vertical_ && delta.x == 0) delta.x = -delta.y;
  StopMovement();
  MoveContent(c->AnchoredPosition() + delta * scrollSensitivity_, true);
}

// Runs on unscaled time, so a glide goes on while game time is slowed or stopped.
void ScrollRect::LateUpdate() {
  RectTransform* c = Content();
  if (!c) return;
  const float dt = GetEngine().GetTime().UnscaledDeltaTime();
  const glm::vec2 position = c->AnchoredPosition();
  if (dragging_) {
    if (hasPrevious_ && dt > 0) {
      const glm::vec2 measured = (position - previousPosition_) / dt;
      // Blends towards the measured speed to smooth out uneven frames: a frame of 0.02 s takes
      // over 20% of the difference, one of 0.1 s or longer takes all of it.
      velocity_ += (measured - velocity_) * std::min(1.f, dt * 10.f);
    }
  } else if (inertia_ && dt > 0 && velocity_ != glm::vec2(0.f)) {
    // The power makes the slowdown independent of frame rate: at 0.135, a speed of 1000 falls to
    // 135 after one second however many frames that took. A rate of 0 stops at once, and 1 never
    // slows.
    velocity_ *= std::pow(decelerationRate_, dt);
    if (std::abs(velocity_.x) < MIN_SPEED) velocity_.x = 0;
    if (std::abs(velocity_.y) < MIN_SPEED) velocity_.y = 0;
    MoveContent(position + velocity_ * dt, true);
  } else if (!inertia_) {
    velocity_ = glm::vec2(0.f);
  }
  // Read again after MoveContent, which may have moved or clamped the content in this call.
  previousPosition_ = c->AnchoredPosition();
  hasPrevious_ = true;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  StopMovement();
}

}  // namespace engine
