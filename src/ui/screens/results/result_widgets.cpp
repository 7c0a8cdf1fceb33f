/*
 * Builds the widgets that the result screens share, mostly thin layers over the battle HUD helpers
 * that add an object name, a centred pivot or a fixed style. One table of packed 0xRRGGBB values
 * feeds both the tint and the rich-text form of a rarity, so the two can't drift apart. The
 * composed widgets build their child names from the name they are given.
 */
#include "ui/screens/results/result_widgets.h"

#include <cstdio>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace results_ui {

namespace {
unsigned TierRgb(ItemTier tier) {
  switch (tier) {
    case ItemTier::Common:
      return 0xB8A58C;
    case ItemTier::Uncommon:
      return 0x58B83A;
    case ItemTier::Rare:
      return 0x3A8FE8;
    case ItemTier::Epic:
      return 0xA455E0;
    case ItemTier::Legendary:
      return 0xF7A928;
  }
  // A value outside the listed tiers falls back to the same cream as CREAM.
  return 0xFFF3DC;
}
}  // namespace

glm::vec4 TierColor(ItemTier tier) { return Hex(TierRgb(tier)); }

std::string TierColorTag(ItemTier tier) {
  // Room for exactly '#', six hex digits and the ending zero; %06X pads short values, so Common
  // gives #B8A58C.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", TierRgb(tier));
  return buf;
}

engine::Image& Icon(engine::Transform& parent, const std::string& name, const std::string& sprite, glm::vec2 anchor,
                    glm::vec2 position, float size) {
  engine::Image& img = hud::Icon(parent, sprite, anchor, position, size);
  img.GetGameObject().SetName(name);
  return img;
}

engine::Text& Label(engine::Transform& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 color, engine::TextAnchor align) {
  return hud::Label(parent, name, text, anchor, {0.5f, 0.5f}, position, size, fontSize, color, align);
}

engine::Button& PillButton(engine::Transform& parent, const std::string& name, const std::string& caption,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color) {
  engine::GameObject& go = Place(parent, name, anchor, {0.5f, 0.5f}, position, size);
  Panel(go, "pill", color, 64.f);
  auto* button = go.AddComponent<engine::Button>();
  // The caption takes half the button's height as its font size: a button 130 high gets 65.
  Label(go.GetTransform(), name + "Text", caption, {0.5f, 0.5f}, {0.f, 2.f}, {size.x - 20.f, size.y - 10.f},
        size.y * 0.5f, CREAM);
  return *button;
}

engine::Text& GoalRow(engine::Transform& parent, const std::string& name, const std::string& icon,
                      const std::string& caption, float y) {
  engine::GameObject& row = Place(parent, name, {0.5f, 1.f}, {0.5f, 0.5f}, {0.f, y}, {700.f, 96.f});
  Panel(row, "pill", PILL, 64.f).SetRaycastTarget(false);
  auto& t = row.GetTransform();
  Icon(t, name + "Icon", icon, {0.f, 0.5f}, {56.f, 0.f}, 80.f);
  Label(t, name + "Caption", caption, {0.f, 0.5f}, {300.f, 0.f}, {360.f, 70.f}, 42.f, CREAM,
        engine::TextAnchor::MiddleLeft);
  // The value text is a direct child of the row, which WinPanel relies on to find the row to hide.
  return Label(t, name + "Value", "", {1.f, 0.5f}, {-130.f, 0.f}, {220.f, 70.f}, 46.f, GOLD_TEXT,
               engine::TextAnchor::MiddleRight);
}

}  // namespace results_ui
