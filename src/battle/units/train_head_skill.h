#pragma once
// The automatic weapon on the front of the train. While a zombie is within the skill's range it
// fires a volley every 1 / AtkSpeed seconds: ProjectileCount projectiles from the shoot point,
// straight ahead or fanned out by spawnDeltaAngle, at once or one every spawnInterval seconds.
// The target only decides when a volley goes out; the projectiles fly to fixed points
// AttackRange ahead of the shoot point. Ticked in the "Gun" group; the train hands it its
// TrainHeadSkillInfo with SetInfo and switches it with SetFire / SetMoving.
//
// Promises:
// - Targets are chosen as a gun chooses them (gun_targeting.h), within the skill's AttackRange.
// - A head whose skill is None never fires, whatever is called on it.
// - With an animator whose attack clip carries the HIT_EVENT event, the attack plays the clip and
//   the volley starts on that frame; without one (missing, disabled, or no such event: a warning
//   at SetInfo) the volley starts on the attack itself, so a data mistake never silences a head.
// - Switching fire off also ends a volley still being fired in sequence, and a hit frame that
//   arrives with fire off fires nothing: no shot leaves after the battle stopped.
// - realDamage follows the attack bonus and boosters (recomputed on their events).
// - onDealDamage is raised once per projectile launched, with no target (the shots fly to points)
//   and the damage it carries. rotateSpeed is head model data: the volley itself never turns.
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/units/hit_frame_listener.h"
#include "battle/units/shooter.h"
#include "profiles/train_head_skill_info.h"
#include "core/pool/pool_template.h"
#include "core/tick/tickable_behaviour.h"
#include "data/enums/battle_enums.h"
#include "engine/routine.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class Projectile3D;

class TrainHeadSkill : public Kestrel::Core::Runtime::TickableBehaviour, public Shooter {
 public:
  static constexpr int PRELOAD_COUNT = 5;
  static constexpr float DEFAULT_SPAWN_INTERVAL = 0.3f;  // seconds of game time
  static constexpr float DEFAULT_ROTATE_SPEED = 20;
  static constexpr const char* ATTACK_TRIGGER = "Attack";
  static constexpr const char* HIT_EVENT = "DealDamage";

  TrainHeadSkill() : Shooter(*this, DEFAULT_ROTATE_SPEED, std::numeric_limits<float>::infinity()) {}

  // Set by the head model's template (with the shoot point).
  engine::Animator* animator = nullptr;  // optional
  Kestrel::Core::Runtime::Prefab<Projectile3D> projectile;
  ProjectileMoveType projectileMove = ProjectileMoveType::Straight;
  // A Vfx template played at the shoot point; null plays nothing visible, but still counts.
  Kestrel::Core::Runtime::PoolTemplate muzzleFx;
  bool spawnProjectileInSequence = false;
  float spawnInterval = DEFAULT_SPAWN_INTERVAL;
  // Fans the volley out: projectile i is turned by spawnDeltaAngle * i degrees about the vertical.
  bool IsRandomAngle = false;
  float spawnDeltaAngle = 0;

  TrainHeadSkillInfo skillInfo;

  int GetId() const override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTickableUpdated(float dt) override;

  void SetInfo(const TrainHeadSkillInfo& info, bool isMoving, bool canFire);
  void SetFire(bool canFire);
  void SetMoving(bool isMoving);
  // Not moving, detached from its parent, no target, no volley left running.
  void ResetInfo();
  // Plays the attack (or starts the volley at once); only while CanFire.
  void Attack();
  // Starts the volley.
  void DealDamage();

  bool IsNone() const { return skillInfo.data.Skill == TrainHeadSkillType::None; }
  // Whether the attack waits for the animation's hit frame (else the volley starts at once).
  bool AttackWaitsForHitFrame() const;
  // The flight direction of projectile `index` of a volley fired now.
  glm::vec3 VolleyDirection(int index) const;
  // How many times the muzzle effect was played (the frontend flashes on a change).
  std::uint32_t MuzzlePlayCount() const { return muzzlePlayCount_; }
  bool IsVolleyRunning() const;

 protected:
  float AttackRange() const override { return skillInfo.data.AttackRange; }
  float BaseDamage() const override { return static_cast<float>(skillInfo.Damage); }

 private:
  engine::Routine VolleySequence();
  // One projectile along `direction`; null when it could not be spawned.
  Projectile3D* SpawnProjectile(const glm::vec3& direction);
  void PlayMuzzle();
  void StopVolleys();
  void ListenToAnimator();
  void OnHitFrame();

  std::uint32_t muzzlePlayCount_ = 0;
  std::vector<engine::RoutineHandle> volleys_;  // sequenced volleys started, some maybe ended
  HitFrameListener hitFrame_{HIT_EVENT};
};
