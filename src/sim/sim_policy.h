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
#include "data/enums/progression_enums.h"

namespace sim {

struct ShopState {
  bool canMerge = false;         // two adjacent wagons share a level and no merge runs
  bool mergeAffordable = false;
  bool wagonAffordable = false;
  bool wagonLimitAllows = false;  // limit - wagons >= wagons per purchase
  bool attackAffordable = false;
  bool goldAffordable = false;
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
};

}  // namespace sim
