/*
 * Turns a wagon level's row into timed shots. SetInfo copies the row and derives the interval,
 * templates and damage from it; each tick then refreshes the target, fires what is due and turns
 * the gun. Shots read that copied row, so SetInfo has to come before firing, and ResetInfo
 * detaches the gun before it is pooled.
 */
#include "battle/units/gun.h"

#include "battle/units/gun_shot.h"
#include "core/tick/tick_group_id.h"
#include "engine/log.h"
#include "engine/transform.h"

using Kestrel::Core::Runtime::PoolTemplate;
using Kestrel::Core::Runtime::TickGroups::GUN;

int Gun::GetId() const { return GUN; }

void Gun::OnEnable() {
  SelfDespawnTickableBehaviour::OnEnable();
  ListenToBattle();
}

void Gun::OnDisable() {
  StopListeningToBattle();
  SelfDespawnTickableBehaviour::OnDisable();
}

void Gun::SetInfo(int lv, const RawWagon& data, bool moving, bool canFire) {
  level = lv;
  info = data;
  // Virtual: in a FlameGun this also places the flame trigger, which is why its SetInfo looks the
  // trigger up first.
  SetMoving(moving);
  shootInterval = GunShot::IntervalOf(info.AttackSpeed, "Gun");
  material = info.GunMaterial;
  projectileTemplate_ = PoolTemplate::Resource(info.ProjectileTemplate);
  muzzleTemplate_ = PoolTemplate::Resource(info.MuzzleTemplate);
  UpdateRealDamage();
  canFire_ = canFire;
  if (!shootPoint) engine::Log::Warning("Gun has no shoot point; it fires from its own position");
}

void Gun::SetFire(bool canFire) { canFire_ = canFire; }

void Gun::SetMoving(bool moving) { isMoving = moving; }

void Gun::ResetInfo() {
  SetMoving(false);
  GetTransform().SetParent(nullptr);
  target.Reset();
}

void Gun::OnTickableUpdated(float dt) {
  if (!canFire_) return;
  GunTargeting::Keep(target);
  FindTarget();
  // DealDamage reads the target afresh, so shots left over after it is lost do nothing.
  for (int shots = ShotsDue(dt); shots > 0; --shots) DealDamage();
  TurnToTarget(dt);
}

void Gun::DealDamage() {
  IDamageable* victim = target.Get();
  if (!victim) return;
  GunShot shot;
  shot.projectile = &projectileTemplate_;
  shot.dealer = this;
  shot.spawnPosition = GetTransform().Position();
  shot.startPosition = AttackPoint();
  shot.scale = info.GunScale;
  shot.moveType = info.ProjectileMove;
  shot.target = victim;
  shot.damage = realDamage;
  shot.explode = info.DamageType == DamageType::Aoe;
  shot.explodeRadius = info.AoeRange;
  // Without a projectile there is no muzzle effect and no onDealDamage.
  if (!shot.Fire("Gun")) return;
  GunShot::SpawnMuzzle(muzzleTemplate_, Muzzle());
  onDealDamage(victim, realDamage);
}
