#pragma once
// Small builders for the main screen's widgets, with the look of the battle HUD: brown bars,
// dark pills, cream and gold texts. Positions and sizes are canvas units of the 1080x1920 layout.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/text.h"

#include "engine/object.h"

class UIGameHooks;

namespace engine {
class Button;
class RectTransform;
class GameObject;
class Image;
class Slider;
class Transform;
}  // namespace engine

namespace hud {

glm::vec4 Hex(unsigned rgb, float a = 1.f);

inline const glm::vec4 BAR = Hex(0x4A2C17, 0.92f);
inline const glm::vec4 PILL = Hex(0x24140A, 0.72f);
inline const glm::vec4 GOLD_TEXT = Hex(0xFFE07A);
inline const glm::vec4 DIAMOND_TEXT = Hex(0xBFF2FF);
inline const glm::vec4 CREAM = Hex(0xFFF3DC);
inline const glm::vec4 BROWN_TEXT = Hex(0x5A3418);
inline const glm::vec4 ACCENT = Hex(0xF7A928);
inline const glm::vec4 GREEN = Hex(0x58B83A);
inline const glm::vec4 BAR_RED = Hex(0xE8483A);
inline const glm::vec4 WHITE{1.f, 1.f, 1.f, 1.f};
inline const glm::vec4 RED{1.f, 0.f, 0.f, 1.f};
inline const glm::vec4 PURE_GREEN{0.f, 1.f, 0.f, 1.f};

// An object placed by anchor (fractions of the parent), pivot and position.
engine::GameObject& Place(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                          glm::vec2 position, glm::vec2 size);
// A full-width strip of the given height on the parent's top (edge 1) or bottom (edge 0).
engine::GameObject& Strip(engine::Transform& parent, const std::string& name, float edge, float height);
// Stretched over the whole parent.
engine::GameObject& Fill(engine::Transform& parent, const std::string& name);
// A sliced background image.
engine::Image& Panel(engine::GameObject& go, const std::string& sprite, glm::vec4 color, float border);
engine::Image& Icon(engine::Transform& parent, const std::string& sprite, glm::vec2 anchor, glm::vec2 position,
                    float size);
engine::Text& Label(engine::Transform& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                    glm::vec2 pivot, glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 color,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A button with a sliced background.
engine::Button& MakeButton(engine::GameObject& go, const std::string& sprite, glm::vec4 color, float border);
// A horizontal bar 0..1 whose fill grows from the left, starting full.
engine::Slider& Bar(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                    glm::vec2 position, glm::vec2 size, glm::vec4 fillColor);

// Keeps a rectangle HEIGHT units above its resting height while the banner ad is switched on
// (UIGameHooks), placing it when it starts following and again on every no-ads change.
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

}  // namespace hud
