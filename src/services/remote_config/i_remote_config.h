#pragma once
// The remote configuration service behind RemoteConfigManager.
//
// Contract:
// - Init() starts the service; it ends, on the main thread and never inside Init(), with exactly
//   one call of RemoteConfigManager::OnRemoteConfigFetched(isSuccess).
// - The typed reads answer a declared key with its fetched value when the fetch delivered a valid
//   one, else with its default. A key the service has no value of that type for logs
//   "REMOTE CONFIG : cannot find parameter : <key>" and yields 0, "" or false.
// - HasValue tells whether such a value exists, so the manager never replaces a missing default
//   by a made-up zero.
// Main thread only.
#include <string>

namespace Kestrel::RemoteConfig {

class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;

  virtual void Init() = 0;
  virtual int GetIntValue(const std::string& key) = 0;
  virtual std::string GetStringValue(const std::string& key) = 0;
  virtual bool GetBoolValue(const std::string& key) = 0;

  virtual bool HasValue(const std::string& key) const = 0;
  // Whether the last fetch got an answer from the service's host (any answer, an error status too).
  virtual bool IsHostReachable() const = 0;
};

}  // namespace Kestrel::RemoteConfig
