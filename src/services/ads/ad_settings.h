#pragma once
// The ad layer's switches and intervals that start-up sets from GameConfig.
class GameConfig;

namespace Kestrel::Ads {

struct AdSettings {
  bool checkLoadAds = false;
  bool showOpenAds = true;
  bool showMRec = true;
  bool showInter = true;
  bool showBannerAds = true;
  int interAdsIntervalTime = 30;
  int interAfterRewardTime = 30;
  int rewardReplaceInterCount = 5;
  bool showOpenAdsAfterRewardInter = false;

  // Loading on, the four switches, both interstitial intervals from interAdsInterval and the two
  // reward settings as they are.
  static AdSettings FromGameConfig(const GameConfig& config);
};

}  // namespace Kestrel::Ads
