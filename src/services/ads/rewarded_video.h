#pragma once
// The door to rewarded videos for every feature that grants something for watching one. The ad
// layer fills `show` (and, when it knows whether a video is ready, `isAvailable`); features call
// IsAvailable and Show, never the ad layer.
//
// Contract:
// - IsAvailable is true when Show would try to play: the ad layer's answer when it gives one,
//   else whether `show` is set at all. Unset, nothing is available.
// - Show plays only when IsAvailable; otherwise it logs an error naming the feature, returns false
//   and never calls onRewardEarned.
// - `show(onRewardEarned)` is true when a video (or its stand-in) is on its way; it then calls
//   onRewardEarned exactly once, later or at once, if and only if the reward is earned. False when
//   nothing can be shown; onRewardEarned is then never called.
// - Whenever a request finds no video (Show returning false, or a feature that asked IsAvailable
//   first calling ReportUnavailable), `onUnavailable` tells the player (the toast), when set.
// One per engine, so a test starts from nothing.
#include <functional>
#include <string_view>

namespace engine {
class Engine;
}

namespace Kestrel::Ads {

class RewardedVideo {
 public:
  using RewardCallback = std::function<void()>;

  static RewardedVideo& Of(engine::Engine& eng);
  static RewardedVideo& Current();

  std::function<bool(RewardCallback onRewardEarned)> show;
  std::function<bool()> isAvailable;
  std::function<void(std::string_view feature)> onUnavailable;

  // `feature` names the caller in the error when nothing can play.
  bool Show(std::string_view feature, RewardCallback onRewardEarned);
  // For features that must not act before the video is sure to be offered.
  bool IsAvailable() const;
  // For a feature that found IsAvailable false and plays nothing: the player still hears why.
  void ReportUnavailable(std::string_view feature) const;
};

}  // namespace Kestrel::Ads
