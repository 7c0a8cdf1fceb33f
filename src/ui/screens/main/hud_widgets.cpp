/*
 * Creates the UI objects the main screen's panels are assembled from. Place, Strip and Fill make a
 * bare rectangle; Panel, Icon and Label put a graphic on one; MakeButton and Bar combine these
 * into controls. BannerRoom is the stateful part: Follow places a rectangle and subscribes to
 * no-ads changes, and Stop must end that subscription.
 */
#include "ui/screens/main/hud_widgets.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "ui/ui_game_hooks.h"

namespace hud {

// Takes 0xRRGGBB and scales each byte to 0..1; bits above the lowest 24 are masked off. 0x58B83A
// gives 88/255, 184/255 and 58/255, about 0.35, 0.72 and 0.23.
glm::vec4 Hex(unsigned rgb, float a) {
  return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, a};
}

engine::GameObject& Place(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                          glm::vec2 position, glm::vec2 size) {
  engine::GameObject& go = engine::CreateUIObject(name, parent);
  engine::RectTransform& rt = engine::RectTransformOf(go);
  // With both anchors on one point the rectangle does not stretch with its parent, so the size
  // delta is its whole size.
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot(pivot);
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return go;
}

engine::GameObject& Strip(engine::Transform& parent, const std::string& name, float edge, float height) {
  engine::GameObject& go = engine::CreateUIObject(name, parent);
  engine::RectTransform& rt = engine::RectTransformOf(go);
  rt.SetAnchors({0.f, edge}, {1.f, edge});
  // The pivot lies on the same edge as the anchors, so the height grows into the parent: down from
  // the top, up from the bottom.
  rt.SetPivot({0.5f, edge});
  rt.SetAnchoredPosition({0.f, 0.f});
  rt.SetSizeDelta({0.f, height});
  return go;
}

engine::GameObject& Fill(engine::Transform& parent, const std::string& name) {
  engine::GameObject& go = engine::CreateUIObject(name, parent);
  engine::RectTransform& rt = engine::RectTransformOf(go);
  rt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  rt.SetOffsetMin({0.f, 0.f});
  rt.SetOffsetMax({0.f, 0.f});
  return go;
}

engine::Image& Panel(engine::GameObject& go, const std::string& sprite, glm::vec4 color, float border) {
  auto* img = go.AddComponent<engine::Image>();
  img->SetSprite({sprite, {128.f, 128.f}, glm::vec4(border)});
  img->SetType(engine::ImageType::Sliced);
  img->SetColor(color);
  return *img;
}

engine::Image& Icon(engine::Transform& parent, const std::string& sprite, glm::vec2 anchor, glm::vec2 position,
                    float size) {
  engine::GameObject& go = Place(parent, sprite, anchor, {0.5f, 0.5f}, position, {size, size});
  auto* img = go.AddComponent<engine::Image>();
  img->SetSprite({sprite, {size, size}, glm::vec4(0.f)});
  img->SetPreserveAspect(true);
  // Icons and labels ignore raycasts, so a press on them reaches the button they decorate.
  img->SetRaycastTarget(false);
  return *img;
}

engine::Text& Label(engine::Transform& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                    glm::vec2 pivot, glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 color,
                    engine::TextAnchor align) {
  engine::GameObject& go = Place(parent, name, anchor, pivot, position, size);
  auto* t = go.AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetBold(true);
  t->SetColor(color);
  t->SetAlignment(align);
  t->SetRichText(true);
  // Text wider than its box runs past the sides instead of wrapping onto a second line.
  t->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  t->SetRaycastTarget(false);
  return *t;
}

engine::Button& MakeButton(engine::GameObject& go, const std::string& sprite, glm::vec4 color, float border) {
  Panel(go, sprite, color, border);
  return *go.AddComponent<engine::Button>();
}

engine::Slider& Bar(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                    glm::vec2 position, glm::vec2 size, glm::vec4 fillColor) {
  engine::GameObject& go = Place(parent, name, anchor, pivot, position, size);
  Panel(go, "pill", PILL, 64.f).SetRaycastTarget(false);
  engine::GameObject& area = Fill(go.GetTransform(), "FillArea");
  engine::GameObject& fill = Fill(area.GetTransform(), "Fill");
  Panel(fill, "bar_fill", fillColor, 40.f).SetRaycastTarget(false);
  auto* slider = go.AddComponent<engine::Slider>();
  slider->SetInteractable(false);
  // The slider resizes this inner rectangle, while FillArea keeps the full extent it is measured
  // against.
  slider->SetFillRect(&engine::RectTransformOf(fill));
  slider->SetMinValue(0.f);
  slider->SetMaxValue(1.f);
  slider->SetValueWithoutNotify(1.f);
  return *slider;
}

namespace {
void PlaceAboveBanner(engine::RectTransform* rt, float restingY) {
  if (!rt) return;
  // The offset is added to the resting height and not to the current one, so repeated calls cannot
  // pile up: a resting height of 20 gives 200 with the banner, however often this runs.
  const float room = UIGameHooks::Current().ShowBannerAds() ? BannerRoom::HEIGHT : 0.f;
  rt->SetAnchoredPosition({rt->AnchoredPosition().x, restingY + room});
}
}  // namespace

void BannerRoom::Follow(engine::RectTransform& rect, float restingY) {
  // Dropping the earlier subscription first matters on a second Follow, since listener_ holds one
  // id and the old one would be lost.
  Stop();
  rect_.Reset(&rect);
  restingY_ = restingY;
  Apply();
  // By handle: the listener stays harmless should its panel go without Stop.
  engine::Handle<engine::RectTransform> h(&rect);
  // The instance is remembered so that Stop unsubscribes from the same hooks, whatever Current()
  // returns by then.
  hooks_ = &UIGameHooks::Current();
  listener_ = hooks_->NoAdsChanged().AddListener([h, restingY](bool) { PlaceAboveBanner(h.Get(), restingY); });
}

void BannerRoom::Apply() { PlaceAboveBanner(rect_.Get(), restingY_); }

void BannerRoom::Stop() {
  if (hooks_) hooks_->NoAdsChanged().RemoveListener(listener_);
  // A cleared pointer makes a second Stop do nothing. The rectangle stays remembered, so Apply
  // still works afterwards.
  hooks_ = nullptr;
}

}  // namespace hud
