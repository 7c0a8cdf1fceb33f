#pragma once
// The process-wide registry of tuning assets and player profiles, kept across scene loads.
//
// Promises:
// - GetData<T>() / GetProfile<T>() find the registered object of exactly type T (an asset added as
//   a subtype is not found under its base type), or give null.
// - InitData registers `datas` in list order, the first asset of a type winning, then chooses the
//   data variants (SetDataByConfig). InitProfiles loads every entry of `profiles` (a second one of
//   a type too) and registers the first of each type.
// - SetRemoteConfig copies every remote value the remote configuration manager holds into the
//   tuning assets of `remoteConfigGetters`, key by key through the key bindings of the data side.
//   A value an asset refuses (wrong type, out of range) is logged for its key and the field keeps
//   its value; a key the manager does not know is logged and writes nothing.
// - SaveProfileData saves every profile in list order, then flushes the store once.
// - Profiles are saved on pause and quit and every AUTOSAVE_INTERVAL_SECONDS of real play time, all
//   only while isInitialized && isInGameplay (before that nothing has been loaded that could be
//   saved, and saving unloaded profiles would overwrite the stored ones with defaults).
// - A resume in play starts a new session of the PlayerProfile and runs the ShopProfile's daily and
//   weekly resets, then cancels the reminders.
// - The global ProcessManager advances every frame by the scaled frame time.
//
// Ad events, heard from the first frame until destruction (game_manager_ads.cpp): a full-screen
// ad starting sends "interstitial_watched", "reward_watched" or "openapp_ads_watched"; a rewarded
// video closing adds one to the watched-ads count; each impression's revenue sends
// "ad_impression".
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/events/singleton.h"
#include "core/events/singleton_attribute.h"
#include "core/process/process_manager.h"
#include "data/data_collection.h"
#include "data/remote_config_keys.h"
#include "profiles/profile.h"

class GameDataSet;

namespace Kestrel::Ads {
class AdsStartEvent;
class AdsCloseEvent;
class AdsRevPaidEvent;
}  // namespace Kestrel::Ads

namespace engine {
class Resources;
}

// A tuning asset that takes remote values: its type name as the key bindings name it and how to
// write one value into it (false, with the error logged, when it refuses the value).
struct RemoteConfigTarget {
  std::string_view asset;
  std::function<bool(std::string_view key, const RemoteValue& value)> setRemoteValue;

  // For asset types with TYPE_NAME and SetRemoteValue(key, value).
  template <class T>
  static RemoteConfigTarget Of(std::shared_ptr<T> asset) {
    return {T::TYPE_NAME, [asset](std::string_view key, const RemoteValue& value) {
              return asset->SetRemoteValue(key, value);
            }};
  }
};

class GameManager : public Kestrel::Core::Runtime::Singleton<GameManager> {
 public:
  static constexpr Kestrel::Core::Runtime::SingletonAttribute SINGLETON_ATTRIBUTE{"GameManager", true};
  static constexpr std::size_t DICTIONARY_CAPACITY = 10;
  static constexpr double AUTOSAVE_INTERVAL_SECONDS = 60;

  // One data asset of `datas`, under the type it was added as.
  struct DataEntry {
    std::type_index type;
    std::string_view typeName;
    std::shared_ptr<void> asset;
  };

  static void RegisterTemplate(engine::Resources& resources);

  GameManager();
  ~GameManager() override;

  bool getDataByConfig = false;
  DataCollection dataCollection;
  std::vector<DataEntry> datas;
  std::vector<std::shared_ptr<IProfile>> profiles;
  std::vector<RemoteConfigTarget> remoteConfigGetters;
  bool isInGameplay = false;
  bool isInitialized = false;

  template <class T>
  void AddData(std::shared_ptr<T> asset) {
    datas.push_back({std::type_index(typeid(T)), T::TYPE_NAME, std::move(asset)});
  }
  // Lists every asset of the set, takes its variants and GameConfig as remote target, and turns
  // variant selection on.
  void UseDataSet(const std::shared_ptr<GameDataSet>& set);

  template <class T>
  std::shared_ptr<T> GetData() const {
    auto it = dataDictionary.find(std::type_index(typeid(T)));
    return it == dataDictionary.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }
  template <class T>
  std::shared_ptr<T> GetProfile() const {
    auto it = profileDictionary.find(std::type_index(typeid(T)));
    return it == profileDictionary.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
  }

  // InitData, InitProfiles, then isInitialized.
  void Initialize();
  void InitData();
  void InitProfiles();
  void SetRemoteConfig();
  void SetDataByConfig();
  // Registers the index-th variant of T; with no variant list the registration stays as it was.
  template <class T>
  void SetSingleDataByConfig(int index) {
    if (auto asset = dataCollection.GetData<T>(index)) dataDictionary[std::type_index(typeid(T))] = std::move(asset);
  }

  // False when the store could not be written (logged); the profiles' values stay in the store's
  // memory and the next save retries them.
  bool SaveProfileData();

  Kestrel::Core::Runtime::ProcessManager& ProcessManager() { return *processManager_; }

  // The app went to the background (true) or came back (false).
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void AddAdListeners();
  void RemoveAdListeners();
  void OnAdsStart(Kestrel::Ads::AdsStartEvent& e);
  void OnAdsClose(Kestrel::Ads::AdsCloseEvent& e);
  void OnAdsRevPaid(Kestrel::Ads::AdsRevPaidEvent& e);

  bool InPlay() const { return isInitialized && isInGameplay; }

  std::unordered_map<std::type_index, std::shared_ptr<void>> dataDictionary;
  std::unordered_map<std::type_index, std::shared_ptr<IProfile>> profileDictionary;
  std::unique_ptr<Kestrel::Core::Runtime::ProcessManager> processManager_;
  // Real seconds of play since the last save; the realtime of the previous frame in play, or < 0.
  double playSinceSave_ = 0;
  double lastPlayRealtime_ = -1;
};
