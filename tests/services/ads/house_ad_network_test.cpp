// The desktop's house-ad network, alone and behind the adapter and the manager: seeded loads,
// callbacks in a later frame, the full-screen panels pressed like a player with the game frozen
// under them, display failures and the banner strip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_test_driver.h"
#include "services/ads/ads_test_support.h"
#include "services/ads/applovin_module.h"
#include "services/ads/desktop/desktop_ads.h"
#include "services/ads/desktop/house_ad_network.h"

namespace {

using namespace ads_test;
using Kestrel::Ads::AdsDeployment;
using Kestrel::Ads::HouseAdNetwork;
using Kestrel::Ads::HouseAdSettings;
using Kestrel::Ads::MediationAdInfo;

engine::EngineOptions Quiet() { return engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}; }

// The network alone, its callbacks written down as they arrive.
class NetworkWorld {
 public:
  // Registers its callbacks before InitializeSdk, then steps ten frames so the start report has
  // arrived. Each test therefore begins with heard holding just "started", and whatever comes
  // after it was caused by the test itself.
  explicit NetworkWorld(HouseAdSettings s) : net(eng, s) {
    Kestrel::Ads::MediationCallbacks c;
    c.onInterstitialLoaded = [this](const std::string& u, const MediationAdInfo&) { heard.push_back("loaded " + u); };
    c.onInterstitialLoadFailed = [this](const std::string& u, const std::string& e) {
      heard.push_back("failed " + u + " " + e);
    };
    c.onInterstitialDisplayFailed = [this](const std::string& u, const std::string&, const MediationAdInfo&) {
      heard.push_back("display failed " + u);
    };
    c.onInterstitialHidden = [this](const std::string& u, const MediationAdInfo&) { heard.push_back("hidden " + u); };
    c.onInterstitialRevenuePaid = [this](const std::string&, const MediationAdInfo& i) {
      heard.push_back("revenue " + i.networkName + " " + i.adFormat + " " + std::to_string(i.revenue));
    };
    net.SetCallbacks(std::move(c));
    net.SetSdkKey("k");
    net.InitializeSdk([this] { heard.push_back("started"); });
    Frames(10);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng.Step(FRAME);
  }

  // Declared before net because members are built in declaration order and net takes the engine in
  // its constructor. It also outlives net on destruction.
  engine::Engine eng{Quiet()};
  HouseAdNetwork net;
  std::vector<std::string> heard;
};

// Covers both ends of the latency range. For 600 ms the delay is drawn between 300 and 900 ms, so
// the two waits sit just outside it and the result doesn't depend on the value the seed gives.
TEST(HouseAdNetwork, LoadsTakeTheirLatencyAndReportInALaterFrame) {
  NetworkWorld w(HouseAdSettings{.fillRate = 1, .loadLatencyMs = 600, .seed = 3});
  ASSERT_EQ(w.heard, (std::vector<std::string>{"started"}));
  w.net.LoadInterstitial("i");
  w.net.LoadInterstitial("i");  // a second request while one is pending changes nothing
  EXPECT_FALSE(w.net.IsInterstitialReady("i"));
  w.Frames(17);  // 0.28 s: below the least latency (half of 600 ms)
  EXPECT_FALSE(w.net.IsInterstitialReady("i"));
  w.Frames(45);  // 1.03 s: above the largest (one and a half times)
  EXPECT_TRUE(w.net.IsInterstitialReady("i"));
  // Comparing the whole list also proves that the duplicate request was dropped: a second load
  // would have added another "loaded i".
  EXPECT_EQ(w.heard, (std::vector<std::string>{"started", "loaded i"}));

  // Zero latency still costs one frame. Callers can rely on no load callback arriving while
  // LoadInterstitial is on the stack.
  NetworkWorld instant(HouseAdSettings{.fillRate = 1, .loadLatencyMs = 0});
  instant.net.LoadInterstitial("i");
  EXPECT_FALSE(instant.net.IsInterstitialReady("i")) << "never inside the call";
  instant.Frames(1);
  EXPECT_TRUE(instant.net.IsInterstitialReady("i"));
}

TEST(HouseAdNetwork, FillRateZeroNeverFillsAndTheSeedDecidesTheFills) {
  NetworkWorld none(HouseAdSettings{.fillRate = 0, .loadLatencyMs = 0});
  none.net.LoadInterstitial("i");
  none.Frames(2);
  EXPECT_FALSE(none.net.IsInterstitialReady("i"));
  EXPECT_EQ(none.heard.back(), "failed i No fill");

  // Turns a seed into a string of 24 fill results, such as "0110...". Each call builds a fresh
  // network, so the random sequence starts over, and each request uses a new unit, so an ad that
  // is already loaded can't pass for a new fill.
  auto fills = [](std::uint64_t seed) {
    NetworkWorld w(HouseAdSettings{.fillRate = 0.5, .loadLatencyMs = 0, .seed = seed});
    std::string pattern;
    for (int i = 0; i < 24; ++i) {
      const std::string unit = "u" + std::to_string(i);
      w.net.LoadInterstitial(unit);
      w.Frames(1);
      pattern += w.net.IsInterstitialReady(unit) ? '1' : '0';
    }
    return pattern;
  };
  EXPECT_EQ(fills(11), fills(11));
  EXPECT_NE(fills(11), fills(12));
  // At a fill rate of 0.5 both outcomes must turn up within the 24 requests. Otherwise equal
  // patterns for equal seeds would say nothing about the draw.
  EXPECT_NE(fills(11).find('1'), std::string::npos);
  EXPECT_NE(fills(11).find('0'), std::string::npos);
}

// A failure rate of 1 makes the show fail for certain. The failure must leave no panel and no
// freeze behind, because no close will follow to undo them.
TEST(HouseAdNetwork, ADisplayFailureShowsNothingFreezesNothingAndReportsLater) {
  NetworkWorld w(HouseAdSettings{.fillRate = 1, .loadLatencyMs = 0, .displayFailureRate = 1});
  w.net.LoadInterstitial("i");
  w.Frames(1);
  ASSERT_TRUE(w.net.IsInterstitialReady("i"));
  w.net.ShowInterstitial("i", "", "");
  EXPECT_EQ(w.net.Showing(), HouseAdNetwork::FullScreen::None);
  EXPECT_FALSE(w.eng.GetTimeScale().Frozen());
  EXPECT_EQ(w.heard.back(), "loaded i") << "not inside Show";
  w.Frames(1);
  EXPECT_EQ(w.heard.back(), "display failed i");
  // A new load is needed before this unit can be shown again.
  EXPECT_FALSE(w.net.IsInterstitialReady("i")) << "the failed ad is used up";
}

// The whole desktop stack as the game makes it, on a fake clock, loaded and ready.
class StackWorld {
 public:
  // Full fill and zero latency take chance and waiting out of the loads, so the tests can work
  // with exact countdown times. The load check runs every 0.5 s, which lets the one second stepped
  // below cover it.
  explicit StackWorld(HouseAdSettings house = {.fillRate = 1, .loadLatencyMs = 0, .rewardedSeconds = 15,
                                               .interstitialSeconds = 5}) {
    AdsDeployment d;
    d.sdkKey = "k";
    d.unitIds = {{AdsType::Banner, "b"}, {AdsType::Interstitial, "i"}, {AdsType::Rewarded, "r"},
                 {AdsType::AppOpen, "o"}, {AdsType::MRec, "m"}};
    d.house = house;
    d.config.checkLoadAdsInterval = 0.5f;
    d.config.shouldShowInter = true;
    d.config.interAdsIntervalTime = 30;
    d.config.rewardReplaceInterCount = 5;
    manager = Kestrel::Ads::CreateAdManager(w.eng, d);
    manager->Initialize([] {});
    manager->SetCheckLoadAds(true);
    // A speed other than 1 lets the tests tell a restored game speed from one that was merely
    // reset to normal.
    w.eng.GetTimeScale().SetGameSpeed(2);
    Seconds(1);
    // These casts are unchecked. They hold as long as CreateAdManager builds an ApplovinModule
    // over a HouseAdNetwork here; if that changes, this line must change with it.
    net = &static_cast<Kestrel::Ads::HouseAdNetwork&>(
        static_cast<Kestrel::Ads::ApplovinModule*>(manager->AdsModule())->Network());
  }
  // Converts seconds to whole frames at 60 per second. The 0.5 rounds to the nearest frame, since
  // a product such as 0.1 * 60 may land just under 6 and would otherwise lose one.
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) w.eng.Step(FRAME);
  }
  ::testing::AssertionResult Press(std::string_view name) {
    // A refused click becomes a failure that carries the driver's message, so a test can demand a
    // press with ASSERT_TRUE or demand its refusal with EXPECT_FALSE.
    const engine::ClickResult r = driver.Click(name);
    if (r.Clicked()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << r.message;
  }

  ManagerWorld w;  // its own manager stays unused: only the clock and the engine are taken
  // Declared after w, so it is destroyed before the engine it was created with.
  std::unique_ptr<AdManager> manager;
  // Not owned: it points into the manager's network and is valid only while manager lives.
  HouseAdNetwork* net = nullptr;
  engine::UiTestDriver driver{w.eng};
};

// Follows one interstitial through its 5 second countdown: the text reads 5, then 3 after two
// seconds, and the X works after three more. The freeze ends with the press itself, while the
// continuation waits for a later frame.
TEST(HouseAdStack, AnInterstitialClosesOnlyAfterItsCountdownAndContinuesOnce) {
  StackWorld s;
  ASSERT_TRUE(s.manager->IsInterstitalAdsLoaded());
  // One second past interAdsIntervalTime (30), so the interval between interstitials doesn't hold
  // this one back.
  s.w.Wait(31);
  int continued = 0;
  s.manager->ShowInterstitialAds([&continued] { ++continued; });
  ASSERT_EQ(s.net->Showing(), HouseAdNetwork::FullScreen::Interstitial);
  EXPECT_TRUE(s.driver.IsVisible("HouseAdFullScreen"));
  EXPECT_EQ(s.driver.TextOf("HouseAdCountdown"), "Close in 5");
  EXPECT_FALSE(s.driver.TextOf("HouseAdTitle").empty());
  EXPECT_EQ(s.w.eng.GetTime().TimeScale(), 0.f) << "the game stands still under the ad";
  EXPECT_FALSE(s.Press("HouseAdClose")) << "no X before the countdown ends";
  // The network refuses as well, so the countdown rule doesn't rest on the button being hidden.
  EXPECT_FALSE(s.net->Close());
  s.Seconds(2);
  EXPECT_EQ(s.driver.TextOf("HouseAdCountdown"), "Close in 3");
  s.Seconds(3);
  ASSERT_TRUE(s.Press("HouseAdClose"));
  EXPECT_FALSE(s.driver.IsVisible("HouseAdFullScreen"));
  EXPECT_EQ(s.w.eng.GetTime().TimeScale(), 2.f) << "double speed is back";
  EXPECT_EQ(continued, 0) << "the close is reported in a later frame";
  s.Seconds(0.1);
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(s.manager->AdOnScreen());
  EXPECT_FALSE(s.Press("HouseAdClose")) << "a second X does nothing";
}

TEST(HouseAdStack, ARewardedVideoPaysAfterItsCountdownAndTheAskingHoldsIt) {
  StackWorld s;
  ASSERT_TRUE(s.manager->IsRewardedVideoAvailable());
  int rewards = 0, skips = 0;
  ASSERT_TRUE(s.manager->ShowRewardedVideo([&rewards] { ++rewards; }, [&skips] { ++skips; }, {}));
  EXPECT_EQ(s.driver.TextOf("HouseAdCountdown"), "Reward in 15 s");
  EXPECT_FALSE(s.driver.IsVisible("HouseAdClose"));
  s.Seconds(5);
  EXPECT_EQ(s.driver.TextOf("HouseAdCountdown"), "Reward in 10 s");
  ASSERT_TRUE(s.Press("HouseAdSkip"));
  EXPECT_TRUE(s.driver.IsVisible("HouseAdSkipConfirm"));
  EXPECT_EQ(s.driver.TextOf("HouseAdSkipQuestion"), "Close and lose the reward?");
  s.Seconds(4);
  EXPECT_EQ(s.driver.TextOf("HouseAdCountdown"), "Reward in 10 s") << "the video holds while it asks";
  ASSERT_TRUE(s.Press("HouseAdSkipConfirmResume"));
  s.Seconds(9.5);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(s.driver.IsVisible("HouseAdClose"));
  s.Seconds(0.6);
  EXPECT_EQ(s.driver.TextOf("HouseAdCountdown"), "Reward granted");
  EXPECT_FALSE(s.driver.IsVisible("HouseAdSkip"));
  ASSERT_TRUE(s.Press("HouseAdClose"));
  s.Seconds(0.1);
  EXPECT_EQ(rewards, 1);
  // Reward and skip exclude each other: a video watched to its end must not also run the skip
  // callback.
  EXPECT_EQ(skips, 0);
  EXPECT_FALSE(s.w.eng.GetTimeScale().Frozen());
}

// Gives up at 14 of 15 seconds, close enough to the end that a countdown still running after the
// close would pay.
TEST(HouseAdStack, ClosingAndLosingTheRewardRunsOnlyTheSkip) {
  StackWorld s;
  int rewards = 0, skips = 0;
  ASSERT_TRUE(s.manager->ShowRewardedVideo([&rewards] { ++rewards; }, [&skips] { ++skips; }, {}));
  s.Seconds(14);
  ASSERT_TRUE(s.Press("HouseAdSkip"));
  ASSERT_TRUE(s.Press("HouseAdSkipConfirmClose"));
  EXPECT_FALSE(s.driver.IsVisible("HouseAdFullScreen"));
  // Longer than the whole video, so a reward arriving late from the closed panel would be seen
  // here.
  s.Seconds(20);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(skips, 1);
}

TEST(HouseAdStack, NothingBehindAFullScreenAdCanBePressed) {
  StackWorld s;
  ASSERT_TRUE(s.manager->ShowRewardedVideo([] {}, nullptr, {}));
  // Whatever the game draws, the ad's canvas sorts above it and its backdrop catches every tap.
  engine::GameObject* backdrop = s.driver.Find("HouseAdFullScreen");
  ASSERT_NE(backdrop, nullptr);
  glm::vec2 centre;
  ASSERT_TRUE(s.driver.ScreenCenter(*backdrop, centre));
  // The raycast returns the topmost hit at the centre of the screen. The sorting order then shows
  // that the hit belongs to the ad's canvas.
  const auto hit = engine::EventSystem::Of(s.w.eng).Raycast(centre);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->canvas->SortingOrder(), Kestrel::Ads::HouseAdViews::CANVAS_SORTING_ORDER);
}

TEST(HouseAdStack, TheBannerIsAStripAtTheBottomCentreUntilHidden) {
  StackWorld s;
  AdEventLog events;
  // StackWorld leaves banners out of its configuration, so the flag has to be on before InitBanner
  // and ShowBanner are called.
  s.manager->adsConfig.shouldShowBanner = true;
  s.manager->InitBanner();
  s.manager->ShowBanner(BannerPos::Bottom);
  s.Seconds(0.1);
  ASSERT_TRUE(s.net->BannerShown());
  ASSERT_TRUE(s.driver.IsVisible("HouseAdBanner"));
  engine::RectTransform& rt = engine::RectTransformOf(*s.driver.Find("HouseAdBanner"));
  EXPECT_EQ(rt.SizeDelta(), glm::vec2(1080.f, 180.f));
  // Anchor and pivot share the bottom centre, so the strip sits on the lower edge and grows
  // upwards from it.
  EXPECT_EQ(rt.AnchorMin(), glm::vec2(0.5f, 0.f));
  EXPECT_EQ(rt.Pivot(), glm::vec2(0.5f, 0.f));
  // Showing the banner reports one revenue event. House ads earn nothing, hence the zero amount.
  EXPECT_EQ(events.events, (std::vector<std::string>{"rev AppLovin House BANNER b USD 0.000000"}));
  s.manager->HideBanner(BannerPos::Bottom);
  // No frame is stepped in between: hiding takes effect inside the call, unlike the ad callbacks.
  EXPECT_FALSE(s.driver.IsVisible("HouseAdBanner"));
}

TEST(HouseAdStack, RestoringTheWindowShowsAnAppOpenCard) {
  StackWorld s;
  s.manager->adsConfig.shouldShowAppOpen = true;
  s.manager->adsConfig.appOpenAdsInterval = 60;
  s.Seconds(1);
  ASSERT_TRUE(s.manager->IsAppOpenAdsLoaded());
  s.manager->OnApplicationPause(true);  // the first notification after start: ignored
  // Coming back from the pause is what opens the card, and it is up before any frame has run.
  s.manager->OnApplicationPause(false);
  ASSERT_EQ(s.net->Showing(), HouseAdNetwork::FullScreen::AppOpen);
  EXPECT_EQ(s.driver.TextOf("HouseAdLabel"), "Welcome back! - Advertisement");
  EXPECT_TRUE(s.w.eng.GetTimeScale().Frozen());
  // Just over five seconds, so the card's X can be pressed.
  s.Seconds(5.1);
  ASSERT_TRUE(s.Press("HouseAdClose"));
  s.Seconds(0.1);
  EXPECT_EQ(s.w.eng.GetLog().Count(engine::LogLevel::Info, "OpenAds Closed"), 1u);
  EXPECT_FALSE(s.manager->AdOnScreen());
  // Only a little over six seconds have passed since the card opened, far less than the 60 second
  // interval, so the next pause and resume must show nothing.
  s.Seconds(1);
  s.manager->OnApplicationPause(true);
  s.manager->OnApplicationPause(false);
  EXPECT_EQ(s.net->Showing(), HouseAdNetwork::FullScreen::None) << "inside the app-open interval";
}

}  // namespace
