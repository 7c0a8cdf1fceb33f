#pragma once
// The adapter between the ad manager and a mediation network (IMediationNetwork), written for an
// AppLovin MAX style SDK: one ad-unit identifier per kind, load checks per kind, shows that report
// to the manager, the network's callbacks translated into the manager's and into the callbacks the
// manager's callers handed over, and every impression's revenue in US dollars.
//
// Promises beyond IAdsModule:
// - No SDK key: logged, the manager still hears "initialised" and every kind stays not ready.
// - A show's callbacks are stored before the network is asked to show, so a failure reported
//   during the show reaches them; they are taken when the ad ends: one callback per show, and a
//   repeated or late report (a second dismissal, a reward after the close) runs nothing more.
// - Rewarded close rule (dismissal and display failure alike): reward reported -> the manager's
//   ResetAdsParameter, then the reward callback; otherwise the skip callback; then the manager's
//   OnRewardedClosed.
// - Loads wait for the network to have started; an empty unit identifier never loads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/ads/i_ads_module.h"
#include "services/ads/i_mediation_network.h"

namespace Kestrel::Ads {

class ApplovinModule final : public IAdsModule {
 public:
  static constexpr std::string_view REVENUE_PLATFORM = "AppLovin";
  static constexpr std::string_view REVENUE_CURRENCY = "USD";

  explicit ApplovinModule(std::unique_ptr<IMediationNetwork> network);

  // The network's anchors, mapped by name.
  static AdViewPosition BannerAnchor(BannerPos pos);
  static AdViewPosition MRecAnchor(MRecPos pos);

  void Init(AdManager& adManger, const AdUnitTable& androidUnitIds, const AdUnitTable& iosUnitIds,
            const std::vector<std::string>& others) override;
  bool IsInterstitalAdsLoaded() const override;
  bool ShowInterAds(Action onInterClosed) override;
  void CheckLoadInter() override;
  void InitializeBannerAds() override;
  void ShowBanner(BannerPos pos) override;
  void HideBanner(BannerPos pos) override;
  bool IsRewardAdsLoaded() const override;
  bool ShowRewardAds(Action onRewardClose, Action onRewardAdSkip) override;
  void CheckLoadReward() override;
  bool IsAppOpenAdsLoaded() const override;
  bool ShowAppOpenAds(Action onAppOpenClose) override;
  void CheckLoadOpenAds() override;
  void ShowMRec(MRecPos pos) override;
  void HideMRec() override;

  // The network reported that the rewarded video now on screen earned its reward.
  bool IsRewarded = false;

  IMediationNetwork& Network() { return *network_; }
  const AdUnitTable& AdsUnitIds() const { return adsUnitIds; }

 private:
  const std::string& UnitOf(AdsType type) const;
  void OnSdkInitialized();
  void RegisterCallbacks();
  void EndInterstitial();
  void RewardedCloseRule();
  void EndAppOpen(bool runCallback);
  void ReportRevenue(const MediationAdInfo& info);

  AdManager* adManger = nullptr;
  AdUnitTable adsUnitIds;
  std::unique_ptr<IMediationNetwork> network_;
  bool sdkReady_ = false;
  bool mRecCreated_ = false;
  // The show of each kind now on screen, whose callbacks are still to run.
  bool interShowing_ = false;
  bool rewardShowing_ = false;
  bool appOpenShowing_ = false;
  Action onInterAdsClosed;
  Action onRewardAdsClosed;
  Action onRewardAdsSkip;
  Action onAppOpenAdsClosed;
};

}  // namespace Kestrel::Ads
