/*
 * Sorts the colour keys once when they are set, so that Evaluate can walk them in order and blend
 * the two around the requested time.
 */
#include "battle/effects/color_gradient.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

void ColorGradient::SetKeys(std::vector<GradientColorKey> keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const GradientColorKey& a, const GradientColorKey& b) { return a.time < b.time; });
  keys_ = std::move(keys);
}

glm::vec4 ColorGradient::Evaluate(float time) const {
  if (keys_.empty()) return glm::vec4(1.f);
  // A NaN would fail every comparison below and end up with the last colour, so it counts as 0.
  const float t = std::isnan(time) ? 0.f : std::clamp(time, 0.f, 1.f);
  if (t <= keys_.front().time) return keys_.front().color;
  for (std::size_t i = 1; i < keys_.size(); ++i) {
    const GradientColorKey& a = keys_[i - 1];
    const GradientColorKey& b = keys_[i];
    // Between keys at 0.2 and 0.6, a time of 0.3 gives f = 0.25.
    if (t < b.time) {
      const float span = b.time - a.time;
      const float f = span > 0 ? (t - a.time) / span : 1.f;
      return glm::mix(a.color, b.color, f);
    }
  }
  return keys_.back().color;
}
