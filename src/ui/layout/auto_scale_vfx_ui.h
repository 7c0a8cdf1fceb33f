#pragma once
// Keeps a UI particle effect in proportion to its container: whenever the container's size
// changes, the effect's scale becomes size x vfxOriginalScale / vfxContainerOriginalSize per axis,
// with depth scale DEPTH_SCALE.
#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class AutoScaleVFXUI : public engine::Component {
 public:
  static constexpr float DEPTH_SCALE = 120.f;

  void SetInfo(engine::GameObject* vfx, engine::RectTransform* container, glm::vec2 vfxOriginalScale,
               glm::vec2 vfxContainerOriginalSize);
  void LateUpdate() override;

 private:
  engine::Handle<engine::GameObject> vfx_;
  engine::Handle<engine::RectTransform> container_;
  glm::vec2 vfxOriginalScale_{1.f};
  glm::vec2 vfxContainerOriginalSize_{1.f};
  glm::vec2 lastSize_{-1.f};
};
