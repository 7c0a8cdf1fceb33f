/*
 * Filters ad requests through switches, no-ads flags and pacing before passing them to the adapter
 * in adsModule_. The adapter answers through the On... report methods, which keep adOnScreen_ and
 * the pacing state current and raise the bus events. Update runs from an engine frame hook and
 * drives what needs time: the start-up wait, the delayed app-open ad and the periodic load checks.
 * An engine must be bound before the clock is read, and moduleFactory must be set before
 * Initialize, which consults it once.
 */
#include "services/ads/ad_manager.h"

#include <chrono>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"

namespace Kestrel::Ads {

namespace {
// Calling an empty std::function throws, so callers may leave a callback unset only because it is
// tested here.
void Run(const AdManager::Action& action) {
  if (action) action();
}
}  // namespace

AdManager::AdManager(engine::Engine& eng) { Bind(eng); }

AdManager::~AdManager() {
  if (!eng_) return;
  // The hook captures this, so it has to go before the object does.
  if (hook_) eng_->RemoveFrameHook(hook_);
  AdManager*& slot = eng_->InstanceSlot<AdManager>();
  // Another manager bound later may own the slot by now; only our own entry is cleared.
  if (slot == this) slot = nullptr;
}

AdManager* AdManager::Instance() {
  engine::Engine* eng = engine::Engine::CurrentOrNull();
  return eng ? Of(*eng) : nullptr;
}

AdManager* AdManager::Of(engine::Engine& eng) { return eng.InstanceSlot<AdManager>(); }

void AdManager::Bind(engine::Engine& eng) {
  // The first engine wins. Initialize binds again after the engine constructor already did, and a
  // second hook would run Update twice a frame.
  if (eng_) return;
  eng_ = &eng;
  eng.InstanceSlot<AdManager>() = this;
  hook_ = eng.AddFrameHook(engine::FramePhase::Update, [this] { Update(); });
}

engine::SystemTime AdManager::Now() const { return eng_->GetClock().DeviceNow(); }

// Infinity exceeds every finite interval, so "never" passes the interval tests; subtracting the
// minimum time point instead would overflow.
double AdManager::SecondsSince(engine::SystemTime moment) const {
  // The initial "never" of the app-open interval.
  if (moment == engine::SystemTime::min()) return std::numeric_limits<double>::infinity();
  return std::chrono::duration<double>(Now() - moment).count();
}

// --- start-up ------------------------------------------------------------------------------------

void AdManager::AddOnInitialized(Action listener) {
  if (listener) onInitialized_.push_back(std::move(listener));
}

void AdManager::Initialize(std::function<void()> onInitialized) {
  // On a repeated call the new listener is dropped, not queued.
  if (!initializeCalled_) AddOnInitialized(std::move(onInitialized));
  Initialize();
}

void AdManager::Initialize() {
  // The network starts once.
  if (initializeCalled_) {
    engine::Log::Warning(LOG, "AdManager : already initialised, ignoring the second call");
    return;
  }
  initializeCalled_ = true;
  // Must precede Now() and GetTime(), which go through eng_.
  Bind(engine::Engine::Current());
  // An adapter may report from within Init. While this flag is set, OnAdsModuleInitialized only
  // records the report and the next Update passes it on.
  inInitialize_ = true;
  // Start-up counts as an interstitial shown, so the first real one waits a full gap.
  lastTimeShowInter = Now();
  initStartRealtime_ = eng_->GetTime().RealtimeSinceStartup();
  adsModule_ = moduleFactory ? moduleFactory(adsNetworkConfig.adsModule) : nullptr;
  if (adsModule_) {
    adsModule_->Init(*this, AndroidUnitId, IOSUnitId, adsNetworkConfig.extras);
  } else {
    // Start-up waits for the report; a game without ads must still start.
    engine::Log::Warning(LOG, "AdManager : no ad adapter; the game runs without ads");
    moduleReported_ = true;
  }
  loadAdsTimer = adsConfig.checkLoadAdsInterval;
  inInitialize_ = false;
}

void AdManager::OnAdsModuleInitialized() {
  engine::Log::Info(LOG, "AdManager OnAdsModuleInitialized");
  moduleReported_ = true;
  // Never inside Initialize: the caller may still be setting itself up.
  if (!inInitialize_) ReportInitialized();
}

void AdManager::ReportInitialized() {
  if (initReported_) return;
  // Set before the listeners run, so that a listener leading back here cannot start a second
  // round.
  initReported_ = true;
  // A copy: a listener may add another.
  const std::vector<Action> listeners = onInitialized_;
  for (const Action& listener : listeners) Run(listener);
}

void AdManager::ApplyAdSettings(const AdSettings& settings) {
  adsConfig.checkLoadAds = settings.checkLoadAds;
  SetShouldShowAppOpen(settings.showOpenAds);
  SetShouldMRec(settings.showMRec);
  SetShouldShowInter(settings.showInter);
  // Unlike the neighbouring setters, this one acts on the adapter at once, showing or hiding the
  // banner.
  SetShouldShowBanner(settings.showBannerAds);
  adsConfig.interAdsIntervalTime = static_cast<float>(settings.interAdsIntervalTime);
  adsConfig.interAfterRewardTime = static_cast<float>(settings.interAfterRewardTime);
  adsConfig.rewardReplaceInterCount = settings.rewardReplaceInterCount;
  adsConfig.showOpenAdsAfterRewardInter = settings.showOpenAdsAfterRewardInter;
}

void AdManager::Update() {
  const engine::Time& time = eng_->GetTime();
  if (!started_) {
    // The first frame: the pacing gap in force now; later remote values do not shorten it.
    started_ = true;
    nextInterTime = adsConfig.interAdsIntervalTime;
  }
  if (initializeCalled_ && !initReported_) {
    if (moduleReported_) {
      ReportInitialized();
    } else if (time.RealtimeSinceStartup() - initStartRealtime_ >= MAX_INIT_WAIT_SECONDS) {
      engine::Log::Warning(LOG, "AdManager : the ad network did not start within 10 s; the game goes on without "
                                "waiting for it");
      ReportInitialized();
    }
  }

  // Counts down in scaled time. With frames of 0.25 s, 0.4 goes to 0.15, then to -0.1, which fires
  // on the second frame. The value returns to -1 before the ad is requested, so one wait gives one
  // attempt.
  if (waitToShowOpenAds_ >= 0) {
    waitToShowOpenAds_ -= time.DeltaTime();
    if (waitToShowOpenAds_ <= 0) {
      waitToShowOpenAds_ = -1;
      if (ShowAppOpenAds(true, [] { engine::Log::Info(LOG, "OpenAds Closed after inter"); })) lastTimePause = Now();
    }
  }

  if (!adsConfig.checkLoadAds || !Reachable()) return;
  // The switch and reachability tests come first, so the timer stands still while loading is off
  // or the network is away, and resumes from where it stopped.
  loadAdsTimer -= time.UnscaledDeltaTime();
  if (loadAdsTimer > 0) return;
  loadAdsTimer = adsConfig.checkLoadAdsInterval;
  if (!adsModule_) return;
  adsModule_->CheckLoadInter();
  adsModule_->CheckLoadReward();
  adsModule_->CheckLoadOpenAds();
}

// --- settings --------------------------------------------------------------------------------------

void AdManager::SetAdsConfig(const AdsConfig& config) {
  adsConfig = config;
  loadAdsTimer = adsConfig.checkLoadAdsInterval;
}

void AdManager::SetShouldShowBanner(bool on) {
  adsConfig.shouldShowBanner = on;
  CheckShowBanner();
}

void AdManager::SetNextInterTime(bool isAfterReward) {
  nextInterTime = isAfterReward ? adsConfig.interAfterRewardTime : adsConfig.interAdsIntervalTime;
}

void AdManager::ResetAdsParameter() {
  lastTimeShowInter = Now();
  nextInterTime = adsConfig.interAfterRewardTime;
}

// --- interstitials -----------------------------------------------------------------------------------

void AdManager::ShowInterstitialAds(Action closeCallback) {
  // Each refusal runs the callback immediately, because the game waits on it to continue.
  if (!adsConfig.shouldShowInter || isFakeAds || noAds || !adsModule_ || adOnScreen_) {
    Run(closeCallback);
    return;
  }
  // The gap must be strictly exceeded.
  if (SecondsSince(lastTimeShowInter) <= nextInterTime) {
    Run(closeCallback);
    return;
  }
  // The substituted video continues the game whether it is watched or skipped.
  if (interCount >= adsConfig.rewardReplaceInterCount && adsModule_->ShowRewardAds(closeCallback, closeCallback)) {
    interCount = 0;
    lastTimeShowInter = Now();
    return;
  }
  if (adsModule_->ShowInterAds(closeCallback)) {
    ++interCount;
    // Provisional: OnInterClosed moves this on, so the gap runs from the closing of the ad.
    lastTimeShowInter = Now();
    return;
  }
  Run(closeCallback);
}

bool AdManager::CanInterstitalAdsShow() const {
  return SecondsSince(lastTimeShowInter) > nextInterTime && IsInterstitalAdsLoaded();
}

bool AdManager::IsInterstitalAdsLoaded() const { return adsModule_ && adsModule_->IsInterstitalAdsLoaded(); }

// --- rewarded videos ---------------------------------------------------------------------------------

bool AdManager::ShowRewardedVideo(Action closeRewardCallback, Action skipRewardCallback, std::string_view) {
  if (isFakeAds || noAds) {
    Run(closeRewardCallback);
    return true;
  }
  if (!adsModule_) {
    engine::Log::Info(LOG, NO_MODULE_LOG);
  } else if (adOnScreen_) {
    engine::Log::Warning(LOG, "AdManager : another ad is on screen; the rewarded video is refused");
  } else if (adsModule_->ShowRewardAds(closeRewardCallback, skipRewardCallback) ||
             CheckShowInterWhenNoReward(closeRewardCallback)) {
    return true;
  }
  Run(skipRewardCallback);
  return false;
}

// Closing the interstitial earns the reward, so the reward callback is passed as its close
// callback.
bool AdManager::CheckShowInterWhenNoReward(Action closeRewardCallback) {
  if (!adsConfig.isShowInterWhenNoReward || !IsInterstitalAdsLoaded() || adOnScreen_) return false;
  // The network may still refuse to show it: then no reward is on its way.
  return adsModule_->ShowInterAds(std::move(closeRewardCallback));
}

bool AdManager::IsRewardAdsLoaded() const { return adsModule_ && adsModule_->IsRewardAdsLoaded(); }

bool AdManager::IsRewardedVideoAvailable() const {
  if (isFakeAds || noAds) return true;
  if (!adsModule_ || adOnScreen_) return false;
  return IsRewardAdsLoaded() || (adsConfig.isShowInterWhenNoReward && IsInterstitalAdsLoaded());
}

// --- app-open ads ------------------------------------------------------------------------------------

bool AdManager::ShowAppOpenAds(bool checkIntervalTime, Action closeCallback) {
  if (!adsConfig.shouldShowAppOpen) return false;
  if (checkIntervalTime && SecondsSince(lastTimePause) < adsConfig.appOpenAdsInterval) return false;
  if (isFakeAds || noAds) {
    Run(closeCallback);
    return true;
  }
  if (adsModule_ && !adOnScreen_ && adsModule_->ShowAppOpenAds(closeCallback)) return true;
  Run(closeCallback);
  return false;
}

bool AdManager::IsAppOpenAdsLoaded() const { return adsModule_ && adsModule_->IsAppOpenAdsLoaded(); }

// --- banner and medium rectangle ---------------------------------------------------------------------

void AdManager::InitBanner() {
  if (adsModule_) adsModule_->InitializeBannerAds();
}

void AdManager::CheckShowBanner() {
  if (!adsModule_) return;
  if (adsConfig.shouldShowBanner) {
    adsModule_->ShowBanner(adsConfig.bannerPos);
  } else {
    adsModule_->HideBanner(adsConfig.bannerPos);
  }
}

void AdManager::ShowBanner(BannerPos pos) {
  if (adsModule_ && adsConfig.shouldShowBanner && !noAds) adsModule_->ShowBanner(pos);
}

void AdManager::HideBanner(BannerPos pos) {
  // Hiding ignores the switches, so a banner already up can still be removed after they change.
  if (adsModule_) adsModule_->HideBanner(pos);
}

void AdManager::ShowMRec() { ShowMRec(adsConfig.mRecPos); }

void AdManager::ShowMRec(MRecPos pos) {
  if (adsModule_ && adsConfig.shouldShowMRec) adsModule_->ShowMRec(pos);
}

void AdManager::HideMRec() {
  if (adsModule_) adsModule_->HideMRec();
}

// --- return to the app -------------------------------------------------------------------------------

void AdManager::OnApplicationPause(bool pauseStatus) {
  // The first notification is swallowed, whether it is a pause or a return.
  if (isFirstTime) {
    isFirstTime = false;
    return;
  }
  if (pauseStatus) return;
  // Coming back from a full-screen ad is not a return to the game, so no app-open ad shows
  // directly; at most one is scheduled for Update.
  if (isInterOrRewardShowing) {
    if (adsConfig.showOpenAdsAfterRewardInter) waitToShowOpenAds_ = WAIT_TO_SHOW_OPEN_ADS;
    isInterOrRewardShowing = false;
    return;
  }
  if (ShowAppOpenAds(true, [] { engine::Log::Info(LOG, "OpenAds Closed"); })) lastTimePause = Now();
}

// --- reports from the adapter ------------------------------------------------------------------------

void AdManager::RaiseStart(AdsType type) {
  // Set before the event, so listeners asking AdOnScreen() already see the new state; RaiseClose
  // keeps the same order.
  adOnScreen_ = true;
  adsStartEvent.adsType = type;
  adsStartEvent.Trigger();
}

void AdManager::RaiseClose(AdsType type) {
  adOnScreen_ = false;
  adsCloseEvent.adsType = type;
  adsCloseEvent.Trigger();
}

void AdManager::OnInterStarted() {
  isInterOrRewardShowing = true;
  RaiseStart(AdsType::Interstitial);
}

void AdManager::OnInterClosed() {
  isInterOrRewardShowing = false;
  lastTimeShowInter = Now();
  // Ends any longer or shorter gap set by SetNextInterTime or ResetAdsParameter.
  nextInterTime = adsConfig.interAdsIntervalTime;
  RaiseClose(AdsType::Interstitial);
}

void AdManager::OnRewardedStarted() {
  isInterOrRewardShowing = true;
  RaiseStart(AdsType::Rewarded);
}

// Leaves the interstitial pacing alone; a caller wanting the after-reward gap sets it through
// SetNextInterTime or ResetAdsParameter.
void AdManager::OnRewardedClosed() {
  isInterOrRewardShowing = false;
  RaiseClose(AdsType::Rewarded);
}

// isInterOrRewardShowing stays untouched, so an app-open ad does not schedule another one after
// itself.
void AdManager::OnAppOpenStarted() { RaiseStart(AdsType::AppOpen); }

void AdManager::OnAppOpenClose() { RaiseClose(AdsType::AppOpen); }

// The parameters are mostly adjacent strings in a different order from the event's fields, so a
// swapped argument would still compile.
void AdManager::OnAdsRevPaid(const std::string& adPlatform, const std::string& adSource,
                             const std::string& adPlacement, const std::string& currency, const std::string& adFormat,
                             const std::string& unitId, double adRev) {
  adsRevPaidEvent.adFormat = adFormat;
  adsRevPaidEvent.adUnitId = unitId;
  adsRevPaidEvent.adPlacement = adPlacement;
  adsRevPaidEvent.adPlatform = adPlatform;
  adsRevPaidEvent.value = adRev;
  adsRevPaidEvent.adSource = adSource;
  adsRevPaidEvent.currency = currency;
  adsRevPaidEvent.Trigger();
}

}  // namespace Kestrel::Ads
