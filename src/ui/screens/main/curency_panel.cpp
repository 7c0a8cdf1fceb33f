/*
 * Shows the player's level, gold, diamonds and power in the top bar and counts currency changes up
 * or down. Build creates the widgets with placeholder texts; Start subscribes to the events and
 * draws the current profile. A plain change goes through ShowGold or ShowDiamond and replaces the
 * text at once, while an animated one goes through Animate, which runs count, colour and scale
 * tweens together. Each currency has a Counter that holds its tweens and running value, and a
 * stored amount from which the next animation starts. Both paths first kill the tweens of that
 * Counter, so two changes do not write to one text at the same time.
 */
#include "ui/screens/main/curency_panel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/game_manager.h"
#include "core/events/event_manager.h"
#include "core/utils/number_converter.h"
#include "data/player_level_data.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "profiles/player_profile.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"

using Kestrel::Core::Runtime::EventManager;

using Kestrel::Core::Runtime::Utils::NumberConverter;
using Kestrel::Core::Runtime::Utils::NumberLengthType;

namespace {

// Null while no GameManager exists; the callers then leave the placeholder texts in place.
std::shared_ptr<PlayerProfile> Player() {
  GameManager* gm = GameManager::ExistingInstance();
  return gm ? gm->GetProfile<PlayerProfile>() : nullptr;
}

std::string Short(const engine::BigInteger& v) { return NumberConverter::ToStringN0(v, NumberLengthType::Short); }

}  // namespace

CurencyPanel& CurencyPanel::Build(engine::Transform& canvas) {
  engine::GameObject& bar =
      widgets::Strip(canvas, {.name = "CurencyPanel", .edge = widgets::Edge::Top, .height = 150.f});
  widgets::Panel(bar, {.sprite = "panel_bottom_round", .color = theme::BAR, .border = theme::CARD_BORDER});
  auto* panel = bar.AddComponent<CurencyPanel>();
  engine::Transform& t = bar.GetTransform();

  // Player level badge with its experience bar below.
  engine::GameObject& badge =
      widgets::Place(t, {.name = "Level", .anchor = {0.f, 0.5f}, .position = {92.f, 8.f}, .size = {112.f, 112.f}});
  badge.AddComponent<engine::Image>()->SetSprite({"badge", {112.f, 112.f}, glm::vec4(0.f)});
  // The "1" here and the "0/0" below stand until ReloadLevel finds a player profile.
  panel->levelText.Reset(&widgets::Label(badge.GetTransform(), {.name = "LevelText", .text = "1",
                                                                .position = theme::CAPTION_LIFT, .size = {100.f, 80.f},
                                                                .fontSize = 50.f}));
  panel->levelSlider.Reset(&widgets::Bar(t, {.name = "LevelSlider", .anchor = {0.f, 0.f}, .pivot = {0.5f, 0.f},
                                             .position = {92.f, 6.f}, .size = {150.f, 26.f},
                                             .fillColor = theme::GREEN}));
  panel->levelProgressText.Reset(
      &widgets::Label(panel->levelSlider->GetTransform(), {.name = "LevelProgressText", .text = "0/0",
                                                           .position = {0.f, 1.f}, .size = {150.f, 26.f},
                                                           .fontSize = 20.f}));

  // Gold and diamonds open the shop; the power only shows.
  engine::Handle<CurencyPanel> self(panel);
  const widgets::CounterParts gold = widgets::Counter(t, {.name = "ButtonGold", .anchor = {0.f, 0.5f},
                                                          .pivot = {0.f, 0.5f}, .position = {190.f, 0.f},
                                                          .size = {320.f, 84.f}, .clickable = true, .icon = "gold_coin",
                                                          .iconSize = 104.f, .valueName = "GoldValue", .value = "0",
                                                          .valueSize = {230.f, 70.f}});
  // The listener holds a handle, not the raw pointer, so a click that comes after the panel is
  // gone does nothing.
  gold.button->OnClick().AddListener([self] {
    if (self) self->OnGoldClicked();
  });
  panel->goldIconTf.Reset(&gold.icon->GetRectTransform());
  panel->goldValue.Reset(gold.value);

  const widgets::CounterParts gem = widgets::Counter(t, {.name = "ButtonDiamond", .anchor = {0.f, 0.5f},
                                                         .pivot = {0.f, 0.5f}, .position = {540.f, 0.f},
                                                         .size = {236.f, 84.f}, .clickable = true, .icon = "diamond",
                                                         .iconSize = 96.f, .valueName = "DiamondValue", .value = "0",
                                                         .valueSize = {170.f, 70.f}});
  gem.button->OnClick().AddListener([self] {
    if (self) self->OnDiamondClicked();
  });
  panel->diamondIconTf.Reset(&gem.icon->GetRectTransform());
  panel->diamondValue.Reset(gem.value);

  // Not clickable, and not filled by Start or by the events subscribed there: it reads "0" until
  // SetPower is called.
  panel->powerTxt.Reset(widgets::Counter(t, {.name = "Power", .anchor = {1.f, 0.5f}, .pivot = {1.f, 0.5f},
                                             .position = {-24.f, 0.f}, .size = {250.f, 84.f}, .icon = "stat_attack",
                                             .iconSize = 80.f, .valueName = "PowerTxt", .value = "0", .valueX = 64.f,
                                             .valueSize = {180.f, 70.f}, .fontSize = 46.f, .color = theme::GOLD_TEXT})
                            .value);
  return *panel;
}

std::string CurencyPanel::GoldText(const engine::BigInteger& gold) { return Short(gold); }

// The limit itself is still written in full; the first amount above it takes the short form. Plain
// and animated changes both use this text, so a count ends on the same form that a plain change
// would show.
std::string CurencyPanel::DiamondText(const engine::BigInteger& diamonds) {
  return diamonds > PLAIN_DIAMOND_MAX ? Short(diamonds) : diamonds.ToString();
}

// Takes the part before the first space, so "12.34 K" gives 12.34 and the unit is left to the
// caller. A text without a space is parsed whole, because substr accepts npos as "to the end".
double CurencyPanel::LeadingNumber(const std::string& text) {
  const std::string first = text.substr(0, text.find(' '));
  if (first.empty()) return 0;
  char* end = nullptr;
  const double v = std::strtod(first.c_str(), &end);
  // The number must use up the whole part: "1,234" stops at the comma and gives 0, not 1. Infinity
  // and NaN also give 0, so a tween does not start from or run to them.
  if (end != first.c_str() + first.size() || !std::isfinite(v)) return 0;
  return v;
}

// Subscribes first and then draws the current state, since the events report later changes and not
// the amounts the player already has.
void CurencyPanel::Start() {
  bus_ = &EventManager::Instance();
  bus_->AddListener(this, &CurencyPanel::ReloadGold);
  bus_->AddListener(this, &CurencyPanel::ReloadGoldWithAnimation);
  bus_->AddListener(this, &CurencyPanel::ReloadLevel);
  bus_->AddListener(this, &CurencyPanel::ReloadDiamond);
  bus_->AddListener(this, &CurencyPanel::ReloadDiamondWithAnimation);
  ReloadLevel();
  if (auto player = Player()) {
    ShowGold(player->currentGold);
    ShowDiamond(player->currentDiamond);
  }
}

// Mirrors Start: each listener added there is removed here. If Start did not run, bus_ is null and
// that part is skipped.
void CurencyPanel::OnDestroy() {
  if (bus_) {
    bus_->RemoveListener(this, &CurencyPanel::ReloadGold);
    bus_->RemoveListener(this, &CurencyPanel::ReloadGoldWithAnimation);
    bus_->RemoveListener(this, &CurencyPanel::ReloadLevel);
    bus_->RemoveListener(this, &CurencyPanel::ReloadDiamond);
    bus_->RemoveListener(this, &CurencyPanel::ReloadDiamondWithAnimation);
    bus_ = nullptr;
  }
  // The count tweens capture a reference to these counters, so they have to end before the panel's
  // memory goes. The handle to the text would not protect them, as it covers the text alone.
  for (Counter* c : {&goldCounter_, &diamondCounter_}) {
    c->count.Kill();
    c->color.Kill();
    c->scale.Kill();
  }
}

void CurencyPanel::ReloadLevel(ExpChangedEvent&) { ReloadLevel(); }

void CurencyPanel::ReloadLevel() {
  auto player = Player();
  if (!player) return;
  GameManager* gm = GameManager::ExistingInstance();
  auto levels = gm ? gm->GetData<PlayerLevelData>() : nullptr;
  // Without the level table the requirement is 0, and the progress text then reads, for example,
  // "40/0".
  const int require = levels ? levels->GetLevelExpRequire(player->currentPlayerLevel) : 0;
  if (levelText) levelText->SetText(std::to_string(player->currentPlayerLevel));
  // A level without a requirement (missing table) shows an empty bar rather than dividing by 0.
  if (levelSlider) {
    // The cast makes this a fraction instead of a whole-number division: 30 of 120 gives 0.25. The
    // value is set without a notification because it mirrors the profile and is not player input.
    levelSlider->SetValueWithoutNotify(require > 0 ? static_cast<float>(player->currentExp) / require : 0.f);
  }
  if (levelProgressText) {
    levelProgressText->SetText(std::to_string(player->currentExp) + "/" + std::to_string(require));
  }
}

// A missing isShopUnlock link counts as a locked shop, so nothing opens until both links are set.
void CurencyPanel::OpenShop(ShopCategory category) {
  if (!links.isShopUnlock || !links.isShopUnlock()) return;
  if (links.openShop) links.openShop(category);
}

// The running count is stopped before the text is set; otherwise its next step would overwrite the
// new amount.
void CurencyPanel::ShowGold(const engine::BigInteger& gold) {
  StopCounting(goldValue.Get(), goldCounter_);
  if (goldValue) goldValue->SetText(GoldText(gold));
  // The next animated gain counts from this amount, so plain changes have to record it too.
  tempGoldValueNow = gold;
}

void CurencyPanel::ShowDiamond(const engine::BigInteger& diamonds) {
  StopCounting(diamondValue.Get(), diamondCounter_);
  if (diamondValue) diamondValue->SetText(DiamondText(diamonds));
  tempDiamondValueNow = diamonds;
}

// A plain change cuts a running count short; the flash and pulse must end with it, or the
// counter would stay green and enlarged.
void CurencyPanel::StopCounting(engine::Text* text, Counter& c) {
  c.count.Kill();
  c.color.Kill();
  c.scale.Kill();
  // The tweens are killed even when the text is gone; just the reset of colour and scale needs it.
  if (!text) return;
  text->SetColor(theme::WHITE);
  text->GetTransform().SetLocalScale(glm::vec3(1.f));
}

void CurencyPanel::ReloadGold(GoldChangedEvent& e) { ShowGold(e.curGold); }
void CurencyPanel::ReloadDiamond(DiamondChangedEvent& e) { ShowDiamond(e.curDiamond); }

// The old text is taken before the stored amount is replaced at the end. That amount moves to the
// new total at once, not when the count finishes, so a second gain during a count starts from the
// first one's target: 100 to 150 and then to 180 restarts at 150, whatever number is on screen.
void CurencyPanel::ReloadGoldWithAnimation(GoldChangedNeedAnimationEvent& e) {
  const std::string oldText = GoldText(tempGoldValueNow);
  const std::string newText = GoldText(e.curGold);
  Animate(goldValue.Get(), goldCounter_, oldText, newText, GOLD_PULSE_SCALE, goldCrBigNumberText);
  tempGoldValueNow = e.curGold;
}

// Works as for gold, with the diamond text form, pulse scale and unit field.
void CurencyPanel::ReloadDiamondWithAnimation(DiamondChangedNeedAnimationEvent& e) {
  const std::string oldText = DiamondText(tempDiamondValueNow);
  const std::string newText = DiamondText(e.curDiamond);
  Animate(diamondValue.Get(), diamondCounter_, oldText, newText, DIAMOND_PULSE_SCALE, diamondCrBigNumberText);
  tempDiamondValueNow = e.curDiamond;
}

// Counts from the leading number of oldText to that of newText, showing the unit of newText
// throughout. From "4.50 M" to "5.00 M" the linear count passes "4.75 M" halfway. The text turns
// green and grows meanwhile, and goes back to white and scale 1 once the count completes. With no
// text object nothing is animated, but the caller still stores the new amount.
void CurencyPanel::Animate(engine::Text* text, Counter& c, const std::string& oldText, const std::string& newText,
                           float pulseScale, std::string& suffix) {
  if (!text) return;
  // The earlier tweens write to the same text and the same c.value, so they have to end before new
  // ones start.
  c.count.Kill();
  c.color.Kill();
  c.scale.Kill();
  engine::TweenManager& tweens = engine::TweenManager::Instance();
  engine::Handle<engine::Text> h(text);
  auto setColor = [h](const glm::vec4& col) {
    if (h) h->SetColor(col);
  };
  // Reads the colour now on screen, so a flash that interrupts another goes on from the current
  // shade.
  auto getColor = [h] { return h ? h->Color() : theme::WHITE; };
  c.color = tweens.To(getColor, setColor, theme::FLASH_GREEN, FLASH_DURATION, engine::TweenTarget::Of(*text));
  c.scale = engine::DOScale(text->GetTransform(), pulseScale, FLASH_DURATION);

  // The first space separates number and unit: "5.00 M" gives the unit "M", and "987" has none.
  const std::size_t space = newText.find(' ');
  const bool hasSuffix = space != std::string::npos;
  suffix = hasSuffix ? newText.substr(space + 1) : std::string();
  double from = LeadingNumber(oldText);
  double to = LeadingNumber(newText);
  // An amount without a unit is shown as a whole number, so both ends are cut to whole numbers as
  // well.
  if (!hasSuffix) {
    from = std::trunc(from);
    to = std::trunc(to);
  }
  // Set before the tween is created, because the getter below reads its starting value from here.
  c.value = static_cast<float>(from);
  // A copy for the setter: suffix refers to a field of the panel that the next animation
  // overwrites.
  const std::string unit = suffix;
  c.count = tweens
                .To([&c] { return c.value; },
                    [h, &c, hasSuffix, unit](const float& v) {
                      c.value = v;
                      if (!h) return;
                      char buf[64];
                      if (hasSuffix) {
                        std::snprintf(buf, sizeof buf, "%.2f %s", static_cast<double>(v), unit.c_str());
                      } else {
                        // The cast drops the fraction, so 41.9 shows as 41 and a rising count does
                        // not show its target early.
                        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
                      }
                      h->SetText(buf);
                    },
                    static_cast<float>(to), COUNT_DURATION, engine::TweenTarget::Of(*text))
                .SetEase(engine::Ease::Linear)
                .OnComplete([h, &c, newText, setColor, getColor] {
                  if (!h) return;
                  // The tween shows the leading number only; rest on the exact text.
                  h->SetText(newText);
                  // The closing tweens go into the same Counter, so StopCounting, a new animation
                  // or OnDestroy can still end them.
                  c.scale = engine::DOScale(h->GetTransform(), 1.f, FLASH_DURATION);
                  c.color = engine::TweenManager::Instance().To(getColor, setColor, theme::WHITE, FLASH_DURATION,
                                                                engine::TweenTarget::Of(*h));
                });
}

// Replaces the text directly, with no count or flash, always in the short form.
void CurencyPanel::SetPower(const engine::BigInteger& power) {
  if (powerTxt) powerTxt->SetText(Short(power));
}
