/*
 * Draws one reward as a framed cell, pays its currency to the player and animates both its
 * entrance and a later multiplied amount. Create builds the cell at scale 0, and SetInfosItem must
 * run next, since the grant, the coin flight and the bonus all read the reward it stores. Granting
 * and flying are separate calls that share the test in CanFlyToCounter: it decides whether the top
 * bar counter moves at once or waits for the coins. The entrance and the count-up run on two
 * independent tween sequences, both killed when the cell is destroyed.
 */
#include "ui/screens/results/item_rewarded.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <glm/vec3.hpp>

#include "app/game_manager.h"
#include "core/utils/number_converter.h"
#include "engine/schema/enum_names.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "profiles/player_profile.h"
#include "ui/kit/theme.h"
#include "ui/kit/widgets.h"
#include "ui/screens/results/result_widgets.h"
#include "ui/ui_main_manager.h"

using Kestrel::Core::Runtime::Utils::NumberConverter;
using Kestrel::Core::Runtime::Utils::NumberLengthType;

namespace {

constexpr const char* LOG = "ui";
constexpr float CELL_SIZE = 220.f;

// Null when there is no game manager or it has no player profile; the callers test for that and
// log the amount that could not be paid.
std::shared_ptr<PlayerProfile> Player() {
  GameManager* gm = GameManager::ExistingInstance();
  return gm ? gm->GetProfile<PlayerProfile>() : nullptr;
}

// The leading number of a short-form amount ("1.23 K" -> 1.23) and its unit ("K"); 0 when the
// text does not start with a number.
double LeadingNumber(const std::string& text, std::string& suffix) {
  // With no space in the text, find gives npos: the whole text becomes the number and the unit is
  // empty, so "950" gives 950 and "".
  const std::size_t space = text.find(' ');
  const std::string head = text.substr(0, space);
  suffix = space == std::string::npos ? "" : text.substr(space + 1);
  char* end = nullptr;
  const double v = std::strtod(head.c_str(), &end);
  // strtod leaves end at the start of the text when it could read no number.
  return end == head.c_str() ? 0.0 : v;
}

// Puts back the space LeadingNumber split on, and leaves none trailing when there is no unit.
std::string Joined(const std::string& number, const std::string& suffix) {
  return suffix.empty() ? number : number + " " + suffix;
}

}  // namespace

ItemRewarded& ItemRewarded::Create(engine::Transform& parent, const std::string& name) {
  engine::GameObject& go = widgets::Place(parent, {.name = name, .size = {CELL_SIZE, CELL_SIZE}});
  auto* cell = go.AddComponent<ItemRewarded>();
  auto& t = go.GetTransform();
  cell->borderItem = &widgets::Panel(go, {.sprite = "panel", .color = results_ui::TierColor(ItemTier::Common),
                                          .border = theme::PANEL_BORDER, .raycastTarget = false});
  // The inner panel is 24 units smaller than the cell, so the tier colour of the panel behind it
  // shows as a frame.
  widgets::Panel(t, {.name = "Inner", .size = {CELL_SIZE - 24.f, CELL_SIZE - 24.f}, .sprite = "panel",
                     .color = theme::CREAM, .border = 30.f, .raycastTarget = false});
  cell->iconItem = &widgets::Icon(t, {.name = "Icon", .sprite = "gold_coin", .position = {0.f, 14.f}, .size = 130.f});
  cell->itemValueText = &widgets::Label(t, {.name = "Value", .anchor = {0.5f, 0.f}, .position = {0.f, 36.f},
                                            .size = {CELL_SIZE, 56.f}, .fontSize = 44.f, .color = theme::BROWN_TEXT});
  engine::GameObject& flash = widgets::Fill(t, "Flash");
  cell->flashFx = &widgets::Panel(
      flash, {.sprite = "panel", .color = theme::WHITE, .border = theme::PANEL_BORDER, .raycastTarget = false});
  go.GetTransform().SetLocalScale(glm::vec3(0.f));
  return *cell;
}

// The limit itself is still written in full: 9999 gives "9999", and 10000 is the first amount in
// short form.
std::string ItemRewarded::AmountText(const engine::BigInteger& amount) {
  if (amount > SHORT_FORMAT_ABOVE) return NumberConverter::ToStringN0(amount, NumberLengthType::Short);
  return amount.ToString();
}

std::string ItemRewarded::IconSprite(ItemType type) {
  // There is no default case, so a compiler with switch warnings on can point out a newly added
  // kind. Until it gets a case, such a kind ends at the empty string below.
  switch (type) {
    case ItemType::Gold:
      return "gold_coin";
    case ItemType::Diamond:
      return "diamond";
    case ItemType::PetShard:
      return "tab_pets";
    case ItemType::WeaponShard:
      return "tab_weapons";
    case ItemType::TrainHead:
      return "tab_train";
    case ItemType::BossHuntKey:
    case ItemType::RescueKey:
      return "key";
    case ItemType::NoAds:
      return "badge";
    case ItemType::EventCoin:
      return "sock";
    case ItemType::TrainTicket:
      return "ticket";
    case ItemType::DiceRollTurn:
    case ItemType::Empty:
      break;
  }
  return "";
}

// Can be called again on the same cell: the old entrance is stopped and the cell shrinks back to 0
// before the new one starts.
void ItemRewarded::SetInfosItem(const ItemData& data, float delayShow) {
  thisItemInfos = data;
  delayShow_ = delayShow;
  if (auto* text = itemValueText.Get()) {
    text->SetText(AmountText(data.value));
    // A single item shows its icon alone; the number appears from 2 up.
    text->GetGameObject().SetActive(data.value > 1);
  }
  // The no-ads reward gets the legendary frame whatever tier its data carries.
  const ItemTier tier = data.type == ItemType::NoAds ? ItemTier::Legendary : data.tier;
  if (auto* border = borderItem.Get()) border->SetColor(results_ui::TierColor(tier));
  const std::string icon = IconSprite(data.type);
  if (auto* image = iconItem.Get(); image && !icon.empty()) image->SetSprite({icon, {130.f, 130.f}, glm::vec4(0.f)});

  // This comes before the new sequence is built because it kills the one held in thisItemSequence
  // and sets the flash back to full white, which the fade below starts from.
  BackToPrepareToShow();
  GetGameObject().SetActive(true);
  engine::Handle<engine::Image> flash = flashFx;
  auto& tweens = engine::TweenManager::Instance();
  thisItemSequence = tweens.CreateSequence();
  // With a delay of 0.2 s, the start effect comes on at 0.2, the cell grows until 0.55 and the
  // flash has faded at 0.7.
  thisItemSequence.AppendInterval(delayShow)
      .AppendCallback([fx = startFx] {
        if (fx) fx->SetActive(true);
      })
      .Append(engine::DOScale(GetTransform(), 1.f, POP_TIME).SetEase(engine::Ease::OutBack))
      .Append(tweens.To([flash] { return flash ? flash->Color().a : 0.f; },
                        [flash](const float& a) {
                          if (flash) flash->SetColor({1.f, 1.f, 1.f, a});
                        },
                        0.f, FLASH_TIME, engine::TweenTarget::Of(*this)))
      .SetUpdate(true)
      .SetTarget(engine::TweenTarget::Of(*this));
}

// Every call pays the stored amount again, so it must be called once per reward. When the coins
// can fly, ShowTakeThisReward has to follow, or the counter keeps its old figure.
void ItemRewarded::TakeRewardPendingReload() {
  const std::shared_ptr<PlayerProfile> player = Player();
  const engine::BigInteger& amount = thisItemInfos.value;
  switch (thisItemInfos.type) {
    case ItemType::Gold:
    case ItemType::Diamond:
    case ItemType::TrainTicket:
      if (!player) {
        engine::Log::Error(LOG, "ItemRewarded : no player profile; " + amount.ToString() + " " +
                                    EnumName(thisItemInfos.type) + " not granted");
        return;
      }
      // The counter moves when the coins reach it, or at once when none can fly.
      if (thisItemInfos.type == ItemType::Gold) {
        CanFlyToCounter() ? player->AddGoldWithoutReload(amount) : player->AddGold(amount);
      }
      if (thisItemInfos.type == ItemType::Diamond) {
        CanFlyToCounter() ? player->AddDiamondWithoutReload(amount) : player->AddDiamond(amount);
      }
      // Tickets have no flight, so they use the plain call.
      if (thisItemInfos.type == ItemType::TrainTicket) player->AddTrainTicket(amount);
      engine::Log::Info(LOG, "Reward granted: " + amount.ToString() + " " + EnumName(thisItemInfos.type));
      return;
    case ItemType::EventCoin:
      // The event is not in the game yet: say so rather than pretend the coins were kept.
      engine::Log::Warning(LOG, "ItemRewarded : no event to take " + amount.ToString() + " EventCoin; not granted");
      return;
    default:
      return;  // granted by the caller
  }
}

bool ItemRewarded::CanFlyToCounter() const {
  const ItemType type = thisItemInfos.type;
  if (type != ItemType::Gold && type != ItemType::Diamond) return false;
  UIMainManager* ui = UIMainManager::ExistingInstance();
  // The icon is part of the test because the coins start from it. ShowTakeThisReward relies on
  // this line when it uses the manager and the icon without further checks.
  return ui && ui->GetParticleAttractor() && iconItem;
}

void ItemRewarded::ShowTakeThisReward() {
  // Coins fly only where there is a top bar to fly to; otherwise the counter already moved.
  if (!CanFlyToCounter()) return;
  const ItemType type = thisItemInfos.type;
  UIMainManager::ExistingInstance()->CastParticleAttract(
      iconItem->GetRectTransform(), PARTICLE_COUNT,
      type == ItemType::Gold ? UIMainManager::PARTICLE_GOLD : UIMainManager::PARTICLE_DIAMOND);
}

// bonusValue is the whole multiplier, and the base amount is taken as already paid, so only the
// difference is added. With 500 and a bonus of 3, extra is 1000 and the cell counts from 500 to
// 1500. A bonus of 1 or less changes nothing.
void ItemRewarded::GetBonusReward(int bonusValue) {
  const ItemType type = thisItemInfos.type;
  if ((type != ItemType::Gold && type != ItemType::Diamond) || bonusValue <= 1) return;
  // A copy, not a reference: thisItemInfos.value is overwritten below, while the count-up still
  // needs the old amount.
  const engine::BigInteger old = thisItemInfos.value;
  const engine::BigInteger extra = old * (bonusValue - 1);
  if (const std::shared_ptr<PlayerProfile> player = Player()) {
    // Like the grant: the counter moves when the coins arrive, or at once when none can fly.
    const bool fly = CanFlyToCounter();
    if (type == ItemType::Gold) fly ? player->AddGoldWithoutReload(extra) : player->AddGold(extra);
    if (type == ItemType::Diamond) fly ? player->AddDiamondWithoutReload(extra) : player->AddDiamond(extra);
  } else {
    engine::Log::Error(LOG, "ItemRewarded : no player profile; the bonus " + extra.ToString() + " is not granted");
    // Leaving here keeps the stored amount and the text as they were, so the cell does not show a
    // bonus that was not paid.
    return;
  }
  thisItemInfos.value = old * bonusValue;
  AnimateCountUp(old, thisItemInfos.value);
}

void ItemRewarded::AnimateCountUp(const engine::BigInteger& from, const engine::BigInteger& to) {
  engine::Text* text = itemValueText.Get();
  if (!text) return;
  // The same limit as in AmountText, so the running number has the same form as the final text.
  const bool decimals = to > SHORT_FORMAT_ABOVE;
  std::string oldSuffix, newSuffix;
  double start = LeadingNumber(NumberConverter::ToStringN0(from, NumberLengthType::Short), oldSuffix);
  double end = LeadingNumber(NumberConverter::ToStringN0(to, NumberLengthType::Short), newSuffix);
  if (!decimals) {
    // Up to 9999 the cell shows plain digits; the short texts' leading numbers ("1.50 K" -> 1.5)
    // would count from 500 down to 1.5 "K" before jumping to 1500.
    start = from.ToDouble();
    end = to.ToDouble();
    newSuffix.clear();
  }
  crItemValue = newSuffix;
  const std::string finalText = AmountText(to);
  // An amount of 1 had its text hidden; after a bonus there is a number to show.
  text->GetGameObject().SetActive(to > 1);

  engine::Handle<engine::Text> h(text);
  // The getter and setter below share this running number. They own it jointly because the tween
  // goes on after this method has returned.
  auto value = std::make_shared<float>(static_cast<float>(start));
  auto& tweens = engine::TweenManager::Instance();
  // A count still running from an earlier bonus is stopped first, or both would write to the same
  // text.
  countSequence_.Kill();
  countSequence_ = tweens.CreateSequence();
  // The text grows and turns green for 0.1 s, counts for 0.55 s, then shrinks and turns brown
  // again for 0.1 s, 0.75 s in all. Each Join runs beside the Append before it.
  countSequence_.Append(engine::DOScale(text->GetTransform(), COUNT_SCALE, COUNT_FLASH_TIME))
      .Join(tweens.To([h] { return h ? h->Color() : glm::vec4(1.f); },
                      [h](const glm::vec4& c) {
                        if (h) h->SetColor(c);
                      },
                      theme::GREEN, COUNT_FLASH_TIME, engine::TweenTarget::Of(*text)))
      .Append(tweens
                  .To([value] { return *value; },
                      [h, value, decimals, suffix = crItemValue](const float& v) {
                        *value = v;
                        if (!h) return;
                        char buf[64];
                        if (decimals) {
                          std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
                        } else {
                          // Adding a half before the cast rounds to the nearest whole number, as
                          // the cast alone cuts the fraction off: 1499.7 becomes 1500, not 1499.
                          std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v + 0.5f));
                        }
                        h->SetText(Joined(buf, suffix));
                      },
                      static_cast<float>(end), COUNT_UP_TIME, engine::TweenTarget::Of(*text))
                  .SetEase(engine::Ease::Linear))
      .AppendCallback([h, finalText] {
        // The exact text replaces the last counted one, so rounding in the float steps cannot
        // remain on screen.
        if (h) h->SetText(finalText);
      })
      .Append(engine::DOScale(text->GetTransform(), 1.f, COUNT_FLASH_TIME))
      .Join(tweens.To([h] { return h ? h->Color() : glm::vec4(1.f); },
                      [h](const glm::vec4& c) {
                        if (h) h->SetColor(c);
                      },
                      theme::BROWN_TEXT, COUNT_FLASH_TIME, engine::TweenTarget::Of(*text)))
      .SetUpdate(true)
      .SetTarget(engine::TweenTarget::Of(*this));
}

void ItemRewarded::BackToPrepareToShow() {
  // The kill comes first; a running entrance would otherwise go on scaling the cell after the
  // reset.
  thisItemSequence.Kill();
  GetTransform().SetLocalScale(glm::vec3(0.f));
  if (auto* flash = flashFx.Get()) flash->SetColor({1.f, 1.f, 1.f, 1.f});
  if (auto* fx = startFx.Get()) fx->SetActive(false);
}

// The scale tweens work on the transforms directly, without a handle to test, so they must not
// outlive the cell.
void ItemRewarded::OnDestroy() {
  thisItemSequence.Kill();
  countSequence_.Kill();
}
