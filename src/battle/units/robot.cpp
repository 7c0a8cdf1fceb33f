/*
 * Moves a pet after its slot and attacks on a timer. An attack either queues a hit and plays the
 * clip, whose hit frame later calls DealDamage, or calls DealDamage at once when the clip has no
 * such event. Despawn undoes the set-up, frees the slot and returns the pet to its pool.
 */
#include "battle/units/robot.h"

#include <algorithm>

#include "battle/units/gun_shot.h"
#include "core/tick/tick_group_id.h"
#include "engine/anim/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"

using Kestrel::Core::Runtime::TickGroups::GUN;

int Robot::GetId() const { return GUN; }

void Robot::ListenToAnimator() {
  hitFrame_.Listen(animator, [this] { OnHitFrame(); });
}

// The registered callback captures this, so it must not outlive the robot.
void Robot::OnDestroy() { hitFrame_.Stop(); }

void Robot::OnEnable() {
  SelfDespawnTickableBehaviour::OnEnable();
  ListenToAnimator();
  ListenToBattle();
}

void Robot::OnDisable() {
  StopListeningToBattle();
  SelfDespawnTickableBehaviour::OnDisable();
}

void Robot::SetInfo(const PetBattleInfo& petInfo, engine::Transform* followPoint, bool moving, bool canFire) {
  ListenToAnimator();
  info = petInfo;
  // Holding the slot's object by handle lets FollowPoint return null once the slot is gone, and
  // the pet then stays put.
  followPoint_.Reset(followPoint ? &followPoint->GetGameObject() : nullptr);
  SetMoving(moving);
  shootInterval = GunShot::IntervalOf(info.AttackSpeed, "Robot");
  // Hits queued in an earlier life must not fire in this one.
  queuedHits_ = 0;
  UpdateRealDamage();
  canFire_ = canFire;
  if (!followPoint) engine::Log::Warning("Robot has no bot slot to follow; it stays where it is");
  if (!AttackWaitsForHitFrame()) {
    engine::Log::Warning("Robot has no attack clip with a \"" + std::string(HIT_EVENT) +
                         "\" event; it deals its damage on the attack itself");
  }
}

void Robot::SetMoving(bool moving) {
  isMoving = moving;
  if (animator && animator->HasParameter(MOVE_BOOL)) animator->SetBool(MOVE_BOOL, moving);
}

engine::Transform* Robot::FollowPoint() const {
  engine::GameObject* go = followPoint_.Get();
  return go ? &go->GetTransform() : nullptr;
}

void Robot::Follow(float dt) {
  engine::Transform& self = GetTransform();
  glm::vec3 pos = self.Position();
  if (engine::Transform* slot = FollowPoint()) {
    // Covers a share of the gap: speed 5 and a 0.02 s step close 10% of it. The clamp stops a long
    // step from overshooting the slot.
    pos += (slot->Position() - pos) * std::clamp(moveSpeed * dt, 0.f, 1.f);
    self.SetPosition(pos);
  }
  TurnToTarget(dt);
  if (shadow) shadow->SetPosition(glm::vec3(pos.x, SHADOW_HEIGHT, pos.z));
}

void Robot::OnTickableUpdated(float dt) {
  GunTargeting::Keep(target);
  Follow(dt);
  if (!canFire_) return;
  FindTarget();
  for (int shots = ShotsDue(dt); shots > 0; --shots) Attack();
}

bool Robot::AttackWaitsForHitFrame() const { return hitFrame_.AttackClipHasHitFrame(animator); }

void Robot::Attack() {
  if (AttackWaitsForHitFrame()) {
    // Attacks due in one step play the clip once; its hit frame fires them all.
    QueueHit();
    animator->SetTrigger(ATTACK_TRIGGER);
  } else {
    DealDamage();
  }
}

void Robot::OnHitFrame() {
  if (!IsActiveAndEnabled()) return;
  // The target is read now, not when the attack was queued, so hits whose target has been lost
  // meanwhile fire nothing.
  for (int hits = TakeQueuedHits(); hits > 0; --hits) DealDamage();
}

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
  if (ShootFrom(Muzzle())) onDealDamage(victim, realDamage);
}

void Robot::ResetInfo() {
  queuedHits_ = 0;
  SetMoving(false);
  GetTransform().SetParent(nullptr);
  target.Reset();
}

void Robot::Despawn() {
  // Virtual, so a LaserRobot also clears its beam here. The slot is released while the robot is
  // still out of the pool.
  ResetInfo();
  if (IBotSlot* slot = botSlot.Get()) slot->ReleaseBot(*this);
  botSlot.Reset();
  SelfDespawn();
}
