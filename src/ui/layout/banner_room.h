#pragma once
// Keeps a rectangle HEIGHT units above its resting height while the banner ad is switched on
// (UIGameHooks), placing it when it starts following and again on every no-ads change.
#include <cstdint>

#include "engine/object.h"

class UIGameHooks;

namespace engine {
class RectTransform;
}

class BannerRoom {
 public:
  static constexpr float HEIGHT = 180.f;

  // Call Stop when the panel is destroyed.
  void Follow(engine::RectTransform& rect, float restingY);
  void Apply();
  void Stop();

 private:
  engine::Handle<engine::RectTransform> rect_;
  float restingY_ = 0;
  UIGameHooks* hooks_ = nullptr;
  std::uint64_t listener_ = 0;
};
