/*
 * Carries the ad manager's requests to a mediation network and the network's reports back to the
 * manager. Init hands over the key and registers the callbacks; until OnSdkInitialized has set
 * sdkReady_, the load, show and banner methods do nothing. A full-screen show stores the caller's
 * callbacks, raises its showing flag, tells the manager and then asks the network. The network's
 * hidden or display-failed report later leads to the matching end method, which lowers the flag,
 * runs what is due and tells the manager that the ad is over.
 */
#include "services/ads/applovin_module.h"

#include <utility>

#include "engine/log.h"
#include "services/ads/ad_manager.h"

namespace Kestrel::Ads {

namespace {

constexpr std::string_view LOG = AdManager::LOG;

// The slot is emptied before the action runs. A second call therefore runs nothing, and an action
// that stores a new callback in the same slot does not have it wiped afterwards.
void Take(IAdsModule::Action& slot) {
  IAdsModule::Action action = std::exchange(slot, nullptr);
  if (action) action();
}

// UnitOf returns a reference, so the empty identifier needs an object that lives on after the
// call.
const std::string& NoUnit() {
  static const std::string empty;
  return empty;
}

}  // namespace

ApplovinModule::ApplovinModule(std::unique_ptr<IMediationNetwork> network) : network_(std::move(network)) {}

AdViewPosition ApplovinModule::BannerAnchor(BannerPos pos) {
  // Left and Right sit at the middle of their edge. The return after the switch covers a value
  // outside the enum and gives the bottom anchor, in line with the default in AdsConfig.
  switch (pos) {
    case BannerPos::Top: return AdViewPosition::TopCenter;
    case BannerPos::Bottom: return AdViewPosition::BottomCenter;
    case BannerPos::Left: return AdViewPosition::CenterLeft;
    case BannerPos::Right: return AdViewPosition::CenterRight;
  }
  return AdViewPosition::BottomCenter;
}

AdViewPosition ApplovinModule::MRecAnchor(MRecPos pos) {
  switch (pos) {
    case MRecPos::TopLeft: return AdViewPosition::TopLeft;
    case MRecPos::TopCenter: return AdViewPosition::TopCenter;
    case MRecPos::TopRight: return AdViewPosition::TopRight;
    case MRecPos::CenterLeft: return AdViewPosition::CenterLeft;
    case MRecPos::Centered: return AdViewPosition::Centered;
    case MRecPos::CenterRight: return AdViewPosition::CenterRight;
    case MRecPos::BottomLeft: return AdViewPosition::BottomLeft;
    case MRecPos::BottomCenter: return AdViewPosition::BottomCenter;
    case MRecPos::BottomRight: return AdViewPosition::BottomRight;
  }
  return AdViewPosition::Centered;
}

const std::string& ApplovinModule::UnitOf(AdsType type) const {
  // A kind with no entry is treated like one with an empty identifier, so callers need to test
  // only for empty.
  auto it = adsUnitIds.find(type);
  return it == adsUnitIds.end() ? NoUnit() : it->second;
}

// --- start-up ------------------------------------------------------------------------------------

void ApplovinModule::Init(AdManager& manager, const AdUnitTable& androidUnitIds, const AdUnitTable& /*iosUnitIds*/,
                          const std::vector<std::string>& others) {
  // Stored before anything else, since both the path without a key and OnSdkInitialized call the
  // manager through this pointer.
  adManger = &manager;
  // The desktop is no iOS device.
  adsUnitIds = androidUnitIds;
  engine::Log::Info(LOG, "Init Applovin");
  const std::string key = others.empty() ? std::string() : others.front();
  if (key.empty()) {
    // Start-up must not wait for a network that cannot start.
    engine::Log::Warning(LOG, "Applovin : no SDK key in the deployment settings (ads.sdk_key); the game runs "
                              "without ads");
    // sdkReady_ stays false on this path, so each later load or show ends at its first check and
    // the network is never started.
    adManger->OnAdsModuleInitialized();
    return;
  }
  network_->SetSdkKey(key);
  network_->SetVerboseLogging(manager.adsConfig.isTestAds);
  // HouseAdNetwork delivers this report from a later frame, so with it RegisterCallbacks below has
  // already run when OnSdkInitialized is called.
  network_->InitializeSdk([this] { OnSdkInitialized(); });
  RegisterCallbacks();
}

void ApplovinModule::OnSdkInitialized() {
  // Must be set before CheckLoadOpenAds below, which returns at once while it is false.
  sdkReady_ = true;
  if (adManger->adsConfig.isTestAds) network_->ShowMediationDebugger();
  // So that an app-open ad can be ready for the first return to the game.
  CheckLoadOpenAds();
  adManger->OnAdsModuleInitialized();
}

// The lambdas hold this, which works because the module owns the network that stores them. Load
// reports are only logged; display failures and dismissals drive the end methods, and revenue goes
// to ReportRevenue.
void ApplovinModule::RegisterCallbacks() {
  MediationCallbacks c;
  c.onInterstitialLoaded = [](const std::string& unit, const MediationAdInfo&) {
    engine::Log::Warning(LOG, "OnInterstitial Loaded " + unit);
  };
  c.onInterstitialLoadFailed = [](const std::string& unit, const std::string& error) {
    engine::Log::Warning(LOG, "OnInterstitial Failed " + unit + " : " + error);
  };
  // A failed display ends the show just like a dismissal: the caller's callback still runs, so a
  // flow waiting behind the interstitial continues.
  c.onInterstitialDisplayFailed = [this](const std::string&, const std::string&, const MediationAdInfo&) {
    engine::Log::Warning(LOG, "OnInterstitial Failed To Displayed");
    EndInterstitial();
  };
  c.onInterstitialHidden = [this](const std::string&, const MediationAdInfo&) {
    engine::Log::Info(LOG, "Applovin Inter Closed");
    EndInterstitial();
  };
  c.onInterstitialClicked = [](const std::string&, const MediationAdInfo&) {};
  c.onInterstitialRevenuePaid = [this](const std::string&, const MediationAdInfo& info) { ReportRevenue(info); };

  c.onRewardedLoaded = [](const std::string&, const MediationAdInfo&) {};
  c.onRewardedLoadFailed = [](const std::string&, const std::string&) {
    engine::Log::Warning(LOG, "OnRewardedAdFailedEvent");
  };
  c.onRewardedDisplayFailed = [this](const std::string&, const std::string&, const MediationAdInfo&) {
    engine::Log::Warning(LOG, "OnRewardedAd Failed To Display");
    RewardedCloseRule();
  };
  c.onRewardedHidden = [this](const std::string&, const MediationAdInfo&) {
    engine::Log::Info(LOG, "Applovin reward Closed");
    RewardedCloseRule();
  };
  c.onRewardedClicked = [](const std::string&, const MediationAdInfo&) {};
  c.onRewardedRevenuePaid = [this](const std::string&, const MediationAdInfo& info) { ReportRevenue(info); };
  c.onRewardedReceivedReward = [this](const std::string&, const std::string&, int, const MediationAdInfo&) {
    // A reward reported after the video closed belongs to no show.
    if (!rewardShowing_) {
      engine::Log::Warning(LOG, "Applovin : a reward was reported with no rewarded video on screen; it pays nothing");
      return;
    }
    // Only noted here. The reward callback runs in RewardedCloseRule once the video has gone, so a
    // reward report alone pays nothing.
    IsRewarded = true;
  };

  c.onAppOpenHidden = [this](const std::string&, const MediationAdInfo&) {
    engine::Log::Info(LOG, "Applovin Open App Ads Closed");
    EndAppOpen(true);
  };
  c.onAppOpenRevenuePaid = [this](const std::string&, const MediationAdInfo& info) { ReportRevenue(info); };
  c.onAppOpenLoaded = [](const std::string& unit, const MediationAdInfo&) {
    engine::Log::Warning(LOG, "On AppOpen Ads Loaded " + unit);
  };
  c.onAppOpenLoadFailed = [](const std::string&, const std::string&) {
    engine::Log::Warning(LOG, "On AppOpen Ads Load Failed");
  };
  // The manager must hear that the screen is free again; the stored callback (which only logs)
  // does not run for an ad that never showed.
  c.onAppOpenDisplayFailed = [this](const std::string&, const std::string&, const MediationAdInfo&) {
    engine::Log::Warning(LOG, "On AppOpen Ads Failed To Display");
    EndAppOpen(false);
  };

  c.onBannerRevenuePaid = [this](const std::string&, const MediationAdInfo& info) { ReportRevenue(info); };

  c.onMRecRevenuePaid = [this](const std::string&, const MediationAdInfo& info) { ReportRevenue(info); };
  c.onMRecLoaded = [](const std::string&, const MediationAdInfo& info) {
    engine::Log::Info(LOG, "OnMRecAdLoadedEvent " + info.networkName);
  };
  c.onMRecLoadFailed = [](const std::string&, const std::string& error) {
    engine::Log::Info(LOG, "OnMRecAdLoadFailedEvent " + error);
  };
  c.onMRecClicked = [](const std::string&, const MediationAdInfo& info) {
    engine::Log::Info(LOG, "OnMRecAdClickedEvent " + info.networkName);
  };
  c.onMRecExpanded = [](const std::string&, const MediationAdInfo& info) {
    engine::Log::Info(LOG, "OnMRecAdExpandedEvent " + info.networkName);
  };
  c.onMRecCollapsed = [](const std::string&, const MediationAdInfo& info) {
    engine::Log::Info(LOG, "OnMRecAdCollapsedEvent " + info.networkName);
  };
  network_->SetCallbacks(std::move(c));
}

// --- interstitials -------------------------------------------------------------------------------

bool ApplovinModule::IsInterstitalAdsLoaded() const {
  const std::string& unit = UnitOf(AdsType::Interstitial);
  // The unit check comes before the network is asked, so an empty identifier never reaches it.
  return sdkReady_ && !unit.empty() && network_->IsInterstitialReady(unit);
}

void ApplovinModule::CheckLoadInter() {
  const std::string& unit = UnitOf(AdsType::Interstitial);
  if (!sdkReady_ || unit.empty() || IsInterstitalAdsLoaded()) return;
  // Interstitials are still loaded when they are switched off themselves but may stand in for a
  // rewarded video that is not ready.
  if (!adManger->adsConfig.shouldShowInter && !adManger->adsConfig.isShowInterWhenNoReward) return;
  engine::Log::Info(LOG, "Applovin Load Inter");
  network_->LoadInterstitial(unit);
}

bool ApplovinModule::ShowInterAds(Action onInterClosed) {
  // On false the callback is neither stored nor run, and the manager hears nothing. The flag test
  // keeps a second show from replacing the callback of the one in progress.
  if (!IsInterstitalAdsLoaded() || interShowing_) return false;
  engine::Log::Info(LOG, "Show Inter");
  // Stored and started before the network shows: whatever it reports finds this show.
  onInterAdsClosed = std::move(onInterClosed);
  interShowing_ = true;
  adManger->OnInterStarted();
  network_->ShowInterstitial(UnitOf(AdsType::Interstitial), "", "");
  return true;
}

void ApplovinModule::EndInterstitial() {
  if (!interShowing_) {
    engine::Log::Warning(LOG, "Applovin : an interstitial ended again; nothing more runs");
    return;
  }
  // Lowered before the callback runs, so a repeated report from inside it stops at the check
  // above. The caller's callback comes first and the manager's OnInterClosed last.
  interShowing_ = false;
  Take(onInterAdsClosed);
  adManger->OnInterClosed();
}

// --- rewarded videos -----------------------------------------------------------------------------

bool ApplovinModule::IsRewardAdsLoaded() const {
  const std::string& unit = UnitOf(AdsType::Rewarded);
  return sdkReady_ && !unit.empty() && network_->IsRewardedAdReady(unit);
}

void ApplovinModule::CheckLoadReward() {
  const std::string& unit = UnitOf(AdsType::Rewarded);
  // Unlike interstitials and app-open ads, rewarded videos load without looking at a switch in
  // AdsConfig.
  if (!sdkReady_ || unit.empty() || IsRewardAdsLoaded()) return;
  network_->LoadRewardedAd(unit);
}

bool ApplovinModule::ShowRewardAds(Action onRewardClose, Action onRewardAdSkip) {
  if (!IsRewardAdsLoaded() || rewardShowing_) return false;
  engine::Log::Info(LOG, "Show Reward");
  // Clears the result of the previous video; otherwise a video skipped after a rewarded one would
  // pay again.
  IsRewarded = false;
  onRewardAdsClosed = std::move(onRewardClose);
  onRewardAdsSkip = std::move(onRewardAdSkip);
  rewardShowing_ = true;
  adManger->OnRewardedStarted();
  network_->ShowRewardedAd(UnitOf(AdsType::Rewarded), "", "");
  return true;
}

// Decides between reward and skip from IsRewarded when the video ends. For example, a reward
// report followed by a dismissal runs ResetAdsParameter, the reward callback and OnRewardedClosed;
// a dismissal alone runs the skip callback and OnRewardedClosed.
void ApplovinModule::RewardedCloseRule() {
  if (!rewardShowing_) {
    engine::Log::Warning(LOG, "Applovin : a rewarded video ended again; nothing more runs or pays");
    return;
  }
  rewardShowing_ = false;
  // Both slots are emptied before either action runs, so the one not chosen is dropped as well and
  // cannot run at the end of a later show.
  Action reward = std::exchange(onRewardAdsClosed, nullptr);
  Action skip = std::exchange(onRewardAdsSkip, nullptr);
  if (IsRewarded) {
    adManger->ResetAdsParameter();
    if (reward) reward();
  } else if (skip) {
    skip();
  }
  adManger->OnRewardedClosed();
}

// --- app-open ads --------------------------------------------------------------------------------

bool ApplovinModule::IsAppOpenAdsLoaded() const {
  const std::string& unit = UnitOf(AdsType::AppOpen);
  return sdkReady_ && !unit.empty() && network_->IsAppOpenAdReady(unit);
}

void ApplovinModule::CheckLoadOpenAds() {
  const std::string& unit = UnitOf(AdsType::AppOpen);
  // The switch is read at each call, so turning shouldShowAppOpen on later takes effect at the
  // next load check.
  if (!sdkReady_ || unit.empty() || IsAppOpenAdsLoaded() || !adManger->adsConfig.shouldShowAppOpen) return;
  engine::Log::Info(LOG, "Applovin Load App Open");
  network_->LoadAppOpenAd(unit);
}

bool ApplovinModule::ShowAppOpenAds(Action onAppOpenClose) {
  if (!IsAppOpenAdsLoaded() || appOpenShowing_) return false;
  engine::Log::Info(LOG, "Show App Open");
  IsRewarded = false;
  onAppOpenAdsClosed = std::move(onAppOpenClose);
  // The flag and the callback are in place before the manager and the network are called, so a
  // failure reported from within ShowAppOpenAd would still find this show.
  appOpenShowing_ = true;
  adManger->OnAppOpenStarted();
  network_->ShowAppOpenAd(UnitOf(AdsType::AppOpen), "", "");
  return true;
}

// With runCallback false, as after a failed display, the stored callback is discarded without
// running, but the manager is still told that the app-open ad is over.
void ApplovinModule::EndAppOpen(bool runCallback) {
  if (!appOpenShowing_) {
    engine::Log::Warning(LOG, "Applovin : an app-open ad ended again; nothing more runs");
    return;
  }
  appOpenShowing_ = false;
  Action cb = std::exchange(onAppOpenAdsClosed, nullptr);
  if (runCallback && cb) cb();
  adManger->OnAppOpenClose();
}

// --- banner and medium rectangle -----------------------------------------------------------------

void ApplovinModule::InitializeBannerAds() {
  const std::string& unit = UnitOf(AdsType::Banner);
  if (!sdkReady_ || unit.empty()) return;
  // The banner must be created before its colour is set: the house network ignores a colour for a
  // unit it has no view for.
  network_->CreateBanner(unit, BannerAnchor(adManger->adsConfig.bannerPos));
  network_->SetBannerBackgroundColor(unit, adManger->adsConfig.bannerBackgroundColor);
}

void ApplovinModule::ShowBanner(BannerPos pos) {
  const std::string& unit = UnitOf(AdsType::Banner);
  if (!sdkReady_ || unit.empty()) return;
  // Position first, then show: the house network only stores a new position and draws with it when
  // the banner is shown.
  network_->UpdateBannerPosition(unit, BannerAnchor(pos));
  network_->ShowBanner(unit);
}

// The position is ignored because there is a single banner unit, wherever it stands.
void ApplovinModule::HideBanner(BannerPos) {
  const std::string& unit = UnitOf(AdsType::Banner);
  if (!sdkReady_ || unit.empty()) return;
  network_->HideBanner(unit);
}

void ApplovinModule::ShowMRec(MRecPos pos) {
  const std::string& unit = UnitOf(AdsType::MRec);
  if (!sdkReady_ || unit.empty()) return;
  // Created on its first show: nothing else creates the view.
  if (!mRecCreated_) {
    network_->CreateMRec(unit, MRecAnchor(pos));
    mRecCreated_ = true;
  }
  network_->UpdateMRecPosition(unit, MRecAnchor(pos));
  network_->ShowMRec(unit);
}

void ApplovinModule::HideMRec() {
  const std::string& unit = UnitOf(AdsType::MRec);
  if (!sdkReady_ || unit.empty()) return;
  network_->HideMRec(unit);
}

// --- revenue -------------------------------------------------------------------------------------

void ApplovinModule::ReportRevenue(const MediationAdInfo& info) {
  adManger->OnAdsRevPaid(std::string(REVENUE_PLATFORM), info.networkName, info.placement,
                         std::string(REVENUE_CURRENCY), info.adFormat, info.adUnitIdentifier, info.revenue);
}

}  // namespace Kestrel::Ads
