/*
 * Turns a value into the width and colour of a filler sprite and keeps the bar turned like the
 * camera. SetValue works out the target width and passes it to SetFillerWidth, at once or through
 * a tween, so that fillerSize stays in step with the sprite.
 */
#include "battle/effects/progress_bar_sprite.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/effects/sprite_renderer.h"
#include "core/tick/tick_group_id.h"
#include "engine/camera/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/tween/tween_manager.h"

int ProgressBarSprite::GetId() const { return Kestrel::Core::Runtime::TickGroups::PROGRESS_BAR_SPRITE; }

void ProgressBarSprite::Awake() {
  if (!filler) engine::Log::Error("ProgressBarSprite '" + GetGameObject().Name() + "' has no filler sprite");
  if (filler) fillerSize = filler->size;
}

void ProgressBarSprite::OnDisable() {
  // A bar back in its pool must not be resized by a tween of its last life.
  widthTween_.Kill();
  widthTween_ = {};
  SelfDespawnTickableBehaviour::OnDisable();
}

engine::Camera* ProgressBarSprite::MainCamera() {
  engine::Camera* cam = mainCamera.Get();
  if (!cam || !cam->IsRendering()) {
    cam = engine::Camera::Main(GetEngine());
    mainCamera.Reset(cam);
  }
  return cam;
}

void ProgressBarSprite::OnTickableUpdated(float) {
  if (engine::Camera* cam = MainCamera()) GetTransform().SetRotation(cam->GetTransform().Rotation());
}

void ProgressBarSprite::SetFillerWidth(float width) {
  if (!filler) return;
  filler->size.x = width;
  fillerSize = filler->size;
}

void ProgressBarSprite::SetValue(float v) {
  // Checked first because std::max would let a NaN through, and it would then reach the width.
  if (!std::isfinite(v)) {
    engine::Log::Error("ProgressBarSprite '" + GetGameObject().Name() +
                       "': a value that is not a finite number is ignored");
    return;
  }
  value = std::max(v, 0.f);
  if (!filler) return;
  // With fillerRange (0, 2) a value of 0.25 gives width 0.5, and 1.5 gives 3, beyond the full
  // width.
  const float target = fillerRange.x + (fillerRange.y - fillerRange.x) * value;
  // Ended even when useTween is off, since a tween still running would overwrite the width set
  // below.
  widthTween_.Kill();
  widthTween_ = {};
  if (useTween) {
    SpriteRenderer* bar = filler;
    // The setter holds this bar, which is why OnDisable has to end the tween.
    widthTween_ = engine::TweenManager::Instance().To([bar] { return bar->size.x; },
                                                      [this](const float& w) { SetFillerWidth(w); }, target,
                                                      WIDTH_TWEEN_SECONDS, engine::TweenTarget::Of(*this));
  } else {
    SetFillerWidth(target);
  }
  // The colour jumps to its new value at once, even while the width is still moving.
  filler->color = useGradient ? gradient.Evaluate(value) : color;
}
