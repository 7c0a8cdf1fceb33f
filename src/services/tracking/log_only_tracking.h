#pragma once
// Stands in until the real tracking layer lands: writes each call as an info line in the
// "tracking" category and sends nothing anywhere. Lines written after start-up has filtered the
// log are dropped with the rest of the info lines.
#include "services/tracking/i_tracking.h"

namespace Kestrel::Tracking {

class LogOnlyTracking final : public ITracking {
 public:
  void InitGameAnalytics() override;
  void Init() override;
  void StartAttributionManual() override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  // "Tracking event start_with_internet value=True"
  void LogEvent(std::string_view name, const Params& params = {}) override;
};

}  // namespace Kestrel::Tracking
