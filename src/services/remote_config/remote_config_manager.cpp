/*
 * Holds the declared keys' values and decides at start-up whether they come from the defaults
 * alone or from a fetch as well. Initialize() loads the defaults, then either starts an
 * HttpRemoteConfig service, which reports back through OnRemoteConfigFetched(), or adds a one-shot
 * frame hook. Both paths end in RaiseFetched(), whose flag makes later reports fall away. The
 * plain getters read the data's dictionary through Lookup(), while the GetAndTrack ones ask the
 * service; a successful report uses the latter to copy fetched values into that dictionary.
 */
#include "services/remote_config/remote_config_manager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/settings.h"
#include "services/remote_config/desktop/http_get.h"
#include "services/remote_config/desktop/http_remote_config.h"
#include "services/remote_config/remote_config_parsing.h"

namespace Kestrel::RemoteConfig {

void RemoteConfigManager::RegisterTemplate(engine::Resources& resources) {
  resources.Register(std::string(SINGLETON_ATTRIBUTE.Name()),
                     [](engine::GameObject& go) { go.AddComponent<RemoteConfigManager>(); });
}

RemoteConfigManager::~RemoteConfigManager() {
  // The hook's lambda captures this, so it must not outlive the object. Zero means that no hook is
  // pending.
  if (deferredHook_) GetEngine().RemoveFrameHook(deferredHook_);
  // The service goes first: its worker may still be running and must be stopped while we exist.
  remoteConfigModule.reset();
}

void RemoteConfigManager::Init() {
  if (autoInit) Initialize();
}

void RemoteConfigManager::Initialize(const engine::Settings& settings) {
  fetchOptions = RemoteFetchOptions::FromSettings(settings);
  Initialize();
}

void RemoteConfigManager::Initialize() {
  if (initializeCalled_) {
    engine::Log::Warning("REMOTE CONFIG : already initialised, ignoring the second call");
    return;
  }
  initializeCalled_ = true;
  remoteConfigData.SetDefaultValue();

  bool fetch = remoteConfigData.isGetRemoteConfig;
  if (fetch && fetchOptions.url.empty()) {
    engine::Log::Info("REMOTE CONFIG : no address configured, running on the defaults");
    fetch = false;
  } else if (std::string reason; fetch && !IsFetchableUrl(fetchOptions.url, reason)) {
    engine::Log::Error("REMOTE CONFIG : refusing the address " + UrlForLog(fetchOptions.url) + " (" + reason +
                       "), running on the defaults");
    fetch = false;
  }

  if (fetch) {
    // Status and service are both in place before Init(), so a report made from within Init()
    // would find the service, and its FetchFinish would not be overwritten.
    fetchStatus_ = RemoteFetchStatus::Fetching;
    remoteConfigModule = std::make_unique<HttpRemoteConfig>(*this, fetchOptions);
    remoteConfigModule->Init();
    return;
  }
  fetchStatus_ = RemoteFetchStatus::FetchFinish;
  // On the next frame, so that a caller that subscribes right after Initialize() still hears it.
  engine::Engine& eng = GetEngine();
  // The hook may still run in the current frame, so the frame number is kept: after a call on
  // frame 10 the hook returns at 10 and raises at 11.
  const std::int64_t calledOn = eng.GetTime().FrameCount();
  deferredHook_ = eng.AddFrameHook(engine::FramePhase::Update, [this, &eng, calledOn] {
    if (eng.GetTime().FrameCount() <= calledOn) return;
    eng.RemoveFrameHook(deferredHook_);
    // Cleared so that the destructor does not remove the hook a second time.
    deferredHook_ = 0;
    RaiseFetched(false);
  });
}

// On failure only the status and the event change; the dictionary keeps the defaults.
void RemoteConfigManager::OnRemoteConfigFetched(bool isSuccess) {
  if (fetchedRaised_) {
    engine::Log::Warning("REMOTE CONFIG : the fetch was already reported, ignoring another report");
    return;
  }
  fetchStatus_ = RemoteFetchStatus::FetchFinish;
  if (isSuccess && remoteConfigModule) {
    auto& dict = remoteConfigData.RemoteConfigDict();
    for (RemoteConfigEntry& entry : remoteConfigData.RemoteConfigList()) {
      // A key the service has nothing for (an unusable default that was not fetched) stays
      // missing rather than becoming a silent zero.
      if (!remoteConfigModule->HasValue(entry.key)) continue;
      RemoteConfigValue v;
      // The declared type picks the getter, so the variant holds the alternative that Lookup() is
      // later asked for.
      switch (entry.type) {
        case RemoteConfigType::BOOL: v = GetAndTrackBool(entry.key); break;
        case RemoteConfigType::INT: v = GetAndTrackInt(entry.key); break;
        case RemoteConfigType::STRING: v = GetAndTrackString(entry.key); break;
      }
      // The text is made before v is moved into the dictionary below.
      entry.value = RemoteValueText(v);
      dict.insert_or_assign(entry.key, std::move(v));
    }
  }
  RaiseFetched(isSuccess);
}

void RemoteConfigManager::RaiseFetched(bool isSuccess) {
  // Set before Trigger(), so a report made by a listener during the event is already ignored.
  fetchedRaised_ = true;
  remoteConfigFetched.SetIsSuccess(isSuccess);
  remoteConfigFetched.Trigger();
}

// The pointer refers into the dictionary, so the getters copy the value at once. Null stands for
// both a missing key and another type: an INT key holds an int, so GetBool() gets null and answers
// false.
template <class T>
const T* RemoteConfigManager::Lookup(const std::string& key, const char* typeName) const {
  const auto& dict = remoteConfigData.RemoteConfigDict();
  auto it = dict.find(key);
  if (it == dict.end()) {
    engine::Log::Error("REMOTE CONFIG : cannot find parameter : " + key);
    return nullptr;
  }
  const T* v = std::get_if<T>(&it->second);
  if (!v) engine::Log::Error("REMOTE CONFIG : parameter " + key + " is not declared as " + typeName);
  return v;
}

int RemoteConfigManager::GetInt(const std::string& key) const {
  const int* v = Lookup<int>(key, "INT");
  return v ? *v : 0;
}

bool RemoteConfigManager::GetBool(const std::string& key) const {
  const bool* v = Lookup<bool>(key, "BOOL");
  return v ? *v : false;
}

std::string RemoteConfigManager::GetString(const std::string& key) const {
  const std::string* v = Lookup<std::string>(key, "STRING");
  return v ? *v : std::string{};
}

// Asks the service and not the dictionary, which lets OnRemoteConfigFetched() fill the dictionary
// from it.
int RemoteConfigManager::GetAndTrackInt(const std::string& key) {
  if (!remoteConfigModule) return GetInt(key);
  const int v = remoteConfigModule->GetIntValue(key);
  engine::Log::Info("<color=cyan>" + key + " = " + std::to_string(v) + "</color>");
  return v;
}

bool RemoteConfigManager::GetAndTrackBool(const std::string& key) {
  if (!remoteConfigModule) return GetBool(key);
  const bool v = remoteConfigModule->GetBoolValue(key);
  engine::Log::Info("<color=cyan>" + key + " = " + (v ? "True" : "False") + "</color>");
  return v;
}

std::string RemoteConfigManager::GetAndTrackString(const std::string& key) {
  if (!remoteConfigModule) return GetString(key);
  std::string v = remoteConfigModule->GetStringValue(key);
  engine::Log::Info("<color=cyan>" + key + " = " + v + "</color>");
  return v;
}

bool RemoteConfigManager::IsInternetReachable() const {
  return remoteConfigModule && remoteConfigModule->IsHostReachable();
}

}  // namespace Kestrel::RemoteConfig
