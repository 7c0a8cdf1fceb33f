#pragma once
// A colour ramp over [0, 1] made of colour keys (rgba at a time), blended linearly between keys.
// Times outside [0, 1] are clamped, so a health bar above full shows the colour at 1. With no
// key the ramp is white; with one key it is that colour everywhere.
#include <vector>

#include <glm/vec4.hpp>

struct GradientColorKey {
  glm::vec4 color{1.f};
  float time = 0;
};

class ColorGradient {
 public:
  ColorGradient() = default;
  explicit ColorGradient(std::vector<GradientColorKey> keys) { SetKeys(std::move(keys)); }

  // Kept in time order; keys at equal times keep their given order (the later wins past it).
  void SetKeys(std::vector<GradientColorKey> keys);
  const std::vector<GradientColorKey>& Keys() const { return keys_; }

  glm::vec4 Evaluate(float time) const;

 private:
  std::vector<GradientColorKey> keys_;
};
