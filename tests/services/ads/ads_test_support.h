#pragma once
// Stand-ins for the ad manager's tests: an engine on a fake clock, an adapter that is ready when
// the test says so and reports to the manager as the real one does, and a mediation network that
// records what it was asked and lets the test deliver its callbacks.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "services/ads/ad_events.h"
#include "services/ads/ad_manager.h"
#include "services/ads/i_ads_module.h"
#include "services/ads/i_mediation_network.h"

namespace ads_test {

using Kestrel::Ads::AdManager;
using Kestrel::Ads::AdsType;
using Kestrel::Ads::BannerPos;
using Kestrel::Ads::IAdsModule;
using Kestrel::Ads::MRecPos;

constexpr float FRAME = 1.f / 60.f;

// Follows the adapter's contract: a ready kind shows, reports its start, keeps its callbacks and
// reports the close when the test ends the ad.
class FakeModule final : public IAdsModule {
 public:
  void Init(AdManager& manager, const Kestrel::Ads::AdUnitTable&, const Kestrel::Ads::AdUnitTable&,
            const std::vector<std::string>& others) override {
    manager_ = &manager;
    extras = others;
    calls.push_back("Init");
    if (reportInitInsideInit) manager.OnAdsModuleInitialized();
  }
  bool IsInterstitalAdsLoaded() const override { return interReady; }
  bool ShowInterAds(Action onClosed) override {
    calls.push_back("ShowInterAds");
    if (!interReady || refuseInterShow) return false;
    interReady = false;
    interClosed = std::move(onClosed);
    manager_->OnInterStarted();
    return true;
  }
  void CheckLoadInter() override { calls.push_back("CheckLoadInter"); }
  void InitializeBannerAds() override { calls.push_back("InitializeBannerAds"); }
  void ShowBanner(BannerPos pos) override { calls.push_back("ShowBanner " + std::to_string(static_cast<int>(pos))); }
  void HideBanner(BannerPos pos) override { calls.push_back("HideBanner " + std::to_string(static_cast<int>(pos))); }
  bool IsRewardAdsLoaded() const override { return rewardReady; }
  bool ShowRewardAds(Action onClose, Action onSkip) override {
    calls.push_back("ShowRewardAds");
    if (!rewardReady) return false;
    rewardReady = false;
    rewardClosed = std::move(onClose);
    rewardSkipped = std::move(onSkip);
    manager_->OnRewardedStarted();
    return true;
  }
  void CheckLoadReward() override { calls.push_back("CheckLoadReward"); }
  bool IsAppOpenAdsLoaded() const override { return appOpenReady; }
  bool ShowAppOpenAds(Action onClose) override {
    calls.push_back("ShowAppOpenAds");
    if (!appOpenReady) return false;
    appOpenReady = false;
    appOpenClosed = std::move(onClose);
    manager_->OnAppOpenStarted();
    return true;
  }
  void CheckLoadOpenAds() override { calls.push_back("CheckLoadOpenAds"); }
  void ShowMRec(MRecPos) override { calls.push_back("ShowMRec"); }
  void HideMRec() override { calls.push_back("HideMRec"); }

  void CloseInter() {
    if (auto cb = std::exchange(interClosed, nullptr)) cb();
    manager_->OnInterClosed();
  }
  void CloseReward(bool earned) {
    auto reward = std::exchange(rewardClosed, nullptr);
    auto skip = std::exchange(rewardSkipped, nullptr);
    if (earned) {
      manager_->ResetAdsParameter();
      if (reward) reward();
    } else if (skip) {
      skip();
    }
    manager_->OnRewardedClosed();
  }
  void CloseAppOpen() {
    if (auto cb = std::exchange(appOpenClosed, nullptr)) cb();
    manager_->OnAppOpenClose();
  }
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }

  bool interReady = false;
  bool rewardReady = false;
  bool appOpenReady = false;
  bool refuseInterShow = false;
  bool reportInitInsideInit = false;
  std::vector<std::string> extras;
  std::vector<std::string> calls;
  Action interClosed, rewardClosed, rewardSkipped, appOpenClosed;

 private:
  AdManager* manager_ = nullptr;
};

// Records the ad events of the bus in order: "start Interstitial", "close Rewarded", "rev 0.5".
class AdEventLog {
 public:
  AdEventLog() {
    auto& bus = Kestrel::Core::Runtime::EventManager::Instance();
    bus.AddListener(this, &AdEventLog::OnStart);
    bus.AddListener(this, &AdEventLog::OnClose);
    bus.AddListener(this, &AdEventLog::OnRev);
  }
  ~AdEventLog() {
    auto& bus = Kestrel::Core::Runtime::EventManager::Instance();
    bus.RemoveListener(this, &AdEventLog::OnStart);
    bus.RemoveListener(this, &AdEventLog::OnClose);
    bus.RemoveListener(this, &AdEventLog::OnRev);
  }
  void OnStart(Kestrel::Ads::AdsStartEvent& e) { events.push_back("start " + std::string(EnumName(e.adsType))); }
  void OnClose(Kestrel::Ads::AdsCloseEvent& e) { events.push_back("close " + std::string(EnumName(e.adsType))); }
  void OnRev(Kestrel::Ads::AdsRevPaidEvent& e) {
    events.push_back("rev " + e.adPlatform + " " + e.adSource + " " + e.adFormat + " " + e.adUnitId + " " +
                     e.currency + " " + std::to_string(e.value));
  }
  std::vector<std::string> events;
};

// An engine on a fake clock with a manager on a FakeModule, its pacing numbers set for tests.
class ManagerWorld {
 public:
  ManagerWorld() {
    auto clockOwned = std::make_unique<engine::FakeClock>(engine::SystemTime(std::chrono::sys_days{
        std::chrono::year{2025} / 3 / 3}));
    clock = clockOwned.get();
    eng.SetClock(std::move(clockOwned));
    manager = std::make_unique<AdManager>(eng);
    manager->adsConfig.shouldShowInter = true;
    manager->adsConfig.interAdsIntervalTime = 30;
    manager->adsConfig.interAfterRewardTime = 20;
    manager->adsConfig.rewardReplaceInterCount = 5;
    manager->adsConfig.isShowInterWhenNoReward = true;
    manager->adsConfig.shouldShowAppOpen = true;
    manager->adsConfig.appOpenAdsInterval = 60;
    manager->adsConfig.checkLoadAdsInterval = 2;
    manager->moduleFactory = [this](Kestrel::Ads::AdsModuleType) -> std::unique_ptr<IAdsModule> {
      auto m = std::make_unique<FakeModule>();
      module = m.get();
      m->reportInitInsideInit = reportInitInsideInit;
      return m;
    };
  }

  // Initialised and past the first frame (the gap in force is then interAdsIntervalTime).
  void Start() {
    manager->Initialize([this] { ++initReports; });
    eng.Step(FRAME);
  }
  void Wait(double seconds) { clock->Advance(std::chrono::milliseconds(static_cast<long long>(seconds * 1000))); }

  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  engine::FakeClock* clock = nullptr;
  std::unique_ptr<AdManager> manager;
  FakeModule* module = nullptr;
  bool reportInitInsideInit = true;
  int initReports = 0;
};

}  // namespace ads_test
