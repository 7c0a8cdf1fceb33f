#pragma once
// The remote configuration service over HTTP(S): one GET of a JSON object of key -> value from
// the configured address, on a worker thread, with the result handed back to the main thread by
// an Update frame hook, so the manager and the game only ever see it there.
//
// Fetched values are checked against the declared type of their key: INT takes a JSON integer
// within 32 bits, BOOL a JSON true/false, STRING a JSON string. Texts such as "42", "true" or
// "1" are not accepted for INT or BOOL (the service sends typed JSON, and a text there means the
// document was authored wrongly). A value of the wrong type is logged as an error and its key
// keeps its default while the other keys take their fetched values; undeclared keys are ignored
// with a debug line. A body that is not a JSON object, an HTTP error status, a time-out or a
// body over the size cap make the whole fetch fail (all defaults kept).
//
// Destroying the service with a transfer in flight cancels it; the worker only touches a state
// object it shares, so it can never reach the engine, and it is joined when it stops promptly
// or else left to finish on its own.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include "services/remote_config/i_remote_config.h"
#include "services/remote_config/remote_config_entry.h"
#include "services/remote_config/remote_fetch_options.h"

namespace engine {
class Engine;
}

namespace Kestrel::RemoteConfig {

class RemoteConfigManager;
struct HttpGetResult;

class HttpRemoteConfig final : public IRemoteConfig {
 public:
  // `options.url` must pass IsFetchableUrl (the manager checks it before creating the service).
  HttpRemoteConfig(RemoteConfigManager& manager, RemoteFetchOptions options);
  ~HttpRemoteConfig() override;
  HttpRemoteConfig(const HttpRemoteConfig&) = delete;
  HttpRemoteConfig& operator=(const HttpRemoteConfig&) = delete;

  // Takes the declared keys and their defaults from the manager's data, then fetches.
  void Init() override;
  int GetIntValue(const std::string& key) override;
  std::string GetStringValue(const std::string& key) override;
  bool GetBoolValue(const std::string& key) override;
  bool HasValue(const std::string& key) const override;
  bool IsHostReachable() const override { return hostReached_; }

  bool IsInitialized() const { return isInitialized; }
  bool IsFetchInFlight() const { return state_ != nullptr; }

 private:
  struct FetchState;

  void Fetch();
  void Poll();
  void Finish(const HttpGetResult& result);
  // Applies a fetched object; false when the body is not one.
  bool Apply(const std::string& body);
  const RemoteConfigValue* Find(const std::string& key) const;

  RemoteConfigManager* remoteConfigManager;
  RemoteFetchOptions options_;
  bool isInitialized = false;
  bool hostReached_ = false;
  std::unordered_map<std::string, RemoteConfigType> declared_;
  std::unordered_map<std::string, RemoteConfigValue> values_;
  std::shared_ptr<FetchState> state_;
  std::thread worker_;
  engine::Engine* engine_ = nullptr;
  std::uint64_t pollHook_ = 0;
  std::int64_t startFrame_ = 0;
};

}  // namespace Kestrel::RemoteConfig
