/*
 * Drives a pet that glides after a slot, turns to its target and attacks on a timer. An attack
 * takes one of two paths: with a hit event in the attack clip, Attack only starts the animation
 * and OnHitFrame deals the damage later; otherwise Attack deals it at once. Both end in the
 * virtual DealDamage. Battle events clear the target or refresh the damage, and Despawn hands back
 * the slot before the pet is pooled.
 */
#include "battle/units/robot.h"

#include <algorithm>

#include "battle/battle_events.h"
#include "battle/core/agent.h"
#include "battle/units/gun_shot.h"
#include "core/events/event_manager.h"
#include "core/tick/tick_group_id.h"
#include "engine/anim/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "progression/bonus_stat_calculator.h"

using Kestrel::Core::Runtime::EventManager;
using Kestrel::Core::Runtime::TickGroups::GUN;

int Robot::GetId() const { return GUN; }

void Robot::ListenToAnimator() {
  // The template may hand over the animator after this component woke, so this runs on enable and
  // on set-up, and follows a change of animator.
  engine::Animator* listened = listenedAnimator_.Get();
  // Nothing to do when the same animator already has a listener, or when there is none now and was
  // none before. Without this test, every enable and set-up would register again.
  if (listened == animator && (animator == nullptr || hitListener_ != 0)) return;
  // The old listener goes first, or a replaced animator could still set off hits on this robot.
  if (listened) listened->RemoveEventListener(hitListener_);
  hitListener_ = 0;
  listenedAnimator_.Reset(animator);
  if (animator) hitListener_ = animator->AddEventListener(HIT_EVENT, [this] { OnHitFrame(); });
}

void Robot::OnDestroy() {
  // The listener captured this, so it must not outlive the robot.
  if (engine::Animator* a = listenedAnimator_.Get()) a->RemoveEventListener(hitListener_);
  listenedAnimator_.Reset();
  hitListener_ = 0;
}

void Robot::OnEnable() {
  SelfDespawnTickableBehaviour::OnEnable();
  ListenToAnimator();
  auto& events = EventManager::Instance();
  events.AddListener(this, &Robot::OnAgentDead);
  events.AddListener(this, &Robot::OnStopBattle);
  events.AddListener(this, &Robot::OnAttackBonusUpdate);
  events.AddListener(this, &Robot::OnBoosterStatusChange);
}

void Robot::OnDisable() {
  auto& events = EventManager::Instance();
  events.RemoveListener(this, &Robot::OnAgentDead);
  events.RemoveListener(this, &Robot::OnStopBattle);
  events.RemoveListener(this, &Robot::OnAttackBonusUpdate);
  events.RemoveListener(this, &Robot::OnBoosterStatusChange);
  SelfDespawnTickableBehaviour::OnDisable();
}

void Robot::SetInfo(const PetBattleInfo& petInfo, engine::Transform* followPoint, bool moving, bool canFire) {
  ListenToAnimator();
  info = petInfo;
  // Held through a handle to the slot's game object, so FollowPoint gives null once that object is
  // gone and the pet stays where it is.
  followPoint_.Reset(followPoint ? &followPoint->GetGameObject() : nullptr);
  SetMoving(moving);
  shootInterval = GunShot::IntervalOf(info.AttackSpeed, "Robot");
  UpdateRealDamage();
  canFire_ = canFire;
  if (!followPoint) engine::Log::Warning("Robot has no bot slot to follow; it stays where it is");
  // Only a warning: Attack asks the same question again each time, so an animator that arrives
  // later is still used.
  if (!AttackWaitsForHitFrame()) {
    engine::Log::Warning("Robot has no attack clip with a \"" + std::string(HIT_EVENT) +
                         "\" event; it deals its damage on the attack itself");
  }
}

void Robot::SetMoving(bool moving) {
  isMoving = moving;
  // Animators without the move parameter are left alone; isMoving is kept either way.
  if (animator && animator->HasParameter(MOVE_BOOL)) animator->SetBool(MOVE_BOOL, moving);
}

engine::Transform* Robot::FollowPoint() const {
  engine::GameObject* go = followPoint_.Get();
  return go ? &go->GetTransform() : nullptr;
}

// Computed from the pet's base damage each time, so repeated events do not compound.
void Robot::UpdateRealDamage() { realDamage = BonusStatCalculator::Instance().CalculateDamage(info.Damage); }

void Robot::FindTarget() {
  if (IDamageable* found = GunTargeting::FindInRange(GetTransform().Position(), info.AttackRange, targetcols)) {
    target.Reset(found);
  }
}

void Robot::Follow(float dt) {
  engine::Transform& self = GetTransform();
  glm::vec3 pos = self.Position();
  if (engine::Transform* slot = FollowPoint()) {
    // Covers a share of the remaining gap: with a moveSpeed of 5 and a dt of 0.02, a tenth of it
    // per tick. The clamp stops a long frame from overshooting the slot.
    pos += (slot->Position() - pos) * std::clamp(moveSpeed * dt, 0.f, 1.f);
    self.SetPosition(pos);
  }
  if (engine::Transform* t = GunTargeting::TransformOf(target)) {
    GunTargeting::TurnTowards(self, t->Position(), rotateSpeed * dt);
  }
  // The shadow follows in x and z only and stays at its fixed height.
  if (shadow) shadow->SetPosition(glm::vec3(pos.x, SHADOW_HEIGHT, pos.z));
}

void Robot::OnTickableUpdated(float dt) {
  GunTargeting::Keep(target);
  // Runs before the canFire_ test, so a pet that may not fire still follows its slot. The timer
  // then pauses and keeps its count.
  Follow(dt);
  if (!canFire_) return;
  FindTarget();
  shootTimer += dt;
  if (shootTimer > shootInterval && target) {
    // Restarts when the attack begins, not on its hit frame, so the length of the clip does not
    // add to the interval.
    shootTimer = 0;
    Attack();
  }
}

bool Robot::AttackWaitsForHitFrame() const {
  // A disabled animator would not play the clip, and the damage would wait for an event that never
  // comes.
  if (!animator || !animator->IsActiveAndEnabled()) return false;
  const engine::AnimationClip* clip = animator->FindAttackClip();
  if (!clip) return false;
  return std::any_of(clip->events.begin(), clip->events.end(),
                     [](const engine::AnimationEvent& e) { return e.name == HIT_EVENT; });
}

void Robot::Attack() {
  if (AttackWaitsForHitFrame()) {
    animator->SetTrigger(ATTACK_TRIGGER);
  } else {
    DealDamage();
  }
}

void Robot::OnHitFrame() {
  // The animator's listener stays registered while the robot is disabled, so a late event has to
  // be stopped here. DealDamage checks the target again, as it may have been lost during the
  // swing.
  if (IsActiveAndEnabled()) DealDamage();
}

engine::Transform& Robot::Muzzle() const { return shootPoint ? *shootPoint : GetTransform(); }

glm::vec3 Robot::AttackPoint() { return Muzzle().Position(); }

// Does not check for a target; both DealDamage versions do that before calling. The muzzle effect
// appears only when a projectile was really launched.
Projectile3D* Robot::ShootFrom(engine::Transform& from) {
  GunShot shot;
  shot.projectile = &projectile;
  shot.dealer = this;
  shot.spawnPosition = from.Position();
  shot.startPosition = from.Position();
  shot.scale = bulletScale;
  shot.moveType = moveType;
  shot.target = target.Get();
  shot.damage = realDamage;
  shot.explode = info.DamageType == DamageType::Aoe;
  shot.explodeRadius = info.DamageAoe;
  Projectile3D* fired = shot.Fire("Robot");
  if (fired) GunShot::SpawnMuzzle(muzzle, from);
  return fired;
}

void Robot::DealDamage() {
  IDamageable* victim = target.Get();
  if (!victim) return;
  // Raised at launch, and not at all when the spawn failed.
  if (ShootFrom(Muzzle())) onDealDamage(victim, realDamage);
}

void Robot::ResetInfo() {
  SetMoving(false);
  GetTransform().SetParent(nullptr);
  target.Reset();
}

void Robot::Despawn() {
  // ResetInfo is virtual, so a subclass clears its own state too, such as the laser's beam. The
  // slot is released before the robot goes to the pool, and the reference is then cleared so a
  // second call cannot release it again.
  ResetInfo();
  if (IBotSlot* slot = botSlot.Get()) slot->ReleaseBot(*this);
  botSlot.Reset();
  SelfDespawn();
}

void Robot::OnAgentDead(AgentDeadEvent& e) {
  if (!e.deadAgent || !e.deadAgent->damageable) return;
  // Other agents' deaths leave the target alone. Clearing it here means a hit frame still to come
  // finds no victim.
  if (target.Get() == static_cast<IDamageable*>(e.deadAgent->damageable)) target.Reset();
}

void Robot::OnStopBattle(StopBattleEvent&) { target.Reset(); }

void Robot::OnAttackBonusUpdate(AttackBonusUpdateEvent&) { UpdateRealDamage(); }

void Robot::OnBoosterStatusChange(BoosterStatusChange&) { UpdateRealDamage(); }
