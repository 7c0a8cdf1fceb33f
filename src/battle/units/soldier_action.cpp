/*
 * Turns a unit's numbers and orders into animator parameters and pathfinding settings. SetInfo
 * comes first, because it stores the soldier and works out the attack pace; after that the calls
 * act at once and keep no state of their own. Walking and attacking are animator bools that last
 * until cleared, while idle, death, win and lose are one-shot triggers.
 */
#include "battle/units/soldier_action.h"

#include <cmath>
#include <string>

#include "battle/units/soldier.h"
#include "engine/anim/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"

void SoldierAction::Awake() { FindParts(); }

void SoldierAction::FindParts() {
  engine::GameObject& go = GetGameObject();
  if (!animator) animator = go.GetComponentInChildren<engine::Animator>(true);
  if (!rigidbody) rigidbody = go.GetComponent<engine::Rigidbody>();
  if (!pathFinder) pathFinder = go.GetComponent<engine::NavMeshAgent>();
}

void SoldierAction::SetInfo(Soldier* value) {
  FindParts();
  soldier = value;
  // A null soldier is stored, but the pace and speed set earlier stay as they were.
  if (!soldier) return;
  const AgentInfo& info = soldier->info;

  const engine::AnimationClip* attackClip = animator ? animator->FindAttackClip() : nullptr;
  attackAnimLength = attackClip ? attackClip->length : DEFAULT_ATTACK_ANIM_LENGTH;

  float pace = 1;
  if (std::isfinite(info.AttackSpeed) && info.AttackSpeed > 0) {
    attackIntervalTime = 1.f / info.AttackSpeed;
    // A clip of 0.8 s at 2 attacks per second has an interval of 0.5 s and plays at 1.6 times its
    // speed; at 0.5 attacks per second it plays at 0.4.
    pace = attackAnimLength / attackIntervalTime;
  } else {
    // 1 / 0 would freeze the attack animation (or make it infinitely fast): play it as authored.
    attackIntervalTime = attackAnimLength;
    engine::Log::Warning("SoldierAction : " + GetGameObject().Name() + " has the attack speed " +
                         std::to_string(info.AttackSpeed) + ", not a positive number : its attack plays at its authored pace");
  }
  if (animator) animator->SetFloat(ATTACK_SPEED_PARAM, pace);

  // A speed that is zero, negative or not finite leaves the agent at the speed it already has.
  if (pathFinder && std::isfinite(info.MoveSpeed) && info.MoveSpeed > 0) pathFinder->SetSpeed(info.MoveSpeed);
}

void SoldierAction::Move(const glm::vec3& destination) {
  if (pathFinder) pathFinder->SetDestination(destination);
  SetMove(true);
}

void SoldierAction::SetMove(bool isMove) {
  if (animator) animator->SetBool(MOVE_PARAM, isMove);
  if (pathFinder) pathFinder->SetIsStopped(!isMove);
}

void SoldierAction::ResetInfo() {
  if (animator) animator->SetTrigger(IDLE_TRIGGER);
  // The trigger alone would leave the bools set, and the animator could go back to attacking or
  // walking.
  SetAttack(false);
  SetMove(false);
}

void SoldierAction::SetAttack(bool isAttack) {
  if (animator) animator->SetBool(ATTACK_PARAM, isAttack);
}

void SoldierAction::SetDie() {
  if (animator) animator->SetTrigger(DIE_TRIGGER);
}

void SoldierAction::LookAtTarget(const glm::vec3& target) {
  engine::Transform& body = GetTransform();
  glm::vec3 dir = target - body.Position();
  dir.y = 0;
  // Compares a squared length, so anything nearer than a millionth of a unit counts as no
  // direction. A target 3 across, 5 up and 4 ahead gives (3, 0, 4), which keeps the body upright.
  if (dir.x * dir.x + dir.z * dir.z <= 1e-12f) return;
  body.SetForward(dir);
}

void SoldierAction::SetWin() {
  if (animator) animator->SetTrigger(WIN_TRIGGER);
}

void SoldierAction::SetLose() {
  if (animator) animator->SetTrigger(LOSE_TRIGGER);
}
