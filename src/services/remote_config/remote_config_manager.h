#pragma once
// Typed remote values (bool, int, string) by key. Every key is declared with its type and default
// in `remoteConfigData`; the getters answer from the defaults at once and, after a successful
// fetch, from the fetched values. When the launch's fetch has ended, successfully or not, and
// also when no fetch is made, RemoteConfigFetched is raised exactly once, on the main thread and
// never before the frame after the one Initialize() ran in.
//
// Fetching is on when the data asks for it (`isGetRemoteConfig`) and an http or https address
// is configured; with no address, or an address that is refused, the game runs on the defaults.
//
//   auto* rc = RemoteConfigManager::Instance();
//   rc->remoteConfigData = *RemoteConfigData::LoadFromFile(assets / RemoteConfigData::ASSET_PATH, error);
//   EventManager::Instance().AddListener(this, &GameBootstrap::OnRemoteConfigFetched);
//   rc->Initialize(settings);
#include <cstdint>
#include <memory>
#include <string>

#include "core/events/singleton.h"
#include "core/events/singleton_attribute.h"
#include "services/remote_config/i_remote_config.h"
#include "services/remote_config/remote_config_data.h"
#include "services/remote_config/remote_config_fetched.h"
#include "services/remote_config/remote_fetch_options.h"

namespace engine {
class Resources;
class Settings;
}  // namespace engine

namespace Kestrel::RemoteConfig {

class RemoteConfigManager : public Kestrel::Core::Runtime::Singleton<RemoteConfigManager> {
 public:
  static constexpr Kestrel::Core::Runtime::SingletonAttribute SINGLETON_ATTRIBUTE{"RemoteConfigManager", true};

  // Registers the resource template the singleton is created from (an object with the component).
  static void RegisterTemplate(engine::Resources& resources);

  ~RemoteConfigManager() override;

  // Run Initialize() from the init hook (with the data and options already in place).
  bool autoInit = false;
  RemoteConfigData remoteConfigData;
  RemoteFetchOptions fetchOptions;

  void Init() override;

  // Loads the defaults and starts the fetch (or, with fetching off, schedules the unsuccessful
  // RemoteConfigFetched for the next frame). Only the first call does anything.
  void Initialize();
  // The same with the address and time-out taken from the settings.
  void Initialize(const engine::Settings& settings);

  // A missing key logs "REMOTE CONFIG : cannot find parameter : <key>" and yields 0, false or "";
  // a key read with the getter of another type logs an error and yields the same.
  int GetInt(const std::string& key) const;
  bool GetBool(const std::string& key) const;
  std::string GetString(const std::string& key) const;

  // The service's current value, logged as "<color=cyan>key = value</color>"; meant for after a
  // successful fetch (without a service they answer like the plain getters).
  int GetAndTrackInt(const std::string& key);
  bool GetAndTrackBool(const std::string& key);
  std::string GetAndTrackString(const std::string& key);

  // Called by the service when the fetch has ended; a second report is ignored.
  void OnRemoteConfigFetched(bool isSuccess);

  RemoteFetchStatus FetchStatus() const { return fetchStatus_; }
  IRemoteConfig* RemoteConfigModule() const { return remoteConfigModule.get(); }

  // Whether this launch's fetch got an answer from the configured host (any answer, an error
  // status too). False before the fetch ends, when fetching is off and when the host could not
  // be reached: what start-up reports as "start_with_internet".
  bool IsInternetReachable() const;

 private:
  template <class T>
  const T* Lookup(const std::string& key, const char* typeName) const;
  void RaiseFetched(bool isSuccess);

  RemoteFetchStatus fetchStatus_ = RemoteFetchStatus::NotFetch;
  RemoteConfigFetched remoteConfigFetched;
  std::unique_ptr<IRemoteConfig> remoteConfigModule;
  bool initializeCalled_ = false;
  bool fetchedRaised_ = false;
  std::uint64_t deferredHook_ = 0;
};

}  // namespace Kestrel::RemoteConfig
