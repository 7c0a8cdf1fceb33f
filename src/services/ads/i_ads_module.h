#pragma once
// The adapter between the ad manager and one ad network. It holds no pacing rules: the manager
// decides whether an ad may play, the adapter only loads, shows and reports.
//
// Contract:
// - A Show... call returns true when an ad of that kind was ready and has been asked to show; the
//   adapter then runs the callback it was given once, later, when the ad closes or fails to
//   display. False: nothing shows and no callback of this call ever runs.
// - A CheckLoad... call asks the network for an ad of its kind when none is ready and its unit
//   identifier is not empty.
// - Callbacks into the manager (OnInterStarted, OnRewardedClosed, ...) arrive on the main thread.
#include <functional>
#include <string>
#include <vector>

#include "services/ads/ads_types.h"

namespace Kestrel::Ads {

class AdManager;

class IAdsModule {
 public:
  using Action = std::function<void()>;

  virtual ~IAdsModule() = default;
  virtual void Init(AdManager& adManager, const AdUnitTable& androidUnitIds, const AdUnitTable& iosUnitIds,
                    const std::vector<std::string>& others) = 0;
  virtual bool IsInterstitalAdsLoaded() const = 0;
  virtual bool ShowInterAds(Action onInterClosed) = 0;
  virtual void CheckLoadInter() = 0;
  virtual void InitializeBannerAds() = 0;
  virtual void ShowBanner(BannerPos pos) = 0;
  virtual void HideBanner(BannerPos pos) = 0;
  virtual bool IsRewardAdsLoaded() const = 0;
  virtual bool ShowRewardAds(Action onRewardClose, Action onRewardAdSkip) = 0;
  virtual void CheckLoadReward() = 0;
  virtual bool IsAppOpenAdsLoaded() const = 0;
  virtual bool ShowAppOpenAds(Action onAppOpenClose) = 0;
  virtual void CheckLoadOpenAds() = 0;
  virtual void ShowMRec(MRecPos pos) = 0;
  virtual void HideMRec() = 0;
};

}  // namespace Kestrel::Ads
