#pragma once
// A health bar in the world (bosses): a background and a filler sprite whose width follows the
// value, facing the same way as the main camera every frame (tick group "ProgressBarSprite").
//
// Promises:
// - SetValue(v): value = max(v, 0), not clamped above 1; the filler's width goes to
//   fillerRange.x + (fillerRange.y - fillerRange.x) x value, its height unchanged: over 0.2 s
//   with useTween (a running width tween is replaced, the new one starts from the current width),
//   else at once. Its colour becomes the gradient at value with useGradient, else color.
// - A value that is not a finite number is refused with an error and changes nothing.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "battle/effects/color_gradient.h"
#include "core/tick/self_despawn_tickable_behaviour.h"
#include "engine/object.h"
#include "engine/tween/tween.h"

namespace engine {
class Camera;
}
class SpriteRenderer;

class ProgressBarSprite : public Kestrel::Core::Runtime::SelfDespawnTickableBehaviour {
 public:
  static constexpr float WIDTH_TWEEN_SECONDS = 0.2f;

  SpriteRenderer* background = nullptr;
  SpriteRenderer* filler = nullptr;
  // Layout of the template: the background's size and the filler's offset in the bar.
  glm::vec2 size{1.f, 0.2f};
  glm::vec2 fillerOffset{0.f};
  bool useGradient = false;
  glm::vec4 color{1.f};
  ColorGradient gradient;
  float value = 1;
  bool useTween = false;
  float tweenSpeed = 1;  // kept with the data; the width tween always runs WIDTH_TWEEN_SECONDS
  glm::vec2 fillerRange{0.f, 1.f};  // filler width at value 0 (x) and at 1 (y)
  glm::vec2 fillerSize{0.f};        // the filler's size as last set
  engine::Handle<engine::Camera> mainCamera;

  int GetId() const override;
  void SetValue(float v);

  void Awake() override;
  void OnDisable() override;
  void OnTickableUpdated(float dt) override;

 private:
  void SetFillerWidth(float width);
  engine::Camera* MainCamera();

  engine::Tween widthTween_;
};
