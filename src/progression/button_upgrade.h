#pragma once
// The logic of one upgrade button of the battle screen, without its widgets: the screen reads the
// texts, the price colour and which groups are shown, and forwards the taps.
//
// Promises:
// - Created: shows its info, hides the watch-a-video offer, shows the price group and listens to
//   GoldChangedEvent until destroyed.
// - The price is the upgrade manager's cached price: its short form above 9999, else the plain
//   integer; white when affordable, red otherwise.
// - On every gold change the video offer replaces the price group when the player cannot pay,
//   GameConfig.showBuyUpgradeAdsBtn is on and the stage has reached stageShowBuyUpgradeAdsBtn.
// - A tap buys with gold (and sends "use_upgrade" with "buy_method" "buy_gold", bought or not), or,
//   while the video offer shows, buys at once by video and delivers the wagons when the reward is
//   earned.
// - A granted level-up video levels the upgrade up only if that level-up is still on offer, so
//   two rewards for one offer give one level-up.
// - Reward callbacks that arrive after the button is gone still grant the reward; only the
//   refresh of the (gone) button is skipped. The upgrade manager must outlive the videos.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "data/enums/progression_enums.h"
#include "engine/big_integer.h"
#include "profiles/player_profile_events.h"

class UpgradeManager;
struct RawUpgradeBonus;

namespace Kestrel::Core::Runtime {
class EventManager;
}

class ButtonUpgrade {
 public:
  static constexpr glm::vec4 PRICE_AFFORDABLE_COLOR{1.f, 1.f, 1.f, 1.f};
  static constexpr glm::vec4 PRICE_UNAFFORDABLE_COLOR{1.f, 0.f, 0.f, 1.f};
  static constexpr int PLAIN_PRICE_MAX = 9999;
  static constexpr int PLAIN_PERCENT_MAX = 999;

  struct Links {
    // Starts the named tutorial ("StartBuy", "StartMerge") on this button. Unset: not started.
    std::function<void(const std::string& tutorialName)> startTutorial;
    // After a purchase of BuyWagon or MergeWagon: raises that tutorial trigger if a tutorial step
    // is running. Unset: nothing.
    std::function<void(UpgradeType type)> tutorialTrigger;
  };
  Links links;

  explicit ButtonUpgrade(UpgradeType type);
  ButtonUpgrade(UpgradeType type, UpgradeManager& manager);
  ~ButtonUpgrade();
  ButtonUpgrade(const ButtonUpgrade&) = delete;
  ButtonUpgrade& operator=(const ButtonUpgrade&) = delete;

  UpgradeType Type() const { return upgradeType_; }

  // --- what the screen draws ------------------------------------------------------------------
  const std::string& PriceText() const { return priceText_; }
  const glm::vec4& PriceColor() const { return priceColor_; }
  const std::string& ValueText() const { return valueText_; }
  bool IsLevelUpOfferShown() const { return levelUpOfferShown_; }
  const std::string& LevelUpText() const { return levelUpText_; }
  bool IsAdsOfferShown() const { return adsOfferShown_; }
  bool IsPriceGroupShown() const { return !adsOfferShown_; }

  // --- behaviour ------------------------------------------------------------------------------
  // Price, price colour, value text, then the level-up offer.
  void SetInfo();
  void SetLevelUpInfo();
  void OnGoldChanged(GoldChangedEvent& e);
  // Gold that arrived with flying coins raises only the counter's event; the offer must follow it too.
  void OnGoldReloaded(GoldChangedNeedAnimationEvent& e);
  // True when the purchase went through (by video: when it ran, before the video).
  bool OnThisUpgradeClicked();
  // Plays the video for the level-up on offer; false when none is offered or no video can play.
  bool OnLevelUpClicked();

  // The texts, for the screen and the tests.
  static std::string FormatPrice(const engine::BigInteger& price);
  static std::string FormatValue(UpgradeType type, int currentBonus, int nextBonus);
  static std::string FormatLevelUp(UpgradeType type, int currentStep, float offeredStep);

 private:
  // The price colour, the watch-an-ad offer and the buy-and-merge tutorial, for the gold now held.
  void FollowGold();
  void RecolourPrice();
  void AfterPurchase();
  void StartTutorial(const std::string& name);

  UpgradeType upgradeType_;
  UpgradeManager& manager_;
  Kestrel::Core::Runtime::EventManager* bus_ = nullptr;
  // Lets reward callbacks tell whether the button still exists.
  std::shared_ptr<ButtonUpgrade*> self_;

  std::string priceText_;
  glm::vec4 priceColor_ = PRICE_AFFORDABLE_COLOR;
  std::string valueText_;
  bool levelUpOfferShown_ = false;
  std::string levelUpText_;
  bool adsOfferShown_ = false;
};
