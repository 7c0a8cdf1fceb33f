#pragma once
// The gun on a wagon: picks a zombie in range (a boss first), turns to it and fires the wagon
// level's projectile at the level's attack speed. Pooled and ticked in the "Gun" group; the wagon
// spawns it, calls SetInfo, switches it with SetFire / SetMoving and calls ResetInfo before it
// gives it back.
//
// Promises:
// - Only while CanFire: the shot timer runs with or without a target, so the first shot at a new
//   target goes out at once after an idle spell; with a target it fires once every shootInterval
//   of game time at any frame step, a frame that covers several intervals firing several shots.
// - The target is kept (and fired at) when it walks out of range, until another hittable one is
//   in range; it is dropped when it dies, goes back to its pool, or the battle stops.
// - realDamage follows the attack bonus and boosters (recomputed on their events).
#include <string>

#include "battle/units/shooter.h"
#include "core/pool/pool_template.h"
#include "core/tick/self_despawn_tickable_behaviour.h"
#include "data/wagon_data.h"

namespace engine {
class ModelRenderer;
}  // namespace engine

class Gun : public Kestrel::Core::Runtime::SelfDespawnTickableBehaviour, public Shooter {
 public:
  static constexpr float DEFAULT_ROTATE_SPEED = 20;  // radians per second

  Gun() : Shooter(*this, DEFAULT_ROTATE_SPEED, 1) {}

  engine::ModelRenderer* renderer = nullptr;  // set by the gun's template

  int level = 0;
  RawWagon info;
  // The level's look (GunMaterial): a model variant name for the frontend; empty keeps the model.
  std::string material;

  int GetId() const override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTickableUpdated(float dt) override;

  virtual void SetInfo(int level, const RawWagon& data, bool isMoving, bool canFire);
  virtual void SetFire(bool canFire);
  virtual void SetMoving(bool isMoving);
  virtual void ResetInfo();
  virtual void DealDamage();

  const Kestrel::Core::Runtime::PoolTemplate& ProjectileTemplate() const { return projectileTemplate_; }
  const Kestrel::Core::Runtime::PoolTemplate& MuzzleTemplate() const { return muzzleTemplate_; }

 protected:
  float AttackRange() const override { return info.AttackRange; }
  float BaseDamage() const override { return info.Damage; }

  Kestrel::Core::Runtime::PoolTemplate projectileTemplate_;
  Kestrel::Core::Runtime::PoolTemplate muzzleTemplate_;
};
