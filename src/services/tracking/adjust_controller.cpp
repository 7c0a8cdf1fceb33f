#include "services/tracking/adjust_controller.h"

#include "engine/log.h"

namespace Kestrel::Tracking {

const char* AdjustEnvironmentName(AdjustEnvironment environment) {
  return environment == AdjustEnvironment::Production ? "production" : "sandbox";
}

const char* AdjustLogLevelName(AdjustLogLevel level) {
  switch (level) {
    case AdjustLogLevel::Verbose:
      return "verbose";
    case AdjustLogLevel::Debug:
      return "debug";
    case AdjustLogLevel::Info:
      return "info";
    case AdjustLogLevel::Warn:
      return "warn";
    case AdjustLogLevel::Error:
      return "error";
    case AdjustLogLevel::Assert:
      return "assert";
    case AdjustLogLevel::Suppress:
      return "suppress";
  }
  return "info";
}

void AdjustController::StartManual() {
  engine::Log::Info("tracking", "AdjustController Start Manually");
  AdjustConfig config;
  config.appToken = androidAppToken;
  config.environment = environment;
  config.allowSuppressLogLevel = logLevel == AdjustLogLevel::Suppress;
  config.sendInBackground = true;
  config.logLevel = logLevel;
  if (sdk_) sdk_->Start(config);
}

void AdjustController::TrackAdRevenue(const AdRevenue& revenue) {
  if (sdk_) sdk_->TrackAdRevenue(revenue);
}

}  // namespace Kestrel::Tracking
