/*
 * Lays out a row of upgrade cards and keeps them in step with the upgrade logic. Build creates the
 * widgets and tap listeners without needing the upgrade manager. The ButtonUpgrade objects are
 * made later, on the first refresh or tap that finds the manager ready. From then on a tap goes to
 * the card's logic object, and Refresh copies that object's texts, color and visibility flags back
 * into the widgets. Widgets, logic objects and types share one index.
 */
#include "ui/screens/main/upgrade_train_panel.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "progression/button_upgrade.h"
#include "progression/upgrade_manager.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"

namespace {

// The order here is the order of the cards from left to right and the index into widgets_ and
// logic_. The loops read COUNT entries, so COUNT must not exceed the length of this list.
constexpr UpgradeType TYPES[] = {UpgradeType::BuyWagon, UpgradeType::MergeWagon, UpgradeType::AttackBonus,
                                 UpgradeType::GoldBonus};

struct Look {
  const char* title;
  const char* icon;
};

Look LookOf(UpgradeType type) {
  switch (type) {
    case UpgradeType::BuyWagon:
      return {"WAGON", "tab_train"};
    case UpgradeType::MergeWagon:
      return {"MERGE", "merge"};
    case UpgradeType::AttackBonus:
      return {"ATTACK", "stat_attack"};
    case UpgradeType::GoldBonus:
      return {"GOLD", "stat_gold"};
    case UpgradeType::None:
      break;
  }
  return {"", ""};
}

// Update redraws every frame, so this and the next helper write only when the value differs. A
// null widget is skipped.
void SetTextIfChanged(engine::Text* t, const std::string& s) {
  if (t && t->GetText() != s) t->SetText(s);
}

void SetActiveIfChanged(engine::GameObject* go, bool on) {
  if (go && go->ActiveSelf() != on) go->SetActive(on);
}

}  // namespace

std::string UpgradeTrainPanel::ButtonName(UpgradeType type) {
  switch (type) {
    case UpgradeType::BuyWagon:
      return "ButtonBuyWagon";
    case UpgradeType::MergeWagon:
      return "ButtonMergeWagon";
    case UpgradeType::AttackBonus:
      return "ButtonAttackBonus";
    case UpgradeType::GoldBonus:
      return "ButtonGoldBonus";
    case UpgradeType::None:
      break;
  }
  return "ButtonUpgradeNone";
}

// AttackBonus gives 2, for example. A type without a card, such as None, gives COUNT, which is one
// past the last valid index, so callers must check the result before using it.
std::size_t UpgradeTrainPanel::Index(UpgradeType type) {
  for (std::size_t i = 0; i < COUNT; ++i) {
    if (TYPES[i] == type) return i;
  }
  return COUNT;
}

// Fills widgets_ in the order of TYPES and adds the result to the canvas. Values, prices and
// offers get their real state only when Draw first runs.
UpgradeTrainPanel& UpgradeTrainPanel::Build(engine::Transform& canvas) {
  engine::GameObject& area = widgets::Place(canvas, {.name = "UpgradeTrainPanel", .anchor = {0.5f, 0.f},
                                                     .pivot = {0.5f, 0.f}, .position = {0.f, AREA_BOTTOM},
                                                     .size = {1048.f, 330.f}});
  auto* panel = area.AddComponent<UpgradeTrainPanel>();
  panel->panel.Reset(&engine::RectTransformOf(area));
  engine::Handle<UpgradeTrainPanel> self(panel);

  for (std::size_t i = 0; i < COUNT; ++i) {
    const UpgradeType type = TYPES[i];
    const Look look = LookOf(type);
    // The centers fall at -393, -131, 131 and 393. Cards 238 wide at a step of 262 leave gaps of
    // 24, and the outer edges at 512 stay inside the area's half width of 524.
    const float x = -393.f + 262.f * static_cast<float>(i);
    UpgradeButtonWidgets& w = panel->widgets_[i];
    w.type = type;

    engine::Button& card = widgets::Button(area.GetTransform(), {.name = ButtonName(type), .anchor = {0.5f, 0.f},
                                                                 .pivot = {0.5f, 0.f}, .position = {x, 0.f},
                                                                 .size = {238.f, 250.f}, .sprite = "panel",
                                                                 .color = theme::CREAM, .border = theme::PANEL_BORDER});
    w.button.Reset(&card);
    // The listener keeps a handle and its own copy of the type, so a tap after the panel is gone
    // does nothing and each card reports its own upgrade.
    w.button->OnClick().AddListener([self, type] {
      if (self) self->OnUpgradeClicked(type);
    });
    engine::Transform& ct = card.GetTransform();
    widgets::Label(ct, {.name = "Title", .text = look.title, .anchor = {0.5f, 1.f}, .pivot = {0.5f, 1.f},
                        .position = {0.f, -10.f}, .size = {220.f, 44.f}, .fontSize = 36.f, .color = theme::BROWN_TEXT});
    w.valueText.Reset(&widgets::Label(ct, {.name = "ValueText", .anchor = {0.5f, 1.f}, .pivot = {0.5f, 1.f},
                                           .position = {0.f, -54.f}, .size = {226.f, 40.f}, .fontSize = 28.f,
                                           .color = theme::BROWN_TEXT}));
    widgets::Icon(ct, {.sprite = look.icon, .position = {0.f, -4.f}, .size = 84.f});

    // The price strip ignores raycasts, so that a tap on it still reaches the card's button
    // beneath.
    engine::Image& price = widgets::Panel(ct, {.name = "PriceGroup", .anchor = {0.5f, 0.f}, .pivot = {0.5f, 0.f},
                                               .position = {0.f, 12.f}, .size = {206.f, 64.f}, .color = theme::GREEN,
                                               .raycastTarget = false});
    w.priceGroup.Reset(&price.GetGameObject());
    widgets::Icon(price.GetTransform(),
                  {.sprite = "gold_coin", .anchor = {0.f, 0.5f}, .position = {30.f, 0.f}, .size = 52.f});
    w.priceText.Reset(&widgets::Label(price.GetTransform(), {.name = "PriceText", .position = {20.f, 2.f},
                                                             .size = {150.f, 56.f}, .fontSize = 40.f,
                                                             .color = theme::WHITE}));

    // This strip has the same place and size as the price, so the logic's flags decide which of
    // them is seen. It has no button of its own: a tap on it is a tap on the card and goes through
    // OnUpgradeClicked.
    engine::Image& ads = widgets::Panel(ct, {.name = "AdsOffer", .anchor = {0.5f, 0.f}, .pivot = {0.5f, 0.f},
                                             .position = {0.f, 12.f}, .size = {206.f, 64.f}, .color = theme::ACCENT,
                                             .raycastTarget = false});
    widgets::Label(ads.GetTransform(), {.name = "AdsText", .text = "FREE (AD)", .position = theme::CAPTION_LIFT,
                                        .size = {200.f, 56.f}, .fontSize = 34.f});
    w.adsOfferGroup.Reset(&ads.GetGameObject());
    ads.GetGameObject().SetActive(false);

    // The level-up offer rides above its card.
    engine::Button& levelUp = widgets::Button(ct, {.name = "LevelUpOffer", .anchor = {0.5f, 1.f}, .pivot = {0.5f, 0.f},
                                                   .position = {0.f, 6.f}, .size = {226.f, 70.f},
                                                   .color = theme::ACCENT});
    levelUp.OnClick().AddListener([self, type] {
      if (self) self->OnLevelUpClicked(type);
    });
    w.levelUpText.Reset(&widgets::Label(levelUp.GetTransform(), {.name = "LevelUpText", .position = theme::CAPTION_LIFT,
                                                                 .size = {220.f, 60.f}, .fontSize = 32.f}));
    // The offer's bottom edge sits 6 above the card's top, so it reaches 250 + 6 + 70 = 326,
    // within the area's height of 330. It stays hidden until the logic asks for it.
    w.levelUpGroup.Reset(&levelUp.GetGameObject());
    levelUp.GetGameObject().SetActive(false);
  }
  return *panel;
}

// Returns null for a type without a card, and also for a valid type while EnsureLogic has not yet
// succeeded.
ButtonUpgrade* UpgradeTrainPanel::Logic(UpgradeType type) const {
  const std::size_t i = Index(type);
  return i < COUNT ? logic_[i].get() : nullptr;
}

bool UpgradeTrainPanel::EnsureLogic() {
  // The objects are created together in the loop below, so the first one stands for them all.
  // While the manager is not ready nothing is stored, and the next call tries again.
  if (logic_[0]) return true;
  UpgradeManager& manager = UpgradeManager::Instance();
  if (!manager.IsReady()) return false;
  for (std::size_t i = 0; i < COUNT; ++i) logic_[i] = std::make_unique<ButtonUpgrade>(TYPES[i], manager);
  return true;
}

void UpgradeTrainPanel::Draw(const UpgradeButtonWidgets& w, const ButtonUpgrade& logic) {
  SetTextIfChanged(w.valueText.Get(), logic.ValueText());
  SetTextIfChanged(w.priceText.Get(), logic.PriceText());
  if (engine::Text* price = w.priceText.Get(); price && price->Color() != logic.PriceColor()) {
    price->SetColor(logic.PriceColor());
  }
  SetActiveIfChanged(w.priceGroup.Get(), logic.IsPriceGroupShown());
  SetActiveIfChanged(w.adsOfferGroup.Get(), logic.IsAdsOfferShown());
  SetActiveIfChanged(w.levelUpGroup.Get(), logic.IsLevelUpOfferShown());
  // The text is read only while the offer is shown; a hidden offer keeps its last text.
  if (logic.IsLevelUpOfferShown()) SetTextIfChanged(w.levelUpText.Get(), logic.LevelUpText());
}

void UpgradeTrainPanel::Refresh() {
  if (!EnsureLogic()) return;
  for (std::size_t i = 0; i < COUNT; ++i) Draw(widgets_[i], *logic_[i]);
}

// EnsureLogic must come before Logic, since the tap may be the first call to find the manager
// ready. A tap that comes too early is logged and dropped, not queued.
void UpgradeTrainPanel::OnUpgradeClicked(UpgradeType type) {
  ButtonUpgrade* logic = EnsureLogic() ? Logic(type) : nullptr;
  if (!logic) {
    engine::Log::Warning("UpgradeTrainPanel : the upgrades are not ready yet");
    return;
  }
  logic->OnThisUpgradeClicked();
  // Redraws at once, so the card shows the result of the tap without waiting for the next Update.
  Refresh();
}

// Unlike the card tap, this returns without a log. The offer's button starts hidden and only Draw
// shows it, which already needs the logic to exist.
void UpgradeTrainPanel::OnLevelUpClicked(UpgradeType type) {
  ButtonUpgrade* logic = EnsureLogic() ? Logic(type) : nullptr;
  if (!logic) return;
  logic->OnLevelUpClicked();
  Refresh();
}

void UpgradeTrainPanel::ApplyBannerOffset() { bannerRoom_.Apply(); }

void UpgradeTrainPanel::Start() {
  // AREA_BOTTOM is the same height Build placed the area at, so the banner offset starts from the
  // position in the layout.
  if (engine::RectTransform* rt = panel.Get()) bannerRoom_.Follow(*rt, AREA_BOTTOM);
  Refresh();
}

// Rewards and gold changes arrive outside the taps; drawing every frame keeps up with them.
void UpgradeTrainPanel::Update() { Refresh(); }

// Stops following the banner room, then frees the logic objects. This also empties logic_[0], the
// slot EnsureLogic tests.
void UpgradeTrainPanel::OnDestroy() {
  bannerRoom_.Stop();
  for (auto& l : logic_) l.reset();
}
