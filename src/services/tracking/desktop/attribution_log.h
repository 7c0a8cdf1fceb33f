#pragma once
// The desktop's attribution SDK: its start and each ad revenue become attribution records in the
// JSON-lines folder (attribution.jsonl). Nothing is sent anywhere.
#include "services/tracking/desktop/json_lines_tracker.h"
#include "services/tracking/i_attribution_sdk.h"

namespace Kestrel::Tracking {

class AttributionLog final : public IAttributionSdk {
 public:
  explicit AttributionLog(JsonLinesTracker& lines) : lines_(lines) {}

  // "start" with the app token, environment, log level and the two options.
  void Start(const AdjustConfig& config) override;
  // "ad_revenue" with source, revenue, currency, network, unit and placement.
  void TrackAdRevenue(const AdRevenue& revenue) override;

 private:
  JsonLinesTracker& lines_;
};

}  // namespace Kestrel::Tracking
