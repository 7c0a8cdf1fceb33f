#pragma once
// Starts attribution by hand with the deployment's app token, environment and log level, and
// hands ad revenue to the attribution SDK. The desktop is neither iOS nor Android and takes the
// Android token, as every platform but iOS does.
#include <string>

#include "services/tracking/i_attribution_sdk.h"

namespace Kestrel::Tracking {

class AdjustController {
 public:
  // Without an SDK, StartManual only logs and revenue is dropped.
  explicit AdjustController(IAttributionSdk* sdk = nullptr) : sdk_(sdk) {}

  std::string androidAppToken;
  std::string iOSAppToken;
  AdjustEnvironment environment = AdjustEnvironment::Sandbox;
  AdjustLogLevel logLevel = AdjustLogLevel::Info;

  // Logs "AdjustController Start Manually" and starts the SDK: the token, the environment, the
  // suppress option exactly when logLevel is Suppress, sending in the background on.
  void StartManual();
  void TrackAdRevenue(const AdRevenue& revenue);

 private:
  IAttributionSdk* sdk_;
};

}  // namespace Kestrel::Tracking
