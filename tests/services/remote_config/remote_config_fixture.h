#pragma once
// A fresh engine with the manager's template registered, a listener that counts
// RemoteConfigFetched, and helpers to build entry lists and step the engine in real time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "engine/settings.h"
#include "services/remote_config/remote_config_data.h"
#include "services/remote_config/remote_config_fetched.h"
#include "services/remote_config/remote_config_manager.h"

namespace rc = Kestrel::RemoteConfig;

inline rc::RemoteConfigEntry Entry(std::string key, rc::RemoteConfigType type, std::string defaultValue) {
  return rc::RemoteConfigEntry{std::move(key), type, std::move(defaultValue), {}};
}

// A small declared list: one key of each type, plus a second INT.
inline rc::RemoteConfigData SampleData(bool fetch) {
  rc::RemoteConfigData data;
  data.isGetRemoteConfig = fetch;
  data.RemoteConfigList() = {
      Entry("inter_ads_interval", rc::RemoteConfigType::INT, "30"),
      Entry("max_wagon_count", rc::RemoteConfigType::INT, "10"),
      Entry("show_mrec", rc::RemoteConfigType::BOOL, "true"),
      Entry("time_end_christmas_event", rc::RemoteConfigType::STRING, "01/10/2027 23:59:59"),
  };
  return data;
}

inline engine::Settings RemoteSettings(const std::string& url, double timeoutSeconds = 4) {
  return engine::Settings::FromJson({{"remote_config", {{"url", url}, {"timeout_seconds", timeoutSeconds}}}});
}

class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rc::RemoteConfigManager::RegisterTemplate(eng.GetResources());
    Kestrel::Core::Runtime::EventManager::Instance().AddListener<rc::RemoteConfigFetched>(
        &fetchedCount, [this](rc::RemoteConfigFetched& e) {
          ++fetchedCount;
          lastSuccess = e.IsSuccess();
        });
  }

  rc::RemoteConfigManager& Manager(rc::RemoteConfigData data) {
    rc::RemoteConfigManager* m = rc::RemoteConfigManager::Instance();
    m->remoteConfigData = std::move(data);
    return *m;
  }

  // Steps frames with short real sleeps until the event has come or `bound` of real time passed.
  bool StepUntilFetched(std::chrono::milliseconds bound = std::chrono::seconds(8)) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (fetchedCount == 0) {
      if (std::chrono::steady_clock::now() > end) return false;
      eng.Step(1 / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return true;
  }

  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) eng.Step(1 / 60.f);
  }

  bool Logged(engine::LogLevel level, const std::string& text) { return eng.GetLog().Contains(level, text); }
  std::size_t Errors() {
    std::size_t n = 0;
    for (const auto& r : eng.GetLog().Records()) n += r.level == engine::LogLevel::Error;
    return n;
  }

  int fetchedCount = 0;
  bool lastSuccess = true;
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
};
