#pragma once
// Easing curves: f(0) = 0 and f(1) = 1, with the usual shapes (Penner's equations). Back and
// Elastic overshoot, so values outside 0..1 in between are expected.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// How far Back eases overshoot.
inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;

// t is clamped to 0..1.
float EvaluateEase(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT);

// The enumerator's name ("OutBack"); ParseEase reads it back (for data), or nothing.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
