#pragma once
// The endless strips of scenery of the Boss Hunt map. Each layer is a row of items spaced along
// the moving direction, hindmost first. While moving, every item of a layer slides along the
// direction at the layer's speed; when the hindmost item has left the main camera's view behind
// the camera, it is moved one interval ahead of the frontmost and becomes the frontmost, so the
// strip never ends under a camera travelling along the direction. At most one item per layer
// moves ahead in a frame.
#include <glm/vec3.hpp>
#include <vector>

#include "core/process/multicast_callback.h"
#include "engine/camera/camera.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/geometry.h"

// One item of a layer. Its collider only gives its size: it is kept disabled, out of the physics
// world, so scenery never meets the units.
class Background : public engine::Component {
 public:
  engine::Handle<engine::Collider> colldier;

  // The collider's world bounds; without a collider, the object's position.
  engine::Bounds GetBounds() const;
};

struct BackgroundLayer {
  std::vector<engine::Handle<Background>> items;  // hindmost first
  float intervalDistance = 10;
  engine::Handle<engine::GameObject> startPosition;
  float movingSpeed = 0;
};

class LoopBackground : public engine::Component {
 public:
  bool isMoving = false;
  std::vector<BackgroundLayer> backgroundLayers;
  glm::vec3 backgroundMovingDirection{-1.f, 0.f, 0.f};
  // Hears each item moved ahead, after it moved.
  Kestrel::Core::Runtime::MulticastCallback<engine::Transform&> onBackgroundReposition;
  engine::Handle<engine::Camera> mainCamera;
  float speedMultiplier = 1;

  // Lines every layer up from its start position: item i at start + direction × interval × i.
  void Init();
  void SetMove(bool isMove) { isMoving = isMove; }
  // One frame of dt seconds; Update runs it with the scaled frame time while moving.
  void Tick(float dt);

  void Awake() override;
  void Update() override;

 private:
  engine::Camera* ViewCamera();
  bool LeftBehind(const engine::Bounds& bounds, const glm::vec3& cameraPosition) const;

  bool warnedNoCamera_ = false;
};
