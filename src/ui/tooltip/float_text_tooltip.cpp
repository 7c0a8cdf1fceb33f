/*
 * Runs one toast's life as a single tween sequence that moves it, fades its background and text,
 * and ends by despawning it. Enabling plays it from the start position with zero alpha, while
 * renewing plays it from its current height and alpha. Disabling kills the sequence, so no tween
 * or despawn callback outlives the showing.
 */
#include "ui/tooltip/float_text_tooltip.h"

#include <algorithm>

#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

engine::Tween Fade(engine::Graphic* g, float alpha, float duration) {
  engine::Handle<engine::Graphic> h(g);
  return engine::TweenManager::Instance().ToAlpha(
      [h] { return h ? h->Color() : glm::vec4(0.f); }, [h](const glm::vec4& c) { if (h) h->SetColor(c); }, alpha,
      duration, engine::TweenTarget::Of(*g));
}

void SetAlpha(engine::Graphic* g, float alpha) {
  if (!g) return;
  glm::vec4 c = g->Color();
  c.a = alpha;
  g->SetColor(c);
}

}  // namespace

void FloatTextTooltip::SetText(const std::string& text) {
  if (engine::Text* t = text_.Get()) t->SetText(text);
}

void FloatTextTooltip::Renew() { Play(false); }

void FloatTextTooltip::OnEnable() { Play(true); }

void FloatTextTooltip::OnDisable() { seq_.Kill(); }

void FloatTextTooltip::Play(bool fromStart) {
  // The old sequence still holds a fade-out and a despawn, which would end a renewed toast at its
  // old time.
  seq_.Kill();
  engine::Transform& tf = GetTransform();
  engine::Image* bg = background_.Get();
  engine::Text* text = text_.Get();
  if (fromStart) {
    glm::vec3 p = tf.LocalPosition();
    p.y = START_Y;
    tf.SetLocalPosition(p);
    SetAlpha(bg, 0.f);
    SetAlpha(text, 0.f);
  }

  // With the default 2 s, fading out starts at 1.7 s and the despawn comes at 2.0 s. The clamp
  // keeps a short duration from giving a negative insert time.
  const float fadeOutAt = std::max(0.f, duration_ - FADE_DURATION);
  seq_ = engine::TweenManager::Instance().CreateSequence();
  seq_.Insert(0.f, engine::DOLocalMoveY(tf, TARGET_Y, MOVE_DURATION).SetEase(engine::Ease::OutCubic));
  if (bg) {
    seq_.Insert(0.f, Fade(bg, BACKGROUND_ALPHA, FADE_DURATION));
    seq_.Insert(fadeOutAt, Fade(bg, 0.f, FADE_DURATION));
  }
  if (text) {
    seq_.Insert(0.f, Fade(text, 1.f, FADE_DURATION));
    seq_.Insert(fadeOutAt, Fade(text, 0.f, FADE_DURATION));
  }
  seq_.InsertCallback(fadeOutAt + FADE_DURATION, [this] { SelfDespawn(); });
  seq_.SetTarget(engine::TweenTarget::Of(*this));
}
