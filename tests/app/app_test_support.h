#pragma once
// Recording stand-ins for the shell's services, small test profiles and the shipped assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_scenes.h"
#include "app/app_services.h"
#include "app/game_manager.h"
#include "app/startup_data.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"
#include "profiles/player_prefs.h"
#include "support/recording_tracking.h"
#include "support/shipped_assets.h"

namespace app_test {

using test_support::ShippedAssets;

// One call as the tracking seam heard it, with the state of the world at that moment.
struct TrackingCall {
  std::string what;  // "InitGameAnalytics", "Init", "Attribution", "property is_developer=False", "event ..."
  engine::LogLevel logLevel;
  bool gameManagerInitialized;
};

class RecordingTracking final : public test_support::TrackingLines {
 public:
  explicit RecordingTracking(engine::Engine& eng) : eng_(eng) { recordLifecycle = true; }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& c : calls) n += c.what == what;
    return n;
  }
  // Calls whose text starts with `prefix`.
  std::vector<TrackingCall> Starting(const std::string& prefix) const {
    std::vector<TrackingCall> out;
    for (const auto& c : calls) {
      if (c.what.rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
  }
  std::vector<TrackingCall> calls;

 protected:
  void Record(std::string what) override {
    GameManager* gm = GameManager::ExistingInstance();
    calls.push_back({std::move(what), eng_.GetLog().MinLevel(), gm && gm->isInitialized});
  }

 private:
  engine::Engine& eng_;
};

// Reports initialisation only when the test says so.
class ManualAds final : public Kestrel::Ads::IAdsInitializer {
 public:
  void SetCheckLoadAds(bool on) override { checkLoadAds = on; }
  void Initialize(std::function<void()> onInitialized) override {
    ++initializeCalls;
    checkLoadAdsAtInitialize = checkLoadAds;
    callback = std::move(onInitialized);
  }
  void ApplyAdSettings(const Kestrel::Ads::AdSettings& s) override {
    applied.push_back(s);
    GameManager* gm = GameManager::ExistingInstance();
    initializedWhenApplied = gm && gm->isInitialized;
  }
  bool IsInitialized() const override { return reported; }
  void Report() {
    reported = true;
    if (callback) callback();
  }

  bool checkLoadAds = true;
  bool checkLoadAdsAtInitialize = true;
  int initializeCalls = 0;
  bool reported = false;
  bool initializedWhenApplied = false;
  std::function<void()> callback;
  std::vector<Kestrel::Ads::AdSettings> applied;
};

class RecordingNotifications final : public INotifications {
 public:
  void Init() override { ++inits; }
  void ScheduleAll() override { ++scheduled; }
  void CancelAll() override {
    ++cancelled;
    if (onCancel) onCancel();
  }
  int inits = 0, scheduled = 0, cancelled = 0;
  // Runs at each CancelAll, to see the world as it was then.
  std::function<void()> onCancel;
};

class RecordingSound final : public ISoundService {
 public:
  void Init() override {
    ++inits;
    GameManager* gm = GameManager::ExistingInstance();
    initializedAtInit = gm && gm->isInitialized;
  }
  int inits = 0;
  bool initializedAtInit = false;
};

// A profile that keeps a counter under its key and notes every Load and Save in a shared journal.
class CounterProfile : public IProfile {
 public:
  CounterProfile(std::string key, std::vector<std::string>* journal) : key_(std::move(key)), journal_(journal) {}
  void Load() override {
    value = PlayerPrefs::GetInt(key_, 0);
    journal_->push_back("load " + key_);
  }
  void Save() override {
    // A flush between two profiles' saves would show here as nothing left to flush.
    const auto* prefs = engine::Engine::Current().Prefs();
    journal_->push_back("save " + key_ + (prefs && prefs->HasUnflushedChanges() ? " (unflushed before)" : ""));
    PlayerPrefs::SetInt(key_, value);
  }
  int value = 0;

 private:
  std::string key_;
  std::vector<std::string>* journal_;
};

class OtherProfile final : public CounterProfile {
 public:
  using CounterProfile::CounterProfile;
};

// A fresh engine with an in-memory store, the shell's templates and recording services.
class AppWorld {
 public:
  AppWorld() {
    eng.SetPrefs(engine::PrefsStore::InMemory());
    app::RegisterAppTemplates(eng.GetResources());
    auto& services = app::AppServices::Of(eng);
    auto t = std::make_unique<RecordingTracking>(eng);
    tracking = t.get();
    services.tracking = std::move(t);
    auto n = std::make_unique<RecordingNotifications>();
    notifications = n.get();
    services.notifications = std::move(n);
    auto s = std::make_unique<RecordingSound>();
    sound = s.get();
    services.sound = std::move(s);
  }

  ManualAds& UseManualAds() {
    auto a = std::make_unique<ManualAds>();
    ManualAds* raw = a.get();
    app::AppServices::Of(eng).ads = std::move(a);
    return *raw;
  }

  // The shipped data and remote keys, freshly loaded (remote values write into them).
  app::StartupData Shipped() {
    app::StartupData d = app::LoadStartupData(ShippedAssets());
    EXPECT_TRUE(d.Ok()) << (d.errors.empty() ? "" : d.errors.front());
    return d;
  }

  std::size_t LogCount(engine::LogLevel level, const std::string& text) { return eng.GetLog().Count(level, text); }

  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  RecordingTracking* tracking = nullptr;
  RecordingNotifications* notifications = nullptr;
  RecordingSound* sound = nullptr;
};

}  // namespace app_test
