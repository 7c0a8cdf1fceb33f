/*
 * Fills a floating label and animates it. Each SetText ends the tweens of the text before, resets
 * size and colour, and starts a new rise and fade; the gold and experience calls only build the
 * string and pass it on. Awake has to come first, as it finds the label and the base font size.
 * OnDisable ends both tweens, so neither goes on into the next use of the object.
 */
#include "battle/effects/fly_text_vfx.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "battle/effects/world_text.h"
#include "core/utils/number_converter.h"
#include "engine/camera/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"

using Kestrel::Core::Runtime::Utils::NumberConverter;

void FlyTextVfx::Awake() {
  Vfx::Awake();
  if (!text) text = GetGameObject().GetComponentInChildren<WorldText>(true);
  if (!text) engine::Log::Error("FlyTextVfx '" + GetGameObject().Name() + "' has no WorldText");
  // Read once and kept, because SetText overwrites the label's font size; scaling that value again
  // would add up from text to text.
  if (originFontSize <= 0 && text) originFontSize = text->fontSize;
  MainCamera();
}

void FlyTextVfx::OnDisable() {
  KillTweens();
  Vfx::OnDisable();
}

// The camera is looked up again when the remembered one is gone or no longer renders.
engine::Camera* FlyTextVfx::MainCamera() {
  engine::Camera* cam = mainCamera.Get();
  if (!cam || !cam->IsRendering()) {
    cam = engine::Camera::Main(GetEngine());
    mainCamera.Reset(cam);
  }
  return cam;
}

void FlyTextVfx::KillTweens() {
  riseTween_.Kill();
  fadeTween_.Kill();
  riseTween_ = {};
  fadeTween_ = {};
}

void FlyTextVfx::SetText(std::string content, float scale) {
  if (!text) {
    engine::Log::Error("FlyTextVfx '" + GetGameObject().Name() + "' has no WorldText: \"" + content + "\" not shown");
    return;
  }
  // Must come before the colour is reset, or the old fade would go on lowering the new text's
  // alpha.
  KillTweens();
  text->fontSize = originFontSize * scale;
  text->text = std::move(content);

  SetInfo(glm::vec3(0.f, 1.f, 0.f));
  // The last fade may have left the alpha at 0, so it starts from 1 again; the alpha of
  // defaultColor is not used.
  text->color = glm::vec4(glm::vec3(defaultColor), 1.f);

  engine::Transform& t = GetTransform();
  // The end height is taken from the present position, so the object must be put in place before
  // SetText.
  riseTween_ = engine::DOMoveY(t, t.Position().y + RISE_HEIGHT, waitToStopTime);
  WorldText* label = text;
  // With a waitToStopTime of 2 the fade waits 1 second and then runs for 1 second.
  const float half = waitToStopTime * 0.5f;
  fadeTween_ = engine::TweenManager::Instance()
                   .ToAlpha([label] { return label->color; }, [label](const glm::vec4& c) { label->color = c; }, 0.f,
                            half, engine::TweenTarget::Of(*label))
                   .SetDelay(half);

  if (engine::Camera* cam = MainCamera()) t.SetRotation(cam->GetTransform().Rotation());
}

void FlyTextVfx::SetColor(glm::vec4 color) {
  if (text) text->color = color;
}

void FlyTextVfx::SetGoldText(const engine::BigInteger& value, float scale) { SetText(GoldText(value), scale); }

void FlyTextVfx::SetExpText(float value, float scale) { SetText(ExpText(value), scale); }

std::string FlyTextVfx::GoldText(const engine::BigInteger& value) {
  // 9999 is still written in full, 10000 is the first amount in the short form.
  if (value > FULL_NUMBER_LIMIT) return "+ " + NumberConverter::ToStringN0(value) + GOLD_ICON;
  return "+ " + value.ToString() + GOLD_ICON;
}

std::string FlyTextVfx::ExpText(float value) {
  char buf[64];
  // Writes the shortest text that reads back as the same float, whatever the locale: 2.5 gives "+
  // 2.5" and the icon.
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  const std::string number = res.ec == std::errc{} ? std::string(buf, res.ptr) : std::string("0");
  return "+ " + number + EXP_ICON;
}
