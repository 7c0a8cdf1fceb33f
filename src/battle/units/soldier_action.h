#pragma once
// The body of a zombie: drives its animator and its pathfinding agent. The state machine's
// actions and the soldier call it; it decides nothing itself.
//
// Promises:
// - SetInfo paces the attack animation so that one play of the attack clip fills one attack
//   interval: the animator float "AttackSpeed" = attackAnimLength / attackIntervalTime, where
//   attackAnimLength is the length of the first clip whose lower-case name holds "atk" or
//   "attack" (1 s when there is none) and attackIntervalTime = 1 / info.AttackSpeed.
// - SetMove(false) halts the pathfinding agent where it is; SetMove(true) lets it walk again.
// - Missing parts (no animator, no pathfinding agent) are skipped: a unit without legs still
//   animates, one without a model still walks.
#include <glm/vec3.hpp>

#include "engine/component.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Rigidbody;
}  // namespace engine

class Soldier;

class SoldierAction : public engine::Component {
 public:
  static constexpr const char* MOVE_PARAM = "Move";
  static constexpr const char* ATTACK_PARAM = "Attack";
  static constexpr const char* ATTACK_SPEED_PARAM = "AttackSpeed";
  static constexpr const char* IDLE_TRIGGER = "Idle";
  static constexpr const char* DIE_TRIGGER = "Die";
  static constexpr const char* WIN_TRIGGER = "Win";
  static constexpr const char* LOSE_TRIGGER = "Lose";
  static constexpr float DEFAULT_ATTACK_ANIM_LENGTH = 1.f;  // seconds, when no attack clip exists

  // Found on this object (the animator also on the model below it) when the component wakes;
  // a template may set them before that.
  engine::Animator* animator = nullptr;
  engine::Rigidbody* rigidbody = nullptr;
  engine::NavMeshAgent* pathFinder = nullptr;
  Soldier* soldier = nullptr;
  float attackIntervalTime = 1;  // seconds between two attacks
  float attackAnimLength = DEFAULT_ATTACK_ANIM_LENGTH;

  void Awake() override;

  // Remembers the soldier, paces the attack animation and gives the pathfinding agent the
  // soldier's move speed.
  virtual void SetInfo(Soldier* soldier);
  // Walks to destination: the path is searched and the move animation plays.
  virtual void Move(const glm::vec3& destination);
  virtual void SetMove(bool isMove);
  // Idle, no attack, no walking.
  virtual void ResetInfo();

  void SetAttack(bool isAttack);
  void SetDie();
  // Turns the body to face target on the horizontal plane (nothing when target is straight above
  // or below).
  void LookAtTarget(const glm::vec3& target);
  void SetWin();
  void SetLose();

 private:
  void FindParts();
};
