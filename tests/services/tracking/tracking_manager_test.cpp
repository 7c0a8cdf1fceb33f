// The tracking manager: which tracker form each shape of the game's parameters takes, the
// collection switch, the start, attribution, and recording whatever the log filter says.
#include <gtest/gtest.h>

#include <memory>

#include "services/tracking/facebook_tracker.h"
#include "services/tracking/firebase_tracker.h"
#include "services/tracking/tracking_fixture.h"
#include "services/tracking/tracking_manager.h"

namespace {

using namespace tracking_test;
using engine::LogLevel;
using Dictionary = IFacebookSdk::AppEventParameters;

class TrackingManagerTest : public TrackingTest {
 protected:
  // The backends are owned by the test so that the records outlive the manager.
  std::unique_ptr<TrackingManager> Manager(std::vector<TrackerType> types, bool init = true) {
    // With the SDK already up, Facebook events go out during the call, and no test here has to
    // step the engine through the wait.
    facebook.initialized = true;
    TrackingBackends b;
    // The fakes are members of the fixture, so the shared pointers get a deleter that does
    // nothing; the default one would delete memory that was never allocated on its own.
    b.analytics = std::shared_ptr<IAnalyticsSink>(&sink, [](IAnalyticsSink*) {});
    b.facebook = std::shared_ptr<IFacebookSdk>(&facebook, [](IFacebookSdk*) {});
    b.attribution = std::shared_ptr<IAttributionSdk>(&attribution, [](IAttributionSdk*) {});
    auto m = std::make_unique<TrackingManager>(eng, std::move(types), std::move(b));
    // Passing false leaves the start to the test, which can then call the manager before it has
    // trackers.
    if (init) m->Init();
    return m;
  }
  // Firebase comes first, and the collection test relies on that when it casts the tracker at
  // index 0.
  std::unique_ptr<TrackingManager> BothServices() { return Manager({TrackerType::Firebase, TrackerType::Facebook}); }

  FakeAttribution attribution;
};

// Facebook's dictionary shows the form taken: typed forms box integers as 32 bits, the parameter
// list keeps 64-bit integers and doubles as they are.
TEST_F(TrackingManagerTest, EachShapeOfParametersTakesItsTrackerForm) {
  // An absent dictionary means that the event must be logged without one, which differs from an
  // empty one.
  struct Case {
    const char* name;
    Params params;
    std::optional<Dictionary> dictionary;
  };
  using S = std::string;
  // An integer shows the route: {n: 3} after a text arrives with 32 bits, while an integer before
  // a text has no typed form and arrives with 64. 5'000'000'000 is above 2'147'483'647 and takes
  // the list as well. Texts look the same either way, so the rows of texts only check that nothing
  // is lost.
  const std::vector<Case> cases = {
      {"none", {}, std::nullopt},
      {"one text", {{"level", "1-1"}}, Dictionary{{"level", S("1-1")}}},
      {"one integer", {{"rate_app_stars", 4}}, Dictionary{{"rate_app_stars", std::int32_t{4}}}},
      {"two texts", {{"a", "x"}, {"b", "y"}}, Dictionary{{"a", S("x")}, {"b", S("y")}}},
      {"text, integer", {{"a", "x"}, {"n", 3}}, Dictionary{{"a", S("x")}, {"n", std::int32_t{3}}}},
      {"two integers", {{"m", 1}, {"n", 2}}, Dictionary{{"m", std::int32_t{1}}, {"n", std::int32_t{2}}}},
      {"three texts", {{"a", "x"}, {"b", "y"}, {"c", "z"}}, Dictionary{{"a", S("x")}, {"b", S("y")}, {"c", S("z")}}},
      {"texts, integer",
       {{"a", "x"}, {"b", "y"}, {"n", 5}},
       Dictionary{{"a", S("x")}, {"b", S("y")}, {"n", std::int32_t{5}}}},
      {"integer, text (no typed form)", {{"n", 5}, {"a", "x"}}, Dictionary{{"n", std::int64_t{5}}, {"a", S("x")}}},
      {"beyond 32 bits", {{"big", 5'000'000'000}}, Dictionary{{"big", std::int64_t{5'000'000'000}}}},
      {"a double", {{"value", 0.0125}}, Dictionary{{"value", 0.0125}}},
      {"four texts",
       {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}},
       Dictionary{{"a", S("1")}, {"b", S("2")}, {"c", S("3")}, {"d", S("4")}}},
      {"ad_impression",
       {{"ad_format", "REWARDED"},
        {"ad_platform", "house"},
        {"ad_source", "house"},
        {"ad_unit_name", "rv-1"},
        {"value", 0.000125},
        {"currency", "USD"}},
       Dictionary{{"ad_format", S("REWARDED")},
                  {"ad_platform", S("house")},
                  {"ad_source", S("house")},
                  {"ad_unit_name", S("rv-1")},
                  {"value", 0.000125},
                  {"currency", S("USD")}}},
  };
  auto m = BothServices();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One manager serves all rows, so both fakes are emptied before each call.
    sink.records.clear();
    facebook.events.clear();
    m->LogEvent("e", c.params);
    ASSERT_EQ(facebook.events.size(), 1u);
    EXPECT_EQ(facebook.events[0].parameters, c.dictionary);
    // Firebase gets the same values, integers as 64 bits, a double unchanged.
    ASSERT_EQ(sink.records.size(), 1u);
    EXPECT_EQ(sink.records[0].params, c.params);
  }
  // Checked once for all rows: neither the typed forms nor the list may log an error for these
  // shapes.
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(TrackingManagerTest, WithCollectionOffOnlyScreenViewsGoThrough) {
  auto m = BothServices();
  // A token is present, so its absence cannot be the reason why no start arrives below.
  m->Adjust().androidAppToken = "tok";
  m->SetEnableUserDataCollected(false);
  EXPECT_FALSE(m->CanCollectUserData());
  // The switch is handed down to the trackers as well, not just kept in the manager.
  EXPECT_FALSE(dynamic_cast<FirebaseTracker&>(*m->Trackers()[0]).canCollectData);

  // Six different ways in, from events and properties to attribution and ad revenue, and each has
  // to be stopped by the switch.
  m->LogEvent("finish_level", {{"level", "1-1"}, {"result", "Win"}});
  m->SetUserProperty("wagon_max", "10");
  m->TrackEvent("e", std::string_view("k"), 1);
  m->TrackLevelStart(1);
  m->StartAttributionManual();
  m->TrackAdRevenue({.source = "applovin_max_sdk", .revenue = 0.5, .currency = "USD"});
  EXPECT_TRUE(sink.records.empty());
  EXPECT_TRUE(facebook.events.empty());
  EXPECT_TRUE(attribution.starts.empty());
  EXPECT_TRUE(attribution.revenues.empty());

  m->TrackScreen("Shop");
  ASSERT_EQ(sink.records.size(), 1u);
  EXPECT_EQ(sink.records[0].name, "screen_view");

  m->SetEnableUserDataCollected(true);
  m->LogEvent("enter_game");
  // Two records are the screen view and this event. What was dropped while the switch was off is
  // not sent later, as Facebook's single event also shows.
  EXPECT_EQ(sink.records.size(), 2u);
  EXPECT_EQ(facebook.events.size(), 1u);
}

TEST_F(TrackingManagerTest, EventsBeforeTheStartReachNoTracker) {
  auto m = Manager({TrackerType::Firebase}, false);
  // The event is dropped, not queued: after Init the sink holds only enter_game.
  m->LogEvent("start_with_internet", {{"value", "True"}});
  EXPECT_TRUE(sink.records.empty());
  m->Init();
  m->LogEvent("enter_game");
  ASSERT_EQ(sink.records.size(), 1u);
  EXPECT_EQ(sink.records[0].name, "enter_game");
}

TEST_F(TrackingManagerTest, TrackersAreBuiltInListOrderSkippingUnknownTypes) {
  auto m =
      Manager({TrackerType::Facebook, static_cast<TrackerType>(7), TrackerType::Firebase, TrackerType::GameAnalytic});
  // Four types are asked for and three trackers are built. The value 7 has no tracker and leaves a
  // warning but no gap, so Firebase moves up to index 1.
  ASSERT_EQ(m->Trackers().size(), 3u);
  EXPECT_NE(dynamic_cast<FacebookTracker*>(m->Trackers()[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<FirebaseTracker*>(m->Trackers()[1].get()), nullptr);
  EXPECT_TRUE(Logged(LogLevel::Warning, "tracker type 7"));
  // Activation takes the manager's Init and an SDK that is already up; the helper provides both.
  EXPECT_EQ(facebook.activations, 1) << "each tracker is started";

  // The list order is the call order.
  m->LogEvent("enter_game");
  ASSERT_EQ(facebook.events.size(), 1u);
  EXPECT_EQ(sink.Of("firebase").size(), 1u);
}

TEST_F(TrackingManagerTest, AutoInitBuildsTheTrackersAtOnce) {
  // Only the analytics backend is set. The other two pointers stay null, which is enough for a
  // list with Firebase alone.
  TrackingBackends b;
  b.analytics = std::shared_ptr<IAnalyticsSink>(&sink, [](IAnalyticsSink*) {});
  // The last argument replaces the call to Init, so the event right after the constructor already
  // finds its tracker.
  TrackingManager m(eng, {TrackerType::Firebase}, b, true);
  m.LogEvent("enter_game");
  EXPECT_EQ(sink.records.size(), 1u);
}

TEST_F(TrackingManagerTest, WhatTheLogFilterDropsIsRecordedAllTheSame) {
  auto m = Manager({TrackerType::Firebase});
  m->LogEvent("play_level", {{"level", "1-1"}});
  EXPECT_TRUE(Logged(LogLevel::Info, "Tracking event play_level level=1-1"));
  // From here on the info line of an event is filtered out. The records must still arrive, so
  // recording may not depend on the log's level.
  eng.GetLog().SetMinLevel(LogLevel::Error);
  m->LogEvent("finish_level", {{"level", "1-1"}, {"result", "Win"}});
  m->SetUserProperty("wagon_max", "11");
  ASSERT_EQ(sink.records.size(), 3u);
  EXPECT_EQ(sink.records[1].name, "finish_level");
  EXPECT_EQ(sink.records[2].type, "user_property");
}

TEST_F(TrackingManagerTest, AttributionStartsWithTheDeploymentSettings) {
  struct Case {
    AdjustLogLevel level;
    bool allowSuppress;
  };
  // The two levels differ in one result: Suppress has to set allowSuppressLogLevel and Info must
  // leave it false.
  for (const Case c : {Case{AdjustLogLevel::Info, false}, Case{AdjustLogLevel::Suppress, true}}) {
    attribution.starts.clear();
    // No tracker is listed, so attribution works on its own backend without any of them.
    auto m = Manager({});
    // The two tokens differ, so the test can tell which one was taken.
    m->Adjust().androidAppToken = "android-token";
    m->Adjust().iOSAppToken = "ios-token";
    m->Adjust().environment = AdjustEnvironment::Production;
    m->Adjust().logLevel = c.level;
    m->StartAttributionManual();
    ASSERT_EQ(attribution.starts.size(), 1u);
    const AdjustConfig& config = attribution.starts[0];
    EXPECT_EQ(config.appToken, "android-token") << "every platform but iOS takes the Android token";
    EXPECT_EQ(config.environment, AdjustEnvironment::Production);
    EXPECT_EQ(config.allowSuppressLogLevel, c.allowSuppress);
    EXPECT_TRUE(config.sendInBackground);
    EXPECT_EQ(config.logLevel, c.level);
  }
  EXPECT_TRUE(Logged(LogLevel::Info, "AdjustController Start Manually"));

  // A new manager that has not started attribution: ad revenue is passed on without a start before
  // it, and with its network unchanged.
  auto m = Manager({});
  m->TrackAdRevenue({.source = "applovin_max_sdk", .revenue = 0.25, .currency = "USD", .network = "house"});
  ASSERT_EQ(attribution.revenues.size(), 1u);
  EXPECT_EQ(attribution.revenues[0].network, "house");
}

TEST_F(TrackingManagerTest, FlushAndTheEndWriteOutTheRecords) {
  auto m = Manager({TrackerType::Firebase});
  m->Flush();
  EXPECT_EQ(sink.flushes, 1);
  // The manager's end flushes once more, so the count goes from 1 to 2. The sink can still be read
  // because its pointer never owned it.
  m.reset();
  EXPECT_EQ(sink.flushes, 2);
}

TEST_F(TrackingManagerTest, TheEmptyManagerOnlyLogs) {
  // Built without backends, so each call below has to cope with there being none. It is given no
  // engine either, yet its line is found in the log of the fixture's engine.
  TrackingManager m;
  m.Init();
  m.LogEvent("enter_game");
  m.StartAttributionManual();
  m.Flush();
  EXPECT_TRUE(Logged(LogLevel::Info, "Tracking event enter_game"));
  EXPECT_TRUE(m.Trackers().empty());
  EXPECT_EQ(Errors(), 0u);
}

}  // namespace
