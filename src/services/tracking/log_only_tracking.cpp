/*
 * Turns tracking calls into info lines under one shared category. It keeps no state between calls,
 * so none depends on an earlier one, and ad revenue and Flush fall to the empty defaults of
 * ITracking.
 */
#include "services/tracking/log_only_tracking.h"

#include "engine/log.h"

namespace Kestrel::Tracking {

namespace {
constexpr std::string_view CATEGORY = "tracking";
}

void LogOnlyTracking::InitGameAnalytics() { engine::Log::Info(CATEGORY, "Tracking: analytics SDK started (log only)"); }

void LogOnlyTracking::Init() { engine::Log::Info(CATEGORY, "Tracking: tracking manager started (log only)"); }

void LogOnlyTracking::StartAttributionManual() { engine::Log::Info(CATEGORY, "Tracking: attribution started (log only)"); }

// The views become strings first because a literal and a view cannot be joined with +.
void LogOnlyTracking::SetUserProperty(std::string_view name, std::string_view value) {
  engine::Log::Info(CATEGORY, "Tracking user property " + std::string(name) + " = " + std::string(value));
}

void LogOnlyTracking::LogEvent(std::string_view name, const Params& params) {
  std::string line = "Tracking event " + std::string(name);
  for (const auto& [key, value] : params) line += " " + key + "=" + value;
  engine::Log::Info(CATEGORY, line);
}

}  // namespace Kestrel::Tracking
