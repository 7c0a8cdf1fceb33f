/*
 * Gives every self-firing unit its target, its damage and its shot timer, and leaves the firing
 * itself to the unit. In a frame the unit looks for a target, then asks the timer how many shots
 * are due, and fires them or queues them for the hit frame. Battle events work on the same state
 * from outside: a death or the end of battle drops the target, and bonus changes recompute
 * realDamage. The shooter's own address is the key of its listeners, so they must be removed
 * before it is gone.
 */
#include "battle/units/shooter.h"

#include <algorithm>

#include "battle/battle_events.h"
#include "battle/core/agent.h"
#include "core/events/event_manager.h"
#include "engine/component.h"
#include "engine/transform.h"
#include "profiles/player_profile_events.h"
#include "progression/bonus_stat_calculator.h"
#include "progression/pet/pet_events.h"
#include "progression/train_head/train_head_events.h"
#include "progression/weapon/weapon_events.h"

using Kestrel::Core::Runtime::EventManager;

namespace {

// The other events after which the bonus calculator has a new attack multiplier: the level-up
// bonuses and the equipment.
template <class... E>
struct AttackSources {
  template <class F>
  static void Listen(EventManager& events, Shooter* key, F refresh) {
    (events.AddListener<E>(key, [refresh](E&) { refresh(); }), ...);
  }
  // Expands over the same event list as Listen, so an event type added to OtherAttackSources is
  // both added and removed.
  static void Stop(EventManager& events, Shooter* key) { (events.RemoveListener<E>(key), ...); }
};
using OtherAttackSources = AttackSources<LevelUpBonusChangeEvent, WeaponUpdateInfosEvent, PetUpdateInfosEvent,
                                         UseTrainHeadEvent, UpgradeTrainHeadEvent>;

}  // namespace

Shooter::Shooter(engine::Component& self, float rotate, float interval)
    : rotateSpeed(rotate), shootInterval(interval), self_(self) {}

void Shooter::ListenToBattle() {
  auto& events = EventManager::Instance();
  events.AddListener(this, &Shooter::OnAgentDead);
  events.AddListener(this, &Shooter::OnStopBattle);
  events.AddListener(this, &Shooter::OnAttackBonusUpdate);
  events.AddListener(this, &Shooter::OnBoosterStatusChange);
  OtherAttackSources::Listen(events, this, [this] { UpdateRealDamage(); });
}

void Shooter::StopListeningToBattle() {
  auto& events = EventManager::Instance();
  events.RemoveListener(this, &Shooter::OnAgentDead);
  events.RemoveListener(this, &Shooter::OnStopBattle);
  events.RemoveListener(this, &Shooter::OnAttackBonusUpdate);
  events.RemoveListener(this, &Shooter::OnBoosterStatusChange);
  OtherAttackSources::Stop(events, this);
}

// Reads BaseDamage() at the moment of the call, so a unit that receives new data must call this
// again.
void Shooter::UpdateRealDamage() { realDamage = BonusStatCalculator::Instance().CalculateDamage(BaseDamage()); }

void Shooter::FindTarget() {
  if (IDamageable* found = GunTargeting::FindInRange(self_.GetTransform().Position(), AttackRange(), targetcols)) {
    target.Reset(found);
  }
}

int Shooter::ShotsDue(float dt) {
  shootTimer += dt;
  if (!target) {
    // Idle time is capped at one interval. The test below is strict, so the shot comes due on the
    // first later frame with a target and a positive dt.
    shootTimer = std::min(shootTimer, shootInterval);
    return 0;
  }
  int shots = 0;
  // With an interval of 0.5, a timer at 0.4 and dt 0.7, the timer reaches 1.1: two shots are due
  // and 0.1 is carried over. An infinite interval never yields a shot.
  while (shootTimer > shootInterval && shots < MAX_SHOTS_PER_STEP) {
    shootTimer -= shootInterval;
    ++shots;
  }
  // Past the bound the rest is dropped, not carried into the next step.
  if (shots == MAX_SHOTS_PER_STEP) shootTimer = std::min(shootTimer, shootInterval);
  return shots;
}

void Shooter::QueueHit() { queuedHits_ = std::min(queuedHits_ + 1, MAX_SHOTS_PER_STEP); }

int Shooter::TakeQueuedHits() {
  // Three queued shots give 3, and a further hit frame with nothing queued gives 1.
  const int hits = std::max(queuedHits_, 1);
  queuedHits_ = 0;
  return hits;
}

void Shooter::TurnToTarget(float dt) {
  if (engine::Transform* t = GunTargeting::TransformOf(target)) {
    GunTargeting::TurnTowards(self_.GetTransform(), t->Position(), rotateSpeed * dt);
  }
}

engine::Transform& Shooter::Muzzle() const { return shootPoint ? *shootPoint : self_.GetTransform(); }

glm::vec3 Shooter::AttackPoint() { return Muzzle().Position(); }

engine::Transform& Shooter::Transform() { return self_.GetTransform(); }

void Shooter::OnAgentDead(AgentDeadEvent& e) {
  if (!e.deadAgent || !e.deadAgent->damageable) return;
  // The cast yields the agent's IDamageable address, the same kind of pointer the target holds, so
  // the two can be compared. Deaths of other agents leave the target alone.
  if (target.Get() == static_cast<IDamageable*>(e.deadAgent->damageable)) target.Reset();
}

void Shooter::OnStopBattle(StopBattleEvent&) { target.Reset(); }

void Shooter::OnAttackBonusUpdate(AttackBonusUpdateEvent&) { UpdateRealDamage(); }

void Shooter::OnBoosterStatusChange(BoosterStatusChange&) { UpdateRealDamage(); }
