// The mediation adapter on a recording network: start-up with and without a key, load checks,
// shows and their callbacks, the rewarded close rule, one callback per show, revenue and anchors.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/ads/applovin_module.h"
#include "services/ads/ads_test_support.h"

namespace {

using namespace ads_test;
using Kestrel::Ads::AdViewPosition;
using Kestrel::Ads::ApplovinModule;
using Kestrel::Ads::MediationAdInfo;
using Kestrel::Ads::MediationCallbacks;

// Writes the requests it gets into calls as text, in order, so a test can compare whole sequences.
// Nothing happens by itself: a load makes no unit ready, and callbacks run when the test invokes
// them through cb, or from inside a show when failInsideShow is set.
class RecordingNetwork final : public Kestrel::Ads::IMediationNetwork {
 public:
  void SetSdkKey(const std::string& key) override { calls.push_back("key " + key); }
  void SetVerboseLogging(bool on) override { calls.push_back(on ? "verbose on" : "verbose off"); }
  // Keeps the completion callback instead of running it, which leaves the network "starting" until
  // the test calls FinishInit.
  void InitializeSdk(std::function<void()> done) override {
    calls.push_back("init");
    onInit = std::move(done);
  }
  // Derived from the pending callback: false from InitializeSdk until FinishInit, and true before
  // InitializeSdk has been called.
  bool IsInitialized() const override { return !onInit; }
  void ShowMediationDebugger() override { calls.push_back("debugger"); }
  void SetCallbacks(MediationCallbacks c) override {
    calls.push_back("callbacks");
    cb = std::move(c);
  }
  void LoadInterstitial(const std::string& unit) override { calls.push_back("load inter " + unit); }
  bool IsInterstitialReady(const std::string& unit) const override { return Ready(unit); }
  void ShowInterstitial(const std::string& unit, const std::string&, const std::string&) override {
    calls.push_back("show inter " + unit);
    // Reports the failure before the show call has returned, the hardest moment for the adapter,
    // which is still inside its own show method.
    if (failInsideShow) cb.onInterstitialDisplayFailed(unit, "broken", Info(unit));
  }
  void LoadRewardedAd(const std::string& unit) override { calls.push_back("load reward " + unit); }
  bool IsRewardedAdReady(const std::string& unit) const override { return Ready(unit); }
  void ShowRewardedAd(const std::string& unit, const std::string&, const std::string&) override {
    calls.push_back("show reward " + unit);
    if (failInsideShow) cb.onRewardedDisplayFailed(unit, "broken", Info(unit));
  }
  void LoadAppOpenAd(const std::string& unit) override { calls.push_back("load open " + unit); }
  bool IsAppOpenAdReady(const std::string& unit) const override { return Ready(unit); }
  // Ignores failInsideShow, so a test of an app open failure has to call the callback itself.
  void ShowAppOpenAd(const std::string& unit, const std::string&, const std::string&) override {
    calls.push_back("show open " + unit);
  }
  void CreateBanner(const std::string& unit, AdViewPosition p) override {
    calls.push_back("create banner " + unit + " " + std::to_string(static_cast<int>(p)));
  }
  void SetBannerBackgroundColor(const std::string&, std::array<float, 4> c) override {
    // Logs just the first of the four channels, with the six decimals of std::to_string: 0 becomes
    // "0.000000".
    calls.push_back("banner color " + std::to_string(c[0]));
  }
  void UpdateBannerPosition(const std::string&, AdViewPosition p) override {
    calls.push_back("banner at " + std::to_string(static_cast<int>(p)));
  }
  void ShowBanner(const std::string&) override { calls.push_back("show banner"); }
  void HideBanner(const std::string&) override { calls.push_back("hide banner"); }
  void CreateMRec(const std::string&, AdViewPosition p) override {
    calls.push_back("create mrec " + std::to_string(static_cast<int>(p)));
  }
  void UpdateMRecPosition(const std::string&, AdViewPosition p) override {
    calls.push_back("mrec at " + std::to_string(static_cast<int>(p)));
  }
  void ShowMRec(const std::string&) override { calls.push_back("show mrec"); }
  void HideMRec(const std::string&) override { calls.push_back("hide mrec"); }

  bool Ready(const std::string& unit) const {
    // find() keeps this const and adds no entry; a unit the test never mentioned counts as not
    // ready.
    auto it = ready.find(unit);
    return it != ready.end() && it->second;
  }
  static MediationAdInfo Info(const std::string& unit) {
    return MediationAdInfo{.adUnitIdentifier = unit, .adFormat = "F", .networkName = "Net", .placement = "P", .revenue = 0.5};
  }
  void FinishInit() {
    // Emptied before it runs, so IsInitialized() is already true inside the callback and a second
    // FinishInit does nothing.
    auto done = std::exchange(onInit, nullptr);
    if (done) done();
  }
  std::vector<std::string> Starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls) {
      // rfind with position 0 can match just at the start of the text, so this is a "starts with"
      // test that doesn't search the rest of the string.
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
  }

  std::vector<std::string> calls;
  std::map<std::string, bool> ready;
  bool failInsideShow = false;
  std::function<void()> onInit;
  MediationCallbacks cb;
};

// Puts the real adapter between a real AdManager and the recording network. The factory lambda
// captures this, so an AdapterWorld must stay where it was built.
class AdapterWorld {
 public:
  explicit AdapterWorld(std::string key = "KEY", Kestrel::Ads::AdUnitTable units = DefaultUnits()) {
    // Units, key and banner position have to be in place before Initialize below, because the
    // adapter is created and started from there.
    w.manager->AndroidUnitId = std::move(units);
    w.manager->adsNetworkConfig.extras = {std::move(key)};
    w.manager->adsConfig.bannerPos = BannerPos::Top;
    // Replaces the FakeModule factory set by ManagerWorld, so w.module stays null here and tests
    // use this class's module instead.
    w.manager->moduleFactory = [this](Kestrel::Ads::AdsModuleType) -> std::unique_ptr<IAdsModule> {
      auto n = std::make_unique<RecordingNetwork>();
      // The raw pointer is taken before the move, which leaves n empty. The adapter then owns the
      // network and the manager owns the adapter; net and module just observe them and are valid
      // while the manager keeps the module.
      net = n.get();
      auto m = std::make_unique<ApplovinModule>(std::move(n));
      module = m.get();
      return m;
    };
    // Counts into this class's initReports; w.initReports stays 0 because ManagerWorld::Start is
    // not used.
    w.manager->Initialize([this] { ++initReports; });
  }
  static Kestrel::Ads::AdUnitTable DefaultUnits() {
    return {{AdsType::Banner, "b"}, {AdsType::Interstitial, "i"}, {AdsType::Rewarded, "r"},
            {AdsType::AppOpen, "o"}, {AdsType::MRec, "m"}};
  }
  void Started() {
    // The network must be up before the frame is stepped, since the manager's initialised report
    // is looked for after a frame.
    net->FinishInit();
    w.eng.Step(FRAME);
  }

  ManagerWorld w;
  RecordingNetwork* net = nullptr;
  ApplovinModule* module = nullptr;
  int initReports = 0;
};

TEST(ApplovinModule, StartsTheNetworkWithTheKeyAndLoadsAnAppOpenAdWhenItIsUp) {
  AdapterWorld a;
  // Set after the adapter has started but before FinishInit, and the debugger still opens: the
  // flag is read when the network comes up.
  a.w.manager->adsConfig.isTestAds = true;
  // The order is part of the check: key and logging level go in before init.
  EXPECT_EQ(a.net->calls, (std::vector<std::string>{"key KEY", "verbose off", "init", "callbacks"}));
  EXPECT_EQ(a.w.eng.GetLog().Count(engine::LogLevel::Info, "Init Applovin"), 1u);
  // A frame alone must not produce the report while the network's completion callback is still
  // pending.
  a.w.eng.Step(FRAME);
  EXPECT_EQ(a.initReports, 0) << "not before the network is up";
  a.Started();
  EXPECT_EQ(a.initReports, 1);
  EXPECT_EQ(a.net->Starting("load open"), (std::vector<std::string>{"load open o"}));
  EXPECT_EQ(a.net->Starting("debugger").size(), 1u);
}

TEST(ApplovinModule, WithoutAKeyItReportsInitialisedAndNothingLoads) {
  AdapterWorld a("");
  EXPECT_TRUE(a.net->calls.empty()) << "the network is never started";
  EXPECT_EQ(a.w.eng.GetLog().Count(engine::LogLevel::Warning, "no SDK key"), 1u);
  a.w.eng.Step(FRAME);
  // Start-up still completes without a key, so a game waiting for the report is not held up by
  // missing ads.
  EXPECT_EQ(a.initReports, 1);
  a.module->CheckLoadInter();
  a.module->CheckLoadReward();
  a.module->CheckLoadOpenAds();
  // The network would now call both units ready, so the two false answers below must come from the
  // adapter's own knowledge that it never started the network.
  a.net->ready = {{"i", true}, {"r", true}};
  EXPECT_FALSE(a.module->IsInterstitalAdsLoaded());
  EXPECT_FALSE(a.w.manager->IsRewardedVideoAvailable());
  EXPECT_TRUE(a.net->calls.empty());
}

TEST(ApplovinModule, LoadChecksPerKind) {
  AdapterWorld a("KEY", {{AdsType::Banner, ""}, {AdsType::Interstitial, "i"}, {AdsType::Rewarded, "r"},
                         {AdsType::AppOpen, ""}, {AdsType::MRec, ""}});
  a.Started();
  // Drops the start-up calls so that the comparisons below see just the load checks.
  a.net->calls.clear();
  auto& config = a.w.manager->adsConfig;
  config.shouldShowInter = false;
  config.isShowInterWhenNoReward = false;
  a.module->CheckLoadInter();
  EXPECT_TRUE(a.net->calls.empty()) << "interstitials off and no fallback: none is loaded";
  config.isShowInterWhenNoReward = true;
  a.module->CheckLoadInter();
  a.module->CheckLoadReward();
  a.module->CheckLoadOpenAds();  // empty unit: never
  EXPECT_EQ(a.net->calls, (std::vector<std::string>{"load inter i", "load reward r"}));
  a.net->ready = {{"i", true}, {"r", true}};
  a.net->calls.clear();
  a.module->CheckLoadInter();
  a.module->CheckLoadReward();
  EXPECT_TRUE(a.net->calls.empty()) << "ready kinds are not loaded again";
  EXPECT_FALSE(a.module->ShowAppOpenAds([] {})) << "an empty unit never shows";
  // CheckLoadInter was called three times but one call reached the network; the ones turned away,
  // switched off or already ready, must not log a load.
  EXPECT_EQ(a.w.eng.GetLog().Count(engine::LogLevel::Info, "Applovin Load Inter"), 1u);
}

// Whether the player is paid depends on the reward report alone, not on how the ad ended: a
// display failure after the reward still pays, and one without it skips.
TEST(ApplovinModule, RewardedCloseRule) {
  struct Case {
    const char* name;
    bool rewardReported;
    bool displayFailed;
    const char* ran;
  };
  for (const Case& c : std::vector<Case>{{"watched to the end", true, false, "reward"},
                                         {"closed before the reward", false, false, "skip"},
                                         {"reward, then a display failure", true, true, "reward"},
                                         {"display failure", false, true, "skip"}}) {
    AdapterWorld a;
    a.Started();
    AdEventLog events;
    a.net->ready["r"] = true;
    a.w.Wait(100);
    const float gapBefore = a.w.manager->NextInterTime();
    // Both callbacks append to one string, so running both, or one twice, gives something like
    // "rewardskip" and fails the comparison.
    std::string ran;
    ASSERT_TRUE(a.module->ShowRewardAds([&ran] { ran += "reward"; }, [&ran] { ran += "skip"; })) << c.name;
    EXPECT_EQ(a.net->Starting("show reward").size(), 1u);
    // Arrives before the ad ends, so the adapter has to remember it until the hidden or failed
    // report.
    if (c.rewardReported) a.net->cb.onRewardedReceivedReward("r", "coins", 1, RecordingNetwork::Info("r"));
    if (c.displayFailed) {
      a.net->cb.onRewardedDisplayFailed("r", "gone", RecordingNetwork::Info("r"));
    } else {
      a.net->cb.onRewardedHidden("r", RecordingNetwork::Info("r"));
    }
    EXPECT_EQ(ran, c.ran) << c.name;
    // 20 is the interAfterRewardTime that ManagerWorld sets. A skipped ad must leave the gap as it
    // was, so abandoning a reward ad does not change the pacing of interstitials.
    EXPECT_EQ(a.w.manager->NextInterTime(), c.rewardReported ? 20.f : gapBefore) << c.name << ": ResetAdsParameter";
    EXPECT_EQ(events.events, (std::vector<std::string>{"start Rewarded", "close Rewarded"})) << c.name;
  }
}

TEST(ApplovinModule, OneCallbackPerShowAndLateReportsPayNothing) {
  AdapterWorld a;
  a.Started();
  AdEventLog events;
  a.net->ready = {{"i", true}, {"r", true}};
  int closed = 0, rewards = 0;
  ASSERT_TRUE(a.module->ShowInterAds([&closed] { ++closed; }));
  // The unit is still marked ready, because the recording network never clears it, so the refusal
  // must come from the show in progress. Adding 100 would reveal in closed that the second
  // callback had run.
  EXPECT_FALSE(a.module->ShowInterAds([&closed] { closed += 100; })) << "one on screen at a time";
  a.net->cb.onInterstitialHidden("i", RecordingNetwork::Info("i"));
  // A repeated dismissal and a late failure for an ad already closed: closed stays 1 just if the
  // callback is dropped after its first use.
  a.net->cb.onInterstitialHidden("i", RecordingNetwork::Info("i"));
  a.net->cb.onInterstitialDisplayFailed("i", "late", RecordingNetwork::Info("i"));
  EXPECT_EQ(closed, 1);

  // A null skip callback is accepted by the show.
  ASSERT_TRUE(a.module->ShowRewardAds([&rewards] { ++rewards; }, nullptr));
  a.net->cb.onRewardedReceivedReward("r", "coins", 1, RecordingNetwork::Info("r"));
  a.net->cb.onRewardedHidden("r", RecordingNetwork::Info("r"));
  a.net->cb.onRewardedHidden("r", RecordingNetwork::Info("r"));
  // A reward report after the close belongs to no show: it must not pay now.
  a.net->cb.onRewardedReceivedReward("r", "coins", 1, RecordingNetwork::Info("r"));
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(events.events, (std::vector<std::string>{"start Interstitial", "close Interstitial", "start Rewarded",
                                                     "close Rewarded"}))
      << "a repeated dismissal raises no second close (the watched-ads count)";
}

TEST(ApplovinModule, AFailureReportedDuringTheShowReachesThatShowsCallbacks) {
  AdapterWorld a;
  a.Started();
  AdEventLog events;
  a.net->ready = {{"i", true}, {"r", true}};
  // Each show below now fails before the network's show call returns, so the adapter must have
  // stored the callbacks before making that call, or the failure would find none to run.
  a.net->failInsideShow = true;
  int closed = 0, skipped = 0;
  // True even though the display failed: the callback has already told the caller, and a false
  // would report the same show a second time.
  EXPECT_TRUE(a.module->ShowInterAds([&closed] { ++closed; }));
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(a.module->ShowRewardAds([] {}, [&skipped] { ++skipped; }));
  EXPECT_EQ(skipped, 1);
  EXPECT_FALSE(a.w.manager->AdOnScreen());
  // Start comes before close although the failure arrives inside the show, so the start has to be
  // reported before the network is asked to show.
  EXPECT_EQ(events.events, (std::vector<std::string>{"start Interstitial", "close Interstitial", "start Rewarded",
                                                     "close Rewarded"}));
}

TEST(ApplovinModule, AppOpenClosesRunTheirCallbackAndEveryImpressionReportsRevenueInDollars) {
  AdapterWorld a;
  a.Started();
  AdEventLog events;
  a.net->ready["o"] = true;
  int closed = 0;
  ASSERT_TRUE(a.module->ShowAppOpenAds([&closed] { ++closed; }));
  a.net->cb.onAppOpenRevenuePaid("o", RecordingNetwork::Info("o"));
  a.net->cb.onAppOpenHidden("o", RecordingNetwork::Info("o"));
  EXPECT_EQ(closed, 1);
  // Banner revenue arrives with no show or close around it and must still be reported.
  a.net->cb.onBannerRevenuePaid("b", RecordingNetwork::Info("b"));
  // The text is joined from Info: network "Net", format "F", the unit, then 0.5 as "0.500000". The
  // revenue event falls between start and close because it was delivered before the hidden report.
  EXPECT_EQ(events.events, (std::vector<std::string>{"start AppOpen", "rev AppLovin Net F o USD 0.500000",
                                                     "close AppOpen", "rev AppLovin Net F b USD 0.500000"}));
}

TEST(ApplovinModule, BannerAndMRecAnchorsAreMappedByName) {
  using P = AdViewPosition;
  EXPECT_EQ(ApplovinModule::BannerAnchor(BannerPos::Top), P::TopCenter);
  EXPECT_EQ(ApplovinModule::BannerAnchor(BannerPos::Bottom), P::BottomCenter);
  EXPECT_EQ(ApplovinModule::BannerAnchor(BannerPos::Left), P::CenterLeft);
  EXPECT_EQ(ApplovinModule::BannerAnchor(BannerPos::Right), P::CenterRight);
  // A number outside the enum, as a bad cast could give, falls back to bottom centre; the MRec
  // table below ends with the same check, where 42 gives Centered.
  EXPECT_EQ(ApplovinModule::BannerAnchor(static_cast<BannerPos>(9)), P::BottomCenter);
  const std::vector<std::pair<MRecPos, P>> mrec{
      {MRecPos::TopLeft, P::TopLeft},       {MRecPos::TopCenter, P::TopCenter},
      {MRecPos::TopRight, P::TopRight},     {MRecPos::CenterLeft, P::CenterLeft},
      {MRecPos::Centered, P::Centered},     {MRecPos::CenterRight, P::CenterRight},
      {MRecPos::BottomLeft, P::BottomLeft}, {MRecPos::BottomCenter, P::BottomCenter},
      {MRecPos::BottomRight, P::BottomRight}, {static_cast<MRecPos>(42), P::Centered}};
  for (const auto& [pos, anchor] : mrec) EXPECT_EQ(ApplovinModule::MRecAnchor(pos), anchor) << static_cast<int>(pos);
  // Centre-left is 3 in MRecPos but 4 among the network's anchors.
  EXPECT_NE(static_cast<int>(ApplovinModule::MRecAnchor(MRecPos::CenterLeft)), static_cast<int>(MRecPos::CenterLeft));

  AdapterWorld a;
  a.Started();
  a.net->calls.clear();
  a.module->InitializeBannerAds();
  a.module->ShowBanner(BannerPos::Bottom);
  a.module->ShowMRec(MRecPos::CenterLeft);
  // The banner is created at the configured Top (TopCenter, 1), then moved to the requested Bottom
  // (BottomCenter, 7) before it is shown, so it never appears in the old place. The MRec is
  // created on its first show, already at CenterLeft (4), and its position is still set again
  // before showing.
  EXPECT_EQ(a.net->calls, (std::vector<std::string>{"create banner b 1", "banner color 0.000000", "banner at 7",
                                                    "show banner", "create mrec 4", "mrec at 4", "show mrec"}));
}

}  // namespace
