#include "services/tracking/desktop/create_tracking.h"

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "services/remote_config/desktop/http_get.h"
#include "services/tracking/desktop/attribution_log.h"
#include "services/tracking/desktop/facebook_app_events.h"
#include "services/tracking/desktop/http_batch_tracker.h"
#include "services/tracking/desktop/json_lines_tracker.h"
#include "services/tracking/tracking_manager.h"

namespace Kestrel::Tracking {

namespace {

constexpr std::string_view LOG = "tracking";

std::vector<TrackerType> TrackerTypesFrom(const engine::Settings& settings) {
  const std::vector<TrackerType> all = {TrackerType::Firebase, TrackerType::Facebook, TrackerType::GameAnalytic};
  const nlohmann::json& values = settings.Values();
  const auto analytics = values.find("analytics");
  if (analytics == values.end() || !analytics->is_object() || !analytics->contains("trackers")) return all;
  const nlohmann::json& names = (*analytics)["trackers"];
  if (!names.is_array()) {
    engine::Log::Warning(LOG, "Analytics: analytics.trackers must be a list of names; every tracker is used");
    return all;
  }
  std::vector<TrackerType> types;
  for (const nlohmann::json& name : names) {
    const std::string text = name.is_string() ? name.get<std::string>() : name.dump();
    if (text == "firebase") {
      types.push_back(TrackerType::Firebase);
    } else if (text == "facebook") {
      types.push_back(TrackerType::Facebook);
    } else if (text == "game_analytics") {
      types.push_back(TrackerType::GameAnalytic);
    } else {
      engine::Log::Warning(LOG, "Analytics: unknown tracker " + text + " in analytics.trackers, skipped");
    }
  }
  return types;
}

std::chrono::milliseconds SecondsSetting(const engine::Settings& settings, const std::string& key, double fallback,
                                         double max) {
  double seconds = settings.GetNumber(key, fallback);
  if (!std::isfinite(seconds) || seconds < 1 || seconds > max) {
    engine::Log::Warning(LOG, "Analytics: " + key + " must be from 1 to " + std::to_string(static_cast<int>(max)) +
                                  " seconds; " + std::to_string(static_cast<int>(fallback)) + " is used");
    seconds = fallback;
  }
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

void ConfigureAdjust(AdjustController& adjust, const engine::Settings& settings) {
  adjust.androidAppToken = settings.GetString("analytics.attribution.app_token");
  const std::string environment = settings.GetString("analytics.attribution.environment", "sandbox");
  if (environment == "production") {
    adjust.environment = AdjustEnvironment::Production;
  } else if (environment != "sandbox") {
    engine::Log::Warning(
        LOG, "Analytics: unknown analytics.attribution.environment \"" + environment + "\"; sandbox is used");
  }
  const std::string level = settings.GetString("analytics.attribution.log_level", "info");
  for (AdjustLogLevel candidate :
       {AdjustLogLevel::Verbose, AdjustLogLevel::Debug, AdjustLogLevel::Info, AdjustLogLevel::Warn,
        AdjustLogLevel::Error, AdjustLogLevel::Assert, AdjustLogLevel::Suppress}) {
    if (level == AdjustLogLevelName(candidate)) {
      adjust.logLevel = candidate;
      return;
    }
  }
  engine::Log::Warning(LOG, "Analytics: unknown analytics.attribution.log_level \"" + level + "\"; info is used");
}

}  // namespace

std::unique_ptr<ITracking> CreateTracking(const engine::Settings& settings, const std::filesystem::path& dataDir,
                                          engine::Engine& eng) {
  const std::filesystem::path dir = engine::AnalyticsDirIn(dataDir);
  auto lines = std::make_shared<JsonLinesTracker>(
      JsonLinesOptions{.dir = dir, .now = [&eng] { return eng.GetClock().DeviceNow(); }});
  const bool collect = settings.GetBool("analytics.collect", true);

  std::string where;
  if (const std::string url = settings.GetString("analytics.http.url"); !url.empty()) {
    std::string reason;
    if (!RemoteConfig::IsFetchableUrl(url, reason)) {
      engine::Log::Error(LOG, "Analytics: analytics.http.url cannot be used (" + reason + "); nothing is sent");
    } else {
      HttpBatchOptions http;
      http.url = url;
      http.outboxDir = dir / "outbox";
      http.interval = SecondsSetting(settings, "analytics.http.interval_seconds", 30, 3600);
      http.timeout = SecondsSetting(settings, "analytics.http.timeout_seconds", 10, 120);
      lines->ForwardTo(std::make_shared<HttpBatchTracker>(std::move(http)));
      where = ", sent to " + RemoteConfig::UrlForLog(url);
    }
  }

  TrackingBackends backends;
  backends.analytics = lines;
  backends.facebook = std::make_shared<FacebookAppEvents>(*lines);
  backends.attribution = std::make_shared<AttributionLog>(*lines);
  auto manager = std::make_unique<TrackingManager>(eng, TrackerTypesFrom(settings), std::move(backends));
  ConfigureAdjust(manager->Adjust(), settings);
  if (!collect) manager->SetEnableUserDataCollected(false);
  engine::Log::Info(LOG, collect ? "Tracking: analytics recorded in " + dir.string() + where
                                 : std::string("Tracking: analytics collection is off, nothing is recorded"));
  return manager;
}

}  // namespace Kestrel::Tracking
