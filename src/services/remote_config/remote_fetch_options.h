#pragma once
// Where and how the launch's fetch asks: the settings keys "remote_config.url" (empty: no fetch)
// and "remote_config.timeout_seconds" (connect and whole transfer, default 4).
#include <cstddef>
#include <string>

namespace engine {
class Settings;
}

namespace Kestrel::RemoteConfig {

struct RemoteFetchOptions {
  static constexpr double DEFAULT_TIMEOUT_SECONDS = 4;
  static constexpr double MAX_TIMEOUT_SECONDS = 60;
  static constexpr std::size_t DEFAULT_MAX_BODY_BYTES = 1 << 20;

  std::string url;
  double timeoutSeconds = DEFAULT_TIMEOUT_SECONDS;
  std::size_t maxBodyBytes = DEFAULT_MAX_BODY_BYTES;

  // Reads the two settings; a value of the wrong kind or a time-out that is not a positive number
  // of seconds up to MAX_TIMEOUT_SECONDS logs a warning and keeps the default.
  static RemoteFetchOptions FromSettings(const engine::Settings& settings);
};

}  // namespace Kestrel::RemoteConfig
