#pragma once
// Building blocks of the result screens, in the look of the battle HUD: warm brown bars, cream
// cards, dark pills, bold shadowed labels. Positions are canvas units of the 1080x1920 layout.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "data/enums/item_enums.h"
#include "engine/ui/text.h"
#include "ui/screens/main/hud_widgets.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace results_ui {

// The same colour, placing and panel helpers as the battle HUD.
using hud::Fill;
using hud::Hex;
using hud::Panel;
using hud::Place;

inline const glm::vec4 BAR = Hex(0x4A2C17, 0.96f);
inline const glm::vec4 PILL = Hex(0x24140A, 0.72f);
inline const glm::vec4 GOLD_TEXT = Hex(0xFFE07A);
inline const glm::vec4 CREAM = Hex(0xFFF3DC);
inline const glm::vec4 BROWN_TEXT = Hex(0x5A3418);
inline const glm::vec4 ACCENT = Hex(0xF7A928);
inline const glm::vec4 GREEN = Hex(0x58B83A);
inline const glm::vec4 RED = Hex(0xE8483A);
inline const glm::vec4 DIM = Hex(0x000000, 0.6f);

// The frame colour of a rarity.
glm::vec4 TierColor(ItemTier tier);
// The same as rich-text colour "#RRGGBB".
std::string TierColorTag(ItemTier tier);

engine::Image& Icon(engine::Transform& parent, const std::string& name, const std::string& sprite, glm::vec2 anchor,
                    glm::vec2 position, float size);
engine::Text& Label(engine::Transform& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 color,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A pill button with its caption (the caption object is "<name>Text").
engine::Button& PillButton(engine::Transform& parent, const std::string& name, const std::string& caption,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color);
// A goal row of a mission or result card: icon, caption and value; returns the value text. The
// row object is named `name` (hidden when the goal does not apply).
engine::Text& GoalRow(engine::Transform& parent, const std::string& name, const std::string& icon,
                      const std::string& caption, float y);

}  // namespace results_ui
