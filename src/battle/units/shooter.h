#pragma once
// What every unit that shoots zombies by itself shares (wagon guns, pets, the train head's skill):
// a muzzle, the target it holds, its damage with the bonuses in, the shot timer, and the battle
// events that touch them. Each unit keeps its own rules of when and how it fires; it adds the
// battle listeners on enable and removes them on disable.
//
// Promises:
// - The target is chosen as gun_targeting.h says, within the unit's AttackRange(), and dropped
//   when it dies or the battle stops.
// - realDamage is BaseDamage() with the attack multiplier, recomputed on every event that moves it
//   (the attack upgrade, boosters, level-up bonuses, weapons, pets and the train head).
// - The shot timer adds up the frames it is run for. With a target in hand every whole
//   shootInterval it is past is one shot due, and the time beyond them is carried to the next
//   frame, so a unit fires as often per game second at any frame step (double speed, a slow
//   machine). Without a target it stops at one interval: a new target draws one shot at once, never
//   a burst of the idle time. A step is covered at most MAX_SHOTS_PER_STEP times.
// - Units whose shot waits for their attack clip's hit frame queue the shots due meanwhile, and
//   the hit frame fires them all.
#include <string_view>

#include <glm/vec3.hpp>

#include "battle/core/damage_interfaces.h"
#include "battle/units/gun_targeting.h"
#include "core/process/multicast_callback.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

class AgentDeadEvent;
class StopBattleEvent;
class AttackBonusUpdateEvent;
class BoosterStatusChange;

class Shooter : public IDamageDealer, public ITransform {
 public:
  // More shots in one step than any unit of the data fires in the longest clamped frame; only a
  // broken attack speed reaches it.
  static constexpr int MAX_SHOTS_PER_STEP = 64;

  Shooter(const Shooter&) = delete;
  Shooter& operator=(const Shooter&) = delete;

  // Set by the unit's template. Without a muzzle the unit fires from its own position.
  engine::Transform* shootPoint = nullptr;
  float rotateSpeed;  // radians per second
  Kestrel::Core::Runtime::MulticastCallback<IDamageable*, float> onDealDamage;

  float shootInterval;
  float shootTimer = 0;
  bool isMoving = false;
  DamageableRef target;
  float realDamage = 0;
  GunTargeting::Buffer targetcols{};

  // Takes the target to shoot among the zombies within AttackRange(); with none hittable the old
  // target stays.
  void FindTarget();
  bool CanFire() const { return canFire_; }
  engine::Transform& Muzzle() const;

  // IDamageDealer / ITransform
  glm::vec3 AttackPoint() override;
  std::string_view TargetTag() const override { return GunTargeting::ENEMY_TAG; }
  int TargetLayerMask() const override { return GunTargeting::ENEMY_LAYER_MASK; }
  engine::Transform& Transform() override;

  void OnAgentDead(AgentDeadEvent& e);
  void OnStopBattle(StopBattleEvent& e);
  void OnAttackBonusUpdate(AttackBonusUpdateEvent& e);
  void OnBoosterStatusChange(BoosterStatusChange& e);

 protected:
  // `self` is the unit's own component (the one deriving from this).
  Shooter(engine::Component& self, float rotateSpeed, float shootInterval);

  virtual float AttackRange() const = 0;
  // The damage of one hit before the attack bonus and boosters.
  virtual float BaseDamage() const = 0;

  void ListenToBattle();
  void StopListeningToBattle();
  void UpdateRealDamage();
  // Runs the shot timer for one frame; the number of shots due (each takes one interval off it).
  int ShotsDue(float dt);
  // A shot that waits for the attack clip's hit frame.
  void QueueHit();
  // The shots the hit frame fires: those queued, and at least this hit's own; none are left queued.
  int TakeQueuedHits();
  // Turns the unit towards its target by at most rotateSpeed * dt.
  void TurnToTarget(float dt);

  bool canFire_ = false;
  int queuedHits_ = 0;

 private:
  engine::Component& self_;
};
