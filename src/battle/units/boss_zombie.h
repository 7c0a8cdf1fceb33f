#pragma once
// A boss: a Soldier with a health bar, walked by its own machine to where the barrier stands
// between it and the train. Its blows shake the barrier in the normal battle.
//
// Promises:
// - SetInfo shows the health bar and the shadow, fills the bar (Hp / maxHp) and tags the unit
//   "BossEnemy"; every hit refills the bar to Hp / maxHp.
// - Death pays nothing (the level's reward pays for a boss level): the bar and shadow hide,
//   AgentDeadEvent goes out at once, the machine stops, the body plays "Die", and 2 s of game
//   time later the unit goes back to its pool.
#include "battle/units/soldier.h"
#include "engine/object.h"
#include "engine/routine.h"

class ProgressBarSprite;
class IDamageDealer;

class BossZombie : public Soldier {
 public:
  static constexpr float DESPAWN_DELAY = 2.f;  // game seconds between death and the pool

  // Set by the template; may stay null.
  ProgressBarSprite* hpBar = nullptr;

  void Awake() override;
  void OnDestroy() override;

  void SetInfo(TeamType team, const AgentInfo& info) override;
  void Die() override;

  // Wired to the damageable's onTakeDamage when the boss wakes.
  void OnTakeDamage(IDamageDealer* dealer, float damage);
  // The attack's hit frame: shakes the barrier in the normal mode.
  void ImpactBarrier();

 private:
  engine::Routine CoDespawnAfterDeath();
  void ShowBody(bool visible);
  void UpdateHpBar();

  engine::Handle<AgentDamageable> wiredDamageable_;
  Kestrel::Core::Runtime::CallbackId takeDamageCallback_ = 0;
};
