#pragma once
// Everything the guns, robots, skills and ranged agents fire: a pooled projectile stepped in the
// physics pass (tick group "Projectile3D"). SetInfo launches it; abilities are added after the
// launch (SetExplosion, SetPierce, SetBounce, SetAutoFindTarget). A contact with the environment
// (layer 8) or with a collider of the shot's mask applies the impact, waits waitDestroyTime and
// returns the shot to its pool; reaching liveTimeMax without contact returns it at once.
//
// Promises:
// - The flight is stepped only by fixed steps: a frame of any length moves it the same way.
// - ResetBattleEvent returns every projectile, flying or waiting after its impact, at once.
// - A shot whose target vanished keeps its last direction until contact or lifetime.
// - No shot flies for ever: a negative liveTimeMax is reported at launch and FALLBACK_LIVE_TIME
//   used instead.
// - After its impact a shot touches nothing more; a blast hits each unit in it once.
#include <array>
#include <memory>

#include <glm/vec3.hpp>

#include "battle/core/projectile_info.h"
#include "core/process/multicast_callback.h"
#include "core/tick/self_despawn_tickable_behaviour.h"
#include "engine/routine.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class ResetBattleEvent;
class Projectile3D;

class ProjectileMove3D {
 public:
  explicit ProjectileMove3D(Projectile3D& projectile);

  Projectile3D* projectile = nullptr;
  glm::vec3 moveDirection{0.f, 0.f, 1.f};
  ProjectileInfo* info = nullptr;
  float speed = 0;
  glm::vec3 gravity{0.f, -10.f, 0.f};
  float rotateSpeed = 5;

  void SetSpeed(float value) { speed = value; }
  // Aims at the target (or targetPos), puts the projectile at startPos and turns it along the
  // direction.
  void UpdateInfo(ProjectileInfo& info);
  glm::vec3 CalculateDirection(const glm::vec3& start, const glm::vec3& end) const;
  // One physics step of dt seconds.
  void Move(float dt);
  bool CanTrace();
  // Looks for a hittable target below the projectile (radius 5, down to 10 units below).
  IDamageable* FindTarget();
};

class ProjectileAbility3D {
 public:
  static constexpr int NEARBY_BUFFER = 32;
  ProjectileAbility3D(Projectile3D& projectile, ProjectileMove3D& moveControl);

  Projectile3D* projectile = nullptr;
  ProjectileInfo* info = nullptr;
  ProjectileMove3D* moveControl = nullptr;
  std::array<engine::Collider*, NEARBY_BUFFER> nearbyTargets{};

  // True when the projectile ends with this hit. An exploding shot damages only through its
  // blast; any other shot damages the unit it touched.
  bool ProcessTargetHit(engine::Collider& hit);
  void Explode();
  // The blast; a directly hit collider is damaged even when the projectile's centre has already
  // passed beyond the radius (a fast shot is swept through its target), still only once.
  void Explode(engine::Collider* directHit);
  bool Bounce(engine::Collider& hit);
};

class Projectile3D : public Kestrel::Core::Runtime::SelfDespawnTickableBehaviour {
 public:
  static constexpr int ENVIRONMENT_LAYER = 8;
  // What a template with a negative liveTimeMax flies for: a shot that lost its target must end.
  static constexpr float FALLBACK_LIVE_TIME = 10.f;

  engine::Rigidbody* rigid = nullptr;       // found on Awake
  engine::Collider* collider = nullptr;    // the trigger, found on Awake
  float speed = 10;                          // world units per second
  float liveTimeMax = 5;                     // seconds; a negative one is refused at launch
  float waitDestroyTime = 0;
  ProjectileAbilityType projectileAbility = ProjectileAbilityType::Normal;
  Kestrel::Core::Runtime::MulticastCallback<glm::vec3> onHit;
  std::unique_ptr<ProjectileMove3D> moveControl;
  std::unique_ptr<ProjectileAbility3D> abilityControl;
  std::unique_ptr<ProjectileInfo> projectileInfo;
  float bulletLifeTimeCounter = 0;
  bool isFlying = false;
  bool alreadyDamageTarget = false;

  Projectile3D();
  ~Projectile3D() override;

  int GetId() const override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTickableFixedUpdated(float dt) override;

  virtual void CreateControls();
  virtual void SetInfo(const ProjectileInfo& info);
  virtual void OnContact(engine::Collider& other);
  virtual engine::Routine WaitToDestroySequence();
  virtual void DisableCollider();
  virtual void SelfDestroy();
  virtual void PlayHitEffect();

  void SetBounce(int count, float damage);
  void SetExplosion(float radius, float damage);
  void SetPierce();
  void SetAutoFindTarget(bool flag);
  void WaitToDestroy();
  void ResetLifetimeCounter() { bulletLifeTimeCounter = 0; }
  // Lifetime step; true when the projectile was returned.
  bool CheckSelfDestroy(float dt);

  void OnResetBattle(ResetBattleEvent& e);

 protected:
  engine::RoutineHandle waitRoutine_;
};

class Missile3D : public Projectile3D {
 public:
  float moveStraightTime = 0.3f;
  bool autoFindTarget = true;
  bool isMoveStraight = false;
  float moveStraightTimer = 0;

  void SetInfo(const ProjectileInfo& info) override;
  void OnTickableFixedUpdated(float dt) override;
};

class InstantProjectile3D : public Projectile3D {
 public:
  void SetInfo(const ProjectileInfo& info) override;
};
