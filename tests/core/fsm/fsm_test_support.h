#pragma once
// A small walker agent for the state machine tests: its actions write to the agent's Diary and its
// conditions read the agent's Sensor, both fetched through the behaviour as the game's do.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/fsm/finite_state_machine.h"
#include "core/fsm/fsm_behaviour.h"
#include "core/fsm/fsm_loader.h"
#include "core/fsm/fsm_registry.h"
#include "engine/engine_fixture.h"

namespace fsm_test {

using namespace Kestrel::FSM;

struct Diary : engine::Component {
  std::vector<std::string> entries;
};

struct Sensor : engine::Component {
  bool wall = false;
};

inline std::string Seconds(float dt) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", dt);
  return buf;
}

// Writes "label" (enter and exit actions) or "label(dt)" into the agent's diary.
class RecordAction : public FsmAction {
 public:
  explicit RecordAction(std::string label) : label_(std::move(label)) {}
  void Execute(FsmBehaviour& b, float dt) override {
    if (Diary* diary = b.GetComponent<Diary>()) diary->entries.push_back(dt == 0.f ? label_ : label_ + "(" + Seconds(dt) + ")");
  }

 private:
  std::string label_;
};

class WallCondition : public FsmCondition {
 public:
  explicit WallCondition(bool wanted) : wanted_(wanted) {}
  bool Verify(FsmBehaviour& b) override {
    Sensor* sensor = b.GetComponent<Sensor>();
    return sensor && sensor->wall == wanted_;
  }

 private:
  bool wanted_;
};

inline void RegisterWalker(FsmRegistry& registry) {
  for (const char* name : {"StartWalk", "StopWalk", "Step", "Push", "StartHit", "Swing"}) {
    registry.RegisterAction(name, [name] { return std::make_shared<RecordAction>(name); });
  }
  registry.RegisterCondition("SeesWall", [] { return std::make_shared<WallCondition>(true); });
  registry.RegisterCondition("WallGone", [] { return std::make_shared<WallCondition>(false); });
}

inline std::string WalkerPath() { return std::string(CABOOSE_SOURCE_DIR) + "/tests/core/fsm/data/walker.json"; }

class FsmTest : public EngineTest {
 protected:
  FsmTest() { RegisterWalker(registry); }

  std::shared_ptr<const FiniteStateMachine> LoadWalker() {
    FsmLoadResult result = FsmLoader::LoadFile(WalkerPath(), registry, "fsm/walker.json");
    EXPECT_TRUE(result.errors.empty()) << (result.errors.empty() ? "" : result.errors.front());
    return result.machine;
  }

  // An agent with a diary and a sensor; its behaviour is enabled but not started.
  FsmBehaviour* MakeAgent(std::shared_ptr<const FiniteStateMachine> machine) {
    engine::GameObject& go = eng.CreateGameObject("walker");
    diary = go.AddComponent<Diary>();
    sensor = go.AddComponent<Sensor>();
    return go.AddComponent<FsmBehaviour>(std::move(machine));
  }

  std::string State(const FsmBehaviour& b) const { return b.CurrentState() ? b.CurrentState()->Name() : "none"; }

  FsmRegistry registry;
  Diary* diary = nullptr;
  Sensor* sensor = nullptr;
};

}  // namespace fsm_test
