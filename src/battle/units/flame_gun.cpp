#include "battle/units/flame_gun.h"

#include <algorithm>

#include "battle/effects/vfx.h"
#include "battle/game_mode.h"
#include "battle/units/gun_shot.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/transform.h"

bool FlameGun::FindTrigger() {
  // The template may add the box after this component; look again until there is one.
  if (!flameCollider) flameCollider = GetGameObject().GetComponent<engine::BoxCollider>();
  if (!flameCollider) return false;
  flameCollider->SetIsTrigger(true);
  return true;
}

bool FlameGun::TriggerOn() const { return flameCollider && flameCollider->Enabled(); }

void FlameGun::SetTrigger(bool on) {
  if (flameCollider) flameCollider->SetEnabled(on);
}

void FlameGun::CancelSwitch() {
  if (pendingSwitch) StopRoutine(pendingSwitch);
  pendingSwitch = {};
}

void FlameGun::SetInfo(int lv, const RawWagon& data, bool moving, bool canFire) {
  // Must come before Gun::SetInfo, which calls the virtual SetMoving: the override here can place
  // the box only once flameCollider is known.
  if (!FindTrigger()) {
    engine::Log::Error("FlameGun has no flame trigger; its flame will hurt nobody");
  } else if (&flameCollider->GetGameObject() != &GetGameObject()) {
    engine::Log::Error("FlameGun's flame trigger is not on the gun's object; its contacts are not heard");
  }
  Gun::SetInfo(lv, data, moving, canFire);
  isCooldown = true;
  CancelSwitch();
  SetTrigger(false);
  // A flame left on the muzzle by a gun pooled without ResetInfo must not burn on.
  if (Vfx* f = FlameEffect()) f->DespawnEffect();
  flame.Reset();
}

void FlameGun::SetFire(bool canFire) {
  Gun::SetFire(canFire);
  // The tick returns early without canFire_, so a burning flame would stay lit. During a cooldown
  // StopFlame is skipped, because it would throw away the time already counted.
  if (!canFire && !isCooldown) StopFlame();
}

void FlameGun::SetMoving(bool moving) {
  Gun::SetMoving(moving);
  if (flameCollider) flameCollider->SetCenter(moving ? MOVING_TRIGGER_CENTER : STOPPED_TRIGGER_CENTER);
}

Vfx* FlameGun::FlameEffect() const {
  Vfx* f = flame.Get();
  if (!f || !f->GetGameObject().ActiveInHierarchy() || f->GetTransform().Parent() != &Muzzle()) return nullptr;
  return f;
}

void FlameGun::ResetInfo() {
  Gun::ResetInfo();
  CancelSwitch();
  SetTrigger(false);
  if (Vfx* f = FlameEffect()) f->DespawnEffect();
  flame.Reset();
  isCooldown = true;
  shootTimer = 0;
}

void FlameGun::OnTickableUpdated(float dt) {
  if (!canFire_) return;
  GunTargeting::Keep(target);
  shootTimer += dt;
  // Each phase hands the time past its end to the next, so the cycle keeps its length at any frame
  // step. A burst lasts at least the step it starts in (its trigger lights a moment later), and
  // what a step carries is bounded by the phase it ends in.
  if (!isCooldown && shootTimer >= flameDuration) {
    const float carry = shootTimer - flameDuration;
    StopFlame();
    shootTimer = carry;
  }
  if (isCooldown && shootTimer >= shootInterval) {
    const float carry = shootTimer - shootInterval;
    FindTarget();
    DealDamage();
    isCooldown = false;
    shootTimer = std::min(carry, flameDuration);
  }
  Aim();
}

void FlameGun::Aim() {
  engine::Transform* t = GunTargeting::TransformOf(target);
  const bool boss = t && t->GetGameObject().CompareTag(GunTargeting::BOSS_TAG);
  // Outside the Normal mode any target is faced. The sideways yaw is local and so turns with the
  // parent, while Face sets a world rotation.
  const bool sideways = !t || (CurrentGameMode() == GameMode::Normal && !boss);
  if (sideways) {
    GetTransform().SetLocalRotation(engine::QuaternionFromEuler(glm::vec3(0.f, SIDEWAYS_YAW, 0.f)));
  } else {
    GunTargeting::Face(GetTransform(), t->Position());
  }
}

void FlameGun::DealDamage() {
  // A flame still burning from an interrupted cycle goes first, so only one is ever in use.
  if (Vfx* old = FlameEffect()) old->Stop();
  flame.Reset(GunShot::SpawnMuzzle(muzzleTemplate_, Muzzle()));
  CancelSwitch();
  if (IsActiveAndEnabled()) pendingSwitch = StartRoutine(SwitchTriggerOn());
  // The victim is null because a burst has no single target; listeners must accept that.
  onDealDamage(nullptr, realDamage);
}

engine::Routine FlameGun::SwitchTriggerOn() {
  co_await engine::WaitRealtime{TRIGGER_DELAY};
  // Cleared first, so that a later CancelSwitch does not stop a routine that has already run.
  pendingSwitch = {};
  SetTrigger(true);
}

void FlameGun::StopFlame() {
  if (Vfx* f = FlameEffect()) f->Stop();
  flame.Reset();
  // A switch still pending would light the trigger after the flame is out.
  CancelSwitch();
  SetTrigger(false);
  shootTimer = 0;
  isCooldown = true;
}

void FlameGun::OnTriggerEnter(engine::Collider& other) {
  // A contact reported after the flame went out does no damage.
  if (isCooldown || !TriggerOn()) return;
  engine::GameObject& go = other.GetGameObject();
  if (!go.CompareTag(GunTargeting::ENEMY_TAG) && !go.CompareTag(GunTargeting::BOSS_TAG)) return;
  if (auto* damageable = go.GetComponent<IDamageable>()) damageable->TakeDamage(realDamage, this);
}
