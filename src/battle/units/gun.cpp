/*
 * Keeps one target and fires pooled projectiles at it from the tick. SetInfo copies the wagon
 * level's data and derives the interval, templates and damage from it; each tick then drops a lost
 * target, searches again, counts the timer, fires and turns. Events from the battle clear the
 * target or refresh the damage between ticks. Subclasses change the attack by overriding
 * DealDamage or the whole tick.
 */
#include "battle/units/gun.h"

#include "battle/battle_events.h"
#include "battle/core/agent.h"
#include "battle/units/gun_shot.h"
#include "core/events/event_manager.h"
#include "core/tick/tick_group_id.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "progression/bonus_stat_calculator.h"

using Kestrel::Core::Runtime::EventManager;
using Kestrel::Core::Runtime::PoolTemplate;
using Kestrel::Core::Runtime::TickGroups::GUN;

int Gun::GetId() const { return GUN; }

// Listens only while enabled, so a pooled gun hears nothing. A bonus change missed in that time is
// caught up by UpdateRealDamage in SetInfo.
void Gun::OnEnable() {
  SelfDespawnTickableBehaviour::OnEnable();
  auto& events = EventManager::Instance();
  events.AddListener(this, &Gun::OnAgentDead);
  events.AddListener(this, &Gun::OnStopBattle);
  events.AddListener(this, &Gun::OnAttackBonusUpdate);
  events.AddListener(this, &Gun::OnBoosterStatusChange);
}

void Gun::OnDisable() {
  auto& events = EventManager::Instance();
  events.RemoveListener(this, &Gun::OnAgentDead);
  events.RemoveListener(this, &Gun::OnStopBattle);
  events.RemoveListener(this, &Gun::OnAttackBonusUpdate);
  events.RemoveListener(this, &Gun::OnBoosterStatusChange);
  SelfDespawnTickableBehaviour::OnDisable();
}

void Gun::SetInfo(int lv, const RawWagon& data, bool moving, bool canFire) {
  level = lv;
  info = data;
  // Virtual: a subclass's override runs here, before the interval, templates and damage of the new
  // level are set.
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

// Starts from the level's base damage each time, so repeated bonus events do not pile up.
void Gun::UpdateRealDamage() { realDamage = BonusStatCalculator::Instance().CalculateDamage(info.Damage); }

void Gun::FindTarget() {
  // An empty search leaves the old target in place; dropping it is up to Keep and the event
  // handlers.
  if (IDamageable* found = GunTargeting::FindInRange(GetTransform().Position(), info.AttackRange, targetcols)) {
    target.Reset(found);
  }
}

void Gun::OnTickableUpdated(float dt) {
  if (!canFire_) return;
  GunTargeting::Keep(target);
  FindTarget();
  shootTimer += dt;
  // The timer restarts from 0 and the overshoot is lost: with an interval of 0.5 and ticks of 0.2,
  // the gun fires on every third tick, at 0.6. An infinite interval never passes this test.
  if (shootTimer > shootInterval && target) {
    shootTimer = 0;
    DealDamage();
  }
  if (engine::Transform* t = GunTargeting::TransformOf(target)) {
    // Turning comes after the shot and does not hold it back. At 20 radians per second, a tick of
    // 0.02 s turns the gun by at most 0.4 radians.
    GunTargeting::TurnTowards(GetTransform(), t->Position(), rotateSpeed * dt);
  }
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
  // A failed spawn shows no muzzle effect and raises no event; the tick has already reset the
  // timer, so the next try waits a full interval.
  if (!shot.Fire("Gun")) return;
  GunShot::SpawnMuzzle(muzzleTemplate_, Muzzle());
  // Raised at launch, not when the projectile lands.
  onDealDamage(victim, realDamage);
}

engine::Transform& Gun::Muzzle() const { return shootPoint ? *shootPoint : GetTransform(); }

glm::vec3 Gun::AttackPoint() { return Muzzle().Position(); }

void Gun::OnAgentDead(AgentDeadEvent& e) {
  if (!e.deadAgent || !e.deadAgent->damageable) return;
  // The event reports any agent's death. The cast brings both pointers to the same base type
  // before they are compared.
  if (target.Get() == static_cast<IDamageable*>(e.deadAgent->damageable)) target.Reset();
}

void Gun::OnStopBattle(StopBattleEvent&) { target.Reset(); }

void Gun::OnAttackBonusUpdate(AttackBonusUpdateEvent&) { UpdateRealDamage(); }

void Gun::OnBoosterStatusChange(BoosterStatusChange&) { UpdateRealDamage(); }
