#pragma once
// A pet riding beside the train: it follows its bot slot, turns to its target and, at the pet's
// attack speed, plays its attack; the attack clip's hit frame (the animation event HIT_EVENT)
// fires the shot. Pooled and ticked in the "Gun" group; the train spawns it at a free slot, calls
// SetInfo and, when the pet leaves, Despawn.
//
// Promises:
// - Targets are chosen as a gun chooses them (gun_targeting.h), within the pet's AttackRange.
// - A robot whose animator is missing, disabled, or has no attack clip with the hit event fires
//   on the attack itself (a warning at SetInfo), so a data mistake never silences a pet.
// - Despawn frees the bot slot before the robot goes back to its pool.
#include "battle/units/hit_frame_listener.h"
#include "battle/units/shooter.h"
#include "core/pool/pool_template.h"
#include "core/tick/self_despawn_tickable_behaviour.h"
#include "data/pet_data.h"
#include "engine/object.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

class Projectile3D;
class Robot;

// What a robot rides in: the train's bot slot implements it on a component, and the robot keeps it
// through a weak reference, so a slot that is gone is simply not told.
class IBotSlot {
 public:
  virtual ~IBotSlot() = default;
  // The robot is leaving the slot (it is being despawned).
  virtual void ReleaseBot(Robot& robot) = 0;
};
using BotSlotRef = InterfaceRef<IBotSlot>;

class Robot : public Kestrel::Core::Runtime::SelfDespawnTickableBehaviour, public Shooter {
 public:
  static constexpr float DEFAULT_ROTATE_SPEED = 15;  // radians per second
  static constexpr float SHADOW_HEIGHT = 0.1f;
  static constexpr const char* ATTACK_TRIGGER = "Attack";
  static constexpr const char* MOVE_BOOL = "Move";
  static constexpr const char* HIT_EVENT = "DealDamage";

  Robot() : Shooter(*this, DEFAULT_ROTATE_SPEED, 1) {}

  // Set by the robot's template (with the shoot point).
  engine::Animator* animator = nullptr;
  engine::Transform* shadow = nullptr;
  Kestrel::Core::Runtime::PoolTemplate projectile;
  ProjectileMoveType moveType = ProjectileMoveType::Straight;
  Kestrel::Core::Runtime::PoolTemplate muzzle;
  float bulletScale = 1;
  float moveSpeed = 5;  // fraction of the distance to the slot closed per second (clamped to 1 per frame)

  PetBattleInfo info;
  BotSlotRef botSlot;

  int GetId() const override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTickableUpdated(float dt) override;

  virtual void SetInfo(const PetBattleInfo& info, engine::Transform* followPoint, bool isMoving, bool canFire);
  virtual void SetMoving(bool isMoving);
  virtual void Despawn();
  virtual void Attack();
  virtual void DealDamage();

  void SetCanFire(bool canFire) { canFire_ = canFire; }
  engine::Transform* FollowPoint() const;
  void SetBotSlot(IBotSlot* slot) { botSlot.Reset(slot); }
  // Whether the attack waits for the animation's hit frame (else it fires at once).
  bool AttackWaitsForHitFrame() const;

 protected:
  float AttackRange() const override { return info.AttackRange; }
  float BaseDamage() const override { return info.Damage; }
  // Closes in on the slot, turns to the target, keeps the shadow on the ground.
  void Follow(float dt);
  // One projectile and its muzzle effect from that muzzle; null when the shot failed.
  Projectile3D* ShootFrom(engine::Transform& from);
  // Not moving, detached, no target (before the robot goes back to its pool).
  virtual void ResetInfo();
  void OnHitFrame();
  void ListenToAnimator();

  engine::Handle<engine::GameObject> followPoint_;
  HitFrameListener hitFrame_{HIT_EVENT};
};
