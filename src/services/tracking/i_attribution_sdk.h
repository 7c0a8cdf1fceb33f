#pragma once
// The attribution SDK (Adjust): started once with its configuration, then told about ad revenue.
//
// Contract: main thread only; never throws. Revenue reported before Start is the SDK's to keep.
#include <string>

#include "services/tracking/i_tracking.h"

namespace Kestrel::Tracking {

enum class AdjustEnvironment { Sandbox, Production };
enum class AdjustLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

const char* AdjustEnvironmentName(AdjustEnvironment environment);
const char* AdjustLogLevelName(AdjustLogLevel level);

struct AdjustConfig {
  std::string appToken;
  AdjustEnvironment environment = AdjustEnvironment::Sandbox;
  bool allowSuppressLogLevel = false;
  bool sendInBackground = false;
  AdjustLogLevel logLevel = AdjustLogLevel::Info;
};

class IAttributionSdk {
 public:
  virtual ~IAttributionSdk() = default;
  virtual void Start(const AdjustConfig& config) = 0;
  virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
};

}  // namespace Kestrel::Tracking
