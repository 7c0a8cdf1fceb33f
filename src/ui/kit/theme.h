#pragma once
// The one look of every screen: warm brown bars and cards, dark pills, cream and gold texts. A
// colour is named by what it paints, so two roles that look alike today can part later without a
// screen changing by accident. Sizes are canvas units of the 1080x1920 layout.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace theme {

// 0xRRGGBB with an alpha.
constexpr glm::vec4 Hex(unsigned rgb, float a = 1.f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
          static_cast<float>(rgb & 0xFF) / 255.f, a};
}

// Surfaces.
constexpr glm::vec4 BAR = Hex(0x4A2C17, 0.92f);           // the HUD's top bar, wagon button, resting tabs
constexpr glm::vec4 CARD = Hex(0x4A2C17, 0.96f);          // the result screens' cards: nearly opaque over the veil
constexpr glm::vec4 TAB_BAR_BACK = Hex(0x2E1A0C, 0.95f);  // behind the bottom tabs
constexpr glm::vec4 PILL = Hex(0x24140A, 0.72f);          // counters, goal rows, the bars' empty track
constexpr glm::vec4 CREAM = Hex(0xFFF3DC);                // upgrade cards, popups; also the common text colour
constexpr glm::vec4 ACCENT = Hex(0xF7A928);               // ribbons, the active tab, offers, the level timer
constexpr glm::vec4 GREEN = Hex(0x58B83A);                // go buttons, prices, the experience bar
constexpr glm::vec4 RED = Hex(0xE8483A);                  // the boss timer, fight and close buttons, defeat
constexpr glm::vec4 MUTED_BUTTON = Hex(0x9A6B3C);         // the plain choice beside a rewarded one
constexpr glm::vec4 SHINE = Hex(0xFFE07A, 0.45f);         // the glow behind something worth a look
constexpr glm::vec4 DIM = Hex(0x000000, 0.6f);            // the veil behind a result screen
constexpr glm::vec4 POPUP_DIM = Hex(0x000000, 0.55f);     // the veil behind a battle popup
constexpr glm::vec4 LOCK_VEIL = Hex(0x000000, 0.35f);     // over a locked tab

// Texts.
constexpr glm::vec4 WHITE{1.f, 1.f, 1.f, 1.f};  // counters and values on dark pills
constexpr glm::vec4 GOLD_TEXT = Hex(0xFFE07A);
constexpr glm::vec4 BROWN_TEXT = Hex(0x5A3418);  // on cream
// A counter flashes to it when it changes; a text warns in WARNING_RED (time running out, full).
constexpr glm::vec4 FLASH_GREEN{0.f, 1.f, 0.f, 1.f};
constexpr glm::vec4 WARNING_RED{1.f, 0.f, 0.f, 1.f};

// Font sizes shared by several screens.
constexpr float RIBBON_TITLE_FONT = 84.f;  // VICTORY!, DEFEAT, REWARDS
constexpr float COUNTER_FONT = 52.f;       // gold and diamonds in the top bar
constexpr float BAR_TEXT_FONT = 38.f;      // the texts on the battle's bars
constexpr float TAB_FONT = 30.f;

// Slice borders of the sprites' rounded corners.
constexpr float PILL_BORDER = 64.f;  // "pill" and "circle"
constexpr float PANEL_BORDER = 36.f;
constexpr float CARD_BORDER = 40.f;  // the big cards and bars

// A caption sits this much above its button's centre: bold capitals look low when centred.
constexpr glm::vec2 CAPTION_LIFT{0.f, 2.f};
// An icon overlapping the left end of its pill.
constexpr glm::vec2 PILL_ICON_INSET{8.f, 0.f};

}  // namespace theme
