/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. Value
 * changes, from code, a new range or the pointer, go through Set, which clamps, redraws and then
 * notifies. The pointer path first turns a screen position into a fraction of the track, then into
 * a value. Pressed and disabled looks come from Selectable.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// The ends are sorted first, so a minimum above the maximum still works. With whole numbers,
// 0.5..3.2 narrows to 1..3 and 3.4 gives 3; in 0.2..0.8, which holds no whole number, 0.6 stays
// 0.6.
float Slider::Clamp(float v) const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  // With no whole number inside the range, the range wins over rounding.
  if (wholeNumbers_ && std::ceil(lo) <= std::floor(hi)) {
    lo = std::ceil(lo);
    hi = std::floor(hi);
    v = std::round(v);
  }
  return std::clamp(v, lo, hi);
}

void Slider::Set(float v, bool notify) {
  if (std::isnan(v)) {
    Log::Warning("ui", "Slider value is not a number; keeping " + std::to_string(value_));
    return;
  }
  const float next = Clamp(v);
  const bool changed = next != value_;
  value_ = next;
  // Redrawn even when the value is the same, because a new minimum or maximum moves its place on
  // the track. It comes before the listeners, so they find the value and the visuals up to date.
  UpdateVisuals();
  if (changed && notify) onValueChanged_.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
  if (!std::isfinite(v)) {
    Log::Warning("ui", "Slider minimum must be a finite number");
    return;
  }
  min_ = v;
  // The value is fitted to the new range, and listeners hear of it if it moves: with value 0 and
  // maximum 1, a minimum of 5 makes the range 1..5 and the value 1.
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  if (!std::isfinite(v)) {
    Log::Warning("ui", "Slider maximum must be a finite number");
    return;
  }
  max_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
}

float Slider::NormalizedValue() const {
  // Avoids dividing by zero. A reversed range needs no special case, as both differences change
  // sign: from 10 to 0, the value 4 gives -6 / -10 = 0.6.
  if (min_ == max_) return 0.f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float n) {
  if (std::isnan(n)) {
    Log::Warning("ui", "Slider value is not a number; keeping " + std::to_string(value_));
    return;
  }
  // Set does the rounding: on 0..10 with whole numbers, 0.26 becomes 2.6 and then 3.
  Set(min_ + (max_ - min_) * std::clamp(n, 0.f, 1.f), true);
}

void Slider::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
  fill_.Reset(rect);
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handle_.Reset(rect);
  UpdateVisuals();
}

// Only the anchors along the slider's axis follow the value; across it they span the whole parent.
// At 0.25 the fill covers 0..0.25 with the handle at 0.25, or, reversed, 0.75..1 with the handle
// at 0.75.
void Slider::UpdateVisuals() {
  const float n = NormalizedValue();
  const bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
  const bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  const int a = vertical ? 1 : 0;
  if (RectTransform* fill = fill_.Get()) {
    glm::vec2 lo{0.f}, hi{1.f};
    if (reversed) {
      lo[a] = 1.f - n;
    } else {
      hi[a] = n;
    }
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handle_.Get()) {
    glm::vec2 lo{0.f}, hi{1.f};
    lo[a] = hi[a] = reversed ? 1.f - n : n;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::SetFromPointer(const PointerEventData& e) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  // The track is the parent of the fill (or of the handle), as sliders are usually built.
  RectTransform* track = nullptr;
  // The fill's own rectangle would not do as a track, because its anchors change with the value.
  if (RectTransform* f = fill_.Get()) track = f->ParentRectTransform();
  if (!track) {
    if (RectTransform* h = handle_.Get()) track = h->ParentRectTransform();
  }
  if (!track) track = GetGameObject().GetComponent<RectTransform>();
  if (!track) return;
  Canvas* canvas = track->RootCanvas();
  if (!canvas) return;
  glm::vec2 local;
  if (!track->CanvasToLocalPoint(canvas->ScreenToCanvasPoint(e.position), local)) return;
  const engine::Rect r = track->Rect();
  const bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
  const bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  const float extent = vertical ? r.height : r.width;
  if (extent <= 0) return;
  // Measured from the track's lower end: with r.x = -100 and a width of 200, a local x of 50 gives
  // 0.75, or 0.25 when reversed. A pointer beyond the ends gives a fraction outside 0..1, which
  // SetNormalizedValue clamps.
  float n = vertical ? (local.y - r.y) / extent : (local.x - r.x) / extent;
  if (reversed) n = 1.f - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  // The base goes first, so the pressed state is already in place when value listeners run.
  Selectable::OnPointerDown(e);
  SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e); }

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

}  // namespace engine
