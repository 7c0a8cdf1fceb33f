/*
 * Slides rows of scenery and reuses their items. Update calls Tick while isMoving is set; for each
 * layer Tick first shifts the items, then tests the first one and may place it beyond the last and
 * move its handle to the end of the list. The list order is therefore the order in space: Init
 * lays it out and Tick keeps it, and both ends are found by position in the list without a search.
 */
#include "battle/map/loop_background.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/transform.h"

engine::Bounds Background::GetBounds() const {
  if (const engine::Collider* c = colldier.Get()) return c->GetBounds();
  const glm::vec3 p = GetTransform().Position();
  // A box of no size, so the view and position tests still work on such an item.
  return {p, p};
}

void LoopBackground::Awake() {
  if (!mainCamera) mainCamera.Reset(engine::Camera::Main(GetEngine()));
}

void LoopBackground::Init() {
  for (BackgroundLayer& layer : backgroundLayers) {
    const engine::GameObject* start = layer.startPosition.Get();
    const glm::vec3 origin = start ? start->GetTransform().Position() : GetTransform().Position();
    for (std::size_t i = 0; i < layer.items.size(); ++i) {
      if (Background* item = layer.items[i].Get()) {
        item->GetTransform().SetPosition(origin +
                                         backgroundMovingDirection * layer.intervalDistance * static_cast<float>(i));
      }
    }
  }
}

void LoopBackground::Update() {
  if (isMoving) Tick(GetEngine().GetTime().DeltaTime());
}

engine::Camera* LoopBackground::ViewCamera() {
  // The render switch may turn the camera off (a full-screen panel); its view still counts.
  if (!mainCamera) mainCamera.Reset(engine::Camera::Main(GetEngine()));
  engine::Camera* camera = mainCamera.Get();
  if (!camera && !warnedNoCamera_) {
    // Warned once, since Tick asks for the camera on every call.
    warnedNoCamera_ = true;
    engine::Log::Warning("maps", "LoopBackground has no main camera; its layers do not wrap");
  }
  return camera;
}

bool LoopBackground::LeftBehind(const engine::Bounds& bounds, const glm::vec3& cameraPosition) const {
  // The item's frontmost point along the direction is behind the camera. Without this an item
  // out of view only because the camera looks elsewhere (a blend between framings) would march
  // the whole strip away, one item a frame.
  const glm::vec3& d = backgroundMovingDirection;
  const glm::vec3 e = bounds.Extents();
  // Projects the box on the direction: the centre's distance plus the half size along it. With
  // direction -x, the camera at x = 0 and an item at x = 12 of half width 5, front is -12 + 5 =
  // -7: behind.
  const float front =
      glm::dot(bounds.Center() - cameraPosition, d) + std::abs(d.x) * e.x + std::abs(d.y) * e.y + std::abs(d.z) * e.z;
  return front < 0;
}

void LoopBackground::Tick(float dt) {
  engine::Camera* camera = ViewCamera();
  for (BackgroundLayer& layer : backgroundLayers) {
    const glm::vec3 step = backgroundMovingDirection * layer.movingSpeed * speedMultiplier * dt;
    for (const auto& handle : layer.items) {
      if (Background* item = handle.Get()) {
        engine::Transform& t = item->GetTransform();
        t.SetLocalPosition(t.LocalPosition() + step);
      }
    }
    // A layer with fewer than two items has no other item to be placed ahead of, so it just
    // slides.
    if (!camera || layer.items.size() < 2) continue;
    Background* first = layer.items.front().Get();
    Background* last = layer.items.back().Get();
    if (!first || !last) continue;
    const engine::Bounds bounds = first->GetBounds();
    if (camera->IsBoxInView(bounds.min, bounds.max)) continue;
    if (!LeftBehind(bounds, camera->GetTransform().Position())) continue;
    engine::Transform& moved = first->GetTransform();
    // Measured from the last item after this frame's step, so the spacing stays one interval
    // however uneven dt is.
    moved.SetPosition(last->GetTransform().Position() + backgroundMovingDirection * layer.intervalDistance);
    layer.items.erase(layer.items.begin());
    layer.items.emplace_back(first);
    onBackgroundReposition.Invoke(moved);
  }
}
