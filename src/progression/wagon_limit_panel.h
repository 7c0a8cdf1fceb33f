#pragma once
// The logic of the wagon-limit offer, opened from the wagon counter of the battle screen: it shows
// the limit now and after the offer, and a watched video raises the limit by
// GameConfig.addWagonPerBuy.
//
// Promises:
// - The reward adds the limit (PlayerProfile.AddWagonLimit), refreshes the wagon counter, closes
//   the panel, sends "reward_completed" with "ad_position" "add_wagon_limit", sets the user
//   property "wagon_max" to the new limit and counts one watched video.
// - An offer that would add nothing (addWagonPerBuy of 0 or less, or a limit already at
//   PlayerProfile::MAX_WAGON_LIMIT) is not played; the error is logged. The limit after the offer
//   shown stops at that ceiling too.
// - A reward that arrives after the panel is gone still raises the limit; only the panel's own
//   refresh and close are skipped.
#include <functional>
#include <memory>

class WagonLimitPanel {
 public:
  struct Links {
    // The battle screen's wagon counter. Unset: nothing refreshed.
    std::function<void()> refreshWagonCounter;
    // Closes the panel. Unset: nothing.
    std::function<void()> closePanel;
  };
  Links links;

  WagonLimitPanel();
  WagonLimitPanel(const WagonLimitPanel&) = delete;
  WagonLimitPanel& operator=(const WagonLimitPanel&) = delete;

  // Reads the limit and the offer again (on open).
  void SetInfo();
  int CurrentLimit() const { return currentLimit_; }
  int LimitAfterOffer() const { return limitAfterOffer_; }

  // Plays the video; false when it cannot play or the offer adds nothing.
  bool OnWatchAdsClicked();

 private:
  std::shared_ptr<WagonLimitPanel*> self_;
  int currentLimit_ = 0;
  int limitAfterOffer_ = 0;
};
