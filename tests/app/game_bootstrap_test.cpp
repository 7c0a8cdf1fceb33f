/*
 * Drives start-up frame by frame and checks that it completes exactly once, after both the ads and
 * the remote configuration have reported, in whichever order. The fixture puts the shipped data on
 * a GameBootstrap and steps the engine; its listener notes the frame of the finish event,
 * StepFrame notes the first frame with both flags set, and ExpectFinishedOnce compares the two. A
 * local HTTP server plays the remote side, while an empty address needs none. Further tests cover
 * the order of the configuration step, the stored no-ads flag, the choice of variants and the log
 * filter.
 */
#include "app/game_bootstrap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app_test_support.h"
#include "core/events/event_manager.h"
#include "data/game_config.h"
#include "data/game_data_set.h"
#include "data/stage_database.h"
#include "game/game.h"
#include "profiles/shop_profile.h"
#include "support/http_test_server.h"
#include "services/remote_config/remote_config_manager.h"

using app_test::AppWorld;
using app_test::CounterProfile;
using app_test::ManualAds;
using engine::LogLevel;
using namespace std::chrono_literals;

namespace {

// The level is named because start-up otherwise filters the log down to errors, and the tests
// count Info lines.
nlohmann::json SettingsJson(const std::string& url, double timeoutSeconds = 4) {
  return {{"remote_config", {{"url", url}, {"timeout_seconds", timeoutSeconds}}}, {"log_level", "info"}};
}

// AppWorld is a base class so that the engine and its services exist before the constructor body
// adds the listener.
class GameBootstrapTest : public ::testing::Test, public AppWorld {
 protected:
  GameBootstrapTest() {
    Kestrel::Core::Runtime::EventManager::Instance().AddListener<GameBootstrapStatus>(
        &statusEvents, [this](GameBootstrapStatus& e) {
          ++statusEvents;
          finishedInEvent = e.isFinished;
          finishFrame = eng.GetTime().FrameCount();
        });
  }

  // A bootstrap on the shipped data; fetching from `url` when it is not empty.
  GameBootstrap& Start(const std::string& url, nlohmann::json settings = {}) {
    app::StartupData d = Shipped();
    data = d.data;
    bootstrap = eng.CreateGameObject("GameBootstrap").AddComponent<GameBootstrap>();
    bootstrap->data = d.data;
    bootstrap->remoteConfigData = *d.remoteConfigData;
    // The default argument is JSON null, which selects the standard settings for `url`. An object
    // passed in replaces them whole, and `url` is then not used.
    bootstrap->settings = engine::Settings::FromJson(settings.is_null() ? SettingsJson(url) : std::move(settings));
    return *bootstrap;
  }

  // Steps frames (with short real sleeps while a fetch may be in flight) until start-up finished
  // or `bound` of real time passed; notes the first frame on which both flags were true.
  bool StepUntilFinished(std::chrono::milliseconds bound = 8s) {
    // The limit is real time, so a start-up that never finishes fails the test instead of hanging
    // it.
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!GameBootstrap::IsBootstrapFinished()) {
      if (std::chrono::steady_clock::now() > end) return false;
      StepFrame();
      // Stepping moves only game time; the fetch and the server need real time to get on.
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }
  // The flags are read after the step, so a report made between two frames counts for the next
  // one: with ten frames stepped and then ads.Report(), the eleventh is noted. Tests that end in
  // ExpectFinishedOnce must step through this helper, since a direct eng.Step would leave
  // bothFlagsFrame unset.
  void StepFrame() {
    eng.Step(1 / 60.f);
    if (!bothFlagsFrame && bootstrap->isAdsInitialized && bootstrap->isGetRemoteConfigFinished) {
      bothFlagsFrame = eng.GetTime().FrameCount();
    }
  }
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) StepFrame();
  }

  // Start-up for a player whose store has the no-ads flag or not: the banner switch the ads were
  // given, and the one GameConfig keeps for the layout.
  std::pair<bool, bool> BannerSwitchesAfterStartUp(bool noAds) {
    ManualAds& ads = UseManualAds();
    auto shop = std::make_shared<ShopProfile>();
    // This profile is made by hand and not by game::RegisterProfiles, so the test supplies its
    // links.
    shop->links.freeGemBuyPerDay = [] { return 1; };
    shop->links.freeGoldBuyPerDay = [] { return 1; };
    // The flag has to be stored before the frames run, because the profile is loaded during the
    // configuration step.
    eng.Prefs()->SetInt(ShopProfile::IS_NO_ADS, noAds ? 1 : 0);
    GameManager::Instance()->profiles = {shop};
    Start("");
    // Four frames are enough for the configuration step. The manual ads never report here, so
    // start-up as a whole stays unfinished.
    StepFrames(4);
    EXPECT_TRUE(bootstrap->isGetRemoteConfigFinished);
    EXPECT_EQ(ads.applied.size(), 1u);
    const auto config = GameManager::Instance()->GetData<GameConfig>();
    // The EXPECTs above don't stop the function, so this keeps front() and the config pointer from
    // being used when empty. The pair {false, false} matches neither caller's expectation.
    if (ads.applied.empty() || !config) return {false, false};
    return {ads.applied.front().showBannerAds, config->showBannerAds};
  }

  // Call this some frames after the finish, or a second finish would go unseen. The ASSERT leaves
  // only this helper, not the calling test, and guards the dereference below it.
  void ExpectFinishedOnce() {
    EXPECT_TRUE(GameBootstrap::IsBootstrapFinished());
    EXPECT_EQ(statusEvents, 1);
    EXPECT_TRUE(finishedInEvent);
    EXPECT_EQ(LogCount(LogLevel::Info, "GameBootstrap Finished"), 1u);
    EXPECT_TRUE(GameManager::Instance()->isInitialized);
    ASSERT_TRUE(bothFlagsFrame.has_value());
    EXPECT_EQ(finishFrame, *bothFlagsFrame) << "finishes on the first frame where both flags are true";
  }

  int GameConfigMaxWagons() { return GameManager::Instance()->GetData<GameConfig>()->maxWagonCount; }

  GameBootstrap* bootstrap = nullptr;
  // The same data set the bootstrap holds, so tests can compare the chosen assets by pointer.
  std::shared_ptr<GameDataSet> data;
  int statusEvents = 0;
  bool finishedInEvent = false;
  std::int64_t finishFrame = -1;
  // Empty until a frame ends with both flags true, and not changed after that.
  std::optional<std::int64_t> bothFlagsFrame;
};

TEST_F(GameBootstrapTest, AdsBeforeRemoteConfigurationFinishesOnce) {
  ManualAds& ads = UseManualAds();
  // The delay keeps the answer back while the first frames run without sleeping, so that the ads
  // report first.
  HttpTestServer server(HttpTestServer::Reply{.body = R"({"max_wagon_count": 12})", .delay = 300ms});
  Start(server.Url());
  StepFrames(2);
  EXPECT_EQ(ads.initializeCalls, 1);
  EXPECT_FALSE(ads.checkLoadAdsAtInitialize) << "no ad may load before the remote values are in";
  ads.Report();
  EXPECT_TRUE(bootstrap->isAdsInitialized);
  StepFrames(3);
  // The ads flag alone must not finish start-up.
  EXPECT_FALSE(GameBootstrap::IsBootstrapFinished());
  ASSERT_TRUE(StepUntilFinished());
  // Extra frames give a second finish the chance to show up in the counts.
  StepFrames(10);
  ExpectFinishedOnce();
  // The answer's 12 replaces the authored 10.
  EXPECT_EQ(GameConfigMaxWagons(), 12);
}

TEST_F(GameBootstrapTest, RemoteConfigurationBeforeAdsFinishesOnce) {
  ManualAds& ads = UseManualAds();
  Start("");  // no address: the manager reports on the next frame, on the defaults
  StepFrames(10);
  EXPECT_TRUE(bootstrap->isGetRemoteConfigFinished);
  // The configuration step doesn't wait for the ads; only the finish does.
  EXPECT_TRUE(GameManager::Instance()->isInitialized);
  EXPECT_FALSE(GameBootstrap::IsBootstrapFinished());
  EXPECT_EQ(statusEvents, 0);
  ads.Report();
  StepFrames(10);
  ExpectFinishedOnce();
}

TEST_F(GameBootstrapTest, TheStandInAdsReportOnTheNextFrame) {
  Start("");
  StepFrames(10);
  ExpectFinishedOnce();
  EXPECT_EQ(LogCount(LogLevel::Info, "GameBootstrap OnAdsInitialized"), 1u);
  // Attribution follows the ads' report: in ConfigurationStepRunsInItsOrder, where the ads never
  // report, the list of calls has none.
  EXPECT_EQ(tracking->Count("Attribution"), 1);
}

// Every way a fetch can end: start-up completes once, and GameConfig holds the fetched value only
// after a good answer.
TEST(GameBootstrap, EveryFetchOutcomeCompletesStartUpOnce) {
  struct Case {
    const char* name;
    HttpTestServer::Reply reply;
    int expectedMaxWagons;
    const char* internet;
  };
  // The shipped limit, which each failed fetch must leave in place.
  const int authored = 10;
  // The 500 answer carries a well-formed 14 to show that the status alone rules it out, and the
  // wrong-type case has the number as a string. Any answer, even a useless one, counts as having
  // internet; only silence gives False.
  const std::vector<Case> cases = {
      {"success", {.body = R"({"max_wagon_count": 14, "show_mrec": false})"}, 14, "True"},
      {"http 500", {.status = 500, .body = R"({"max_wagon_count": 14})"}, authored, "True"},
      {"not json", {.body = "<html>maintenance</html>"}, authored, "True"},
      {"wrong type", {.body = R"({"max_wagon_count": "14"})"}, authored, "True"},
      {"never answers", {.neverAnswer = true}, authored, "False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own engine, so the manager, the finished state and the recorded calls
    // start anew.
    AppWorld world;
    HttpTestServer server(c.reply);
    app::StartupData d = world.Shipped();
    auto* b = world.eng.CreateGameObject("GameBootstrap").AddComponent<GameBootstrap>();
    b->data = d.data;
    b->remoteConfigData = *d.remoteConfigData;
    // The one-second timeout must stay well below the loop's eight seconds, or the case that never
    // answers would run out of time before start-up could complete.
    b->settings = engine::Settings::FromJson(SettingsJson(server.Url(), 1.0));
    int events = 0;
    Kestrel::Core::Runtime::EventManager::Instance().AddListener<GameBootstrapStatus>(
        &events, [&events](GameBootstrapStatus&) { ++events; });
    const auto end = std::chrono::steady_clock::now() + 8s;
    while (!GameBootstrap::IsBootstrapFinished() && std::chrono::steady_clock::now() < end) {
      world.eng.Step(1 / 60.f);
      std::this_thread::sleep_for(2ms);
    }
    for (int i = 0; i < 10; ++i) world.eng.Step(1 / 60.f);
    EXPECT_TRUE(GameBootstrap::IsBootstrapFinished());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(world.LogCount(LogLevel::Info, "GameBootstrap Finished"), 1u);
    EXPECT_EQ(GameManager::Instance()->GetData<GameConfig>()->maxWagonCount, c.expectedMaxWagons);
    EXPECT_EQ(world.tracking->Count(std::string("event start_with_internet value=") + c.internet), 1);
    // Together with the count above, this rules out a second event with the other value.
    EXPECT_EQ(world.tracking->Starting("event start_with_internet").size(), 1u);
    // A failed fetch is not tried again.
    EXPECT_EQ(server.RequestCount(), 1);
    server.Stop();
  }
}

TEST_F(GameBootstrapTest, ConfigurationStepRunsInItsOrder) {
  ManualAds& ads = UseManualAds();
  std::vector<std::string> journal;
  auto profile = std::make_shared<CounterProfile>("p", &journal);
  eng.Prefs()->SetInt("p", 7);
  GameManager::Instance()->profiles = {profile};
  Start("");
  // A single frame is enough for tracking and notifications to begin; the remote part comes in the
  // frames after it.
  StepFrames(1);
  ASSERT_FALSE(tracking->calls.empty());
  EXPECT_EQ(tracking->calls.front().what, "InitGameAnalytics");
  EXPECT_EQ(notifications->inits, 1);
  StepFrames(3);
  ASSERT_TRUE(bootstrap->isGetRemoteConfigFinished);

  // Tracking first, with the log not yet filtered; "is_developer" after the filter and before
  // the registry is filled; "start_with_internet" last, with everything in place.
  std::vector<std::string> order;
  for (const auto& c : tracking->calls) order.push_back(c.what);
  EXPECT_EQ(order, (std::vector<std::string>{"InitGameAnalytics", "Init", "property is_developer=False",
                                             "event start_with_internet value=False"}));
  const auto& calls = tracking->calls;
  // The level at each call shows when the filter was set: Debug is the unfiltered log, Info comes
  // from the settings.
  EXPECT_EQ(calls[1].logLevel, LogLevel::Debug);
  EXPECT_EQ(calls[2].logLevel, LogLevel::Info);
  EXPECT_FALSE(calls[2].gameManagerInitialized);
  EXPECT_TRUE(calls[3].gameManagerInitialized);

  // The profile is loaded once, with the stored 7, and start-up doesn't save it.
  EXPECT_EQ(journal, std::vector<std::string>{"load p"});
  EXPECT_EQ(profile->value, 7);
  EXPECT_EQ(sound->inits, 1);
  EXPECT_TRUE(sound->initializedAtInit);
  ASSERT_EQ(ads.applied.size(), 1u);
  EXPECT_TRUE(ads.initializedWhenApplied);
  const Kestrel::Ads::AdSettings& s = ads.applied.front();
  const auto config = GameManager::Instance()->GetData<GameConfig>();
  // Loading is allowed from here on; it was still off when the ads were initialised, as
  // AdsBeforeRemoteConfigurationFinishesOnce checks.
  EXPECT_TRUE(s.checkLoadAds);
  EXPECT_EQ(s.showOpenAds, config->showOpenAds);
  EXPECT_EQ(s.showBannerAds, config->showBannerAds);
  EXPECT_EQ(s.interAdsIntervalTime, config->interAdsInterval);
  // Both waiting times are fed from the one interAdsInterval.
  EXPECT_EQ(s.interAfterRewardTime, config->interAdsInterval);
  EXPECT_EQ(s.rewardReplaceInterCount, config->rewardReplaceInterCount);
  EXPECT_EQ(s.showOpenAdsAfterRewardInter, config->showOpenAdsAfterRewardInter);
}

// The banner switch is read by the screens and the shop when gameplay starts: for a player who
// owns the no-ads item it is already off by then.
TEST(GameBootstrap, AStoredNoAdsFlagSwitchesTheBannerOffDuringStartUp) {
  for (const bool noAds : {false, true}) {
    SCOPED_TRACE(noAds ? "no-ads owned" : "no no-ads");
    AppWorld world;
    if (noAds) world.eng.Prefs()->SetInt(std::string(ShopProfile::IS_NO_ADS), 1);
    game::RegisterProfiles(*GameManager::Instance());
    app::StartupData d = world.Shipped();
    // If the shipped value were already false, the no-ads case would pass without proving
    // anything.
    ASSERT_TRUE(d.data->Get<GameConfig>()->showBannerAds) << "the shipped game shows banners";
    auto* b = world.eng.CreateGameObject("GameBootstrap").AddComponent<GameBootstrap>();
    b->data = d.data;
    b->remoteConfigData = *d.remoteConfigData;
    b->settings = engine::Settings::FromJson(SettingsJson(""));
    // Waits for the configuration step only, at most ten frames, as the banner switch must be
    // settled by then.
    for (int i = 0; i < 10 && !b->isGetRemoteConfigFinished; ++i) world.eng.Step(1 / 60.f);
    ASSERT_TRUE(b->isGetRemoteConfigFinished);
    const auto config = GameManager::Instance()->GetData<GameConfig>();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->showBannerAds, !noAds);
    EXPECT_EQ(GameManager::Instance()->GetProfile<ShopProfile>()->isNoAds, noAds);
  }
}

// The screens keep no room for a banner a no-ads player never sees; the ads still hear the remote
// switch (the shop switches them off when the gameplay starts).
TEST_F(GameBootstrapTest, APlayerWhoOwnsNoAdsGetsNoBannerRoom) {
  EXPECT_EQ(BannerSwitchesAfterStartUp(true), (std::pair<bool, bool>{true, false}));
}

TEST_F(GameBootstrapTest, APlayerWithAdsKeepsTheBannerRoom) {
  // The control for the test above: with the flag at 0 both switches stay on, so the false there
  // comes from the flag and not from the shipped data.
  EXPECT_EQ(BannerSwitchesAfterStartUp(false), (std::pair<bool, bool>{true, true}));
}

TEST_F(GameBootstrapTest, RemoteIndicesChooseTheVariantsOfThisLaunch) {
  HttpTestServer server(HttpTestServer::Reply{.body = R"({"stage_database_index": 1})"});
  Start(server.Url());
  ASSERT_TRUE(StepUntilFinished());
  // Without a second variant, index 1 would have nothing to choose.
  ASSERT_GE(data->Collection().Count<StageDatabase>(), 2);
  EXPECT_EQ(GameManager::Instance()->GetData<StageDatabase>(), data->Collection().GetData<StageDatabase>(1));
  // The chosen asset must differ from the listed one, or the index would have had no visible
  // effect.
  EXPECT_NE(GameManager::Instance()->GetData<StageDatabase>(), data->Get<StageDatabase>());
}

TEST_F(GameBootstrapTest, LogIsFilteredToErrorsUnlessTheSettingsSayOtherwise) {
  // These calls come before Start, while the log still takes warnings. A missing level and an
  // unknown one both end at Error, but only the unknown one is reported.
  EXPECT_EQ(GameBootstrap::LogLevelAfterStartup(engine::Settings::FromJson({})), LogLevel::Error);
  EXPECT_EQ(GameBootstrap::LogLevelAfterStartup(engine::Settings::FromJson({{"log_level", "warning"}})),
            LogLevel::Warning);
  EXPECT_EQ(GameBootstrap::LogLevelAfterStartup(engine::Settings::FromJson({{"log_level", "loud"}})),
            LogLevel::Error);
  EXPECT_EQ(LogCount(LogLevel::Warning, "Unknown log_level \"loud\""), 1u);

  // No log_level here, so a whole start-up runs into the default.
  Start("", nlohmann::json{{"remote_config", {{"url", ""}}}});
  StepFrames(10);
  EXPECT_TRUE(GameBootstrap::IsBootstrapFinished());
  EXPECT_EQ(eng.GetLog().MinLevel(), LogLevel::Error);
}

TEST_F(GameBootstrapTest, SurvivesTheSceneLoadAndStartsOnAFreshEngineUnfinished) {
  Start("");
  // Being in the persistent scene is what carries the object over a scene load.
  EXPECT_EQ(bootstrap->GetGameObject().GetScene(), &eng.PersistentScene());
  StepFrames(10);
  EXPECT_TRUE(GameBootstrap::IsBootstrapFinished());
  // The question is static, yet the answer belongs to the current engine: making a second one
  // turns it back to false although the first has finished.
  engine::Engine other{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  EXPECT_FALSE(GameBootstrap::IsBootstrapFinished());
}

}  // namespace
