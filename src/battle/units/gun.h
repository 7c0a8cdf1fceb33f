#pragma once
// The gun on a wagon: picks a zombie in range (a boss first), turns to it and fires the wagon
// level's projectile at the level's attack speed. Pooled and ticked in the "Gun" group; the wagon
// spawns it, calls SetInfo, switches it with SetFire / SetMoving and calls ResetInfo before it
// gives it back.
//
// Promises:
// - Only while CanFire: the shot timer runs with or without a target, so the first shot at a new
//   target goes out at once after an idle spell; with a target in reach of the timer it fires
//   every shootInterval plus at most one frame.
// - The target is kept (and fired at) when it walks out of range, until another hittable one is
//   in range; it is dropped when it dies, goes back to its pool, or the battle stops.
// - realDamage follows the attack bonus and boosters (recomputed on their events).
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "battle/core/damage_interfaces.h"
#include "battle/units/gun_targeting.h"
#include "core/pool/pool_template.h"
#include "core/process/multicast_callback.h"
#include "core/tick/self_despawn_tickable_behaviour.h"
#include "data/wagon_data.h"

namespace engine {
class ModelRenderer;
class Transform;
}  // namespace engine

class AgentDeadEvent;
class StopBattleEvent;
class AttackBonusUpdateEvent;
class BoosterStatusChange;

class Gun : public Kestrel::Core::Runtime::SelfDespawnTickableBehaviour, public IDamageDealer, public ITransform {
 public:
  static constexpr float DEFAULT_ROTATE_SPEED = 20;  // radians per second

  // Set by the gun's template. Without a muzzle the gun fires from its own position.
  engine::ModelRenderer* renderer = nullptr;
  engine::Transform* shootPoint = nullptr;
  float rotateSpeed = DEFAULT_ROTATE_SPEED;
  Kestrel::Core::Runtime::MulticastCallback<IDamageable*, float> onDealDamage;

  int level = 0;
  RawWagon info;
  // The level's look (GunMaterial): a model variant name for the frontend; empty keeps the model.
  std::string material;
  float shootInterval = 1;
  float shootTimer = 0;
  bool isMoving = false;
  DamageableRef target;
  float realDamage = 0;
  GunTargeting::Buffer targetcols{};

  int GetId() const override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTickableUpdated(float dt) override;

  virtual void SetInfo(int level, const RawWagon& data, bool isMoving, bool canFire);
  virtual void SetFire(bool canFire);
  virtual void SetMoving(bool isMoving);
  virtual void ResetInfo();
  virtual void DealDamage();
  void FindTarget();

  bool CanFire() const { return canFire_; }

  // IDamageDealer / ITransform
  glm::vec3 AttackPoint() override;
  std::string_view TargetTag() const override { return GunTargeting::ENEMY_TAG; }
  int TargetLayerMask() const override { return GunTargeting::ENEMY_LAYER_MASK; }
  engine::Transform& Transform() override { return GetTransform(); }

  engine::Transform& Muzzle() const;
  const Kestrel::Core::Runtime::PoolTemplate& ProjectileTemplate() const { return projectileTemplate_; }
  const Kestrel::Core::Runtime::PoolTemplate& MuzzleTemplate() const { return muzzleTemplate_; }

  void OnAgentDead(AgentDeadEvent& e);
  void OnStopBattle(StopBattleEvent& e);
  void OnAttackBonusUpdate(AttackBonusUpdateEvent& e);
  void OnBoosterStatusChange(BoosterStatusChange& e);

 protected:
  void UpdateRealDamage();

  bool canFire_ = false;
  Kestrel::Core::Runtime::PoolTemplate projectileTemplate_;
  Kestrel::Core::Runtime::PoolTemplate muzzleTemplate_;
};
