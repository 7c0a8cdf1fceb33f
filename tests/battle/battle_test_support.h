#pragma once
// A fresh engine per battle test with what every battle object expects around it: an in-memory
// preference store, the scene's pool manager and the tick manager. Spawn takes copies from pools
// the way the game does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "app/game_manager.h"
#include "core/pool/fast_pool_extension.h"
#include "core/pool/fast_pool_manager.h"
#include "core/pool/pool_template.h"
#include "core/tick/tick_manager.h"
#include "data/game_config.h"
#include "engine/engine.h"
#include "engine/prefs_store.h"

namespace battle_test {

class BattleTest : public ::testing::Test {
 protected:
  BattleTest() {
    eng.SetPrefs(engine::PrefsStore::InMemory());
    pools = eng.CreateGameObject("Pools").AddComponent<Kestrel::Core::Runtime::FastPoolManager>();
    ticks = eng.CreateGameObject("TickManager").AddComponent<Kestrel::Core::Runtime::TickManager>();
  }

  // A copy of the template from its pool (created on first use, 5 preloaded, as the game does).
  template <class T>
  T* Spawn(const Kestrel::Core::Runtime::PoolTemplate& tmpl, glm::vec3 position = glm::vec3(0.f),
           engine::Transform* parent = nullptr) {
    return Kestrel::Core::Runtime::FastPoolExtension::Spawn<T>(tmpl, position, parent);
  }
  Kestrel::Core::Runtime::FastPool* PoolOf(const Kestrel::Core::Runtime::PoolTemplate& tmpl) {
    return Kestrel::Core::Runtime::FastPoolManager::GetPool(tmpl);
  }

  // A game manager holding `config` as its GameConfig (what the battle reads its switches from).
  std::shared_ptr<GameConfig> UseGameConfig(std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>()) {
    auto* manager = eng.CreateGameObject("GameManager").AddComponent<GameManager>();
    manager->AddData(config);
    manager->InitData();
    return config;
  }

  // Steps frames of dt until `seconds` of game time have passed.
  void Advance(double seconds, float dt = 1.f / 60.f) {
    const double end = eng.GetTime().TimeSinceStart() + seconds - 1e-9;
    while (eng.GetTime().TimeSinceStart() < end) eng.Step(dt);
  }

  std::size_t Errors(std::string_view containing = {}) {
    return eng.GetLog().Count(engine::LogLevel::Error, containing);
  }
  // Every error logged so far, one a line (for failure messages).
  std::string ErrorTexts() {
    std::string out;
    for (const engine::LogRecord& r : eng.GetLog().Records()) {
      if (r.level == engine::LogLevel::Error) out += r.text + "\n";
    }
    return out;
  }

  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  Kestrel::Core::Runtime::FastPoolManager* pools = nullptr;
  Kestrel::Core::Runtime::TickManager* ticks = nullptr;
};

}  // namespace battle_test
