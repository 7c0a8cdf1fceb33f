/*
 * Rescales an effect to follow its container, checking the size every LateUpdate but writing and
 * logging only on a change. SetInfo supplies the reference values and must come first.
 */
#include "ui/layout/auto_scale_vfx_ui.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"

namespace {
std::string Vec(glm::vec2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }
}  // namespace

void AutoScaleVFXUI::SetInfo(engine::GameObject* vfx, engine::RectTransform* container, glm::vec2 vfxOriginalScale,
                             glm::vec2 vfxContainerOriginalSize) {
  vfx_.Reset(vfx);
  container_.Reset(container);
  vfxOriginalScale_ = vfxOriginalScale;
  vfxContainerOriginalSize_ = vfxContainerOriginalSize;
  // No real size equals -1, so the next LateUpdate applies the new settings even if the container
  // has not changed.
  lastSize_ = glm::vec2(-1.f);
  if (vfxContainerOriginalSize.x <= 0.f || vfxContainerOriginalSize.y <= 0.f) {
    engine::Log::Error("AutoScaleVFXUI: the container's original size must be positive");
  }
}

void AutoScaleVFXUI::LateUpdate() {
  engine::GameObject* vfx = vfx_.Get();
  engine::RectTransform* container = container_.Get();
  if (!vfx || !container) return;
  // Guards the division below.
  if (vfxContainerOriginalSize_.x <= 0.f || vfxContainerOriginalSize_.y <= 0.f) return;
  const glm::vec2 size = container->Size();
  if (size == lastSize_) return;
  lastSize_ = size;
  // An effect of scale (50, 50) made for a 200 x 100 container gets (75, 50) when the container
  // measures 300 x 100.
  const glm::vec2 scale = size * vfxOriginalScale_ / vfxContainerOriginalSize_;
  vfx->GetTransform().SetLocalScale({scale.x, scale.y, DEPTH_SCALE});
  engine::Log::Info("currentVFXContainerSize: " + Vec(size) + ", newVFXScale: " + Vec(scale));
}
