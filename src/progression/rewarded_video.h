#pragma once
// The door to rewarded videos for features that grant something for watching one, until the ad
// manager takes it over: it sets `show` once, and every feature calls Show.
//
// Contract of `show(onRewardEarned)`: true when a video (or its stand-in) is on its way; it then
// calls onRewardEarned exactly once, later or at once, if and only if the reward is earned. False
// when nothing can be shown; onRewardEarned is then never called.
//
// Unset, Show logs an error and grants nothing. One per engine, so a test starts from nothing.
#include <functional>
#include <string_view>

namespace engine {
class Engine;
}

class RewardedVideo {
 public:
  using RewardCallback = std::function<void()>;

  static RewardedVideo& Of(engine::Engine& eng);
  static RewardedVideo& Current();

  std::function<bool(RewardCallback onRewardEarned)> show;

  // `feature` names the caller in the error when nothing can play.
  bool Show(std::string_view feature, RewardCallback onRewardEarned);
  // False when no video source is set, so Show would refuse: for features that must not act first.
  bool IsAvailable() const { return static_cast<bool>(show); }
};
