/*
 * Builds the screens' widgets out of three placing helpers and one skinning helper. Place, Fill
 * and Strip create an object and set its rectangle; Panel puts a sliced image on it; the larger
 * builders add their components and children on top of those. Panels, labels, buttons, counters
 * and bars all start from Place, so they share its point-anchor layout. The references and
 * pointers handed back are to components on the new objects, for the caller to fill in or listen
 * to.
 */
#include "ui/kit/widgets.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace widgets {

namespace {
// The sliced sprites are drawn at 128 units with their corners kept at the border.
constexpr glm::vec2 SLICED_SPRITE_SIZE{128.f, 128.f};
// A caption's room inside its button.
constexpr glm::vec2 CAPTION_INSET{20.f, 10.f};
}  // namespace

// Both anchors are the same point, so the size delta is the object's size itself. With anchor and
// pivot {0.5, 1} and position {0, -30}, the top edge lies 30 units below the parent's top edge.
engine::GameObject& Place(engine::Transform& parent, const Box& box) {
  engine::GameObject& go = engine::CreateUIObject(box.name, parent);
  engine::RectTransform& rt = engine::RectTransformOf(go);
  rt.SetAnchors(box.anchor, box.anchor);
  rt.SetPivot(box.pivot);
  rt.SetAnchoredPosition(box.position);
  rt.SetSizeDelta(box.size);
  return go;
}

engine::GameObject& Fill(engine::Transform& parent, const std::string& name) {
  engine::GameObject& go = engine::CreateUIObject(name, parent);
  engine::RectTransform& rt = engine::RectTransformOf(go);
  // Anchors at the opposite corners with zero offsets keep the rectangle equal to the parent's,
  // also when the parent is resized.
  rt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  rt.SetOffsetMin({0.f, 0.f});
  rt.SetOffsetMax({0.f, 0.f});
  return go;
}

engine::GameObject& Strip(engine::Transform& parent, const StripSettings& strip) {
  // The same number serves as anchor and pivot height, so the strip lies inside the parent: a Top
  // strip of height 100 covers the parent's uppermost 100 units. The zero width in the size delta
  // means exactly the parent's width.
  const float edge = strip.edge == Edge::Top ? 1.f : 0.f;
  engine::GameObject& go = engine::CreateUIObject(strip.name, parent);
  engine::RectTransform& rt = engine::RectTransformOf(go);
  rt.SetAnchors({0.f, edge}, {1.f, edge});
  rt.SetPivot({0.5f, edge});
  rt.SetAnchoredPosition({0.f, 0.f});
  rt.SetSizeDelta({0.f, strip.height});
  return go;
}

engine::Image& Panel(engine::GameObject& go, const Skin& skin) {
  auto* img = go.AddComponent<engine::Image>();
  // One border value serves all four sides. A border of 40 leaves 128 - 2 * 40 = 48 units in the
  // middle to stretch, while 64 leaves none: the corners meet.
  img->SetSprite({skin.sprite, SLICED_SPRITE_SIZE, glm::vec4(skin.border)});
  img->SetType(engine::ImageType::Sliced);
  img->SetColor(skin.color);
  img->SetRaycastTarget(skin.raycastTarget);
  return *img;
}

engine::Image& Panel(engine::Transform& parent, const PanelSettings& panel) {
  // These values are matched to Box by position, and four of its fields are glm::vec2 in a row:
  // reordering them there would still compile but misplace the widgets. Label, Button and Counter
  // rely on the same order.
  engine::GameObject& go = Place(parent, {panel.name, panel.anchor, panel.pivot, panel.position, panel.size});
  return Panel(go, {panel.sprite, panel.color, panel.border, panel.raycastTarget});
}

engine::Image& Icon(engine::Transform& parent, const IconSettings& icon) {
  // No pivot is given, so Box's centred one applies and the position is that of the icon's centre.
  engine::GameObject& go = Place(parent, {.name = icon.name.empty() ? icon.sprite : icon.name, .anchor = icon.anchor,
                                          .position = icon.position, .size = {icon.size, icon.size}});
  auto* img = go.AddComponent<engine::Image>();
  img->SetSprite({icon.sprite, {icon.size, icon.size}, glm::vec4(0.f)});
  img->SetPreserveAspect(true);
  img->SetRaycastTarget(false);
  return *img;
}

engine::Text& Label(engine::Transform& parent, const LabelSettings& label) {
  engine::GameObject& go = Place(parent, {label.name, label.anchor, label.pivot, label.position, label.size});
  auto* t = go.AddComponent<engine::Text>();
  t->SetText(label.text);
  t->SetFontSize(label.fontSize);
  t->SetBold(true);
  t->SetColor(label.color);
  t->SetAlignment(label.align);
  t->SetRichText(true);
  t->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  t->SetRaycastTarget(false);
  return *t;
}

engine::Button& Button(engine::Transform& parent, const ButtonSettings& button) {
  engine::GameObject& go = Place(parent, {button.name, button.anchor, button.pivot, button.position, button.size});
  Panel(go, {.sprite = button.sprite, .color = button.color, .border = button.border});
  auto* b = go.AddComponent<engine::Button>();
  if (!button.caption.empty()) {
    // A button of 300x100 gets a caption box of 280x90 and a font size of 50. The label is no
    // raycast target, so a tap on the text is left to the button's background.
    Label(go.GetTransform(), {.name = button.name + "Text", .text = button.caption, .position = theme::CAPTION_LIFT,
                              .size = button.size - CAPTION_INSET, .fontSize = button.size.y * 0.5f,
                              .color = theme::CREAM});
  }
  return *b;
}

CounterParts Counter(engine::Transform& parent, const CounterSettings& counter) {
  engine::GameObject& go = Place(parent, {counter.name, counter.anchor, counter.pivot, counter.position, counter.size});
  Panel(go, {.color = theme::PILL});
  CounterParts parts;
  if (counter.clickable) parts.button = go.AddComponent<engine::Button>();
  engine::Transform& t = go.GetTransform();
  // The icon is centred 8 units in from the pill's left end: at size 80 it spans -32 to 48, and a
  // value at the default valueX of 70 starts 22 units to its right.
  parts.icon = &Icon(
      t, {.sprite = counter.icon, .anchor = {0.f, 0.5f}, .position = theme::PILL_ICON_INSET, .size = counter.iconSize});
  parts.value = &Label(t, {.name = counter.valueName, .text = counter.value, .anchor = {0.f, 0.5f},
                           .pivot = {0.f, 0.5f}, .position = {counter.valueX, 0.f}, .size = counter.valueSize,
                           .fontSize = counter.fontSize, .color = counter.color,
                           .align = engine::TextAnchor::MiddleLeft});
  return parts;
}

engine::Slider& Bar(engine::Transform& parent, const BarSettings& bar) {
  engine::GameObject& go = Place(parent, {bar.name, bar.anchor, bar.pivot, bar.position, bar.size});
  Panel(go, {.color = theme::PILL, .raycastTarget = false});
  engine::GameObject& area = Fill(go.GetTransform(), "FillArea");
  // Fill sits in its own FillArea because the slider resizes it within its parent to show the
  // value.
  engine::GameObject& fill = Fill(area.GetTransform(), "Fill");
  Panel(fill, {.sprite = "bar_fill", .color = bar.fillColor, .border = theme::CARD_BORDER, .raycastTarget = false});
  auto* slider = go.AddComponent<engine::Slider>();
  slider->SetInteractable(false);
  slider->SetFillRect(&engine::RectTransformOf(fill));
  // The range comes first, so that the 1 set below means a full bar; setting it raises no change
  // event.
  slider->SetMinValue(0.f);
  slider->SetMaxValue(1.f);
  slider->SetValueWithoutNotify(1.f);
  return *slider;
}

}  // namespace widgets
