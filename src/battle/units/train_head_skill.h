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
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/core/damage_interfaces.h"
#include "battle/units/gun_targeting.h"
#include "battle/units/train_head_skill_info.h"
#include "core/pool/pool_template.h"
#include "core/process/multicast_callback.h"
#include "core/tick/tickable_behaviour.h"
#include "data/enums/battle_enums.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class AgentDeadEvent;
class StopBattleEvent;
class AttackBonusUpdateEvent;
class BoosterStatusChange;
class Projectile3D;

class TrainHeadSkill : public Kestrel::Core::Runtime::TickableBehaviour, public IDamageDealer, public ITransform {
 public:
  static constexpr int PRELOAD_COUNT = 5;
  static constexpr float DEFAULT_SPAWN_INTERVAL = 0.3f;  // seconds of game time
  static constexpr float DEFAULT_ROTATE_SPEED = 20;
  static constexpr const char* ATTACK_TRIGGER = "Attack";
  static constexpr const char* HIT_EVENT = "DealDamage";

  // Set by the head model's template.
  engine::Animator* _animator = nullptr;    // optional
  engine::Transform* shootPoint = nullptr;  // without one the skill fires from its own transform
  Kestrel::Core::Runtime::Prefab<Projectile3D> projectile;
  ProjectileMoveType projectileMove = ProjectileMoveType::Straight;
  // A Vfx template played at the shoot point; null plays nothing visible, but still counts.
  Kestrel::Core::Runtime::PoolTemplate muzzleFx;
  bool spawnProjectileInSequence = false;
  float spawnInterval = DEFAULT_SPAWN_INTERVAL;
  // Fans the volley out: projectile i is turned by spawnDeltaAngle * i degrees about the vertical.
  bool IsRandomAngle = false;
  float spawnDeltaAngle = 0;
  float rotateSpeed = DEFAULT_ROTATE_SPEED;  // head model data; the volley itself never turns
  // Once per projectile launched: no target (the shots fly to points) and the damage it carries.
  Kestrel::Core::Runtime::MulticastCallback<IDamageable*, float> onDealDamage;

  TrainHeadSkillInfo skillInfo;
  float shootInterval = std::numeric_limits<float>::infinity();
  float shootTimer = 0;
  bool isMoving = false;
  DamageableRef target;
  float realDamage = 0;
  GunTargeting::Buffer targetcols{};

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
  void FindTarget();

  bool CanFire() const { return canFire_; }
  bool IsNone() const { return skillInfo.data.Skill == TrainHeadSkillType::None; }
  // Whether the attack waits for the animation's hit frame (else the volley starts at once).
  bool AttackWaitsForHitFrame() const;
  // The flight direction of projectile `index` of a volley fired now.
  glm::vec3 VolleyDirection(int index) const;
  // How many times the muzzle effect was played (the frontend flashes on a change).
  std::uint32_t MuzzlePlayCount() const { return muzzlePlayCount_; }
  bool IsVolleyRunning() const;

  // IDamageDealer / ITransform
  glm::vec3 AttackPoint() override;
  std::string_view TargetTag() const override { return GunTargeting::ENEMY_TAG; }
  int TargetLayerMask() const override { return GunTargeting::ENEMY_LAYER_MASK; }
  engine::Transform& Transform() override { return GetTransform(); }
  engine::Transform& Muzzle() const;

  void OnAgentDead(AgentDeadEvent& e);
  void OnStopBattle(StopBattleEvent& e);
  void OnAttackBonusUpdate(AttackBonusUpdateEvent& e);
  void OnBoosterStatusChange(BoosterStatusChange& e);

 private:
  engine::Routine VolleySequence();
  // One projectile along `direction`; null when it could not be spawned.
  Projectile3D* SpawnProjectile(const glm::vec3& direction);
  void PlayMuzzle();
  void StopVolleys();
  void UpdateRealDamage();
  void ListenToAnimator();
  void OnHitFrame();

  bool canFire_ = false;
  std::uint32_t muzzlePlayCount_ = 0;
  std::vector<engine::RoutineHandle> volleys_;  // sequenced volleys started, some maybe ended
  engine::Handle<engine::Animator> listenedAnimator_;
  std::uint64_t hitListener_ = 0;
};
