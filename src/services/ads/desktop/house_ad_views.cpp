/*
 * Builds the on-screen objects of the house ads (a full-screen panel, a banner strip and a medium
 * rectangle) under one shared canvas and fills them with card content. Each of them is created on
 * first need, then switched on and off and refilled rather than rebuilt. ShowFullScreen sets the
 * card and turns the panel on, UpdateFullScreen applies the countdown, progress and button
 * visibility passed in, and HideFullScreen turns the panel off. No time is kept here, and a tap
 * changes nothing by itself: the buttons only call the actions given to the constructor, whose
 * owner answers with the next update or hide.
 */
#include "services/ads/desktop/house_ad_views.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Kestrel::Ads {

namespace {

// Colours are red, green, blue, alpha from 0 to 1. CARD is shared by the card plate, the Skip
// button, the question box and the medium rectangle, so changing it recolours all four.
const glm::vec4 DIM{0.02f, 0.03f, 0.06f, 0.96f};
const glm::vec4 CARD{0.13f, 0.19f, 0.3f, 1.f};
const glm::vec4 CREAM{1.f, 0.95f, 0.86f, 1.f};
const glm::vec4 MUTED{0.72f, 0.78f, 0.88f, 1.f};
const glm::vec4 GOLD{0.97f, 0.66f, 0.16f, 1.f};
const glm::vec4 GREEN{0.35f, 0.72f, 0.23f, 1.f};
const glm::vec4 RED{0.85f, 0.25f, 0.2f, 1.f};
const glm::vec4 TRACK{0.06f, 0.09f, 0.15f, 1.f};

engine::GameObject& Place(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                          glm::vec2 position, glm::vec2 size) {
  return engine::CreateUIObject(name, parent, anchor, pivot, position, size);
}

engine::GameObject& Fill(engine::Transform& parent, const std::string& name) {
  return engine::CreateStretchedUIObject(name, parent);
}

// With blocks left true the plate takes the taps that land on it; the reward bar passes false
// because it is display only.
engine::Image& Plate(engine::GameObject& go, glm::vec4 color, bool blocks = true) {
  auto* img = go.AddComponent<engine::Image>();
  img->SetSprite({"panel", {128.f, 128.f}, glm::vec4(40.f)});
  img->SetType(engine::ImageType::Sliced);
  img->SetColor(color);
  img->SetRaycastTarget(blocks);
  return *img;
}

engine::Image& Icon(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                    float size) {
  engine::GameObject& go = Place(parent, name, anchor, {0.5f, 0.5f}, position, {size, size});
  auto* img = go.AddComponent<engine::Image>();
  img->SetPreserveAspect(true);
  img->SetRaycastTarget(false);
  return *img;
}

// Reads the icon's own rect for the sprite size, so the Image must already sit on an object with
// its final size, as Icon leaves it.
void SetIcon(engine::Image& img, const std::string& sprite) {
  const glm::vec2 size = engine::RectTransformOf(img.GetGameObject()).SizeDelta();
  img.SetSprite({sprite, size, glm::vec4(0.f)});
}

engine::Text& Label(engine::Transform& parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 color, bool wrap = false) {
  engine::GameObject& go = Place(parent, name, anchor, {0.5f, 0.5f}, position, size);
  auto* t = go.AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetBold(true);
  t->SetColor(color);
  t->SetAlignment(engine::TextAnchor::MiddleCenter);
  t->SetHorizontalOverflow(wrap ? engine::HorizontalWrapMode::Wrap : engine::HorizontalWrapMode::Overflow);
  t->SetRaycastTarget(false);
  return *t;
}

// Makes a button with a centred caption. The caption is not a raycast target, so a tap on the
// letters reaches the button's image. A fontSize of 0 derives the size from the height: the 120
// high X gets 120 * 0.45 = 54.
engine::GameObject& PillButton(engine::Transform& parent, const std::string& name, const std::string& caption,
                               glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color,
                               std::function<void()> onClick, float fontSize = 0.f) {
  engine::GameObject& go = Place(parent, name, anchor, {0.5f, 0.5f}, position, size);
  auto* img = go.AddComponent<engine::Image>();
  img->SetSprite({"pill", {128.f, 128.f}, glm::vec4(64.f)});
  img->SetType(engine::ImageType::Sliced);
  img->SetColor(color);
  auto* button = go.AddComponent<engine::Button>();
  // The callback is moved into the listener, which owns it from then on; an empty one makes the
  // tap do nothing.
  button->OnClick().AddListener([cb = std::move(onClick)] {
    if (cb) cb();
  });
  Label(go.GetTransform(), name + "Text", caption, {0.5f, 0.5f}, {0.f, 2.f}, {size.x - 20.f, size.y - 10.f},
        fontSize > 0.f ? fontSize : size.y * 0.45f, CREAM);
  return go;
}

// Anchor and pivot of a rectangle placed at one of the network's nine anchors.
glm::vec2 AnchorOf(AdViewPosition position) {
  switch (position) {
    case AdViewPosition::TopLeft: return {0.f, 1.f};
    case AdViewPosition::TopCenter: return {0.5f, 1.f};
    case AdViewPosition::TopRight: return {1.f, 1.f};
    case AdViewPosition::Centered: return {0.5f, 0.5f};
    case AdViewPosition::CenterLeft: return {0.f, 0.5f};
    case AdViewPosition::CenterRight: return {1.f, 0.5f};
    case AdViewPosition::BottomLeft: return {0.f, 0.f};
    case AdViewPosition::BottomCenter: return {0.5f, 0.f};
    case AdViewPosition::BottomRight: return {1.f, 0.f};
  }
  // Reached only by a value outside the nine listed positions, which is then treated as centred.
  return {0.5f, 0.5f};
}

// Using one point as both anchor and pivot with a zero offset puts the rectangle flush against
// that edge or corner, whatever its size. TopLeft gives (0, 1), so the rectangle's top left corner
// lies on the parent's top left corner.
void PlaceAt(engine::GameObject& go, AdViewPosition position) {
  engine::RectTransform& rt = engine::RectTransformOf(go);
  const glm::vec2 a = AnchorOf(position);
  rt.SetAnchors(a, a);
  rt.SetPivot(a);
  rt.SetAnchoredPosition({0.f, 0.f});
}

// A card laid out in a strip: icon on the left, title and line beside it. Built once, then its
// icon and texts are replaced (children 0, 1 and 2).
void FillStrip(engine::GameObject& strip, const HouseAdCard& card, float height) {
  auto& t = strip.GetTransform();
  // No children means the first fill. The creation order below must stay icon, title, body,
  // because the refill finds them by index; the tag comes fourth and is never rewritten.
  if (t.ChildCount() == 0) {
    const float width = engine::RectTransformOf(strip).SizeDelta().x;
    // Everything scales from height. For a 1080x180 strip the icon is 126 wide, centred at x = 99,
    // so it spans 36 to 162; the texts are 1080 - 288 = 792 wide and shifted 72 right of centre,
    // so they span 216 to 1008 and clear the icon.
    Icon(t, strip.Name() + "Icon", {0.f, 0.5f}, {height * 0.55f, 0.f}, height * 0.7f);
    Label(t, strip.Name() + "Title", "", {0.5f, 0.5f}, {height * 0.4f, height * 0.18f},
          {width - height * 1.6f, height * 0.36f}, height * 0.24f, GOLD);
    Label(t, strip.Name() + "Body", "", {0.5f, 0.5f}, {height * 0.4f, -height * 0.2f},
          {width - height * 1.6f, height * 0.4f}, height * 0.16f, CREAM, true);
    Label(t, strip.Name() + "Tag", "AD", {1.f, 1.f}, {-40.f, -24.f}, {60.f, 36.f}, 26.f, MUTED);
  }
  SetIcon(*t.GetChild(0)->GetGameObject().GetComponent<engine::Image>(), card.sprite);
  t.GetChild(1)->GetGameObject().GetComponent<engine::Text>()->SetText(card.title);
  t.GetChild(2)->GetGameObject().GetComponent<engine::Text>()->SetText(card.body);
}

}  // namespace

// The list is built on the first call and lives until the program ends, so references to its cards
// stay valid.
const std::vector<HouseAdCard>& HouseAdCards() {
  static const std::vector<HouseAdCard> cards{
      {"merge", "Merge your wagons", "Two wagons of the same level make one wagon of the next level."},
      {"tab_train", "Train heads", "Every train head fires its own volley. Unlock them all!"},
      {"tab_pets", "Pet robots", "Pet robots ride beside the train and shoot by themselves."},
      {"stat_gold", "Gold bonus", "Raise the gold bonus and every zombie pays more."},
      {"skull", "Boss fights", "The last level of every stage ends with a boss. Bring a full train!"},
  };
  return cards;
}

HouseAdViews::HouseAdViews(engine::Engine& eng, Actions actions) : eng_(eng), actions_(std::move(actions)) {}

// The panel, banner and rectangle are all descendants of the canvas, so destroying it is enough.
// If no ad was ever shown there is no canvas and nothing to do.
HouseAdViews::~HouseAdViews() {
  if (engine::GameObject* go = canvas_.Get()) eng_.Destroy(go);
}

// Returns the shared canvas, creating it when the handle holds none, so a game that shows no ads
// gets no canvas.
engine::GameObject& HouseAdViews::Canvas() {
  if (engine::GameObject* go = canvas_.Get()) return *go;
  // Above every screen of the game, and kept when the gameplay scene is built again.
  engine::GameObject& go = eng_.CreateGameObject("HouseAdCanvas", &eng_.PersistentScene());
  go.AddComponent<engine::Canvas>()->SetSortingOrder(CANVAS_SORTING_ORDER);
  engine::RectTransformOf(go);
  canvas_.Reset(&go);
  return go;
}

// Builds the panel once and leaves it inactive; later calls return at once. Parts that change
// between ads or during one are kept in handles, while fixed ones such as the brand line are not.
void HouseAdViews::BuildFullScreen() {
  if (fullScreen_) return;
  engine::GameObject& root = Fill(Canvas().GetTransform(), "HouseAdFullScreen");
  // Catches every tap: nothing behind an ad can be pressed.
  auto* dim = root.AddComponent<engine::Image>();
  dim->SetColor(DIM);
  fullScreen_.Reset(&root);
  auto& rt = root.GetTransform();
  label_.Reset(&Label(rt, "HouseAdLabel", "", {0.5f, 1.f}, {0.f, -230.f}, {900.f, 60.f}, 36.f, MUTED));

  engine::GameObject& card = Place(rt, "HouseAdCard", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 40.f}, {900.f, 1100.f});
  Plate(card, CARD);
  auto& ct = card.GetTransform();
  // Offsets count down from the card's top edge to each part's centre: the icon covers 110 to 490,
  // the title 530 to 630 and the body 640 to 840. Resizing one part means checking its neighbours.
  icon_.Reset(&Icon(ct, "HouseAdIcon", {0.5f, 1.f}, {0.f, -300.f}, 380.f));
  title_.Reset(&Label(ct, "HouseAdTitle", "", {0.5f, 1.f}, {0.f, -580.f}, {820.f, 100.f}, 72.f, GOLD));
  body_.Reset(&Label(ct, "HouseAdBody", "", {0.5f, 1.f}, {0.f, -740.f}, {780.f, 200.f}, 46.f, CREAM, true));
  Label(ct, "HouseAdBrand", "CABOOSE SIEGE", {0.5f, 0.f}, {0.f, 90.f}, {820.f, 70.f}, 44.f, MUTED);

  countdown_.Reset(&Label(rt, "HouseAdCountdown", "", {0.5f, 0.f}, {0.f, 330.f}, {900.f, 80.f}, 52.f, CREAM));
  engine::GameObject& bar = Place(rt, "HouseAdRewardBar", {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, 250.f}, {860.f, 44.f});
  Plate(bar, TRACK, false);
  engine::GameObject& fill = Fill(bar.GetTransform(), "HouseAdRewardBarFill");
  auto* fillImage = fill.AddComponent<engine::Image>();
  fillImage->SetColor(GOLD);
  // Filled mode shows only a share of the stretched image, so the bar grows without resizing:
  // progress 0.25 paints 215 of its 860 units.
  fillImage->SetType(engine::ImageType::Filled);
  fillImage->SetFillMethod(engine::FillMethod::Horizontal);
  fillImage->SetRaycastTarget(false);
  barFill_.Reset(fillImage);
  bar_.Reset(&bar);

  close_.Reset(&PillButton(rt, "HouseAdClose", "X", {1.f, 1.f}, {-90.f, -110.f}, {120.f, 120.f}, RED,
                           [this] { if (actions_.close) actions_.close(); }));
  skip_.Reset(&PillButton(rt, "HouseAdSkip", "Skip", {0.f, 1.f}, {130.f, -110.f}, {200.f, 100.f}, CARD,
                          [this] { if (actions_.skip) actions_.skip(); }));

  // Created after the other children of the panel so that the question draws over the card, the X
  // and Skip.
  engine::GameObject& confirm = Fill(rt, "HouseAdSkipConfirm");
  confirm.AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.6f});
  engine::GameObject& box = Place(confirm.GetTransform(), "HouseAdSkipConfirmBox", {0.5f, 0.5f}, {0.5f, 0.5f},
                                  {0.f, 0.f}, {860.f, 460.f});
  Plate(box, CARD);
  auto& bt = box.GetTransform();
  Label(bt, "HouseAdSkipQuestion", std::string(SKIP_QUESTION), {0.5f, 1.f}, {0.f, -120.f}, {800.f, 100.f}, 52.f,
        CREAM);
  PillButton(bt, "HouseAdSkipConfirmClose", "Close", {0.5f, 0.f}, {-200.f, 110.f}, {360.f, 120.f}, RED,
             [this] { if (actions_.confirmClose) actions_.confirmClose(); }, 44.f);
  PillButton(bt, "HouseAdSkipConfirmResume", "Keep watching", {0.5f, 0.f}, {200.f, 110.f}, {360.f, 120.f}, GREEN,
             [this] { if (actions_.confirmResume) actions_.confirmResume(); }, 44.f);
  confirm_.Reset(&confirm);
  // Kept off until ShowFullScreen has put in the content, so the empty labels are not seen.
  root.SetActive(false);
}

void HouseAdViews::ShowFullScreen(HouseFullScreenKind kind, const HouseAdCard& card) {
  BuildFullScreen();
  const bool rewarded = kind == HouseFullScreenKind::Rewarded;
  if (auto* t = label_.Get()) {
    t->SetText(kind == HouseFullScreenKind::AppOpen ? "Welcome back! - Advertisement"
                                                    : rewarded ? "Rewarded video - Advertisement" : "Advertisement");
  }
  if (auto* t = title_.Get()) t->SetText(card.title);
  if (auto* t = body_.Get()) t->SetText(card.body);
  if (auto* i = icon_.Get()) SetIcon(*i, card.sprite);
  // Only a rewarded ad has the bar. UpdateFullScreen still sets the fill for the other kinds,
  // which is harmless while its parent is inactive.
  if (auto* b = bar_.Get()) b->SetActive(rewarded);
  // The panel is reused, so a default state replaces the countdown, progress and buttons left by
  // the previous ad before the panel appears.
  UpdateFullScreen({});
  if (auto* root = fullScreen_.Get()) {
    // Drawn above the banner of the same canvas.
    root->GetTransform().SetAsLastSibling();
    root->SetActive(true);
  }
}

// Applies the whole state on every call, so the caller must fill in each field, not just those
// that changed. Handles are tested one by one, which makes a call before the panel is built do
// nothing.
void HouseAdViews::UpdateFullScreen(const HouseFullScreenState& state) {
  if (auto* t = countdown_.Get()) t->SetText(state.countdown);
  if (auto* f = barFill_.Get()) f->SetFillAmount(state.progress);
  if (auto* c = close_.Get()) c->SetActive(state.closeVisible);
  if (auto* s = skip_.Get()) s->SetActive(state.skipVisible);
  if (auto* c = confirm_.Get()) c->SetActive(state.confirmVisible);
}

void HouseAdViews::HideFullScreen() {
  if (auto* root = fullScreen_.Get()) root->SetActive(false);
}

// Reads the panel's own active flag, and gives false when the panel was never built.
bool HouseAdViews::FullScreenShown() const {
  const engine::GameObject* root = fullScreen_.Get();
  return root && root->ActiveSelf();
}

void HouseAdViews::SetBanner(bool visible, AdViewPosition position, std::array<float, 4> color,
                             const HouseAdCard& card) {
  if (!banner_) {
    // Hiding a banner that was never shown must not create it, or the canvas with it.
    if (!visible) return;
    engine::GameObject& strip = Place(Canvas().GetTransform(), "HouseAdBanner", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 0.f},
                                      {BANNER_WIDTH, BANNER_HEIGHT});
    strip.AddComponent<engine::Image>();
    // First among the canvas's children, so it draws beneath its siblings.
    strip.GetTransform().SetAsFirstSibling();
    banner_.Reset(&strip);
  }
  engine::GameObject& strip = *banner_.Get();
  // When hiding, the position, colour and card arguments are ignored and the strip keeps its last
  // content. Showing applies all three again, so a visible banner is moved or recoloured by
  // calling this with visible true.
  if (visible) {
    PlaceAt(strip, position);
    strip.GetComponent<engine::Image>()->SetColor({color[0], color[1], color[2], color[3]});
    FillStrip(strip, card, BANNER_HEIGHT);
  }
  strip.SetActive(visible);
}

void HouseAdViews::SetMRec(bool visible, AdViewPosition position, const HouseAdCard& card) {
  if (!mRec_) {
    if (!visible) return;
    engine::GameObject& box = Place(Canvas().GetTransform(), "HouseAdMRec", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f},
                                    {MREC_WIDTH, MREC_HEIGHT});
    Plate(box, CARD);
    mRec_.Reset(&box);
  }
  engine::GameObject& box = *mRec_.Get();
  if (visible) {
    PlaceAt(box, position);
    // Passing half the height makes the strip layout fit the narrower card. At 600x500 it works
    // with 250: the icon is 175 wide and spans 50 to 225, and the texts are 600 - 400 = 200 wide
    // and span 300 to 500. The full height would give a text width of 600 - 800, below zero.
    FillStrip(box, card, MREC_HEIGHT * 0.5f);
  }
  box.SetActive(visible);
}

}  // namespace Kestrel::Ads
