#pragma once
// A line of rich text in the world (damage, gold and experience numbers). It accepts the UI
// kit's rich-text tags (<sprite=N> icons of the text's sprite sheet); the frontend lays it out and
// draws it facing along the object's forward axis.
#include <string>

#include <glm/vec4.hpp>

#include "engine/component.h"

class WorldText : public engine::Component {
 public:
  std::string text;
  float fontSize = 4.f;
  glm::vec4 color{1.f};
};
