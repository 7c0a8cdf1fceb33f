#pragma once
// Values of the world's assets: vectors of numbers and colours.
#include <cstddef>
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/schema/value_rule.h"

// A JSON array of exactly N finite numbers, each accepted by `each`.
template <int N>
ValueSpec<glm::vec<N, float>> VecWhere(std::string expected, std::string docType, std::function<bool(double)> each) {
  using Vec = glm::vec<N, float>;
  return ValueWhere<Vec>(
      std::move(expected), std::move(docType), [each = std::move(each)](const nlohmann::json& j, Vec& out) {
        if (!j.is_array() || j.size() != static_cast<std::size_t>(N)) return false;
        for (int i = 0; i < N; ++i) {
          const nlohmann::json& component = j[static_cast<std::size_t>(i)];
          if (!component.is_number()) return false;
          const double value = component.get<double>();
          if (!std::isfinite(value) || !each(value)) return false;
          out[i] = static_cast<float>(value);  // component by component: a Partial field keeps the good ones
        }
        return true;
      });
}

// A colour: "#RRGGBB", "#RRGGBBAA" (or the short forms) or [r, g, b] / [r, g, b, a] with
// components from 0 to 1; alpha is 1 when left out.
ValueSpec<glm::vec4> ColorWhere(std::string expected, std::string docType = "colour");
