/*
 * Fires the train head's volleys. Each tick refreshes the target and turns the shots due into
 * attacks; an attack either queues a hit and triggers the clip, or launches the volley directly.
 * The hit frame empties that queue, one volley per queued hit. A volley leaves in one go or runs
 * as a routine whose handle is kept in volleys_, so that it can be stopped. SetInfo must come
 * first, because the interval, range and damage all derive from its data.
 */
#include "battle/units/train_head_skill.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/core/projectile3d.h"
#include "battle/effects/vfx.h"
#include "battle/game_mode.h"
#include "core/pool/fast_pool_extension.h"
#include "core/tick/tick_group_id.h"
#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/transform.h"

using Kestrel::Core::Runtime::FastPoolExtension;
using Kestrel::Core::Runtime::TickGroups::GUN;

int TrainHeadSkill::GetId() const { return GUN; }

void TrainHeadSkill::OnEnable() {
  TickableBehaviour::OnEnable();
  ListenToAnimator();
  ListenToBattle();
}

void TrainHeadSkill::OnDisable() {
  StopListeningToBattle();
  volleys_.clear();  // disabling stops the routines themselves
  TickableBehaviour::OnDisable();
}

void TrainHeadSkill::OnDestroy() { hitFrame_.Stop(); }

// Runs on enable and again from SetInfo, so an animator assigned between the two is picked up.
void TrainHeadSkill::ListenToAnimator() {
  hitFrame_.Listen(animator, [this] { OnHitFrame(); });
}

void TrainHeadSkill::SetInfo(const TrainHeadSkillInfo& info, bool moving, bool canFire) {
  ListenToAnimator();
  SetMoving(moving);
  skillInfo = info;
  const TrainHeadSkillData& data = skillInfo.data;
  // Infinity means no shot ever comes due, and it stays for a zero, negative, NaN or infinite
  // AtkSpeed. An AtkSpeed of 2 gives an interval of 0.5 seconds.
  shootInterval = std::numeric_limits<float>::infinity();
  queuedHits_ = 0;
  if (data.AtkSpeed > 0 && std::isfinite(data.AtkSpeed)) {
    shootInterval = 1.f / data.AtkSpeed;
  } else if (!IsNone()) {
    engine::Log::Error("TrainHeadSkill has an attack speed that is not a positive number; it will not fire");
  }
  // Must follow the copy into skillInfo, since BaseDamage() reads it.
  UpdateRealDamage();
  canFire_ = canFire;
  if (IsNone()) return;
  // Written as a negation so that NaN is reported too.
  if (!(data.AttackRange > 0)) {
    engine::Log::Error("TrainHeadSkill has no attack range; it finds no target and will not fire");
  }
  if (data.ProjectileCount < 1) engine::Log::Error("TrainHeadSkill fires no projectile per volley");
  if (projectile.IsNull()) engine::Log::Error("TrainHeadSkill has no projectile template");
  if (!shootPoint) engine::Log::Warning("TrainHeadSkill has no shoot point; it fires from its own position");
  if (animator && !AttackWaitsForHitFrame()) {
    engine::Log::Warning("TrainHeadSkill's animator has no \"" + std::string(ATTACK_TRIGGER) +
                         "\" trigger or no attack clip with a \"" + std::string(HIT_EVENT) +
                         "\" event; it fires on the attack itself");
  }
}

void TrainHeadSkill::SetFire(bool canFire) {
  canFire_ = canFire;
  if (!canFire) StopVolleys();
}

void TrainHeadSkill::SetMoving(bool moving) { isMoving = moving; }

// Leaves skillInfo and the fire switch as they were; SetInfo sets both anew.
void TrainHeadSkill::ResetInfo() {
  SetMoving(false);
  GetTransform().SetParent(nullptr);
  target.Reset();
  StopVolleys();
}

void TrainHeadSkill::OnTickableUpdated(float dt) {
  // The shot timer stands still while fire is off, because ShotsDue is not reached.
  if (IsNone() || !canFire_) return;
  // FindTarget can replace a target but never clears one, so the held target goes through Keep
  // first. Both must run before ShotsDue, which yields shots only with a target in hand.
  GunTargeting::Keep(target);
  FindTarget();
  for (int shots = ShotsDue(dt); shots > 0; --shots) Attack();
}

bool TrainHeadSkill::AttackWaitsForHitFrame() const {
  // Unlike a pet's, the head's controller must also have the trigger that plays the clip.
  return animator && animator->HasParameter(ATTACK_TRIGGER) && hitFrame_.AttackClipHasHitFrame(animator);
}

void TrainHeadSkill::Attack() {
  if (IsNone() || !canFire_) return;
  if (AttackWaitsForHitFrame()) {
    // Volleys due in one step play the clip once; its hit frame starts them all.
    QueueHit();
    animator->SetTrigger(ATTACK_TRIGGER);
  } else {
    DealDamage();
  }
}

void TrainHeadSkill::OnHitFrame() {
  if (!canFire_) return;
  // If two attacks came due in one step, the single hit frame launches two volleys.
  for (int volleys = TakeQueuedHits(); volleys > 0; --volleys) DealDamage();
}

void TrainHeadSkill::DealDamage() {
  if (IsNone() || !IsActiveAndEnabled()) return;
  if (spawnProjectileInSequence) {
    // Drops the handles of finished volleys, so the list doesn't grow with every attack. Several
    // may still be running: 5 projectiles 0.3 seconds apart take 1.2 seconds, longer than the 0.5
    // second interval of an AtkSpeed of 2.
    std::erase_if(volleys_, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
    if (engine::RoutineHandle h = StartRoutine(VolleySequence())) volleys_.push_back(h);
    return;
  }
  // One muzzle effect for the whole volley, while a sequenced volley plays one per projectile
  // launched.
  PlayMuzzle();
  for (int i = 0; i < skillInfo.data.ProjectileCount; ++i) SpawnProjectile(VolleyDirection(i));
}

engine::Routine TrainHeadSkill::VolleySequence() {
  // The count is fixed when the routine starts, but each direction is taken from the muzzle at
  // launch, so a sequenced volley follows a turning head.
  const int count = skillInfo.data.ProjectileCount;
  for (int i = 0; i < count; ++i) {
    if (SpawnProjectile(VolleyDirection(i))) PlayMuzzle();
    // No wait after the last projectile: three at 0.3 seconds leave 0, 0.3 and 0.6 seconds after
    // the first, and then the routine ends.
    if (i + 1 < count) co_await engine::WaitSeconds{spawnInterval};
  }
}

bool TrainHeadSkill::IsVolleyRunning() const {
  return std::any_of(volleys_.begin(), volleys_.end(), [](const engine::RoutineHandle& h) { return h.IsRunning(); });
}

void TrainHeadSkill::StopVolleys() {
  // Clears the waiting hits as well, or a later hit frame would still launch them once fire is
  // back on.
  queuedHits_ = 0;
  for (const engine::RoutineHandle& h : volleys_) StopRoutine(h);
  volleys_.clear();
}

glm::vec3 TrainHeadSkill::VolleyDirection(int index) const {
  const glm::vec3 forward = Muzzle().Forward();
  // With a spawnDeltaAngle of 10, projectiles 0, 1 and 2 fly at 0, 10 and 20 degrees: the fan
  // opens to one side of forward and is not centred on it.
  if (!IsRandomAngle) return forward;
  // A fixed fan about the world's vertical axis, whatever the name says.
  return engine::QuaternionFromEuler({0.f, spawnDeltaAngle * static_cast<float>(index), 0.f}) * forward;
}

Projectile3D* TrainHeadSkill::SpawnProjectile(const glm::vec3& direction) {
  Projectile3D* shot = nullptr;
  if (!projectile.IsNull()) {
    shot = FastPoolExtension::Spawn<Projectile3D>(projectile, GetTransform().Position(), nullptr, PRELOAD_COUNT);
  }
  if (!shot) {
    engine::Log::Error("TrainHeadSkill could not spawn its projectile \"" + projectile.Template().Name() + "\"");
    return nullptr;
  }
  // Set on every launch, so a copy reused from the pool doesn't keep an earlier scale.
  shot->GetTransform().SetLocalScale(glm::vec3(1.f));
  const glm::vec3 start = Muzzle().Position();
  const glm::vec3 aim = start + direction * skillInfo.data.AttackRange;
  // Boss hunt overrides the move type set by the template.
  const ProjectileMoveType move =
      CurrentGameMode() == GameMode::BossHunt ? ProjectileMoveType::Traceable : projectileMove;
  shot->SetInfo(ProjectileInfo(move, this, start, aim, realDamage));
  if (skillInfo.data.DmgType == DamageType::Aoe) shot->SetExplosion(skillInfo.data.AoeRange, realDamage);
  onDealDamage(nullptr, realDamage);
  return shot;
}

void TrainHeadSkill::PlayMuzzle() {
  // Counted before the template check, so the count rises even when no effect is spawned.
  ++muzzlePlayCount_;
  if (muzzleFx.IsNull()) return;
  // Left in the world rather than on the shoot point, so that despawning or destroying the head
  // never takes a pooled effect with it.
  engine::Transform& muzzle = Muzzle();
  if (Vfx* vfx = FastPoolExtension::Spawn<Vfx>(muzzleFx, muzzle.Position(), nullptr, PRELOAD_COUNT)) {
    vfx->GetTransform().SetRotation(muzzle.Rotation());
  }
}
