/*
 * Builds a row of four upgrade cards and keeps them in step with their ButtonUpgrade objects.
 * Build creates the widgets without any logic; EnsureLogic adds that later, once the manager
 * reports ready, and is tried again on every Refresh and tap until it succeeds. Update calls
 * Refresh each frame, which copies the logic's state into the widgets through Draw. A tap runs the
 * other way: the listener passes its type to a handler, which calls the logic and then redraws.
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
#include "ui/screens/main/hud_widgets.h"

namespace {

// This order sets the cards from left to right and the slot each type has in widgets_ and logic_,
// so the list must keep exactly COUNT entries.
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

// Draw runs every frame, so the text is set only when it differs; a null widget is skipped.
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

// A type outside TYPES, such as None, gives COUNT, which is one past the last slot. Callers must
// check for it before indexing.
std::size_t UpgradeTrainPanel::Index(UpgradeType type) {
  for (std::size_t i = 0; i < COUNT; ++i) {
    if (TYPES[i] == type) return i;
  }
  return COUNT;
}

UpgradeTrainPanel& UpgradeTrainPanel::Build(engine::Transform& canvas) {
  using namespace hud;
  engine::GameObject& area = Place(canvas, "UpgradeTrainPanel", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, AREA_BOTTOM},
                                   {1048.f, 330.f});
  auto* panel = area.AddComponent<UpgradeTrainPanel>();
  panel->panel.Reset(&engine::RectTransformOf(area));
  engine::Handle<UpgradeTrainPanel> self(panel);

  for (std::size_t i = 0; i < COUNT; ++i) {
    const UpgradeType type = TYPES[i];
    const Look look = LookOf(type);
    // The centres come out at -393, -131, 131 and 393. Cards 238 wide on a step of 262 leave gaps
    // of 24, and the outer edges at 512 either side of the centre fit the 1048 wide area.
    const float x = -393.f + 262.f * static_cast<float>(i);
    UpgradeButtonWidgets& w = panel->widgets_[i];
    w.type = type;

    engine::GameObject& card =
        Place(area.GetTransform(), ButtonName(type), {0.5f, 0.f}, {0.5f, 0.f}, {x, 0.f}, {238.f, 250.f});
    w.button.Reset(&MakeButton(card, "panel", CREAM, 36.f));
    // The listener holds a handle and tests it, so a click after the panel is gone does nothing.
    // It captures type by value because the loop variable ends with each pass.
    w.button->OnClick().AddListener([self, type] {
      if (self) self->OnUpgradeClicked(type);
    });
    engine::Transform& ct = card.GetTransform();
    Label(ct, "Title", look.title, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -10.f}, {220.f, 44.f}, 36.f, BROWN_TEXT);
    w.valueText.Reset(
        &Label(ct, "ValueText", "", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -54.f}, {226.f, 40.f}, 28.f, BROWN_TEXT));
    Icon(ct, look.icon, {0.5f, 0.5f}, {0.f, -4.f}, 84.f);

    engine::GameObject& price = Place(ct, "PriceGroup", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 12.f}, {206.f, 64.f});
    Panel(price, "pill", GREEN, 64.f).SetRaycastTarget(false);
    w.priceGroup.Reset(&price);
    Icon(price.GetTransform(), "gold_coin", {0.f, 0.5f}, {30.f, 0.f}, 52.f);
    w.priceText.Reset(&Label(price.GetTransform(), "PriceText", "", {0.5f, 0.5f}, {0.5f, 0.5f}, {20.f, 2.f},
                             {150.f, 56.f}, 40.f, WHITE));

    // The offer takes the same place and size as the price pill, so the two would overlap if both
    // were active; Draw sets each one's visibility from the logic.
    engine::GameObject& ads = Place(ct, "AdsOffer", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 12.f}, {206.f, 64.f});
    Panel(ads, "pill", ACCENT, 64.f).SetRaycastTarget(false);
    Label(ads.GetTransform(), "AdsText", "FREE (AD)", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 2.f}, {200.f, 56.f}, 34.f,
          CREAM);
    w.adsOfferGroup.Reset(&ads);
    ads.SetActive(false);

    // The level-up offer rides above its card.
    engine::GameObject& levelUp =
        Place(ct, "LevelUpOffer", {0.5f, 1.f}, {0.5f, 0.f}, {0.f, 6.f}, {226.f, 70.f});
    engine::Button& levelUpButton = MakeButton(levelUp, "pill", ACCENT, 64.f);
    // This button has its own listener and handler, so taking the level-up offer does not go
    // through OnUpgradeClicked.
    levelUpButton.OnClick().AddListener([self, type] {
      if (self) self->OnLevelUpClicked(type);
    });
    w.levelUpText.Reset(&Label(levelUp.GetTransform(), "LevelUpText", "", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 2.f},
                               {220.f, 60.f}, 32.f, CREAM));
    w.levelUpGroup.Reset(&levelUp);
    // Both offers start hidden because Draw does not run until the logic exists, and they would
    // otherwise show before then.
    levelUp.SetActive(false);
  }
  return *panel;
}

ButtonUpgrade* UpgradeTrainPanel::Logic(UpgradeType type) const {
  const std::size_t i = Index(type);
  return i < COUNT ? logic_[i].get() : nullptr;
}

bool UpgradeTrainPanel::EnsureLogic() {
  // Slot 0 answers for all four, since the loop below fills them in one go.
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
  // The offer's text is read only while the offer is shown; when hidden it keeps its last text,
  // which is refreshed in the same pass that shows it again.
  if (logic.IsLevelUpOfferShown()) SetTextIfChanged(w.levelUpText.Get(), logic.LevelUpText());
}

void UpgradeTrainPanel::Refresh() {
  if (!EnsureLogic()) return;
  for (std::size_t i = 0; i < COUNT; ++i) Draw(widgets_[i], *logic_[i]);
}

void UpgradeTrainPanel::OnUpgradeClicked(UpgradeType type) {
  // Trying EnsureLogic here lets a tap work as soon as the manager is ready, without waiting for
  // the next Update.
  ButtonUpgrade* logic = EnsureLogic() ? Logic(type) : nullptr;
  if (!logic) {
    engine::Log::Warning("UpgradeTrainPanel : the upgrades are not ready yet");
    return;
  }
  logic->OnThisUpgradeClicked();
  // Redraws at once, so the result of the tap does not wait for the next frame.
  Refresh();
}

void UpgradeTrainPanel::OnLevelUpClicked(UpgradeType type) {
  ButtonUpgrade* logic = EnsureLogic() ? Logic(type) : nullptr;
  if (!logic) return;
  logic->OnLevelUpClicked();
  Refresh();
}

void UpgradeTrainPanel::ApplyBannerOffset() { bannerRoom_.Apply(); }

void UpgradeTrainPanel::Start() {
  // The follower gets AREA_BOTTOM, the same height Build placed the area at, so the two must stay
  // equal.
  if (engine::RectTransform* rt = panel.Get()) bannerRoom_.Follow(*rt, AREA_BOTTOM);
  Refresh();
}

// Rewards and gold changes arrive outside the taps; drawing every frame keeps up with them.
void UpgradeTrainPanel::Update() { Refresh(); }

void UpgradeTrainPanel::OnDestroy() {
  bannerRoom_.Stop();
  // Logic returns null from here on, but a later EnsureLogic would create the objects again if the
  // manager is still ready.
  for (auto& l : logic_) l.reset();
}
