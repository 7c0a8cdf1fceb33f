#pragma once
// Pointer input for the UI (one per engine: Engine::Current().Service<EventSystem>(), or Of).
// The frontend (or a test) feeds pointer down, move and up as screen points (pixels, origin at
// the bottom left; see Screen::WindowToScreenPoint); each call is dispatched at once, after the
// layout has been brought up to date.
//
// Hit testing goes front to back through the draw order (higher canvas sorting orders, later
// siblings and children on top) and stops at the first graphic that catches the point: enabled,
// on an active object, a raycast target, under CanvasGroups that all block raycasts, inside every
// RectMask2D above it, and containing the point. Transparent graphics catch points too, so a
// full-screen raycast-target image blocks everything behind it. Press, click and drag rules:
// pointer_events.h.
#include <map>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;
class Graphic;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the canvas batch it is drawn in
  glm::vec2 canvasPoint{0.f};  // the point in its root canvas's units
};

class EventSystem {
 public:
  static constexpr float DEFAULT_DRAG_THRESHOLD = 10.f;  // screen pixels

  EventSystem() = default;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem& Of(Engine& engine);
  static EventSystem& Current();

  // While disabled, pointer input is ignored (presses in progress are cancelled).
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels);

  void PointerDown(glm::vec2 screenPoint, int pointerId = 0);
  void PointerMove(glm::vec2 screenPoint, int pointerId = 0);
  void PointerUp(glm::vec2 screenPoint, int pointerId = 0);
  // A mouse wheel: positive y turned away from the player.
  void Scroll(glm::vec2 screenPoint, glm::vec2 delta);
  // Ends a press without a click (focus lost, pointer left the window).
  void CancelPointer(int pointerId = 0);

  // Everything under the point that catches it, topmost first.
  std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint) const;
  std::optional<RaycastResult> Raycast(glm::vec2 screenPoint) const;
  // Whether the UI takes a point (the world should then ignore the touch).
  bool IsPointerOverUI(glm::vec2 screenPoint) const { return Raycast(screenPoint).has_value(); }

  bool IsPointerDown(int pointerId = 0) const;
  GameObject* PressedObject(int pointerId = 0) const;
  GameObject* DraggedObject(int pointerId = 0) const;
  GameObject* HoveredObject(int pointerId = 0) const;

  // The object at or above `go` with an enabled component handling H, or null.
  template <class H>
  static GameObject* FindHandler(GameObject* go);

 private:
  struct Pointer {
    PointerEventData data;
    bool down = false;
    std::vector<Handle<GameObject>> hovered;  // the hit object and its ancestors
  };
  void Bind(Engine& engine);
  void UpdateHover(Pointer& p, GameObject* over);
  void EndPress(Pointer& p, GameObject* over, bool allowClick);
  std::vector<RaycastResult> Hits(glm::vec2 screenPoint, bool firstOnly) const;

  Engine* engine_ = nullptr;
  bool enabled_ = true;
  float dragThreshold_ = DEFAULT_DRAG_THRESHOLD;
  std::map<int, Pointer> pointers_;
};

template <class H>
GameObject* EventSystem::FindHandler(GameObject* go) {
  for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent()) {
    GameObject& g = t->GetGameObject();
    for (const auto& c : g.Components()) {
      if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return &g;
    }
  }
  return nullptr;
}

}  // namespace engine
