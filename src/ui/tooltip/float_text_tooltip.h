#pragma once
// One toast: a background and a text that fade in, rise from the bottom to TARGET_Y, stay for
// `duration` seconds of game time in all and fade out, then go back to their pool. It starts
// when the pool hands it out (activation); Renew starts its stay again where it is.
#include <string>

#include "core/pool/self_despawn_behaviour.h"
#include "engine/object.h"
#include "engine/tween/sequence.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class FloatTextTooltip : public Kestrel::Core::Runtime::SelfDespawnBehaviour {
 public:
  static constexpr float START_Y = -585.f;
  static constexpr float RISE = 280.f;
  static constexpr float TARGET_Y = START_Y + RISE;
  static constexpr float FADE_DURATION = 0.3f;
  static constexpr float MOVE_DURATION = 0.5f;
  static constexpr float BACKGROUND_ALPHA = 0.6f;
  static constexpr float DEFAULT_DURATION = 2.f;

  void SetText(const std::string& text);
  // The same message again: back to full sight, risen, for a whole `duration` from now.
  void Renew();
  engine::Text* GetText() const { return text_.Get(); }
  void SetTextComponent(engine::Text* text) { text_.Reset(text); }
  engine::Image* Background() const { return background_.Get(); }
  void SetBackground(engine::Image* image) { background_.Reset(image); }
  float Duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  // From the bottom, or from where it is now.
  void Play(bool fromStart);

  engine::Handle<engine::Image> background_;
  engine::Handle<engine::Text> text_;
  float duration_ = DEFAULT_DURATION;
  engine::Sequence seq_;
};
