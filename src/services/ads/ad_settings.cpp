/*
 * Copies the ad switches and intervals out of GameConfig into a plain AdSettings value, the form
 * AdManager::ApplyAdSettings accepts.
 */
#include "services/ads/ad_settings.h"

#include "data/game_config.h"

namespace Kestrel::Ads {

AdSettings AdSettings::FromGameConfig(const GameConfig& config) {
  AdSettings s;
  s.checkLoadAds = true;
  s.showOpenAds = config.showOpenAds;
  s.showMRec = config.showMRec;
  s.showInter = config.showInter;
  s.showBannerAds = config.showBannerAds;
  s.interAdsIntervalTime = config.interAdsInterval;
  // An interAdsInterval of 45 gives 45 for both gaps.
  s.interAfterRewardTime = config.interAdsInterval;
  s.rewardReplaceInterCount = config.rewardReplaceInterCount;
  s.showOpenAdsAfterRewardInter = config.showOpenAdsAfterRewardInter;
  return s;
}

}  // namespace Kestrel::Ads
