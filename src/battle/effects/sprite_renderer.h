#pragma once
// A flat sprite in the world (health bars): a named sprite, its size in world units and a colour.
// The engine only carries the values; the frontend draws the quad at the object's Transform.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/component.h"

class SpriteRenderer : public engine::Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::string spriteName, glm::vec2 spriteSize = glm::vec2(1.f),
                          glm::vec4 spriteColor = glm::vec4(1.f))
      : sprite(std::move(spriteName)), size(spriteSize), color(spriteColor) {}

  std::string sprite;  // empty: a plain coloured quad
  glm::vec2 size{1.f};
  glm::vec4 color{1.f};
};
