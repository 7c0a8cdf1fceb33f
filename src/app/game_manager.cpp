/*
 * Keeps the game's data assets and the player's profiles, registers them by type and saves the
 * profiles. The calls build on each other: UseDataSet supplies the assets, SetRemoteConfig
 * overwrites values inside them, and Initialize then builds the dictionaries and loads the
 * profiles. Pausing, quitting and the autosave in Update all save through SaveProfileData, and all
 * three do so only while InPlay() holds.
 */
#include "app/game_manager.h"

#include <string>
#include <variant>

#include "app/app_services.h"
#include "data/bonus_order_data.h"
#include "data/boosters_base_data.h"
#include "data/enemy_data.h"
#include "data/game_config.h"
#include "data/game_data_set.h"
#include "data/idle_reward_data.h"
#include "data/pet_data.h"
#include "data/player_level_bonus_data.h"
#include "data/player_level_data.h"
#include "data/slot_equip_data.h"
#include "data/stage_database.h"
#include "data/train_head_data.h"
#include "data/upgrade_data.h"
#include "data/wagon_data.h"
#include "data/weapon_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "profiles/player_prefs.h"
#include "profiles/player_profile.h"
#include "profiles/shop_profile.h"
#include "services/remote_config/remote_config_manager.h"

namespace {

// An asset the set lacks is passed over without a message; for GameConfig, SetDataByConfig reports
// the gap later.
template <class T>
void AddIfPresent(GameManager& manager, const GameDataSet& set) {
  if (auto asset = set.Get<T>()) manager.AddData(std::move(asset));
}

// The keys of one asset in the order it reads them.
std::vector<std::string_view> KeysOf(std::string_view asset) {
  // GameConfig brings its own key order; for other assets the order of the binding table is kept.
  // An asset without bindings gets an empty list, so SetRemoteConfig writes nothing to it.
  if (asset == GameConfig::TYPE_NAME) {
    const auto order = GameConfigRemoteKeyOrder();
    return {order.begin(), order.end()};
  }
  std::vector<std::string_view> keys;
  for (const RemoteKeyBinding& b : RemoteKeyBindings()) {
    if (b.asset == asset) keys.push_back(b.key);
  }
  return keys;
}

}  // namespace

void GameManager::RegisterTemplate(engine::Resources& resources) {
  resources.Register(std::string(SINGLETON_ATTRIBUTE.Name()),
                     [](engine::GameObject& go) { go.AddComponent<GameManager>(); });
}

GameManager::GameManager() : processManager_(std::make_unique<Kestrel::Core::Runtime::ProcessManager>()) {
  dataDictionary.reserve(DICTIONARY_CAPACITY);
  profileDictionary.reserve(DICTIONARY_CAPACITY);
}

GameManager::~GameManager() = default;

// A null set is logged and leaves everything as it was, including getDataByConfig.
void GameManager::UseDataSet(const std::shared_ptr<GameDataSet>& set) {
  if (!set) {
    engine::Log::Error("GameManager: no data set to use");
    return;
  }
  AddIfPresent<GameConfig>(*this, *set);
  AddIfPresent<StageDatabase>(*this, *set);
  AddIfPresent<EnemyData>(*this, *set);
  AddIfPresent<WagonData>(*this, *set);
  AddIfPresent<UpgradeData>(*this, *set);
  AddIfPresent<PlayerLevelData>(*this, *set);
  AddIfPresent<PlayerLevelBonusData>(*this, *set);
  AddIfPresent<BoostersBaseData>(*this, *set);
  AddIfPresent<IdleRewardData>(*this, *set);
  AddIfPresent<WeaponData>(*this, *set);
  AddIfPresent<PetData>(*this, *set);
  AddIfPresent<SlotEquipWeaponBaseData>(*this, *set);
  AddIfPresent<SlotEquipPetBaseData>(*this, *set);
  AddIfPresent<TrainHeadData>(*this, *set);
  AddIfPresent<BonusOrderData>(*this, *set);
  dataCollection = set->Collection();
  // Makes the config a target of SetRemoteConfig. The target is made from the same asset that was
  // handed to AddData, so remote values reach the registered config.
  if (auto config = set->Get<GameConfig>()) remoteConfigGetters.push_back(RemoteConfigTarget::Of(config));
  // Lets SetDataByConfig run; while this is false it returns at once.
  getDataByConfig = true;
}

// Data goes first, so the assets are already registered when the profiles load. Calling it again
// rebuilds both dictionaries from the lists.
void GameManager::Initialize() {
  InitData();
  InitProfiles();
  isInitialized = true;
}

void GameManager::InitData() {
  dataDictionary.clear();
  dataDictionary.reserve(DICTIONARY_CAPACITY);
  for (const DataEntry& entry : datas) {
    if (!entry.asset) continue;
    // try_emplace keeps the first entry of a type: with two WagonData assets listed, the first is
    // registered and the second is ignored here.
    dataDictionary.try_emplace(entry.type, entry.asset);
  }
  // Has to follow the loop, because it finds GameConfig through the dictionary just filled.
  SetDataByConfig();
}

// Applies the variant indices for the four kinds of data that GameConfig can choose between. The
// indices may come from the remote configuration, so SetRemoteConfig must run before Initialize to
// have an effect here. Without a GameConfig the entries made by InitData stay.
void GameManager::SetDataByConfig() {
  if (!getDataByConfig) return;
  const auto config = GetData<GameConfig>();
  if (!config) {
    engine::Log::Error(std::string(GameConfig::TYPE_NAME) + " : No data found");
    return;
  }
  SetSingleDataByConfig<StageDatabase>(config->stageDataIndex);
  SetSingleDataByConfig<UpgradeData>(config->upgradeDataIndex);
  SetSingleDataByConfig<WagonData>(config->wagonDataIndex);
  SetSingleDataByConfig<PlayerLevelData>(config->playerLevelDataIndex);
}

void GameManager::InitProfiles() {
  profileDictionary.clear();
  profileDictionary.reserve(DICTIONARY_CAPACITY);
  for (const auto& profile : profiles) {
    if (!profile) continue;
    // typeid of the object, not of the pointer, gives the concrete class, so a PlayerProfile is
    // filed under its own type and GetProfile can find it.
    profileDictionary.try_emplace(std::type_index(typeid(*profile)), profile);
    profile->Load();
  }
}

// Copies the fetched values into the assets, target by target and in each asset's key order. A
// missing key is logged and skipped, which leaves the authored value and does not stop the
// remaining keys.
void GameManager::SetRemoteConfig() {
  const auto* remote = Kestrel::RemoteConfig::RemoteConfigManager::Instance();
  const auto& dict = remote->remoteConfigData.RemoteConfigDict();
  for (const RemoteConfigTarget& target : remoteConfigGetters) {
    for (std::string_view key : KeysOf(target.asset)) {
      auto it = dict.find(std::string(key));
      if (it == dict.end()) {
        // Writing a made-up 0, false or "" would replace the authored value without a trace.
        engine::Log::Error("REMOTE CONFIG : cannot find parameter : " + std::string(key));
        continue;
      }
      // The dictionary and the setter use different variant types, so the value held is unwrapped
      // and wrapped again.
      const RemoteValue value = std::visit([](const auto& v) { return RemoteValue(v); }, it->second);
      target.setRemoteValue(key, value);
    }
  }
}

// The profiles write their entries first and PlayerPrefs::Save then commits them together; its
// result is what the caller gets.
bool GameManager::SaveProfileData() {
  for (const auto& profile : profiles) {
    if (profile) profile->Save();
  }
  // A save from any path restarts the autosave count, so a pause just before the autosave is due
  // does not lead to two saves in a row.
  playSinceSave_ = 0;
  app::AppServices::Of(GetEngine()).tracking->Flush();
  return PlayerPrefs::Save();
}

void GameManager::OnApplicationPause(bool paused) {
  if (!InPlay()) return;
  if (paused) {
    // Saving comes first, since a paused application may be ended without another callback. The
    // notifications scheduled next are cancelled on resume.
    SaveProfileData();
    app::AppServices::Of(GetEngine()).notifications->ScheduleAll();
    return;
  }
  // The offline reward and Boss Hunt's resume join here with their features, before the
  // profiles'. A resume starts a new player session and may begin a new day or week for the shop.
  if (const auto player = GetProfile<PlayerProfile>()) player->ProcessApplicationPause(false);
  if (const auto shop = GetProfile<ShopProfile>()) shop->ProcessApplicationPause(false);
  app::AppServices::Of(GetEngine()).notifications->CancelAll();
}

void GameManager::OnApplicationQuit() {
  if (!InPlay()) return;
  if (SaveProfileData()) engine::Log::Info("app", "GameManager saved the profiles on quit");
}

void GameManager::Start() { AddAdListeners(); }

void GameManager::OnDestroy() { RemoveAdListeners(); }

void GameManager::Update() {
  engine::Engine& eng = GetEngine();
  // Stands before the InPlay() check, so processes advance outside play too.
  processManager_->UpdateProcesses(eng.GetTime().DeltaTime());

  // Autosave counts real time, so double speed or a frozen tutorial does not change how much
  // play a crash can lose.
  if (!InPlay()) {
    // -1 means there is no earlier frame in play to measure from. If play stops at 100 s and
    // resumes at 160 s, the first frame back only stores 160, so the 60 s between are not counted.
    // playSinceSave_ is kept, so play before and after the break adds up.
    lastPlayRealtime_ = -1;
    return;
  }
  const double now = eng.GetTime().RealtimeSinceStartup();
  if (lastPlayRealtime_ >= 0) playSinceSave_ += now - lastPlayRealtime_;
  lastPlayRealtime_ = now;
  // The count goes back to 0 inside SaveProfileData, so this does not fire again on the next
  // frame.
  if (playSinceSave_ >= AUTOSAVE_INTERVAL_SECONDS) {
    engine::Log::Debug("app", "GameManager autosave");
    SaveProfileData();
  }
}
