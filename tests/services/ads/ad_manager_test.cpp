// The ad manager's rules on a fake clock and a stand-in adapter: start-up, interstitial pacing and
// substitution, rewarded videos with their fallback, app-open ads on return, periodic loading,
// banner and no-ads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ads/ad_settings.h"
#include "services/ads/ads_test_support.h"

namespace {

using namespace ads_test;

// --- start-up ------------------------------------------------------------------------------------

TEST(AdManagerStart, ReportsOnceOnTheNextFrameNeverInsideTheCall) {
  // The engine is declared first, so it is destroyed last and outlives the manager that works on
  // its frames.
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  AdManager ads;  // no adapter: the game runs without ads but start-up must still finish
  int reports = 0;
  ads.Initialize([&reports] { ++reports; });
  EXPECT_EQ(reports, 0);
  EXPECT_FALSE(ads.IsInitialized());
  // The second request must be dropped along with its callback. Adding 100 would make a run of the
  // wrong callback plain in the count.
  ads.Initialize([&reports] { reports += 100; });
  eng.Step(0.1f);
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(ads.IsInitialized());
  eng.Step(0.1f);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Warning, "already initialised"), 1u);
  EXPECT_EQ(AdManager::Instance(), &ads);
}

TEST(AdManagerStart, AnAdapterReportingInsideInitIsHeardOnTheNextFrame) {
  // By default this world's adapter reports that it is ready from within its own Init call, the
  // earliest moment possible. The manager must hold that report until the next frame.
  ManagerWorld w;
  w.manager->Initialize([&w] { ++w.initReports; });
  EXPECT_EQ(w.initReports, 0) << "never inside Initialize";
  ASSERT_NE(w.module, nullptr);
  EXPECT_EQ(w.module->calls.front(), "Init");
  w.eng.Step(FRAME);
  EXPECT_EQ(w.initReports, 1);
  w.manager->OnAdsModuleInitialized();  // a late second report
  w.eng.Step(FRAME);
  EXPECT_EQ(w.initReports, 1);
}

TEST(AdManagerStart, StartUpWaitsAtMostTenSecondsForASilentNetwork) {
  ManagerWorld w;
  // The adapter now keeps silent after Init, so only the manager's own time limit can end
  // start-up.
  w.reportInitInsideInit = false;
  w.manager->Initialize([&w] { ++w.initReports; });
  // These 540 frames stop short of the ten seconds and the 61 below cross them. The one frame over
  // 60 leaves room for rounding in the summed frame times.
  for (int i = 0; i < 9 * 60; ++i) w.eng.Step(FRAME);
  EXPECT_EQ(w.initReports, 0);
  EXPECT_FALSE(w.manager->IsInitialized());
  for (int i = 0; i < 61; ++i) w.eng.Step(FRAME);
  EXPECT_EQ(w.initReports, 1);
  EXPECT_TRUE(w.manager->IsInitialized());
  EXPECT_EQ(w.eng.GetLog().Count(engine::LogLevel::Warning, "did not start within 10 s"), 1u);
  // The network starting later reports nothing more to start-up.
  w.manager->OnAdsModuleInitialized();
  w.eng.Step(FRAME);
  EXPECT_EQ(w.initReports, 1);
}

TEST(AdManagerStart, GameConfigSettingsReplaceTheSwitchesButNotTheRunningGap) {
  ManagerWorld w;
  w.Start();
  // The gap that start-up puts in force. The settings below ask for 45, so the two can be told
  // apart after ApplyAdSettings.
  ASSERT_EQ(w.manager->NextInterTime(), 30.f);
  Kestrel::Ads::AdSettings s;
  // Each switch is set against what the manager is expected to hold by default, and the times
  // differ from the running gap, so a field that was not copied is likely to show.
  s.checkLoadAds = true;
  s.showInter = false;
  s.showOpenAds = false;
  s.showMRec = false;
  s.showBannerAds = false;
  s.interAdsIntervalTime = 45;
  s.interAfterRewardTime = 45;
  s.rewardReplaceInterCount = 3;
  s.showOpenAdsAfterRewardInter = true;
  w.manager->ApplyAdSettings(s);
  const auto& c = w.manager->adsConfig;
  EXPECT_TRUE(c.checkLoadAds);
  EXPECT_FALSE(c.shouldShowInter);
  EXPECT_FALSE(c.shouldShowAppOpen);
  EXPECT_FALSE(c.shouldShowMRec);
  EXPECT_FALSE(c.shouldShowBanner);
  EXPECT_EQ(c.interAdsIntervalTime, 45.f);
  EXPECT_EQ(c.interAfterRewardTime, 45.f);
  EXPECT_EQ(c.rewardReplaceInterCount, 3);
  EXPECT_TRUE(c.showOpenAdsAfterRewardInter);
  EXPECT_EQ(w.manager->NextInterTime(), 30.f) << "the gap in force is kept";
  // The number in the adapter's call is the position: 1 is the bottom and 0 the top, as the banner
  // test further down shows.
  EXPECT_EQ(w.module->Count("HideBanner 1"), 1) << "the banner switch is applied through the adapter";
}

// --- interstitial opportunities ------------------------------------------------------------------

TEST(AdManagerInterstitial, PacingTable) {
  // One row of the table: the seconds waited since start-up, the switches, whether the network has
  // an ad, and whether one may show.
  struct Case {
    const char* name;
    double waited;
    bool shouldShowInter, fake, noAds, ready;
    bool shows;
  };
  const std::vector<Case> cases{
      {"inside the gap", 10, true, false, false, true, false},
      {"exactly the gap", 30, true, false, false, true, false},
      {"just past the gap", 30.001, true, false, false, true, true},
      {"switch off", 100, false, false, false, true, false},
      {"simulated ads", 100, true, true, false, true, false},
      {"no-ads", 100, true, false, true, true, false},
      {"nothing loaded", 100, true, false, false, false, false},
  };
  // The third row is the one that shows. The first two fail on time alone, as the wait must be
  // longer than 30 s and not equal to it; each later row has ample time and changes one other
  // condition. A new world for each row keeps the timers and counters apart.
  for (const Case& c : cases) {
    ManagerWorld w;
    w.Start();
    w.manager->adsConfig.shouldShowInter = c.shouldShowInter;
    w.manager->isFakeAds = c.fake;
    w.manager->noAds = c.noAds;
    w.module->interReady = c.ready;
    w.Wait(c.waited);
    int continued = 0;
    w.manager->ShowInterstitialAds([&continued] { ++continued; });
    EXPECT_EQ(w.manager->AdOnScreen(), c.shows) << c.name;
    // The caller's continuation must run exactly once in either case, since the game waits for it:
    // at once when nothing shows, otherwise after the close.
    EXPECT_EQ(continued, c.shows ? 0 : 1) << c.name << ": the continuation runs at once when nothing shows";
    if (c.shows) {
      w.module->CloseInter();
      EXPECT_EQ(continued, 1) << c.name << ": and after the ad otherwise";
    }
  }
}

TEST(AdManagerInterstitial, EveryNthOpportunityPlaysARewardedVideoInstead) {
  struct Case {
    int replaceCount;
    std::string expected;  // I interstitial, R rewarded, over 12 opportunities past the gap
  };
  // Each closed interstitial raises a counter; once it has reached the replace count, the next
  // opportunity plays a rewarded video and the counter starts again at zero. With 2 that gives I,
  // I, R and repeats; with 0 the condition holds from the start, so every turn is R.
  for (const Case& c : std::vector<Case>{{5, "IIIIIRIIIIIR"}, {0, "RRRRRRRRRRRR"}, {2, "IIRIIRIIRIIR"}}) {
    ManagerWorld w;
    w.Start();
    w.manager->adsConfig.rewardReplaceInterCount = c.replaceCount;
    std::string shown;
    int continued = 0;
    for (int i = 0; i < 12; ++i) {
      // 31 seconds are longer than the gap after an interstitial, 30 s, and after a reward, 20 s,
      // so time never decides which ad plays.
      w.Wait(31);
      // Both kinds are made ready again before each turn, so the choice rests on the counter
      // alone.
      w.module->interReady = true;
      w.module->rewardReady = true;
      w.manager->ShowInterstitialAds([&continued] { ++continued; });
      if (w.module->rewardClosed) {
        shown += 'R';
        w.module->CloseReward(true);
      } else if (w.module->interClosed) {
        shown += 'I';
        w.module->CloseInter();
      } else {
        shown += '-';
      }
    }
    EXPECT_EQ(shown, c.expected) << "replace count " << c.replaceCount;
    EXPECT_EQ(continued, 12);
  }
}

TEST(AdManagerInterstitial, ASkippedSubstituteVideoStillContinuesTheGame) {
  ManagerWorld w;
  w.Start();
  // With a replace count of 0 the very first opportunity goes to the rewarded video.
  w.manager->adsConfig.rewardReplaceInterCount = 0;
  w.module->rewardReady = true;
  w.Wait(31);
  int retries = 0;
  w.manager->ShowInterstitialAds([&retries] { ++retries; });
  ASSERT_TRUE(w.manager->AdOnScreen());
  EXPECT_EQ(retries, 0);
  // False means that the reward was not earned. For a substitute video that makes no difference to
  // the caller, whose continuation is about going on and not about being paid.
  w.module->CloseReward(false);
  EXPECT_EQ(retries, 1) << "the viewer skipped the video; the retry must still happen";
  EXPECT_EQ(w.manager->InterCount(), 0);
}

TEST(AdManagerInterstitial, ANoRewardedVideoFallsBackToTheInterstitialAndClosesRestartTheGap) {
  ManagerWorld w;
  w.Start();
  w.manager->adsConfig.rewardReplaceInterCount = 0;
  w.module->interReady = true;  // no rewarded video ready
  w.Wait(31);
  int continued = 0;
  w.manager->ShowInterstitialAds([&continued] { ++continued; });
  ASSERT_TRUE(w.module->interClosed);
  w.module->CloseInter();
  EXPECT_EQ(continued, 1);
  // The fallback counts as a real interstitial, so the counter moves from 0 to 1.
  EXPECT_EQ(w.manager->InterCount(), 1);
  w.module->interReady = true;
  // 60 seconds have passed since the first wait began, but only 29 since the close, and the gap is
  // measured from the close.
  w.Wait(29);
  w.manager->ShowInterstitialAds([&continued] { ++continued; });
  EXPECT_FALSE(w.manager->AdOnScreen()) << "the close restarted the 30 s gap";
  EXPECT_EQ(continued, 2);
}

TEST(AdManagerInterstitial, NoAdapterMeansNothingIsReadyAndOpportunitiesContinue) {
  ManagerWorld w;
  // Without a factory no adapter is made, yet Start still completes. Each question below must then
  // answer no instead of reaching for the adapter.
  w.manager->moduleFactory = nullptr;
  w.Start();
  w.Wait(100);
  EXPECT_FALSE(w.manager->IsInterstitalAdsLoaded());
  EXPECT_FALSE(w.manager->IsRewardAdsLoaded());
  EXPECT_FALSE(w.manager->IsAppOpenAdsLoaded());
  EXPECT_FALSE(w.manager->CanInterstitalAdsShow());
  EXPECT_FALSE(w.manager->IsRewardedVideoAvailable());
  int continued = 0;
  w.manager->ShowInterstitialAds([&continued] { ++continued; });
  EXPECT_EQ(continued, 1);
  int closed = 0;
  // The result is false because nothing was shown, but the callback still runs so that the caller
  // can go on.
  EXPECT_FALSE(w.manager->ShowAppOpenAds(false, [&closed] { ++closed; }));
  EXPECT_EQ(closed, 1);
  // These three have no result to compare; they check that banner calls get by without an adapter.
  w.manager->InitBanner();
  w.manager->ShowBanner(BannerPos::Bottom);
  w.manager->ShowMRec();
}

// --- rewarded videos -----------------------------------------------------------------------------

TEST(AdManagerRewarded, SimulatedAdsAndNoAdsGrantAtOnceWithoutEvents) {
  // The two switches are tried one at a time, since either alone is enough to grant the reward.
  for (const bool fake : {true, false}) {
    ManagerWorld w;
    w.Start();
    AdEventLog events;
    (fake ? w.manager->isFakeAds : w.manager->noAds) = true;
    int rewards = 0, skips = 0;
    EXPECT_TRUE(w.manager->IsRewardedVideoAvailable());
    EXPECT_TRUE(w.manager->ShowRewardedVideo([&rewards] { ++rewards; }, [&skips] { ++skips; }, "x"));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(skips, 0);
    // No ad was on screen, so neither a start nor a close may reach the listeners, and the adapter
    // is not asked to show one.
    EXPECT_TRUE(events.events.empty());
    EXPECT_EQ(w.module->Count("ShowRewardAds"), 0);
  }
}

TEST(AdManagerRewarded, NoAdapterLogsTheLineAndRunsTheSkip) {
  ManagerWorld w;
  w.manager->moduleFactory = nullptr;
  w.Start();
  int rewards = 0, skips = 0;
  // The skip callback has to run even though no video started, because it is the caller's only
  // sign besides the result that no reward will follow.
  EXPECT_FALSE(w.manager->ShowRewardedVideo([&rewards] { ++rewards; }, [&skips] { ++skips; }, {}));
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(skips, 1);
  EXPECT_EQ(w.eng.GetLog().Count(engine::LogLevel::Info, "=>applovinModule is null"), 1u);
}

TEST(AdManagerRewarded, AReadyVideoPaysOnlyWhenEarnedAndRestartsTheGapWithTheAfterRewardTime) {
  ManagerWorld w;
  w.Start();
  AdEventLog events;
  w.module->rewardReady = true;
  int rewards = 0, skips = 0;
  ASSERT_TRUE(w.manager->ShowRewardedVideo([&rewards] { ++rewards; }, [&skips] { ++skips; }, {}));
  EXPECT_TRUE(w.manager->IsInterOrRewardShowing());
  w.module->CloseReward(true);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(skips, 0);
  // A rewarded close sets the gap to the after-reward time of 20 s in place of the usual 30 s.
  EXPECT_EQ(w.manager->NextInterTime(), 20.f);
  EXPECT_EQ(events.events, (std::vector<std::string>{"start Rewarded", "close Rewarded"}));
}

TEST(AdManagerRewarded, FallbackInterstitialSuccessAndFailure) {
  // One way for a request to go when no rewarded video is ready: the fallback switch, whether an
  // interstitial is loaded, whether the network turns the show down, and the expected result.
  struct Case {
    const char* name;
    bool fallbackOn, interReady, networkRefuses;
    bool result;
  };
  const std::vector<Case> cases{
      {"fallback shows", true, true, false, true},
      {"fallback refused by the network", true, true, true, false},
      {"fallback off", false, true, false, false},
      {"no interstitial either", true, false, false, false},
  };
  for (const Case& c : cases) {
    ManagerWorld w;
    w.Start();
    w.manager->adsConfig.isShowInterWhenNoReward = c.fallbackOn;
    w.module->interReady = c.interReady;
    w.module->refuseInterShow = c.networkRefuses;
    int rewards = 0, skips = 0;
    // Availability can look only at the switch and the loaded ad. In the second row it says yes
    // and the show still fails, as a refusal comes to light only on showing.
    EXPECT_EQ(w.manager->IsRewardedVideoAvailable(), c.fallbackOn && c.interReady) << c.name;
    EXPECT_EQ(w.manager->ShowRewardedVideo([&rewards] { ++rewards; }, [&skips] { ++skips; }, {}), c.result) << c.name;
    // Exactly one of the two callbacks runs: the skip on failure, or the reward after the
    // interstitial has closed.
    EXPECT_EQ(skips, c.result ? 0 : 1) << c.name;
    if (c.result) {
      EXPECT_EQ(rewards, 0) << c.name << ": paid only once the interstitial closes";
      w.module->CloseInter();
    }
    EXPECT_EQ(rewards, c.result ? 1 : 0) << c.name;
  }
}

TEST(AdManagerRewarded, ASecondShowWhileOneIsOnScreenIsRefused) {
  ManagerWorld w;
  w.Start();
  w.module->rewardReady = true;
  ASSERT_TRUE(w.manager->ShowRewardedVideo([] {}, nullptr, {}));
  // Both kinds are marked as ready again, so the refusals below can come only from the ad that is
  // still open.
  w.module->rewardReady = true;  // the network has another one
  w.module->interReady = true;
  EXPECT_FALSE(w.manager->IsRewardedVideoAvailable());
  int skips = 0;
  EXPECT_FALSE(w.manager->ShowRewardedVideo([] {}, [&skips] { ++skips; }, {}));
  EXPECT_EQ(skips, 1);
  // Long enough to be past the gap, which rules out time as the reason why the interstitial is not
  // shown.
  w.Wait(100);
  int continued = 0;
  w.manager->ShowInterstitialAds([&continued] { ++continued; });
  EXPECT_EQ(continued, 1) << "the opportunity continues at once";
  EXPECT_EQ(w.module->Count("ShowRewardAds"), 1);
  EXPECT_EQ(w.module->Count("ShowInterAds"), 0);
  w.module->CloseReward(false);
  // Closing the first video frees the screen; the readiness flag set above still holds, so the
  // next one can be offered.
  EXPECT_TRUE(w.manager->IsRewardedVideoAvailable());
}

// --- app-open ads --------------------------------------------------------------------------------

TEST(AdManagerAppOpen, TheFirstNotificationIsIgnoredAndReturnsFollowTheInterval) {
  ManagerWorld w;
  w.Start();
  AdEventLog events;
  w.module->appOpenReady = true;
  // The manager must swallow this one, otherwise an app-open ad would appear without the player
  // having left the game.
  w.manager->OnApplicationPause(false);  // the first notification after start
  EXPECT_EQ(w.module->Count("ShowAppOpenAds"), 0);
  w.manager->OnApplicationPause(true);
  EXPECT_EQ(w.module->Count("ShowAppOpenAds"), 0) << "going to the background shows nothing";
  w.manager->OnApplicationPause(false);
  ASSERT_EQ(w.module->Count("ShowAppOpenAds"), 1) << "the first real return shows one";
  w.module->CloseAppOpen();
  EXPECT_EQ(w.eng.GetLog().Count(engine::LogLevel::Info, "OpenAds Closed"), 1u);
  w.module->appOpenReady = true;
  // 59 seconds are inside the interval and the 2 seconds added below are past it. The ad is made
  // ready again first, so only time holds it back.
  w.Wait(59);
  w.manager->OnApplicationPause(true);
  w.manager->OnApplicationPause(false);
  EXPECT_EQ(w.module->Count("ShowAppOpenAds"), 1) << "inside the interval";
  w.Wait(2);
  w.manager->OnApplicationPause(true);
  w.manager->OnApplicationPause(false);
  EXPECT_EQ(w.module->Count("ShowAppOpenAds"), 2);
  // The second ad is never closed in this test, so the list ends with its start.
  EXPECT_EQ(events.events, (std::vector<std::string>{"start AppOpen", "close AppOpen", "start AppOpen"}));
}

TEST(AdManagerAppOpen, ReturningFromAFullScreenAdShowsOneOnlyWhenAllowedAfterTheWait) {
  for (const bool allowed : {false, true}) {
    ManagerWorld w;
    w.Start();
    w.manager->adsConfig.showOpenAdsAfterRewardInter = allowed;
    w.manager->OnApplicationPause(false);  // the ignored first one
    w.module->rewardReady = true;
    w.module->appOpenReady = true;
    ASSERT_TRUE(w.manager->ShowRewardedVideo([] {}, nullptr, {}));
    // Stands for the pause and return that a full-screen ad itself can cause. The return already
    // clears the showing state, before the close report arrives below.
    w.manager->OnApplicationPause(true);
    w.manager->OnApplicationPause(false);
    EXPECT_FALSE(w.manager->IsInterOrRewardShowing());
    w.module->CloseReward(true);
    EXPECT_EQ(w.module->Count("ShowAppOpenAds"), 0) << "not at once";
    // The app-open ad comes after a short wait, so the frames have to run before the count tells
    // whether it was allowed.
    for (int i = 0; i < 30; ++i) w.eng.Step(FRAME);
    EXPECT_EQ(w.module->Count("ShowAppOpenAds"), allowed ? 1 : 0);
  }
}

TEST(AdManagerAppOpen, SwitchedOffOrSimulated) {
  ManagerWorld w;
  w.Start();
  w.module->appOpenReady = true;
  int closed = 0;
  w.manager->adsConfig.shouldShowAppOpen = false;
  // Unlike the case without an adapter, a switched-off ad leaves the callback alone. Simulated ads
  // below count as shown: the result is true and the callback runs, without a call to the adapter.
  EXPECT_FALSE(w.manager->ShowAppOpenAds(false, [&closed] { ++closed; }));
  EXPECT_EQ(closed, 0) << "switched off: the callback does not run";
  w.manager->adsConfig.shouldShowAppOpen = true;
  w.manager->isFakeAds = true;
  EXPECT_TRUE(w.manager->ShowAppOpenAds(false, [&closed] { ++closed; }));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(w.module->Count("ShowAppOpenAds"), 0);
}

// --- loading, banner, no-ads ---------------------------------------------------------------------

TEST(AdManagerLoading, RequestsEveryIntervalOfRealTimeWhileOnAndReachable) {
  ManagerWorld w;
  w.Start();
  // Drops the calls made during start-up, so the counts and the exact list below hold loading
  // requests only.
  w.module->calls.clear();
  auto loads = [&w] { return w.module->Count("CheckLoadInter"); };
  for (int i = 0; i < 300; ++i) w.eng.Step(FRAME);
  EXPECT_EQ(loads(), 0) << "loading is held back until start-up turns it on";
  w.manager->SetCheckLoadAds(true);
  // A frozen game (a tutorial) does not hold loading back.
  auto freeze = w.eng.GetTimeScale().Freeze("test");
  // Just over one loading interval, so one round of three requests goes out. The frozen time scale
  // shows that the timer runs on real time.
  for (int i = 0; i < 121; ++i) w.eng.Step(FRAME);
  EXPECT_EQ(loads(), 1);
  EXPECT_EQ(w.module->calls, (std::vector<std::string>{"CheckLoadInter", "CheckLoadReward", "CheckLoadOpenAds"}));
  bool reachable = false;
  // Read through a reference, so the test can take the network away and bring it back without
  // setting the hook again.
  w.manager->isNetworkReachable = [&reachable] { return reachable; };
  for (int i = 0; i < 600; ++i) w.eng.Step(FRAME);
  EXPECT_EQ(loads(), 1) << "no network, no requests";
  reachable = true;
  // At about 120 frames to an interval, 610 frames make five rounds, and with the one from before
  // that gives 6. The 600 frames without a network are not made up for afterwards.
  for (int i = 0; i < 610; ++i) w.eng.Step(FRAME);
  EXPECT_EQ(loads(), 6);
}

TEST(AdManagerBanner, OnlyShowBannerConsultsNoAds) {
  ManagerWorld w;
  w.Start();
  w.module->calls.clear();
  w.manager->noAds = true;
  // Turning the switch on shows the bottom banner directly. The ShowBanner call after it does
  // respect no-ads, so the count stays at 1.
  w.manager->SetShouldShowBanner(true);
  EXPECT_EQ(w.module->Count("ShowBanner 1"), 1) << "the switch shows the banner whatever no-ads says";
  w.manager->ShowBanner(BannerPos::Bottom);
  EXPECT_EQ(w.module->Count("ShowBanner 1"), 1);
  w.manager->noAds = false;
  w.manager->ShowBanner(BannerPos::Top);
  EXPECT_EQ(w.module->Count("ShowBanner 0"), 1);
  w.manager->SetShouldShowBanner(false);
  // With the switch off this request is ignored, although no-ads is off again by now; the earlier
  // show remains the only one at the bottom.
  w.manager->ShowBanner(BannerPos::Bottom);
  EXPECT_EQ(w.module->Count("HideBanner 1"), 1);
  EXPECT_EQ(w.module->Count("ShowBanner 1"), 1);
  w.manager->SetShouldMRec(false);
  w.manager->ShowMRec();
  EXPECT_EQ(w.module->Count("ShowMRec"), 0);
  w.manager->SetShouldMRec(true);
  w.manager->ShowMRec(MRecPos::TopLeft);
  EXPECT_EQ(w.module->Count("ShowMRec"), 1);
}

TEST(AdManagerEvents, InterstitialEventsAndRevenueReachTheBus) {
  ManagerWorld w;
  w.Start();
  AdEventLog events;
  // Past the 30 s gap, so that the opportunity really shows an ad and raises events.
  w.Wait(31);
  w.module->interReady = true;
  // A null continuation is accepted; closing the ad below must cope with having nothing to run.
  w.manager->ShowInterstitialAds(nullptr);
  // Reported while the ad is open, so the revenue stands between start and close. The listener
  // prints 0.25 with six decimals.
  w.manager->OnAdsRevPaid("AppLovin", "House", "", "USD", "INTER", "unit-1", 0.25);
  w.module->CloseInter();
  EXPECT_EQ(events.events, (std::vector<std::string>{"start Interstitial",
                                                     "rev AppLovin House INTER unit-1 USD 0.250000",
                                                     "close Interstitial"}));
}

}  // namespace
