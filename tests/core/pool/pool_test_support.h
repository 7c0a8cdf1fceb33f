/*
 * Provides a fixture whose engine knows a two-part crate: a root object and a child, each with a
 * component writing to one shared Journal. Registration comes first in the constructor, since
 * templates and spawn calls refer to the resource by name. Tests then use the journal to count
 * builds and wake-ups and to read notifications in order.
 */
#pragma once
// Templates for the pool tests: a "crate" resource whose components record what happens to them.
#include <string>
#include <string_view>
#include <vector>

#include "core/pool/fast_pool.h"
#include "core/pool/fast_pool_manager.h"
#include "core/pool/pool_item.h"
#include "core/pool/self_despawn_behaviour.h"
#include "engine/engine.h"
#include "engine/engine_fixture.h"

namespace pool_test {

using namespace Kestrel::Core::Runtime;

struct Journal {
  std::vector<std::string> entries;
  int built = 0;
  int awoken = 0;
};

class Crate : public SelfDespawnBehaviour, public IFastPoolItem, public IPoolMessageReceiver {
 public:
  // Post-increment gives the first crate serial 0, and the count includes crates that are never
  // woken.
  Crate(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)), serial_(journal.built++) {}
  int Serial() const { return serial_; }
  void Awake() override { ++journal_.awoken; }
  void OnFastInstantiate() override { journal_.entries.push_back(label_ + ".item+"); }
  void OnFastDestroy() override { journal_.entries.push_back(label_ + ".item-"); }
  void OnPoolMessage(std::string_view message) override {
    journal_.entries.push_back(label_ + ".msg " + std::string(message));
  }

 private:
  Journal& journal_;
  std::string label_;
  int serial_;
};

// A component the crate does not have.
class Wheel : public SelfDespawnBehaviour {};

class PoolTest : public EngineTest {
 protected:
  PoolTest() {
    // Captures the fixture, so builds write into the current test's journal. Root is added before
    // child, which fixes their serial order.
    eng.GetResources().Register("crate", [this](engine::GameObject& go) {
      go.AddComponent<Crate>(journal, "root");
      eng.CreateGameObject("lid", go.GetTransform()).AddComponent<Crate>(journal, "child");
    });
    manager = eng.CreateGameObject("pools").AddComponent<FastPoolManager>();
  }

  PoolTemplate CrateTemplate() { return PoolTemplate::Resource("crate"); }
  bool Alive(const engine::Handle<engine::GameObject>& h) { return h.Get() != nullptr; }

  Journal journal;
  FastPoolManager* manager = nullptr;
};

}  // namespace pool_test
