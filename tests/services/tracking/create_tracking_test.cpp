// The game's tracking as the settings describe it: which trackers, consent, attribution, and
// what a bad value does.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/settings.h"
#include "services/tracking/desktop/create_tracking.h"
#include "services/tracking/facebook_tracker.h"
#include "services/tracking/tracking_fixture.h"
#include "services/tracking/tracking_manager.h"

namespace {

using namespace tracking_test;
using engine::LogLevel;
namespace fs = std::filesystem;

class CreateTrackingTest : public TrackingTest {
 protected:
  std::unique_ptr<ITracking> Create(nlohmann::json analytics) {
    return CreateTracking(engine::Settings::FromJson({{"analytics", std::move(analytics)}}), scratch.Path(), eng);
  }
  static TrackingManager& Manager(ITracking& t) { return dynamic_cast<TrackingManager&>(t); }

  ScratchDir scratch{"create-tracking"};
};

TEST_F(CreateTrackingTest, TheSettingsChooseTrackersConsentAndAttribution) {
  auto tracking =
      Create({{"collect", false},
              {"trackers", {"facebook", "crashlytics", "game_analytics"}},
              {"attribution", {{"app_token", "abc"}, {"environment", "production"}, {"log_level", "suppress"}}}});
  TrackingManager& m = Manager(*tracking);
  m.Init();
  ASSERT_EQ(m.Trackers().size(), 2u);
  EXPECT_NE(dynamic_cast<FacebookTracker*>(m.Trackers()[0].get()), nullptr);
  EXPECT_TRUE(Logged(LogLevel::Warning, "unknown tracker crashlytics in analytics.trackers"));
  EXPECT_FALSE(m.CanCollectUserData());
  EXPECT_EQ(m.Adjust().androidAppToken, "abc");
  EXPECT_EQ(m.Adjust().environment, AdjustEnvironment::Production);
  EXPECT_EQ(m.Adjust().logLevel, AdjustLogLevel::Suppress);

  m.LogEvent("enter_game");
  m.StartAttributionManual();
  tracking.reset();
  EXPECT_FALSE(fs::exists(scratch.Path() / "analytics")) << "no consent, nothing written";
}

TEST_F(CreateTrackingTest, BadValuesAreNamedAndTheirDefaultsUsed) {
  struct Case {
    nlohmann::json analytics;
    LogLevel level;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {{{"trackers", "firebase"}}, LogLevel::Warning, "analytics.trackers must be a list"},
      {{{"http", {{"url", "ftp://example.org/in"}}}}, LogLevel::Error, "analytics.http.url cannot be used"},
      {{{"http", {{"url", "http://127.0.0.1:9/in"}, {"interval_seconds", 0}}}},
       LogLevel::Warning,
       "analytics.http.interval_seconds must be from 1 to 3600 seconds; 30 is used"},
      {{{"http", {{"url", "http://127.0.0.1:9/in"}, {"timeout_seconds", 1e9}}}},
       LogLevel::Warning,
       "analytics.http.timeout_seconds must be from 1 to 120 seconds; 10 is used"},
      {{{"attribution", {{"environment", "staging"}}}}, LogLevel::Warning, "environment \"staging\"; sandbox is used"},
      {{{"attribution", {{"log_level", "loud"}}}}, LogLevel::Warning, "log_level \"loud\"; info is used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    eng.GetLog().ClearRecords();
    auto tracking = Create(c.analytics);
    EXPECT_TRUE(Logged(c.level, c.logged));
    // The record is written whatever was wrong.
    tracking->Init();
    tracking->LogEvent("enter_game");
    tracking->Flush();
    bool written = false;
    for (const auto& entry : fs::directory_iterator(scratch.Path() / "analytics")) {
      written = written || entry.path().filename().string().starts_with("events-");
    }
    EXPECT_TRUE(written);
  }
}

}  // namespace
