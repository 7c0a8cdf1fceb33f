#pragma once
// The flamethrower: instead of shots it sprays in bursts. A cooldown of shootInterval, then a
// flame of flameDuration, and again. A burst spawns the level's muzzle effect (the flame) and,
// TRIGGER_DELAY seconds of real time later, switches on the flame trigger; every zombie or boss
// entering the trigger takes realDamage once per entry, so units standing in it are hit once per
// burst. It sprays sideways at the zombies beside the track unless it has a boss to face (or, in
// Boss Hunt, any target).
//
// The flame trigger is a box collider on the gun's own object (contacts are heard there).
#include <glm/vec3.hpp>

#include "battle/units/gun.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine
class Vfx;

class FlameGun : public Gun {
 public:
  static constexpr float TRIGGER_DELAY = 0.1f;  // real seconds between the flame and its trigger
  static constexpr glm::vec3 MOVING_TRIGGER_CENTER{-1.2f, 0.f, 4.f};
  static constexpr glm::vec3 STOPPED_TRIGGER_CENTER{0.f, 0.f, 4.f};
  static constexpr float SIDEWAYS_YAW = -90.f;  // degrees about the vertical axis, local
  static constexpr float DEFAULT_FLAME_DURATION = 1.5f;

  engine::Handle<Vfx> flame;                   // the flame effect in use
  engine::BoxCollider* flameCollider = nullptr;  // set by the template, else the object's box
  float flameDuration = DEFAULT_FLAME_DURATION;
  bool isCooldown = true;
  engine::RoutineHandle pendingSwitch;         // the trigger switch waiting after a burst

  void OnTickableUpdated(float dt) override;
  void OnTriggerEnter(engine::Collider& other) override;

  void SetInfo(int level, const RawWagon& data, bool isMoving, bool canFire) override;
  void SetFire(bool canFire) override;
  void SetMoving(bool isMoving) override;
  void ResetInfo() override;
  // Throws the flame (the flamethrower's attack).
  void DealDamage() override;

  void StopFlame();
  bool IsFlaming() const { return !isCooldown; }
  // The flame effect while it is still this gun's: on the muzzle and not yet back in its pool
  // (an effect that returned by itself may already burn on another gun).
  Vfx* FlameEffect() const;
  bool TriggerOn() const;

 private:
  engine::Routine SwitchTriggerOn();
  bool FindTrigger();
  void CancelSwitch();
  void SetTrigger(bool on);
  void Aim();
};
