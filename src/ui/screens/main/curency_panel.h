#pragma once
// The top bar: gold and diamonds with their counting animation, the player level with its
// experience bar, and the total power.
//
// Promises:
// - Follows the profile's gold, diamond and experience events from Start until destroyed.
// - Gold always in short format; diamonds in plain digits up to 9999, short above.
// - The gold and diamond counters are buttons: while the shop is unlocked they open its Gold or
//   Gem page through the bottom bar's Shop tab; while it is locked they do nothing.
// - The counting animation moves the leading number of the old short text to that of the new one
//   (0 when a text does not parse) in 0.45 s, then shows the exact text of the new amount.
#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "data/enums/item_enums.h"

#include "engine/big_integer.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "profiles/player_profile_events.h"
#include "ui/kit/base_ui.h"

namespace engine {
class RectTransform;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace Kestrel::Core::Runtime {
class EventManager;
}

class CurencyPanel : public Kestrel::UI::BaseUI {
 public:
  static constexpr int PLAIN_DIAMOND_MAX = 9999;
  static constexpr float COUNT_DURATION = 0.45f;
  static constexpr float FLASH_DURATION = 0.1f;
  static constexpr float GOLD_PULSE_SCALE = 1.4f;
  static constexpr float DIAMOND_PULSE_SCALE = 1.2f;

  struct Links {
    // ShopManager.IsShopUnlock. Unset: the shop is locked.
    std::function<bool()> isShopUnlock;
    // Selects the Shop tab through the bottom bar's click handler and shows the category.
    // Unset: nothing.
    std::function<void(ShopCategory)> openShop;
  };
  Links links;

  static CurencyPanel& Build(engine::Transform& canvas);

  void OnGoldClicked() { OpenShop(ShopCategory::Gold); }
  void OnDiamondClicked() { OpenShop(ShopCategory::Gem); }

  // The texts the counters show at rest.
  static std::string GoldText(const engine::BigInteger& gold);
  static std::string DiamondText(const engine::BigInteger& diamonds);
  // The leading number of a short text ("1.23 K" -> 1.23), 0 when it does not parse.
  static double LeadingNumber(const std::string& text);

  void ReloadLevel(ExpChangedEvent& e);
  void ReloadLevel();
  void ReloadGold(GoldChangedEvent& e);
  void ReloadGoldWithAnimation(GoldChangedNeedAnimationEvent& e);
  void ReloadDiamond(DiamondChangedEvent& e);
  void ReloadDiamondWithAnimation(DiamondChangedNeedAnimationEvent& e);
  void SetPower(const engine::BigInteger& power);

  const engine::BigInteger& TempGoldValueNow() const { return tempGoldValueNow; }
  const engine::BigInteger& TempDiamondValueNow() const { return tempDiamondValueNow; }

  void Start() override;
  void OnDestroy() override;

  engine::Handle<engine::Text> goldValue;
  engine::Handle<engine::RectTransform> goldIconTf;
  engine::Handle<engine::Text> diamondValue;
  engine::Handle<engine::RectTransform> diamondIconTf;
  engine::Handle<engine::Text> levelText;
  engine::Handle<engine::Slider> levelSlider;
  engine::Handle<engine::Text> levelProgressText;
  engine::Handle<engine::Text> powerTxt;

 private:
  struct Counter {
    engine::Tween count;
    engine::Tween color;
    engine::Tween scale;
    float value = 0;
  };
  void Animate(engine::Text* text, Counter& counter, const std::string& oldText, const std::string& newText,
               float pulseScale, std::string& suffix);
  void OpenShop(ShopCategory category);
  static void StopCounting(engine::Text* text, Counter& counter);
  void ShowGold(const engine::BigInteger& gold);
  void ShowDiamond(const engine::BigInteger& diamonds);

  engine::BigInteger tempGoldValueNow;
  engine::BigInteger tempDiamondValueNow;
  std::string goldCrBigNumberText;
  std::string diamondCrBigNumberText;
  Counter goldCounter_;
  Counter diamondCounter_;
  Kestrel::Core::Runtime::EventManager* bus_ = nullptr;
};
