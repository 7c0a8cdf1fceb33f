#pragma once
// What only the result screens build: their cards with a ribbon title, the goal rows on them and
// the rarity colours of their reward cells. The rest of their look is the theme's (ui/kit).
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "data/enums/item_enums.h"
#include "ui/kit/theme.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace results_ui {

// The frame colour of a rarity.
glm::vec4 TierColor(ItemTier tier);
// The same as rich-text colour "#RRGGBB".
std::string TierColorTag(ItemTier tier);

// A card with the ribbon of its title across its top edge: the objects "<prefix>Card",
// "<prefix>Ribbon" and "<prefix>Title". Returns the card.
struct CardSettings {
  std::string prefix;
  glm::vec2 position{0.f, 0.f};
  glm::vec2 size{0.f, 0.f};
  std::string title;
  glm::vec4 ribbonColor = theme::ACCENT;
  float ribbonWidth = 700.f;
  float titleFontSize = theme::RIBBON_TITLE_FONT;
};
engine::GameObject& Card(engine::Transform& parent, const CardSettings& card);

// A goal row of a mission or result card: icon, caption and value; returns the value text. The
// row object is named `name` (hidden when the goal does not apply).
engine::Text& GoalRow(engine::Transform& parent, const std::string& name, const std::string& icon,
                      const std::string& caption, float y);

}  // namespace results_ui
