/*
 * Supplies the steps that walk a zombie to the barrier and make it attack there, and loads the two
 * state machines that use them. A normal zombie walks to the destination its spawner set and looks
 * for the barrier with a ray. A boss works out its own destination from the train's position and
 * later measures its distance to it. The steps keep nothing between calls: what they share lives
 * in the soldier's destination and in BattleTargets, which must know the train before a boss
 * starts to move.
 */
#include "battle/units/zombie_fsm.h"

#include <string>

#include <glm/geometric.hpp>

#include "battle/units/soldier.h"
#include "battle/units/soldier_action.h"
#include "core/fsm/fsm_behaviour.h"
#include "core/fsm/fsm_loader.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics_world.h"
#include "engine/transform.h"

using Kestrel::FSM::FsmBehaviour;

namespace {

// The parts every step needs; null, with the error logged, when the unit lacks one.
struct Unit {
  Soldier* soldier = nullptr;
  SoldierAction* action = nullptr;
  engine::NavMeshAgent* pathFinder = nullptr;
};

// Looks the parts up afresh on each call, and a returned Unit has all three set. Only the first
// missing part is named, in the order Soldier, SoldierAction, NavMeshAgent.
std::optional<Unit> Parts(FsmBehaviour& b, const char* step) {
  Unit u{b.GetComponent<Soldier>(), b.GetComponent<SoldierAction>(), b.GetComponent<engine::NavMeshAgent>()};
  const char* missing = !u.soldier ? "Soldier" : !u.action ? "SoldierAction" : !u.pathFinder ? "NavMeshAgent" : nullptr;
  if (!missing) return u;
  engine::Log::Error(std::string(step) + " : " + b.GetGameObject().Name() + " has no " + missing + " : nothing done");
  return std::nullopt;
}

// Where the barrier stops the unit: no further walking, the walk animation off.
void HaltHere(const Unit& u) {
  const glm::vec3 here = u.soldier->GetTransform().Position();
  u.pathFinder->SetIsStopped(true);
  // Replaces the old destination with the unit's own position, so that nothing is left to walk to
  // if the agent is released again.
  u.pathFinder->SetDestination(here);
  u.action->SetMove(false);
}

void Walk(const Unit& u, const glm::vec3& to) {
  // The new destination goes in before the agent is released, so it doesn't set off towards the
  // old one.
  u.pathFinder->SetDestination(to);
  u.pathFinder->SetIsStopped(false);
  u.action->SetMove(true);
}

}  // namespace

// --- train seam ----------------------------------------------------------------------------------

BattleTargets& BattleTargets::Of(engine::Engine& engine) { return engine.Service<BattleTargets>(); }

BattleTargets& BattleTargets::Current() { return Of(engine::Engine::Current()); }

void BattleTargets::SetTrain(engine::GameObject* train) { train_.Reset(train); }

// Empty when no train is held; the position is read on each call, so it follows a moving train.
std::optional<glm::vec3> BattleTargets::TrainPosition() const {
  engine::GameObject* train = train_.Get();
  if (!train) return std::nullopt;
  return train->GetTransform().Position();
}

// --- actions and conditions ----------------------------------------------------------------------

void StartMoveAction::Execute(FsmBehaviour& b, float /*dt*/) {
  if (auto u = Parts(b, ZombieFsm::START_MOVE_ACTION)) Walk(*u, u->soldier->destination);
}

bool DetectBarrierCondition::Verify(FsmBehaviour& b) {
  auto u = Parts(b, ZombieFsm::DETECT_BARRIER_CONDITION);
  if (!u) return false;
  const engine::Transform& body = u->soldier->GetTransform();
  // Only whether the barrier is ahead matters, asked by every walking zombie every frame.
  if (!engine::PhysicsWorld::Of(b.GetEngine())
           .RaycastAny(body.Position(), body.Forward(), u->soldier->info.AttackRange, ZombieFsm::BARRIER_LAYER_MASK)) {
    return false;
  }
  // The condition also acts: the unit is already standing still when the machine sees true.
  HaltHere(*u);
  return true;
}

void StartAttackAction::Execute(FsmBehaviour& b, float /*dt*/) {
  // Doesn't go through Parts, because attacking needs only the SoldierAction; a unit without a
  // NavMeshAgent can still attack.
  if (SoldierAction* action = b.GetComponent<SoldierAction>()) {
    action->SetAttack(true);
  } else {
    engine::Log::Error(std::string(ZombieFsm::START_ATTACK_ACTION) + " : " + b.GetGameObject().Name() +
                       " has no SoldierAction : nothing done");
  }
}

void BossStartMoveAction::Execute(FsmBehaviour& b, float /*dt*/) {
  auto u = Parts(b, ZombieFsm::BOSS_START_MOVE_ACTION);
  if (!u) return;
  const std::optional<glm::vec3> train = BattleTargets::Of(b.GetEngine()).TrainPosition();
  if (!train) {
    engine::Log::Warning(std::string(ZombieFsm::BOSS_START_MOVE_ACTION) + " : no train to aim at : " +
                         b.GetGameObject().Name() + " stays where it is");
    return;
  }
  const glm::vec3 from = u->soldier->GetTransform().Position();
  const glm::vec3 toTrain = *train - from;
  // Compares the squared length, so the limit is a distance of about 0.000001. Normalizing a zero
  // vector would give an unusable ray direction.
  if (glm::dot(toTrain, toTrain) <= 1e-12f) return;
  engine::RaycastHit hit;
  if (!engine::PhysicsWorld::Of(b.GetEngine())
           .Raycast(from, glm::normalize(toTrain), ZombieFsm::BOSS_BARRIER_RAY_LENGTH, ZombieFsm::BARRIER_LAYER_MASK, hit)) {
    // With no barrier on the line to the train, the boss gets no walk order and its destination
    // stays unchanged.
    return;
  }
  Walk(*u, hit.point);
  // Keeps the boss's own height, so the height of the hit point doesn't add to the distance that
  // BossDetectBarrierCondition measures. From (0, 0, 20) with a hit at (0, 1.5, 5), the
  // destination is (0, 0, 5), and a range of 3 stops the boss at z = 8.
  u->soldier->destination = glm::vec3(hit.point.x, from.y, hit.point.z);
}

bool BossDetectBarrierCondition::Verify(FsmBehaviour& b) {
  auto u = Parts(b, ZombieFsm::BOSS_DETECT_BARRIER_CONDITION);
  if (!u) return false;
  const glm::vec3 here = u->soldier->GetTransform().Position();
  // Relies on the destination stored by BossStartMoveAction. A distance exactly equal to the range
  // counts as arrived.
  if (glm::distance(here, u->soldier->destination) > u->soldier->info.AttackRange) return false;
  HaltHere(*u);
  return true;
}

// --- registry and assets ---------------------------------------------------------------------------

void RegisterZombieFsm(Kestrel::FSM::FsmRegistry& registry) {
  registry.RegisterAction<StartMoveAction>(ZombieFsm::START_MOVE_ACTION);
  registry.RegisterCondition<DetectBarrierCondition>(ZombieFsm::DETECT_BARRIER_CONDITION);
  registry.RegisterAction<StartAttackAction>(ZombieFsm::START_ATTACK_ACTION);
  registry.RegisterAction<BossStartMoveAction>(ZombieFsm::BOSS_START_MOVE_ACTION);
  registry.RegisterCondition<BossDetectBarrierCondition>(ZombieFsm::BOSS_DETECT_BARRIER_CONDITION);
}

ZombieMachines LoadZombieMachines(const std::filesystem::path& assetsDir, const Kestrel::FSM::FsmRegistry& registry) {
  ZombieMachines machines;
  auto load = [&](const char* relative) {
    Kestrel::FSM::FsmLoadResult result = Kestrel::FSM::FsmLoader::LoadFile(assetsDir / relative, registry, relative);
    // Errors of both files are gathered in one list, and a failure in the first doesn't keep the
    // second from being loaded. The caller learns of problems from machines.errors.
    machines.errors.insert(machines.errors.end(), result.errors.begin(), result.errors.end());
    return result.machine;
  };
  machines.zombie = load(ZombieMachines::ZOMBIE_PATH);
  machines.boss = load(ZombieMachines::BOSS_PATH);
  return machines;
}
