#include "services/tracking/desktop/attribution_log.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace Kestrel::Tracking {

void AttributionLog::Start(const AdjustConfig& config) {
  nlohmann::ordered_json params;
  params["app_token"] = config.appToken;
  params["environment"] = AdjustEnvironmentName(config.environment);
  params["log_level"] = AdjustLogLevelName(config.logLevel);
  params["allow_suppress_log_level"] = config.allowSuppressLogLevel;
  params["send_in_background"] = config.sendInBackground;
  lines_.RecordAttribution("start", params);
}

void AttributionLog::TrackAdRevenue(const AdRevenue& revenue) {
  nlohmann::ordered_json params;
  params["source"] = revenue.source;
  params["revenue"] = std::isfinite(revenue.revenue) ? nlohmann::ordered_json(revenue.revenue) : nullptr;
  params["currency"] = revenue.currency;
  params["network"] = revenue.network;
  params["unit"] = revenue.unit;
  params["placement"] = revenue.placement;
  lines_.RecordAttribution("ad_revenue", params);
}

}  // namespace Kestrel::Tracking
