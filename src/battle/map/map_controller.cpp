/*
 * Moves a map's barrier between rest, a shake and its sunken end. The barrier methods look the
 * barrier up afresh through its handle, warn and do nothing when it is missing, and kill running
 * tweens before they start or reset anything. They share destroyed_, which DestroyBarrier sets and
 * ResetBarrier clears, so once a sinking has begun, further blows have no effect until a reset.
 */
#include "battle/map/map_controller.h"

#include "engine/log.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"

namespace {
const std::string BACKGROUND_MUSIC = "bgm_Theme_Snow";
}

// Null when the handle resolves to nothing, so each caller tests the result.
engine::Transform* MapController::BarrierTrans() const {
  engine::GameObject* go = barrierTrans.Get();
  return go ? &go->GetTransform() : nullptr;
}

const std::string& MapController::BackgroundMusic() const { return BACKGROUND_MUSIC; }

void MapController::Start() { ResetBarrier(); }

void MapController::ResetBarrier() {
  engine::Transform* barrier = BarrierTrans();
  if (!barrier) {
    engine::Log::Warning("maps", "MapController of " + GetGameObject().Name() + " has no barrier");
    return;
  }
  // Killed without completing, because the next line sets the position anyway.
  engine::DOKill(*barrier);
  barrier->SetLocalPosition(glm::vec3(0.f));
  destroyed_ = false;
}

void MapController::ImpactBarrier() {
  engine::Transform* barrier = BarrierTrans();
  if (!barrier) {
    engine::Log::Warning("maps", "MapController.ImpactBarrier: the map has no barrier");
    return;
  }
  // A sinking barrier is already gone; shaking it again would stop it half way down.
  if (destroyed_) return;
  engine::DOKill(*barrier, true);
  engine::DOShakePosition(*barrier, IMPACT_DURATION, SHAKE_STRENGTH, SHAKE_VIBRATO, SHAKE_RANDOMNESS, true)
      .SetEase(engine::Ease::OutSine);
}

void MapController::DestroyBarrier() {
  engine::Transform* barrier = BarrierTrans();
  if (!barrier) {
    engine::Log::Warning("maps", "MapController.DestroyBarrier: the map has no barrier");
    return;
  }
  if (destroyed_) return;
  destroyed_ = true;
  engine::DOKill(*barrier, true);
  // The shake first: the sink then owns the height while the shake keeps moving x and z.
  engine::DOShakePosition(*barrier, DESTROY_DURATION, SHAKE_STRENGTH, SHAKE_VIBRATO, SHAKE_RANDOMNESS, true)
      .SetEase(engine::Ease::OutSine);
  engine::DOLocalMoveY(*barrier, DESTROYED_HEIGHT, DESTROY_DURATION);
}
