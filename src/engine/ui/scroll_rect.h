#pragma once
// A scroll view: a content rectangle moved inside a viewport (the ScrollRect's own rectangle
// unless set; give it a RectMask2D so rows outside are neither drawn nor hit) by dragging, the
// mouse wheel or code, along the enabled axes. Clamped movement keeps the viewport covered by the
// content (content shorter than the viewport stays at its top / left); Unrestricted lets it go
// anywhere. After a drag the content glides on with inertia, slowed by the deceleration rate
// (the fraction of speed kept per second) in real time.
//
// Normalized position per axis: 0 shows the content's left / bottom end, 1 its right / top end.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class MovementType : std::uint8_t { Unrestricted = 0, Clamped = 2 };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  static constexpr float DEFAULT_DECELERATION_RATE = 0.135f;
  static constexpr float DEFAULT_SCROLL_SENSITIVITY = 40.f;  // canvas units per wheel step

  RectTransform* Content() const { return content_.Get(); }
  void SetContent(RectTransform* content) { content_.Reset(content); }
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* viewport) { viewport_.Reset(viewport); }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  MovementType GetMovementType() const { return movement_; }
  void SetMovementType(MovementType m) { movement_ = m; }
  bool Inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  float DecelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate);  // in [0, 1]
  float ScrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }

  glm::vec2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = glm::vec2(0.f); }
  bool IsDragging() const { return dragging_; }

  glm::vec2 NormalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 n);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float n);
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float n);

  // Moves the content (its anchored position), kept in bounds by the movement type.
  void SetContentAnchoredPosition(glm::vec2 position);
  // The content's and the viewport's bounds in the viewport's local space.
  engine::Rect ContentBounds() const;
  engine::Rect ViewBounds() const;

  // Called with the normalized position whenever the content moves.
  UIEvent<glm::vec2>& OnValueChanged() { return onValueChanged_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool PointerToLocal(const PointerEventData& e, glm::vec2& local) const;
  // How far the content must move (in viewport space) to be back in bounds.
  glm::vec2 ClampOffset() const;
  void MoveContent(glm::vec2 position, bool notify);

  Handle<RectTransform> content_;
  Handle<RectTransform> viewport_;
  bool horizontal_ = false;
  bool vertical_ = true;
  MovementType movement_ = MovementType::Clamped;
  bool inertia_ = true;
  float decelerationRate_ = DEFAULT_DECELERATION_RATE;
  float scrollSensitivity_ = DEFAULT_SCROLL_SENSITIVITY;
  bool dragging_ = false;
  glm::vec2 pointerStartLocal_{0.f};
  glm::vec2 contentStartPosition_{0.f};
  glm::vec2 velocity_{0.f};
  glm::vec2 previousPosition_{0.f};
  bool hasPrevious_ = false;
  UIEvent<glm::vec2> onValueChanged_;
};

}  // namespace engine
