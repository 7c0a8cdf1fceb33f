// The showcase battle's HUD: currencies on top, the four battle upgrades and the tabs at the bottom.
#include <algorithm>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frontend/demo_scene.h"

namespace frontend {

namespace {
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;

// Takes a 0xRRGGBB value apart by shifts and scales each byte to 0..1: 0xF7A928 becomes 247, 169
// and 40 over 255, about 0.97, 0.66 and 0.16. Opacity comes separately in a, and bits above the
// lowest 24 are masked off.
glm::vec4 Hex(unsigned rgb, float a = 1.f) {
  return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, a};
}

const glm::vec4 BAR = Hex(0x4A2C17, 0.92f);
const glm::vec4 PILL = Hex(0x24140A, 0.72f);
const glm::vec4 GOLD_TEXT = Hex(0xFFE07A);
const glm::vec4 CREAM = Hex(0xFFF3DC);
const glm::vec4 BROWN_TEXT = Hex(0x5A3418);
const glm::vec4 ACCENT = Hex(0xF7A928);
const glm::vec4 GREEN = Hex(0x58B83A);
// The wave pill is 560 units wide and the fill starts 8 in, so 544 leaves 8 free at the right end
// too. TopBar and DemoHud::Update both scale from it, so change it together with the pill's size.
constexpr float WAVE_FILL_WIDTH = 544.f;

// A UI object placed by anchor (fractions of the parent), pivot and position in canvas units.
GameObject& Place(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                  glm::vec2 size) {
  GameObject& go = engine::CreateUIObject(name, parent);
  RectTransform& rt = engine::RectTransformOf(go);
  // Both anchors sit on one point, so the parent's size adds nothing and the size delta set below
  // is the object's own size.
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot(pivot);
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return go;
}

// Stretched across the parent's width at a parent edge (y anchor 0 bottom, 1 top).
GameObject& Strip(engine::Transform& parent, const std::string& name, float yAnchor, float height, float inset) {
  GameObject& go = engine::CreateUIObject(name, parent);
  RectTransform& rt = engine::RectTransformOf(go);
  rt.SetAnchors({0.f, yAnchor}, {1.f, yAnchor});
  // The pivot shares the edge's y, so the strip lies wholly inside the parent. The inset has to
  // point inwards, hence its sign change at the top edge. Width is relative to the parent: an
  // inset of 10 gives -20, which is 10 free units on each side.
  rt.SetPivot({0.5f, yAnchor});
  rt.SetAnchoredPosition({0.f, yAnchor > 0.5f ? -inset : inset});
  rt.SetSizeDelta({-2 * inset, height});
  return go;
}

// The border is the same on all four sides of a 128 unit sprite. A border of 64 takes half of it,
// leaving only corners and no middle, which is what the pills and the round button use; smaller
// borders suit the cards and bars.
engine::Image& Panel(GameObject& go, const std::string& sprite, glm::vec4 color, float border) {
  auto* img = go.AddComponent<engine::Image>();
  img->SetSprite({sprite, {128.f, 128.f}, glm::vec4(border)});
  img->SetType(engine::ImageType::Sliced);
  img->SetColor(color);
  return *img;
}

// The sprite's name doubles as the object's name. The pivot is the centre, so position says where
// the middle of the icon goes. It takes no raycasts, so a press on an icon reaches the button
// under it.
engine::Image& Icon(engine::Transform& parent, const std::string& sprite, glm::vec2 anchor, glm::vec2 position, float size) {
  GameObject& go = Place(parent, sprite, anchor, {0.5f, 0.5f}, position, {size, size});
  auto* img = go.AddComponent<engine::Image>();
  img->SetSprite({sprite, {size, size}, glm::vec4(0.f)});
  img->SetPreserveAspect(true);
  img->SetRaycastTarget(false);
  return *img;
}

engine::Text& Label(engine::Transform& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                    glm::vec2 pivot, glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 color,
                    TextAnchor align = TextAnchor::MiddleCenter) {
  GameObject& go = Place(parent, name, anchor, pivot, position, size);
  auto* t = go.AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetBold(true);
  t->SetColor(color);
  t->SetAlignment(align);
  // Text wider than its box runs on instead of wrapping, so the box mainly sets where the text is
  // aligned.
  t->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  t->SetRaycastTarget(false);
  return *t;
}

// A comma goes before a digit when the number of digits still to come, itself included, is a
// multiple of three. For 12450 that happens at index 2, with three left, giving "12,450"; i > 0
// prevents a leading comma. The count is of characters, so pass values without a minus sign.
std::string Grouped(long long v) {
  std::string digits = std::to_string(v), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Gold ticks up as if zombies were dying, and the wave bar fills, so the HUD is seen alive.
class DemoHud : public engine::Component {
 public:
  // The pointers are borrowed from the objects TopBar builds. Update uses them unchecked, so all
  // three must be non-null and live as long as this component.
  DemoHud(engine::Text* gold, engine::Text* kills, engine::Image* bar) : gold_(gold), kills_(kills), bar_(bar) {}
  void Update() override {
    timer_ += GetEngine().GetTime().DeltaTime();
    if (timer_ < 0.45f) return;
    // Going back to zero drops the time beyond 0.45 s, so a long frame still makes one step and
    // never a burst.
    timer_ = 0;
    // The gain is worked out from the count before it moves on. The first step has 14 % 3 = 2 and
    // adds 55, making 12,505; the next has 15 % 3 = 0 and adds 35.
    goldValue_ += 35 + (killed_ % 3) * 10;
    // 40 is still shown for one step as a full bar; the step after it starts again from 14.
    killed_ = killed_ + 1 > TARGET ? 14 : killed_ + 1;
    gold_->SetText(Grouped(goldValue_));
    kills_->SetText(std::to_string(killed_) + " / " + std::to_string(TARGET));
    auto& rt = bar_->GetRectTransform();
    // The cast makes this a float division, as two ints would give 0 until the target is reached.
    // At 15 kills the width is 544 * 15 / 40 = 204. The floor of 40 equals the fill's height, and
    // the height itself is kept.
    rt.SetSizeDelta({std::max(40.f, WAVE_FILL_WIDTH * static_cast<float>(killed_) / TARGET), rt.SizeDelta().y});
  }

 private:
  static constexpr int TARGET = 40;
  engine::Text* gold_;
  engine::Text* kills_;
  engine::Image* bar_;
  // The starting gold and kills repeat the figures TopBar writes into its labels, so the first
  // step goes on from what is already on screen.
  long long goldValue_ = 12450;
  int killed_ = 14;
  float timer_ = 0;
};

void TopBar(engine::Transform& canvas, engine::Engine& eng, GameObject& root) {
  GameObject& bar = Strip(canvas, "TopBar", 1.f, 150.f, 0.f);
  Panel(bar, "panel_bottom_round", BAR, 40.f);
  auto& t = bar.GetTransform();

  // Player level badge.
  GameObject& badge = Place(t, "Level", {0.f, 0.5f}, {0.5f, 0.5f}, {92.f, 0.f}, {112.f, 112.f});
  auto* badgeImg = badge.AddComponent<engine::Image>();
  badgeImg->SetSprite({"badge", {112.f, 112.f}, glm::vec4(0.f)});
  Label(badge.GetTransform(), "LevelText", "12", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 2.f}, {100.f, 80.f}, 50.f, CREAM);

  // Gold and diamonds in dark pills with their icon overlapping the left end.
  GameObject& goldPill = Place(t, "Gold", {0.f, 0.5f}, {0.f, 0.5f}, {190.f, 0.f}, {372.f, 84.f});
  Panel(goldPill, "pill", PILL, 64.f);
  Icon(goldPill.GetTransform(), "gold_coin", {0.f, 0.5f}, {8.f, 0.f}, 104.f);
  // Kept by reference for DemoHud. The coin's right edge is at 8 + 52 = 60, so the text starts at
  // 70; its 230 units end at 300, just where the add button begins (372 - 8 - 64).
  auto& goldText = Label(goldPill.GetTransform(), "GoldText", Grouped(12450), {0.f, 0.5f}, {0.f, 0.5f}, {70.f, 0.f},
                         {230.f, 70.f}, 52.f, GOLD_TEXT, TextAnchor::MiddleLeft);
  GameObject& plus = Place(goldPill.GetTransform(), "Add", {1.f, 0.5f}, {1.f, 0.5f}, {-8.f, 0.f}, {64.f, 64.f});
  Panel(plus, "circle", GREEN, 64.f);
  plus.AddComponent<engine::Button>();
  Label(plus.GetTransform(), "Plus", "+", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 3.f}, {60.f, 60.f}, 54.f, CREAM);

  GameObject& gemPill = Place(t, "Diamonds", {0.f, 0.5f}, {0.f, 0.5f}, {600.f, 0.f}, {236.f, 84.f});
  Panel(gemPill, "pill", PILL, 64.f);
  Icon(gemPill.GetTransform(), "diamond", {0.f, 0.5f}, {8.f, 0.f}, 96.f);
  Label(gemPill.GetTransform(), "DiamondText", "320", {0.f, 0.5f}, {0.f, 0.5f}, {70.f, 0.f}, {170.f, 70.f}, 52.f,
        Hex(0xBFF2FF), TextAnchor::MiddleLeft);

  // Anchor and pivot are both on the right edge, so a negative x moves the pill inwards.
  GameObject& ticket = Place(t, "Tickets", {1.f, 0.5f}, {1.f, 0.5f}, {-24.f, 0.f}, {170.f, 84.f});
  Panel(ticket, "pill", PILL, 64.f);
  Icon(ticket.GetTransform(), "ticket", {0.f, 0.5f}, {8.f, 0.f}, 92.f);
  Label(ticket.GetTransform(), "TicketText", "5", {0.f, 0.5f}, {0.f, 0.5f}, {80.f, 0.f}, {90.f, 70.f}, 52.f, CREAM,
        TextAnchor::MiddleLeft);

  // Stage name and the wave's kill bar under the top bar.
  Label(canvas, "Stage", "STAGE 3 - 2", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -168.f}, {600.f, 70.f}, 56.f, CREAM);
  GameObject& wave = Place(canvas, "Wave", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -246.f}, {560.f, 56.f});
  Panel(wave, "pill", PILL, 64.f);
  // The fill grows in width (sliced, so its round ends keep their shape).
  GameObject& fill = Place(wave.GetTransform(), "Fill", {0.f, 0.5f}, {0.f, 0.5f}, {8.f, 0.f}, {WAVE_FILL_WIDTH, 40.f});
  auto& fillImg = Panel(fill, "bar_fill", Hex(0xE8483A), 40.f);
  Icon(wave.GetTransform(), "skull", {0.f, 0.5f}, {-6.f, 0.f}, 84.f);
  auto& kills = Label(wave.GetTransform(), "Kills", "14 / 40", {0.5f, 0.5f}, {0.5f, 0.5f}, {10.f, 2.f}, {300.f, 50.f},
                      38.f, CREAM);
  // Replaces the full width given above with the share that matches "14 / 40": 544 * 14 / 40 =
  // 190.4.
  fillImg.GetRectTransform().SetSizeDelta({WAVE_FILL_WIDTH * 14.f / 40.f, 40.f});
  // Comes last because it needs the addresses of the gold text, the kills text and the fill.
  root.AddComponent<DemoHud>(&goldText, &kills, &fillImg);
  (void)eng;
}

void UpgradeRow(engine::Transform& canvas) {
  struct Upgrade {
    const char* name;
    const char* icon;
    const char* cost;
  };
  const Upgrade ups[] = {{"WAGON", "tab_train", "<sprite=1> 150"},
                         {"MERGE", "merge", "<sprite=1> 320"},
                         {"ATTACK", "stat_attack", "<sprite=1> 1.2K"},
                         {"GOLD", "stat_gold", "<sprite=1> 980"}};
  for (int i = 0; i < 4; ++i) {
    // Cards are 238 wide and 262 apart, leaving gaps of 24. Starting at -1.5 * 262 = -393 centres
    // the four: -393, -131, 131, 393. Another card needs a new start value and loop bound.
    const float x = -393.f + 262.f * static_cast<float>(i);
    // The row starts at 238, clear of the selected tab, whose top is at 10 + 218 = 228.
    GameObject& card = Place(canvas, ups[i].name, {0.5f, 0.f}, {0.5f, 0.f}, {x, 238.f}, {238.f, 250.f});
    Panel(card, "panel", CREAM, 36.f);
    card.AddComponent<engine::Button>();
    auto& ct = card.GetTransform();
    Label(ct, "Title", ups[i].name, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -12.f}, {220.f, 50.f}, 38.f, BROWN_TEXT);
    Icon(ct, ups[i].icon, {0.5f, 0.5f}, {0.f, 6.f}, 104.f);
    GameObject& costPill = Place(ct, "Cost", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 12.f}, {206.f, 64.f});
    // The third card's price is grey instead of green. Only the colour differs; the card gets its
    // button like the others.
    Panel(costPill, "pill", i == 2 ? Hex(0x9A8F80) : GREEN, 64.f);
    auto& cost = Label(costPill.GetTransform(), "CostText", ups[i].cost, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 2.f},
                       {200.f, 56.f}, 40.f, CREAM);
    // The costs hold a <sprite=1> tag, which would show as plain characters if the text were not
    // rich.
    cost.SetRichText(true);
  }
}

void TabBar(engine::Transform& canvas) {
  GameObject& bar = Strip(canvas, "MainBottom", 0.f, 206.f, 0.f);
  Panel(bar, "panel_top_round", BAR, 40.f);
  const char* icons[] = {"tab_shop", "tab_weapons", "tab_battle", "tab_pets", "tab_train"};
  const char* names[] = {"SHOP", "WEAPONS", "BATTLE", "PETS", "TRAIN"};
  const int selected = 2;
  for (int i = 0; i < 5; ++i) {
    // The middle index, 2, lands on x = 0 and the others 212 apart: -424, -212, 0, 212, 424.
    const float x = (static_cast<float>(i) - 2.f) * 212.f;
    const bool on = i == selected;
    // The selected tab is larger and reaches 228 units up, so it stands 22 above the 206 unit bar.
    GameObject& tab = Place(bar.GetTransform(), names[i], {0.5f, 0.f}, {0.5f, 0.f}, {x, on ? 10.f : 6.f},
                            {on ? 228.f : 200.f, on ? 218.f : 190.f});
    auto& img = Panel(tab, "panel", on ? ACCENT : Hex(0x6B4327), 36.f);
    (void)img;
    tab.AddComponent<engine::Button>();
    Icon(tab.GetTransform(), icons[i], {0.5f, 0.5f}, {0.f, on ? 26.f : 20.f}, on ? 132.f : 108.f);
    Label(tab.GetTransform(), "Label", names[i], {0.5f, 0.f}, {0.5f, 0.f}, {0.f, on ? 12.f : 10.f}, {220.f, 44.f},
          on ? 38.f : 32.f, on ? CREAM : Hex(0xE9D3B0));
  }
}
}  // namespace

// Makes one root and hands its transform to the three builders as their common parent; TopBar also
// gets the root itself, to attach DemoHud to it. Each call creates another whole HUD, so call it
// once per scene.
void BuildDemoHud(engine::Engine& eng) {
  GameObject& root = eng.CreateGameObject("Canvas");
  root.AddComponent<engine::Canvas>();
  engine::RectTransformOf(root);
  auto& canvas = root.GetTransform();
  TopBar(canvas, eng, root);
  UpgradeRow(canvas);
  TabBar(canvas);
}

}  // namespace frontend
