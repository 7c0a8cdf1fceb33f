#pragma once
// Where the trackers' services put what they would send: one record per call, in call order.
//
// Contract: main thread only; never throws. `tracker` names the service ("firebase",
// "facebook"), `type` the kind of record ("event", "user_property"). Flush writes out what is
// kept and sends it on; a sink may keep records in memory until then.
#include <string_view>

#include "services/tracking/param_value.h"

namespace Kestrel::Tracking {

class IAnalyticsSink {
 public:
  virtual ~IAnalyticsSink() = default;
  virtual void Record(std::string_view tracker, std::string_view type, std::string_view name, const Params& params) = 0;
  virtual void Flush() = 0;
};

}  // namespace Kestrel::Tracking
