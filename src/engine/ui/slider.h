#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle (its anchors follow the
// value) and a handle, and set by pressing or dragging along it while interactable. The value is
// always inside [min, max] and, with whole numbers, rounded to the nearest integer; listeners hear
// each change (not a set to the same value).
#include <cstdint>

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class SliderDirection : std::uint8_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  float MinValue() const { return min_; }
  void SetMinValue(float v);
  float MaxValue() const { return max_; }
  void SetMaxValue(float v);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);
  float Value() const { return value_; }
  // Not a number is refused with a warning.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0 at the minimum, 1 at the maximum (0 when they are equal).
  float NormalizedValue() const;
  void SetNormalizedValue(float n);
  UIEvent<float>& OnValueChanged() { return onValueChanged_; }

  SliderDirection Direction() const { return direction_; }
  void SetDirection(SliderDirection d);
  RectTransform* FillRect() const { return fill_.Get(); }
  void SetFillRect(RectTransform* rect);
  RectTransform* HandleRect() const { return handle_.Get(); }
  void SetHandleRect(RectTransform* rect);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData&) override {}
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  void SetFromPointer(const PointerEventData& e);

  float min_ = 0.f;
  float max_ = 1.f;
  bool wholeNumbers_ = false;
  float value_ = 0.f;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Handle<RectTransform> fill_;
  Handle<RectTransform> handle_;
  UIEvent<float> onValueChanged_;
};

}  // namespace engine
