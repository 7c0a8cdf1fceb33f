/*
 * Decides from the arguments and fixed delays alone: no state is kept and no manager is called, so
 * equal input gives an equal answer. The caller gathers the facts and carries out the choice. Both
 * head choices rank candidates by tuples compared from left to right.
 */
#include "sim/sim_policy.h"

#include <tuple>

namespace sim {

// The order of the tests is the priority.
UpgradeType SimPolicy::ChooseUpgrade(const ShopState& s) {
  if (s.canMerge && s.mergeAffordable) return UpgradeType::MergeWagon;
  if (s.wagonAffordable && s.wagonLimitAllows) return UpgradeType::BuyWagon;
  if (s.attackAffordable) return UpgradeType::AttackBonus;
  if (s.goldAffordable) return UpgradeType::GoldBonus;
  return UpgradeType::None;
}

// The 1e-9 lets a wait summed from frame times count as 5 s despite rounding.
bool SimPolicy::PressResult(bool isWin, double shownFor) { return isWin || shownFor + 1e-9 >= RETRY_DELAY; }

bool SimPolicy::PressBossButton(bool buttonShown, double playedFor) {
  return buttonShown && playedFor + 1e-9 >= BOSS_BUTTON_DELAY;
}

std::optional<HeadUnlock> SimPolicy::ChooseHeadToUnlock(const std::vector<HeadOffer>& heads,
                                                         const engine::BigInteger& diamonds, int watchedVideos) {
  std::optional<HeadUnlock> best;
  std::tuple<int, int, int> bestKey{};  // price, diamonds before videos, id
  auto consider = [&](const HeadOffer& head, PriceCurrencyType way, int price, bool affordable) {
    if (!affordable || price < 0) return;
    // The smallest key wins: head 3 at 100 diamonds (100, 0, 3) beats head 1 at 100 videos (100,
    // 1, 1).
    const std::tuple<int, int, int> key{price, way == PriceCurrencyType::Diamond ? 0 : 1, head.id};
    if (!best || key < bestKey) {
      best = HeadUnlock{head.id, way};
      bestKey = key;
    }
  };
  for (const HeadOffer& head : heads) {
    if (head.level > 0 || !head.available) continue;
    if (head.diamondPrice) {
      consider(head, PriceCurrencyType::Diamond, *head.diamondPrice, diamonds >= *head.diamondPrice);
    }
    if (head.videoPrice) consider(head, PriceCurrencyType::Ads, *head.videoPrice, watchedVideos >= *head.videoPrice);
  }
  return best;
}

int SimPolicy::ChooseHeadToUse(const std::vector<HeadOffer>& heads, int inUse) {
  int best = inUse;
  // Below any unlocked head's key; with none unlocked, inUse is returned.
  std::tuple<int, int, int, int> bestKey{-1, -1, -1, 0};  // rarity, level, in use, lower id
  for (const HeadOffer& head : heads) {
    if (head.level <= 0) continue;
    // The largest key wins, so the id is negated: -2 beats -5.
    const std::tuple<int, int, int, int> key{static_cast<int>(head.rarity), head.level, head.id == inUse ? 1 : 0,
                                             -head.id};
    if (key > bestKey) {
      best = head.id;
      bestKey = key;
    }
  }
  return best;
}

}  // namespace sim
