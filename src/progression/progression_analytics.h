#pragma once
// The analytics calls of the progression features, through the application's tracking service.
// Without a tracking service the call is logged as an error and dropped.
#include <string_view>

#include "services/tracking/i_tracking.h"

namespace progression_analytics {

void LogEvent(std::string_view name, const Kestrel::Tracking::ITracking::Params& params);
void SetUserProperty(std::string_view name, std::string_view value);
// "reward_completed" with "ad_position" = adPosition.
void RewardCompleted(std::string_view adPosition);

}  // namespace progression_analytics
