#pragma once
// A zombie of the normal battle: an Agent walked to the barrier by its state machine, paid out in
// gold and experience when it is killed.
//
// Life: the battle spawns it from its pool, calls SetInfo (and SetBoss) and sets destination.
// One frame after it was spawned, at the end of that frame, its state machine starts, so what the
// spawner set in between is what it walks to. The battle's end pauses the machine and leaves the
// body idle; the battle's reset stops the machine and gives the unit back to its pool.
//
// Promises:
// - Enemies carry the tag "Enemy" (bosses "BossEnemy") on layer 7 and aim at "Ally" / mask 64;
//   allies carry "Ally" on layer 6 and aim at "Enemy" / mask 128.
// - realBonusGold follows the gold bonus and boosters (recomputed on their events).
// - On death: back to the pool and AgentDeadEvent (Agent::Die), the machine stopped, then the gold
//   paid to the player with a floating text 1.5 above the unit, then the experience (cut to an
//   integer). Without a player profile nothing is paid, and the log says so.
#include <glm/vec3.hpp>

#include "battle/core/agent.h"
#include "core/pool/pool_template.h"
#include "engine/big_integer.h"
#include "engine/routine.h"

namespace engine {
class Transform;
}

namespace Kestrel::FSM {
class FsmBehaviour;
}

class SoldierAction;
class StopBattleEvent;
class ResetBattleEvent;
class GoldBonusUpdateEvent;
class BoosterStatusChange;

class Soldier : public Agent {
 public:
  static constexpr const char* ENEMY_TAG = "Enemy";
  static constexpr const char* BOSS_TAG = "BossEnemy";
  static constexpr const char* ALLY_TAG = "Ally";
  static constexpr int ENEMY_LAYER = 7;
  static constexpr int ALLY_LAYER = 6;
  static constexpr int ENEMY_LAYER_MASK = 1 << ENEMY_LAYER;
  static constexpr int ALLY_LAYER_MASK = 1 << ALLY_LAYER;
  static constexpr float GOLD_TEXT_HEIGHT = 1.5f;  // above the unit's feet
  static constexpr float GOLD_TEXT_SCALE = 1.f;
  static constexpr int GOLD_TEXT_PRELOAD_COUNT = 5;

  // Found on this object when the component wakes unless the template set them.
  Kestrel::FSM::FsmBehaviour* fsmBehaviour = nullptr;
  SoldierAction* soldierAction = nullptr;
  // Set by the template; may stay null.
  engine::Transform* shadow = nullptr;
  // A FlyTextVfx template; empty: no gold text.
  Kestrel::Core::Runtime::PoolTemplate goldText;

  float maxHp = 0;
  engine::BigInteger realBonusGold;
  // The world point the unit walks to.
  glm::vec3 destination{0.f};
  bool isBoss = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetInfo(TeamType team, const AgentInfo& info) override;
  void ResetInfo() override;
  void Die() override;

  // On an enemy: tagged "BossEnemy" (true) or "Enemy" (false).
  void SetBoss(bool boss);
  // Starts the state machine one frame from now, at the end of that frame (the spawn calls it).
  void StartFsm();

  void OnStopBattle(StopBattleEvent& e);
  void OnResetBattle(ResetBattleEvent& e);
  void OnGoldBonusUpdate(GoldBonusUpdateEvent& e);
  void OnBoosterStatusChange(BoosterStatusChange& e);

 protected:
  void FindParts();
  void UpdateBonusGold();

 private:
  engine::Routine CoStartFsm();
  void PayReward(const glm::vec3& deathPosition);

  engine::RoutineHandle startFsmRoutine_;
};
