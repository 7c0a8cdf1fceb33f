/*
 * Holds the pieces shared by the result screens: the tier colours, the titled card and the goal
 * row. One table of RGB values feeds both the colour vector and the rich-text tag, so a tier looks
 * the same in images and in text. The card and the row are assembled from the general widgets,
 * with object names derived from the caller's prefix or name.
 */
#include "ui/screens/results/result_widgets.h"

#include <cstdio>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"

namespace results_ui {

namespace {
constexpr float RIBBON_HEIGHT = 140.f;
// Taken off the ribbon's size to get the title's box: a 700 by 140 ribbon leaves 640 by 120 for
// the text.
constexpr glm::vec2 TITLE_INSET{60.f, 20.f};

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
  // Reached only by a value outside the tiers above, which then gets a pale cream instead of
  // failing.
  return 0xFFF3DC;
}
}  // namespace

glm::vec4 TierColor(ItemTier tier) { return theme::Hex(TierRgb(tier)); }

std::string TierColorTag(ItemTier tier) {
  // Exactly fits "#", six hex digits and the terminating zero. The padding in %06X keeps leading
  // zeros, and Rare gives "#3A8FE8".
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", TierRgb(tier));
  return buf;
}

engine::GameObject& Card(engine::Transform& parent, const CardSettings& card) {
  engine::GameObject& go = widgets::Panel(parent, {.name = card.prefix + "Card", .position = card.position,
                                                   .size = card.size, .sprite = "panel", .color = theme::CARD,
                                                   .border = theme::CARD_BORDER})
                               .GetGameObject();
  // Anchored to the middle of the card's top edge, so the ribbon straddles that edge with half its
  // height above the card.
  engine::Image& ribbon = widgets::Panel(go.GetTransform(), {.name = card.prefix + "Ribbon", .anchor = {0.5f, 1.f},
                                                             .size = {card.ribbonWidth, RIBBON_HEIGHT},
                                                             .color = card.ribbonColor});
  widgets::Label(ribbon.GetTransform(), {.name = card.prefix + "Title", .text = card.title, .position = {0.f, 4.f},
                                         .size = glm::vec2(card.ribbonWidth, RIBBON_HEIGHT) - TITLE_INSET,
                                         .fontSize = card.titleFontSize, .color = theme::CREAM});
  return go;
}

engine::Text& GoalRow(engine::Transform& parent, const std::string& name, const std::string& icon,
                      const std::string& caption, float y) {
  engine::Transform& row = widgets::Panel(parent, {.name = name, .anchor = {0.5f, 1.f}, .position = {0.f, y},
                                                   .size = {700.f, 96.f}, .color = theme::PILL, .raycastTarget = false})
                               .GetTransform();
  widgets::Icon(row,
                {.name = name + "Icon", .sprite = icon, .anchor = {0.f, 0.5f}, .position = {56.f, 0.f}, .size = 80.f});
  widgets::Label(row, {.name = name + "Caption", .text = caption, .anchor = {0.f, 0.5f}, .position = {300.f, 0.f},
                       .size = {360.f, 70.f}, .fontSize = 42.f, .color = theme::CREAM,
                       .align = engine::TextAnchor::MiddleLeft});
  // The value is a direct child of the row, and WinPanel relies on this: it takes the text's
  // parent as the object to hide when a goal does not apply.
  return widgets::Label(row, {.name = name + "Value", .anchor = {1.f, 0.5f}, .position = {-130.f, 0.f},
                              .size = {220.f, 70.f}, .fontSize = 46.f, .color = theme::GOLD_TEXT,
                              .align = engine::TextAnchor::MiddleRight});
}

}  // namespace results_ui
