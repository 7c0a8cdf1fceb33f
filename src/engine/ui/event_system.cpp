/*
 * Turns raw pointer input into handler calls on UI objects. Each event is hit tested against the
 * current draw order, and the hit object is then searched upwards for the nearest object with a
 * fitting handler. A Pointer entry per id carries the press, drag and hover state from one event
 * to the next: PointerDown picks the press and drag targets, PointerMove may turn the press into a
 * drag, and EndPress closes both for a release, a cancel or a repeated press. Targets are kept as
 * handles because handlers run in between and may change the scene.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// Runs f on every enabled component of go that handles H (a snapshot: handlers may add or
// remove components).
template <class H, class F>
void Execute(GameObject* go, F&& f) {
  if (!go) return;
  std::vector<Handle<Component>> targets;
  for (const auto& c : go->Components()) {
    if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
  }
  // Each handle is resolved and checked again just before its call, so a component that an earlier
  // handler disabled is skipped.
  for (const Handle<Component>& h : targets) {
    Component* c = h.Get();
    if (c && c->IsActiveAndEnabled()) f(*dynamic_cast<H*>(c));
  }
}
}  // namespace

EventSystem& EventSystem::Of(Engine& engine) {
  EventSystem& es = engine.Service<EventSystem>();
  // Binding happens on first access; until then engine_ is null and the input methods return
  // without doing anything.
  if (!es.engine_) es.Bind(engine);
  return es;
}

EventSystem& EventSystem::Current() { return Of(Engine::Current()); }

void EventSystem::Bind(Engine& engine) { engine_ = &engine; }

void EventSystem::SetEnabled(bool on) {
  if (!on) {
    // The ids are copied first because cancelling runs handlers, which may feed in events that add
    // entries to the map.
    std::vector<int> ids;
    for (const auto& [id, p] : pointers_) ids.push_back(id);
    for (int id : ids) CancelPointer(id);
  }
  enabled_ = on;
}

void EventSystem::SetDragThreshold(float pixels) {
  // A negative threshold becomes 0, which lets the first move after a press start a drag; a
  // non-finite one is ignored.
  dragThreshold_ = std::isfinite(pixels) ? std::max(0.f, pixels) : dragThreshold_;
}

std::vector<RaycastResult> EventSystem::Hits(glm::vec2 screenPoint, bool firstOnly) const {
  std::vector<RaycastResult> out;
  if (!engine_) return out;
  UISystem& ui = UISystem::Of(*engine_);
  // Rectangles and draw order must be current before the test, or the point would be compared with
  // an outdated layout.
  ui.UpdateCanvases();
  const auto items = ui.DrawOrder();
  // The list is in draw order, so walking it backwards meets the topmost graphic first.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->RaycastTarget() || !it->rootCanvas) continue;
    GameObject& go = g->GetGameObject();
    const glm::vec2 p = it->rootCanvas->ScreenToCanvasPoint(screenPoint);
    if (!CanvasGroup::AllowsRaycasts(go) || !RectMask2D::PassesMasks(go, p) || !g->Raycast(p)) continue;
    out.push_back({&go, g, it->sortingCanvas, p});
    if (firstOnly) break;
  }
  return out;
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPoint) const { return Hits(screenPoint, false); }

std::optional<RaycastResult> EventSystem::Raycast(glm::vec2 screenPoint) const {
  auto hits = Hits(screenPoint, true);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

// Compares the old and new ancestor chains and notifies only the difference. Moving from button A
// to its sibling B under panel P sends exit to A and enter to B, while P hears nothing. Exits run
// from the innermost object outwards, enters from the outermost inwards. The new state is stored
// before the handlers run, so they already see the new hovered object.
void EventSystem::UpdateHover(Pointer& p, GameObject* over) {
  std::vector<Handle<GameObject>> now;
  for (Transform* t = over ? &over->GetTransform() : nullptr; t; t = t->Parent()) now.emplace_back(&t->GetGameObject());
  const auto contains = [](const std::vector<Handle<GameObject>>& list, const Handle<GameObject>& h) {
    return std::find(list.begin(), list.end(), h) != list.end();
  };
  const auto before = p.hovered;
  p.hovered = now;
  p.data.pointerEnter.Reset(over);
  for (const Handle<GameObject>& h : before) {
    if (!contains(now, h)) Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(p.data); });
  }
  for (auto it = now.rbegin(); it != now.rend(); ++it) {
    if (!contains(before, *it)) Execute<IPointerEnterHandler>(it->Get(), [&](IPointerEnterHandler& x) { x.OnPointerEnter(p.data); });
  }
}

void EventSystem::PointerDown(glm::vec2 screenPoint, int pointerId) {
  if (!enabled_ || !engine_) return;
  Pointer& p = pointers_[pointerId];
  if (p.down) EndPress(p, nullptr, false);  // the release of the last press never came
  p.data.pointerId = pointerId;
  // The delta needs the previous position, so it is taken before position is overwritten.
  p.data.delta = screenPoint - p.data.position;
  p.data.position = screenPoint;
  p.data.pressPosition = screenPoint;
  p.data.dragging = false;
  p.data.eligibleForClick = true;
  const auto hit = Raycast(screenPoint);
  GameObject* over = hit ? hit->gameObject : nullptr;
  UpdateHover(p, over);

  GameObject* press = FindHandler<IPointerDownHandler>(over);
  if (press) {
    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
  } else {
    // An object that handles clicks but not presses still becomes the press target, otherwise the
    // release could not click it.
    press = FindHandler<IPointerClickHandler>(over);
  }
  // Set after OnPointerDown has run, so that handler sees an empty pointerPress.
  p.data.pointerPress.Reset(press);
  p.data.rawPointerPress.Reset(over);
  GameObject* drag = FindHandler<IDragHandler>(over);
  p.data.pointerDrag.Reset(drag);
  if (drag) {
    Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p.data); });
  }
  p.down = true;
}

void EventSystem::PointerMove(glm::vec2 screenPoint, int pointerId) {
  if (!enabled_ || !engine_) return;
  Pointer& p = pointers_[pointerId];
  p.data.pointerId = pointerId;
  p.data.delta = screenPoint - p.data.position;
  p.data.position = screenPoint;
  const auto hit = Raycast(screenPoint);
  UpdateHover(p, hit ? hit->gameObject : nullptr);
  if (!p.down) return;
  GameObject* drag = p.data.pointerDrag.Get();
  // Distance is measured from the press point, not the last move, so slow movement adds up. With
  // the default threshold of 10, ending 6 pixels right and 8 up gives a length of 10 and starts
  // the drag.
  if (drag && !p.data.dragging && glm::length(screenPoint - p.data.pressPosition) >= dragThreshold_) {
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
    p.data.dragging = true;
    // The drag takes the press over: the pressed control is released without a click.
    GameObject* press = p.data.pointerPress.Get();
    // An object that is both press and drag target keeps its press, so it can still be clicked if
    // the pointer is released over it after dragging.
    if (press && press != drag) {
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
      p.data.eligibleForClick = false;
      p.data.pointerPress.Reset();
    }
  }
  // The target is fetched again because the handlers above may have destroyed it. The move that
  // begins a drag also delivers the first OnDrag.
  if (p.data.dragging && (drag = p.data.pointerDrag.Get())) {
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p.data); });
  }
}

// Handlers run in the order up, click, end drag, and the press state is cleared only afterwards,
// so they can still read it; a click handler can tell from data.dragging that a drag took place.
void EventSystem::EndPress(Pointer& p, GameObject* over, bool allowClick) {
  GameObject* press = p.data.pointerPress.Get();
  if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
  // The nearest click handler under the release point must be the very object that took the press,
  // so sliding off a button before letting go gives no click.
  if (allowClick && press && p.data.eligibleForClick && FindHandler<IPointerClickHandler>(over) == press) {
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
  }
  if (p.data.dragging) {
    if (GameObject* drag = p.data.pointerDrag.Get()) {
      Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    }
  }
  p.down = false;
  p.data.dragging = false;
  p.data.eligibleForClick = false;
  p.data.pointerPress.Reset();
  p.data.rawPointerPress.Reset();
  p.data.pointerDrag.Reset();
}

void EventSystem::PointerUp(glm::vec2 screenPoint, int pointerId) {
  if (!enabled_ || !engine_) return;
  Pointer& p = pointers_[pointerId];
  p.data.pointerId = pointerId;
  p.data.delta = screenPoint - p.data.position;
  p.data.position = screenPoint;
  const auto hit = Raycast(screenPoint);
  GameObject* over = hit ? hit->gameObject : nullptr;
  // The press ends before the hover changes, so up and click handlers come before any exit or
  // enter this release causes.
  if (p.down) EndPress(p, over, true);
  UpdateHover(p, over);
}

void EventSystem::Scroll(glm::vec2 screenPoint, glm::vec2 delta) {
  if (!enabled_ || !engine_) return;
  const auto hit = Raycast(screenPoint);
  GameObject* target = FindHandler<IScrollHandler>(hit ? hit->gameObject : nullptr);
  if (!target) return;
  // A wheel event gets its own data, so it leaves the state of a press or drag in progress alone.
  PointerEventData e;
  e.position = screenPoint;
  e.scrollDelta = delta;
  e.pointerEnter.Reset(hit->gameObject);
  Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e); });
}

void EventSystem::CancelPointer(int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  if (it->second.down) EndPress(it->second, nullptr, false);
  // The entry stays in the map with its last position, from which the next event's delta is
  // measured.
  UpdateHover(it->second, nullptr);
}

bool EventSystem::IsPointerDown(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.down;
}

GameObject* EventSystem::PressedObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.data.pointerPress.Get();
}

GameObject* EventSystem::DraggedObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  // A drag target is chosen at press time but is reported only once the threshold has been
  // crossed.
  return it == pointers_.end() || !it->second.data.dragging ? nullptr : it->second.data.pointerDrag.Get();
}

GameObject* EventSystem::HoveredObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.data.pointerEnter.Get();
}

}  // namespace engine
