#pragma once
// The only door through which the game shows ads. It owns the rules (whether each kind may show,
// the pacing of interstitials, a rewarded video in place of every so many interstitials, the
// interstitial fallback for a missing rewarded video, app-open ads on return, banner and medium
// rectangle, no-ads, periodic load requests) and holds one adapter (IAdsModule) that talks to the
// network. It raises AdsStartEvent, AdsCloseEvent and AdsRevPaidEvent from the adapter's reports.
//
// Promises:
// - Initialize reports initialisation once, never inside the call: when the adapter reports the
//   network started, or at once on the next frame without an adapter, or after
//   MAX_INIT_WAIT_SECONDS of real time when the network stays silent (start-up never waits longer).
// - ShowInterstitialAds runs its callback exactly once: at once when no ad plays, else when the
//   interstitial (or the rewarded video put in its place, watched or skipped) closes.
// - ShowRewardedVideo is true only when a video (or its fallback interstitial) is really on its
//   way, or at once granted (simulated ads, no-ads). False: the skip callback ran, nothing else.
// - Without an adapter every kind is not ready; while a full-screen ad is on screen a second one
//   is refused.
// - Pacing and app-open intervals are measured on the device clock; load requests and the
//   start-up wait on real time, so a frozen or doubled game does not change them.
// One per engine (Instance() finds it); main thread only.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "services/ads/ad_events.h"
#include "services/ads/ads_types.h"
#include "services/ads/i_ads_initializer.h"
#include "services/ads/i_ads_module.h"

namespace engine {
class Engine;
}

namespace Kestrel::Ads {

class AdManager final : public IAdsInitializer {
 public:
  using Action = std::function<void()>;
  // Creates the adapter for a module type; null (or no factory) leaves the manager without one.
  using ModuleFactory = std::function<std::unique_ptr<IAdsModule>(AdsModuleType)>;

  static constexpr std::string_view LOG = "ads";
  static constexpr float WAIT_TO_SHOW_OPEN_ADS = 0.4f;
  static constexpr double MAX_INIT_WAIT_SECONDS = 10;
  static constexpr std::string_view NO_MODULE_LOG = "<color=cyan>=>applovinModule is null</color>";

  // Bound to the current engine when Initialize runs.
  AdManager() = default;
  // Bound to `eng` at once (Instance() finds it from now on).
  explicit AdManager(engine::Engine& eng);
  ~AdManager() override;
  AdManager(const AdManager&) = delete;
  AdManager& operator=(const AdManager&) = delete;

  // The current engine's (or that engine's) manager once bound, else null.
  static AdManager* Instance();
  static AdManager* Of(engine::Engine& eng);

  bool isFakeAds = false;
  bool noAds = false;
  AdsNetworkConfig adsNetworkConfig;
  AdsConfig adsConfig;
  AdUnitTable AndroidUnitId;
  AdUnitTable IOSUnitId;
  const AdUnitTable& IosUnitId() const { return IOSUnitId; }
  ModuleFactory moduleFactory;
  // Whether the network can be reached; unset: always (the desktop's house network is local).
  std::function<bool()> isNetworkReachable;

  // --- start-up (IAdsInitializer) ---
  void SetCheckLoadAds(bool on) override { adsConfig.checkLoadAds = on; }
  // Adds the listener to OnInitialized, then Initialize(). A second call only warns.
  void Initialize(std::function<void()> onInitialized) override;
  // The game configuration's switches and numbers, loading on.
  void ApplyAdSettings(const AdSettings& settings) override;
  bool IsInitialized() const override { return initReported_; }

  void AddOnInitialized(Action listener);
  void Initialize();

  // --- settings ---
  void SetAdsConfig(const AdsConfig& config);
  void SetShouldShowInter(bool on) { adsConfig.shouldShowInter = on; }
  void SetShouldShowAppOpen(bool on) { adsConfig.shouldShowAppOpen = on; }
  void SetShouldMRec(bool on) { adsConfig.shouldShowMRec = on; }
  void SetShouldShowBanner(bool on);
  void SetNextInterTime(bool isAfterReward);
  void ResetAdsParameter();

  // --- interstitials ---
  void ShowInterstitialAds(Action closeCallback);
  bool CanInterstitalAdsShow() const;
  bool IsInterstitalAdsLoaded() const;

  // --- rewarded videos ---
  bool ShowRewardedVideo(Action closeRewardCallback, Action skipRewardCallback, std::string_view placement);
  bool CheckShowInterWhenNoReward(Action closeRewardCallback);
  bool IsRewardAdsLoaded() const;
  bool IsRewardedVideoLoaded() const { return IsRewardAdsLoaded(); }
  // What ShowRewardedVideo would do now: a rewarded video or its fallback is ready, or the reward
  // is granted at once (simulated ads, no-ads); false while another full-screen ad is on screen.
  bool IsRewardedVideoAvailable() const;

  // --- app-open ads ---
  bool ShowAppOpenAds(bool checkIntervalTime, Action closeCallback);
  bool IsAppOpenAdsLoaded() const;

  // --- banner and medium rectangle ---
  void InitBanner();
  void CheckShowBanner();
  void ShowBanner(BannerPos pos);
  void HideBanner(BannerPos pos);
  void ShowMRec();
  void ShowMRec(MRecPos pos);
  void HideMRec();

  // --- the application going to the background (true) and coming back (false) ---
  void OnApplicationPause(bool pauseStatus);

  // --- reports from the adapter ---
  void OnAdsModuleInitialized();
  void OnInterStarted();
  void OnInterClosed();
  void OnRewardedStarted();
  void OnRewardedClosed();
  void OnAppOpenStarted();
  void OnAppOpenClose();
  void OnAdsRevPaid(const std::string& adPlatform, const std::string& adSource, const std::string& adPlacement,
                    const std::string& currency, const std::string& adFormat, const std::string& unitId,
                    double adRev);

  IAdsModule* AdsModule() const { return adsModule_.get(); }
  bool IsInterOrRewardShowing() const { return isInterOrRewardShowing; }
  bool AdOnScreen() const { return adOnScreen_; }
  int InterCount() const { return interCount; }
  float NextInterTime() const { return nextInterTime; }
  float LoadAdsTimer() const { return loadAdsTimer; }
  engine::SystemTime LastTimeShowInter() const { return lastTimeShowInter; }
  engine::SystemTime LastTimePause() const { return lastTimePause; }

 private:
  void Bind(engine::Engine& eng);
  void Update();
  void ReportInitialized();
  engine::SystemTime Now() const;
  double SecondsSince(engine::SystemTime moment) const;
  bool Reachable() const { return !isNetworkReachable || isNetworkReachable(); }
  void RaiseStart(AdsType type);
  void RaiseClose(AdsType type);

  engine::Engine* eng_ = nullptr;
  std::uint64_t hook_ = 0;
  std::unique_ptr<IAdsModule> adsModule_;
  std::vector<Action> onInitialized_;
  bool initializeCalled_ = false;
  bool inInitialize_ = false;
  bool moduleReported_ = false;
  bool initReported_ = false;
  double initStartRealtime_ = 0;
  bool started_ = false;

  engine::SystemTime lastTimeShowInter{};
  float nextInterTime = 0;
  float loadAdsTimer = 0;
  engine::SystemTime lastTimePause = engine::SystemTime::min();
  bool isInterOrRewardShowing = false;
  bool adOnScreen_ = false;
  int interCount = 0;
  bool isFirstTime = true;
  // Scaled seconds left before the app-open ad that follows a full-screen ad; < 0: none waiting.
  float waitToShowOpenAds_ = -1;

  AdsStartEvent adsStartEvent;
  AdsCloseEvent adsCloseEvent;
  AdsRevPaidEvent adsRevPaidEvent;
};

}  // namespace Kestrel::Ads
