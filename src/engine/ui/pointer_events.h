#pragma once
// What the EventSystem tells UI components about a pointer (a mouse or one finger). A component
// receives an event by deriving from the handler interface; the EventSystem sends it to the first
// object at or above the hit object that has an enabled component handling it.
//
// Press, click and drag, as players expect them:
//   - down: the press handler above the hit object is pressed (OnPointerDown);
//   - up: the pressed object is released (OnPointerUp) and clicked (OnPointerClick) when the
//     release is over the same click handler and no drag took the press over;
//   - a move beyond the drag threshold starts a drag on the drag handler above the pressed
//     object (a ScrollRect, a Slider). When that is another object than the pressed one, the press
//     is released without a click: dragging a list never clicks the row it started on.
#include <glm/vec2.hpp>

#include "engine/object.h"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0.f};       // screen point (pixels, origin bottom left)
  glm::vec2 delta{0.f};          // since the previous event of this pointer
  glm::vec2 pressPosition{0.f};
  glm::vec2 scrollDelta{0.f};
  Handle<GameObject> pointerEnter;     // the object under the pointer (the hit)
  Handle<GameObject> pointerPress;     // the object that received the press
  Handle<GameObject> rawPointerPress;  // the object hit at the press
  Handle<GameObject> pointerDrag;      // the object that receives drag events
  bool dragging = false;
  bool eligibleForClick = false;
};

class IPointerDownHandler {
 public:
  virtual void OnPointerDown(PointerEventData& e) = 0;
 protected:
  ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
 public:
  virtual void OnPointerUp(PointerEventData& e) = 0;
 protected:
  ~IPointerUpHandler() = default;
};

class IPointerClickHandler {
 public:
  virtual void OnPointerClick(PointerEventData& e) = 0;
 protected:
  ~IPointerClickHandler() = default;
};

class IPointerEnterHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& e) = 0;
 protected:
  ~IPointerEnterHandler() = default;
};

class IPointerExitHandler {
 public:
  virtual void OnPointerExit(PointerEventData& e) = 0;
 protected:
  ~IPointerExitHandler() = default;
};

// Sent at the press to the drag handler that may receive a drag (to stop inertia, for example).
class IInitializePotentialDragHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
 protected:
  ~IInitializePotentialDragHandler() = default;
};

class IBeginDragHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& e) = 0;
 protected:
  ~IBeginDragHandler() = default;
};

class IDragHandler {
 public:
  virtual void OnDrag(PointerEventData& e) = 0;
 protected:
  ~IDragHandler() = default;
};

class IEndDragHandler {
 public:
  virtual void OnEndDrag(PointerEventData& e) = 0;
 protected:
  ~IEndDragHandler() = default;
};

// The mouse wheel over an object.
class IScrollHandler {
 public:
  virtual void OnScroll(PointerEventData& e) = 0;
 protected:
  ~IScrollHandler() = default;
};

}  // namespace engine
