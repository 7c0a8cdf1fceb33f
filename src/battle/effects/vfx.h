#pragma once
// A pooled visual effect that stops and returns to its pool by itself.
//
// Promises:
// - With selfStop, each time it is enabled: after waitToStopTime seconds of game time its
//   particle emitters stop emitting (particles already out finish), then after waitToDestroyTime
//   more (when above 0; else at once) it returns to its pool. A spawned effect with times 1 and
//   0.5 is back in its pool 1.5 s after it was spawned.
// - Stop() cancels that sequence, stops emitting at once and returns the effect after
//   waitToDestroyTime (when above 0; else at once). Stop and DespawnEffect on an effect that is
//   already back in its pool do nothing.
// - DespawnEffect() detaches it from any parent (an effect spawned on a gun's muzzle must not go
//   to the pool inside the gun), restores the scale it had when created and gives it back.
// - Trails are cleared when it is enabled, particles and trails when it is disabled.
#include <vector>

#include <glm/vec3.hpp>

#include "core/pool/self_despawn_behaviour.h"
#include "engine/routine.h"

class ParticleEmitter;
class TrailEmitter;

class Vfx : public Kestrel::Core::Runtime::SelfDespawnBehaviour {
 public:
  // Left empty by the template: every emitter and trail of the object and its children, found
  // when the effect wakes.
  std::vector<ParticleEmitter*> particleSystems;
  std::vector<TrailEmitter*> trailRenderers;
  bool selfStop = true;
  float waitToStopTime = 1;  // seconds of game time
  float waitToDestroyTime = 0;

  void Stop();
  void DespawnEffect();
  // Turns the effect's up axis to upDir (a zero vector is ignored).
  void SetInfo(glm::vec3 upDir);

  // The scale it had when created, restored on every return.
  const glm::vec3& RootScale() const { return rootScale; }
  // A stop or destroy sequence is running.
  bool IsSequenceRunning() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void StopEmitting();
  void ClearTrails();
  void ClearParticles();

  glm::vec3 rootScale{1.f};
  engine::RoutineHandle stopSequence;
  engine::RoutineHandle destroySequence;

 private:
  engine::Routine SelfStopSequence();
  engine::Routine DestroySequence();
  void CancelSequences();
};
