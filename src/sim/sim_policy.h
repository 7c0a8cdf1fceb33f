#pragma once
// The automatic player's stated policy, as plain decisions the tests can tabulate.
//
// Shopping, checked every CHECK_INTERVAL seconds of game time during a battle, one purchase per
// check: merge when a merge is possible and affordable; else buy a wagon when affordable and the
// wagon limit has room for the purchase; else raise the attack bonus when affordable; else the
// gold bonus when affordable; else nothing.
//
// Result screens: the win screen's continue is pressed at once, the lose screen's retry after
// RETRY_DELAY seconds. In the retry of a lost boss fight the battle panel offers the boss-fight
// button; it is pressed after BOSS_BUTTON_DELAY seconds of play.
//
// Equipment, once per result screen before its button is pressed, in this order:
// 1. Train heads: unlock, one at a time, the cheapest available locked head that the diamonds
//    (or the watched videos, for a head sold for videos) pay for, diamonds first on a tie, then
//    the lower id; until none can be paid.
// 2. Put in use the unlocked head of the highest rarity (the higher level on a tie, then the one
//    in use, then the lower id).
// 3. Spend the train tickets on the head in use: upgrade it while the tickets cover its price.
// 4. Weapons and pets: upgrade every one the shards pay for, then the auto-equip of each screen
//    (the strongest owned ones into the open slots).
// Diamonds buy nothing else.
#include <optional>
#include <vector>

#include "data/enums/equipment_enums.h"
#include "data/enums/item_enums.h"
#include "data/enums/progression_enums.h"
#include "engine/big_integer.h"

namespace sim {

struct ShopState {
  bool canMerge = false;         // two adjacent wagons share a level and no merge runs
  bool mergeAffordable = false;
  bool wagonAffordable = false;
  bool wagonLimitAllows = false;  // limit - wagons >= wagons per purchase
  bool attackAffordable = false;
  bool goldAffordable = false;
};

// One train head as the policy sees it.
struct HeadOffer {
  int id = 0;
  ItemTier rarity = ItemTier::Common;
  int level = 0;  // 0: locked
  bool available = true;
  std::optional<int> diamondPrice;
  std::optional<int> videoPrice;
};

struct HeadUnlock {
  int id = 0;
  PriceCurrencyType way = PriceCurrencyType::Diamond;
};

class SimPolicy {
 public:
  static constexpr double CHECK_INTERVAL = 0.25;
  static constexpr double RETRY_DELAY = 5.0;
  static constexpr double BOSS_BUTTON_DELAY = 10.0;

  // The upgrade to buy now, or UpgradeType::None.
  static UpgradeType ChooseUpgrade(const ShopState& state);
  // Whether the pending result screen's button is pressed after `shownFor` seconds.
  static bool PressResult(bool isWin, double shownFor);
  // Whether the boss-fight button is pressed: only while the panel shows it, after the delay.
  static bool PressBossButton(bool buttonShown, double playedFor);

  // The head to unlock now, or nothing.
  static std::optional<HeadUnlock> ChooseHeadToUnlock(const std::vector<HeadOffer>& heads,
                                                      const engine::BigInteger& diamonds, int watchedVideos);
  // The head to use: `inUse` unless an unlocked head ranks higher.
  static int ChooseHeadToUse(const std::vector<HeadOffer>& heads, int inUse);
  static bool UpgradeHeadInUse(const engine::BigInteger& tickets, const engine::BigInteger& price) {
    return tickets >= price;
  }
};

}  // namespace sim
