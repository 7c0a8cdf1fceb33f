#pragma once
// Small value types of the UI kit: an axis-aligned rectangle in canvas units (y up), the nine
// alignment points shared by texts and layout groups, and the two layout axes.
#include <algorithm>
#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

struct Rect {
  float x = 0;  // left
  float y = 0;  // bottom
  float width = 0;
  float height = 0;

  static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  glm::vec2 Min() const { return {x, y}; }
  glm::vec2 Max() const { return {x + width, y + height}; }
  glm::vec2 Size() const { return {width, height}; }
  glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  // Edges count as inside, so a point on the border of two touching rectangles hits both.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool Overlaps(const Rect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
  Rect Intersection(const Rect& o) const {
    const glm::vec2 lo{std::max(x, o.x), std::max(y, o.y)};
    const glm::vec2 hi{std::min(XMax(), o.XMax()), std::min(YMax(), o.YMax())};
    return MinMax(lo, glm::vec2(std::max(lo.x, hi.x), std::max(lo.y, hi.y)));
  }
  bool operator==(const Rect&) const = default;
};

enum class Axis : std::uint8_t { Horizontal = 0, Vertical = 1 };

// Reading order: the upper row first.
enum class TextAnchor : std::uint8_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// Horizontal fraction of an anchor: 0 left, 0.5 centre, 1 right.
inline float AnchorFractionX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// Vertical fraction measured from the top: 0 upper, 0.5 middle, 1 lower.
inline float AnchorFractionFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace engine
