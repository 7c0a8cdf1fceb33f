/*
 * Stateless decisions: the caller passes in the shop's state or the elapsed time, and the first
 * purchase that fits is chosen.
 */
#include "sim/sim_policy.h"

namespace sim {

UpgradeType SimPolicy::ChooseUpgrade(const ShopState& s) {
  if (s.canMerge && s.mergeAffordable) return UpgradeType::MergeWagon;
  if (s.wagonAffordable && s.wagonLimitAllows) return UpgradeType::BuyWagon;
  if (s.attackAffordable) return UpgradeType::AttackBonus;
  if (s.goldAffordable) return UpgradeType::GoldBonus;
  return UpgradeType::None;
}

// The 1e-9 absorbs rounding in summed frame times: 4.9999999999 s already counts as 5.
bool SimPolicy::PressResult(bool isWin, double shownFor) { return isWin || shownFor + 1e-9 >= RETRY_DELAY; }

bool SimPolicy::PressBossButton(bool buttonShown, double playedFor) {
  return buttonShown && playedFor + 1e-9 >= BOSS_BUTTON_DELAY;
}

}  // namespace sim
