/*
 * Forwards the progression's analytics calls to the application's tracking service, looked up anew
 * on every call, so a missing service costs the caller an error line and nothing more.
 */
#include "progression/progression_analytics.h"

#include <string>

#include "app/app_services.h"
#include "engine/log.h"

namespace progression_analytics {

namespace {
// The pointer is borrowed and may be null, so callers test it before use.
Kestrel::Tracking::ITracking* Tracking(std::string_view what) {
  Kestrel::Tracking::ITracking* tracking = app::AppServices::Current().tracking.get();
  if (!tracking) engine::Log::Error("no tracking service : " + std::string(what) + " is not sent");
  return tracking;
}
}  // namespace

void LogEvent(std::string_view name, const Kestrel::Tracking::ITracking::Params& params) {
  if (auto* tracking = Tracking(name)) tracking->LogEvent(name, params);
}

void SetUserProperty(std::string_view name, std::string_view value) {
  if (auto* tracking = Tracking(name)) tracking->SetUserProperty(name, value);
}

void RewardCompleted(std::string_view adPosition) {
  LogEvent("reward_completed", {{"ad_position", std::string(adPosition)}});
}

}  // namespace progression_analytics
