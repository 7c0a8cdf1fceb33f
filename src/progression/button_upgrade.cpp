/*
 * Keeps the texts, price colour and offers of one upgrade button and carries out its two taps, the
 * purchase and the level-up for a video. SetInfo reads the texts afresh from the UpgradeManager,
 * while gold events go through FollowGold, which updates only the colour, the video offer and the
 * tutorial. The adsOfferShown_ flag that FollowGold leaves behind decides whether the next
 * purchase tap pays with gold or with a video. Video rewards may arrive after the button is gone,
 * so their callbacks hold the manager and never the bare button.
 */
#include "progression/button_upgrade.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "app/game_manager.h"
#include "core/events/event_manager.h"
#include "core/utils/number_converter.h"
#include "engine/schema/enum_names.h"
#include "data/game_config.h"
#include "data/upgrade_data.h"
#include "engine/log.h"
#include "profiles/player_profile.h"
#include "profiles/tutorial_profile.h"
#include "progression/progression_analytics.h"
#include "progression/upgrade_manager.h"
#include "services/ads/rewarded_video.h"

namespace {

using Kestrel::Ads::RewardedVideo;
using Kestrel::Core::Runtime::EventManager;
using Kestrel::Core::Runtime::Utils::NumberConverter;
using Kestrel::Core::Runtime::Utils::NumberLengthType;

constexpr std::string_view FEATURE = "ButtonUpgrade";

std::string ShortForm(int value) { return NumberConverter::ToStringN0(engine::BigInteger(value), NumberLengthType::Short); }

// Cut toward zero, saturated at the int range (NaN gives 0).
int CutToInt(float value) {
  // NaN fails both comparisons below, so it must be sorted out before the cast. In range, 2.9
  // gives 2 and -2.9 gives -2.
  if (std::isnan(value)) return 0;
  if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

// The shortest text that reads back as the same float: "8", "2.5".
std::string FloatText(float value) {
  // The shortest form of a float always fits in 64 characters, so the error code is not checked.
  // No terminator is written, hence the string built from the end pointer. The shorter notation
  // wins: 100000 becomes 1e+05.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

bool IsWagonUpgrade(UpgradeType type) { return type == UpgradeType::BuyWagon || type == UpgradeType::MergeWagon; }

// Null both when no game manager exists and when it has no such data, so callers have to test the
// result; Profile below follows the same rule.
template <class T>
std::shared_ptr<T> Data() {
  GameManager* gm = GameManager::ExistingInstance();
  return gm ? gm->GetData<T>() : nullptr;
}

template <class T>
std::shared_ptr<T> Profile() {
  GameManager* gm = GameManager::ExistingInstance();
  return gm ? gm->GetProfile<T>() : nullptr;
}

}  // namespace

ButtonUpgrade::ButtonUpgrade(UpgradeType type) : ButtonUpgrade(type, UpgradeManager::Instance()) {}

// self_ holds the button's address in a shared box that dies with the button. A callback keeps a
// weak_ptr to the box, and its failing lock tells that the button is gone.
ButtonUpgrade::ButtonUpgrade(UpgradeType type, UpgradeManager& manager)
    : upgradeType_(type), manager_(manager), self_(std::make_shared<ButtonUpgrade*>(this)) {
  SetInfo();
  bus_ = &EventManager::Instance();
  bus_->AddListener(this, &ButtonUpgrade::OnGoldChanged);
  bus_->AddListener(this, &ButtonUpgrade::OnGoldReloaded);
}

ButtonUpgrade::~ButtonUpgrade() {
  if (bus_) {
    bus_->RemoveListener(this, &ButtonUpgrade::OnGoldChanged);
    bus_->RemoveListener(this, &ButtonUpgrade::OnGoldReloaded);
  }
}

std::string ButtonUpgrade::FormatPrice(const engine::BigInteger& price) {
  // A price exactly at the limit is still written in full.
  if (price > PLAIN_PRICE_MAX) return NumberConverter::ToStringN0(price, NumberLengthType::Short);
  return price.ToString();
}

std::string ButtonUpgrade::FormatValue(UpgradeType type, int currentBonus, int nextBonus) {
  switch (type) {
    case UpgradeType::AttackBonus:
    case UpgradeType::GoldBonus: {
      // One value above the limit shortens both, so the two sides of the arrow read in the same
      // form.
      const bool shortForm = currentBonus > PLAIN_PERCENT_MAX || nextBonus > PLAIN_PERCENT_MAX;
      const std::string a = shortForm ? ShortForm(currentBonus) : std::to_string(currentBonus);
      const std::string b = shortForm ? ShortForm(nextBonus) : std::to_string(nextBonus);
      return "+" + a + "%<sprite=3><color=#12FF00>+" + b + "%</color>";
    }
    case UpgradeType::MergeWagon:
      return "Merge x" + std::to_string(currentBonus);
    case UpgradeType::BuyWagon:
      // The wagon texts ignore nextBonus: 1 reads "+1 wagon", 2 reads "+2 wagons".
      return "+" + std::to_string(currentBonus) + " wagon" + (currentBonus >= 2 ? "s" : "");
    default:
      return "";
  }
}

// Wagon steps are shown as factors, the others as percentages. The offered step keeps its
// fraction: 2 and 2.5 read as x2 and x2.5.
std::string ButtonUpgrade::FormatLevelUp(UpgradeType type, int currentStep, float offeredStep) {
  if (IsWagonUpgrade(type)) {
    return "x" + std::to_string(currentStep) + "<sprite=3><color=#12FF00>x" + FloatText(offeredStep) + "</color>";
  }
  return std::to_string(currentStep) + "%<sprite=3><color=#12FF00>" + FloatText(offeredStep) + "%</color>";
}

// Leaves adsOfferShown_ alone; that flag changes only with a gold event.
void ButtonUpgrade::SetInfo() {
  priceText_ = FormatPrice(manager_.GetUpgradeCost(upgradeType_));
  RecolourPrice();
  valueText_ = FormatValue(upgradeType_, manager_.GetCurrentUpgradeBonus(upgradeType_),
                           manager_.GetNextUpgradeBonus(upgradeType_));
  SetLevelUpInfo();
}

void ButtonUpgrade::SetLevelUpInfo() {
  const RawUpgradeBonus* offer = manager_.CheckShowOfferLevelUp(upgradeType_);
  levelUpOfferShown_ = offer != nullptr;
  if (!offer) {
    // Cleared so that the text of an offer already taken does not linger.
    levelUpText_.clear();
    return;
  }
  const RawUpgradeBonus* current = manager_.GetCurrentUpgradeLevelData(upgradeType_);
  // Before the first level-up there is no current level data, so the offer's own BaseBonus serves
  // as the starting step.
  const int currentStep = CutToInt(current ? current->Bonus : offer->BaseBonus);
  levelUpText_ = FormatLevelUp(upgradeType_, currentStep, offer->Bonus);
}

void ButtonUpgrade::RecolourPrice() {
  priceColor_ = manager_.CanUpgrade(upgradeType_) ? PRICE_AFFORDABLE_COLOR : PRICE_UNAFFORDABLE_COLOR;
}

void ButtonUpgrade::OnGoldChanged(GoldChangedEvent&) { FollowGold(); }

void ButtonUpgrade::FollowGold() {
  RecolourPrice();
  const bool canPay = manager_.CanUpgrade(upgradeType_);
  std::shared_ptr<GameConfig> config = Data<GameConfig>();
  const int stage = manager_.playerProfile ? manager_.playerProfile->currentGameStage : 1;
  // The video is offered only when gold falls short, the config allows it and the stage is
  // reached: with a threshold of 3, stage 2 gets none and stage 3 does. No config means no offer;
  // no player profile counts as stage 1.
  adsOfferShown_ = !canPay && config && config->showBuyUpgradeAdsBtn && stage >= config->stageShowBuyUpgradeAdsBtn;

  if (!canPay) return;
  std::shared_ptr<TutorialProfile> tutorial = Profile<TutorialProfile>();
  if (!tutorial || tutorial->isCompleteBuyAndMerge) return;
  // Runs at every gold event while the step is affordable and the tutorial unfinished, so the link
  // can receive the same name many times and must bear it.
  if (upgradeType_ == UpgradeType::MergeWagon) {
    StartTutorial("StartMerge");
  } else if (upgradeType_ == UpgradeType::BuyWagon && !tutorial->isCompleteBuy) {
    StartTutorial("StartBuy");
  }
}

void ButtonUpgrade::OnGoldReloaded(GoldChangedNeedAnimationEvent&) { FollowGold(); }

void ButtonUpgrade::StartTutorial(const std::string& name) {
  // The link is optional, and calling an empty std::function would throw.
  if (links.startTutorial) links.startTutorial(name);
}

// The texts are refreshed first, since a purchase changes the cost and the bonus; the tutorial
// then hears of wagon purchases only.
void ButtonUpgrade::AfterPurchase() {
  SetInfo();
  if (IsWagonUpgrade(upgradeType_) && links.tutorialTrigger) links.tutorialTrigger(upgradeType_);
}

// With gold, the result tells whether the upgrade was bought. With a video, true means the
// purchase went through, though the reward may still be outstanding.
bool ButtonUpgrade::OnThisUpgradeClicked() {
  const std::string typeName = EnumName(upgradeType_);
  if (!adsOfferShown_) {
    const bool bought = manager_.CheckUpgrade(upgradeType_, false);
    progression_analytics::LogEvent("use_upgrade", {{"upgrade_type", typeName}, {"buy_method", "buy_gold"}});
    if (bought) AfterPurchase();
    return bought;
  }

  // The purchase runs now; the wagons come with the reward. With no video to play it would be a
  // free purchase, tap after tap.
  if (!RewardedVideo::Current().IsAvailable()) {
    engine::Log::Warning("ButtonUpgrade : no rewarded video can play; " + typeName + " is not bought");
    RewardedVideo::Current().ReportUnavailable(FEATURE);
    return false;
  }
  // A refused purchase ends here, before the video, so the player does not watch one for nothing.
  if (!manager_.CheckUpgrade(upgradeType_, true)) return false;
  AfterPurchase();
  // Copied into locals so that the callback does not need the button, which may be destroyed while
  // the video plays. The manager has to outlive the video.
  UpgradeManager* manager = &manager_;
  const UpgradeType type = upgradeType_;
  RewardedVideo::Current().Show(FEATURE, [manager, type, typeName] {
    // Asked when the reward arrives, not at the tap, because the battle may have ended in between.
    // The percentage upgrades need no battle and pass all three branches untouched.
    IUpgradeBattle* battle = manager->Battle();
    if (IsWagonUpgrade(type) && !battle) {
      engine::Log::Error("ButtonUpgrade : the video for " + typeName +
                         " was watched but no battle runs; no wagon is added or merged");
    } else if (type == UpgradeType::MergeWagon) {
      if (!battle->MergeWagons()) engine::Log::Error("ButtonUpgrade : the battle could not start the merge");
    } else if (type == UpgradeType::BuyWagon) {
      battle->AddWagons();
    }
    progression_analytics::LogEvent("use_upgrade", {{"upgrade_type", typeName}, {"buy_method", "buy_ads"}});
    progression_analytics::RewardCompleted("buy_upgrade_replace_gold");
    if (manager->playerProfile) manager->playerProfile->AddWatchAdsCount(1);
  });
  return true;
}

bool ButtonUpgrade::OnLevelUpClicked() {
  const RawUpgradeBonus* offer = manager_.CheckShowOfferLevelUp(upgradeType_);
  if (!offer) {
    engine::Log::Warning("ButtonUpgrade : no level-up of " + EnumName(upgradeType_) + " is on offer");
    return false;
  }
  UpgradeManager* manager = &manager_;
  const UpgradeType type = upgradeType_;
  std::weak_ptr<ButtonUpgrade*> self = self_;
  // The milestone identifies the offer. If two videos start at milestone 3 and the first reward
  // moves it to 4, the second finds 4 instead of 3 and grants nothing.
  const int offeredAt = manager_.upgradeProfile->GetBonusMilestone(type);
  // The returned value is Show's own answer; the level-up itself happens in the callback.
  return RewardedVideo::Current().Show(FEATURE, [manager, type, self, offeredAt] {
    // A second reward for the same offer (two taps, two videos) must not level up twice.
    if (!manager->upgradeProfile || manager->upgradeProfile->GetBonusMilestone(type) != offeredAt ||
        !manager->CheckShowOfferLevelUp(type)) {
      engine::Log::Warning("ButtonUpgrade : the level-up of " + EnumName(type) +
                           " was already taken; this reward grants nothing more");
      return;
    }
    manager->LevelUpUpgrade(type);
    // If the button is gone the level-up still counts, and only the refresh of its texts is
    // skipped.
    if (auto button = self.lock()) (*button)->SetInfo();
    progression_analytics::RewardCompleted("upgrade_level_up" + EnumName(type));
    if (manager->playerProfile) manager->playerProfile->AddWatchAdsCount(1);
  });
}
