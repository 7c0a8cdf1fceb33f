#pragma once
// The zombies' and bosses' state machines: the actions and conditions they are built from, the
// registry entries that let machine assets name them, and the loading of the two authored machines
// (assets/fsm/zombie.json and assets/fsm/boss.json).
//
//   zombie  Move (enter StartMoveAction) --DetectBarrierCondition--> Attack (enter StartAttackAction)
//   boss    Move (enter BossStartMoveAction) --BossDetectBarrierCondition--> Attack (StartAttackAction)
//
// Actions and conditions are shared by every unit running the machine and keep nothing of their
// own: they reach the unit's Soldier, SoldierAction and NavMeshAgent through the behaviour's
// component cache. A unit missing one of them is a broken template: the step logs an error and
// does nothing (a condition answers false).
//
// The barrier is found by ray casts against physics layer 10 (mask 1024) only, so other zombies,
// guns and scenery in the way are not mistaken for it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/fsm/finite_state_machine.h"
#include "core/fsm/fsm_action.h"
#include "core/fsm/fsm_condition.h"
#include "core/fsm/fsm_registry.h"
#include "engine/object.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

struct ZombieFsm {
  // The names machine assets use.
  static constexpr const char* START_MOVE_ACTION = "StartMoveAction";
  static constexpr const char* DETECT_BARRIER_CONDITION = "DetectBarrierCondition";
  static constexpr const char* START_ATTACK_ACTION = "StartAttackAction";
  static constexpr const char* BOSS_START_MOVE_ACTION = "BossStartMoveAction";
  static constexpr const char* BOSS_DETECT_BARRIER_CONDITION = "BossDetectBarrierCondition";

  static constexpr int BARRIER_LAYER_MASK = 1 << 10;
  static constexpr float BOSS_BARRIER_RAY_LENGTH = 100.f;
};

// What the bosses aim at, one per engine. The battle loop names the train when a battle starts;
// until then, and once the train's object is destroyed, there is nothing to aim at and a boss that
// starts walking stays where it is (with a warning).
class BattleTargets {
 public:
  static BattleTargets& Of(engine::Engine& engine);
  static BattleTargets& Current();

  // Null forgets the train.
  void SetTrain(engine::GameObject* train);
  engine::GameObject* Train() const { return train_.Get(); }
  // The train's world position; nothing without a train.
  std::optional<glm::vec3> TrainPosition() const;

 private:
  engine::Handle<engine::GameObject> train_;
};

// Path to its own destination, walking, move animation on.
class StartMoveAction : public Kestrel::FSM::FsmAction {
 public:
  void Execute(Kestrel::FSM::FsmBehaviour& fsmBehaviour, float dt) override;
};

// True once a ray along the unit's forward axis, as long as its attack range, meets the barrier;
// then the unit is halted where it stands (destination = its position, move animation off).
class DetectBarrierCondition : public Kestrel::FSM::FsmCondition {
 public:
  bool Verify(Kestrel::FSM::FsmBehaviour& fsmBehaviour) override;
};

// Attack animation on.
class StartAttackAction : public Kestrel::FSM::FsmAction {
 public:
  void Execute(Kestrel::FSM::FsmBehaviour& fsmBehaviour, float dt) override;
};

// Casts a ray from the boss towards the train, up to 100 units, against the barrier; on a hit it
// walks to the hit point and its own destination becomes (hit x, its current y, hit z). Without a
// hit nothing changes.
class BossStartMoveAction : public Kestrel::FSM::FsmAction {
 public:
  void Execute(Kestrel::FSM::FsmBehaviour& fsmBehaviour, float dt) override;
};

// True once the boss is within its attack range of its own destination (straight distance); then
// it is halted where it stands, as above.
class BossDetectBarrierCondition : public Kestrel::FSM::FsmCondition {
 public:
  bool Verify(Kestrel::FSM::FsmBehaviour& fsmBehaviour) override;
};

// Registers the five under their names. A name already registered keeps its first entry.
void RegisterZombieFsm(Kestrel::FSM::FsmRegistry& registry);

struct ZombieMachines {
  static constexpr const char* ZOMBIE_PATH = "fsm/zombie.json";
  static constexpr const char* BOSS_PATH = "fsm/boss.json";

  std::shared_ptr<const Kestrel::FSM::FiniteStateMachine> zombie;  // null when it did not load
  std::shared_ptr<const Kestrel::FSM::FiniteStateMachine> boss;
  // Every problem of both files, each naming its file ("fsm/boss.json: ..."); all are logged.
  std::vector<std::string> errors;
  bool Ok() const { return zombie && boss; }
};

// Reads both machines from assetsDir/fsm, bound to the registry's actions and conditions. A file
// that is missing, malformed or names anything unregistered gives no machine; the other file is
// still loaded.
ZombieMachines LoadZombieMachines(const std::filesystem::path& assetsDir, const Kestrel::FSM::FsmRegistry& registry);
