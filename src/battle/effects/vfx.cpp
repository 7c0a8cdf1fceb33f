#include "battle/effects/vfx.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/effects/particle_emitter.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"

namespace {

// The shortest rotation that turns unit vector `from` onto unit vector `to`.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
  const float d = glm::dot(from, to);
  if (d >= 1.f - 1e-6f) return glm::quat(1.f, 0.f, 0.f, 0.f);
  if (d <= -1.f + 1e-6f) {
    // Opposite: half a turn about any axis perpendicular to `from`.
    glm::vec3 axis = glm::cross(glm::vec3(1.f, 0.f, 0.f), from);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0.f, 0.f, 1.f), from);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const glm::vec3 c = glm::cross(from, to);
  return glm::normalize(glm::quat(1.f + d, c.x, c.y, c.z));
}

}  // namespace

void Vfx::Awake() {
  engine::GameObject& go = GetGameObject();
  if (particleSystems.empty()) go.GetComponentsInChildren(particleSystems, true);
  if (trailRenderers.empty()) go.GetComponentsInChildren(trailRenderers, true);
  rootScale = GetTransform().LocalScale();
  // A wait that is not a number would never end and the effect would never come back.
  for (float* wait : {&waitToStopTime, &waitToDestroyTime}) {
    if (!(*wait >= 0) || !std::isfinite(*wait)) {
      engine::Log::Error("Vfx '" + go.Name() + "' has an invalid wait time; 0 is used");
      *wait = 0;
    }
  }
}

void Vfx::OnEnable() {
  ClearTrails();
  if (selfStop) stopSequence = StartRoutine(SelfStopSequence());
}

void Vfx::OnDisable() {
  // The engine stops this component's routines as it is disabled; forget their handles.
  stopSequence = {};
  destroySequence = {};
  ClearParticles();
  ClearTrails();
}

engine::Routine Vfx::SelfStopSequence() {
  co_await engine::WaitSeconds{waitToStopTime};
  StopEmitting();
  if (waitToDestroyTime > 0) co_await engine::WaitSeconds{waitToDestroyTime};
  stopSequence = {};
  DespawnEffect();
}

engine::Routine Vfx::DestroySequence() {
  co_await engine::WaitSeconds{waitToDestroyTime};
  destroySequence = {};
  DespawnEffect();
}

void Vfx::Stop() {
  engine::GameObject& go = GetGameObject();
  if (!go.ActiveSelf()) return;  // already back in its pool
  CancelSequences();
  StopEmitting();
  // An effect under an inactive parent cannot wait: it goes back now.
  if (waitToDestroyTime > 0 && IsActiveAndEnabled()) {
    destroySequence = StartRoutine(DestroySequence());
  } else {
    DespawnEffect();
  }
}

void Vfx::DespawnEffect() {
  engine::GameObject& go = GetGameObject();
  if (!go.ActiveSelf()) return;  // already back in its pool
  CancelSequences();
  engine::Transform& t = GetTransform();
  t.SetParent(nullptr, true);
  t.SetLocalScale(rootScale);
  SelfDespawn();
}

void Vfx::SetInfo(glm::vec3 upDir) {
  const float len = glm::length(upDir);
  if (!(len > 1e-6f) || !std::isfinite(len)) return;
  GetTransform().SetRotation(FromToRotation(glm::vec3(0.f, 1.f, 0.f), upDir / len));
}

bool Vfx::IsSequenceRunning() const { return stopSequence.IsRunning() || destroySequence.IsRunning(); }

void Vfx::CancelSequences() {
  if (stopSequence) StopRoutine(stopSequence);
  if (destroySequence) StopRoutine(destroySequence);
  stopSequence = {};
  destroySequence = {};
}

void Vfx::StopEmitting() {
  for (ParticleEmitter* p : particleSystems) {
    if (p) p->Stop();
  }
}

void Vfx::ClearTrails() {
  for (TrailEmitter* t : trailRenderers) {
    if (t) t->Clear();
  }
}

void Vfx::ClearParticles() {
  for (ParticleEmitter* p : particleSystems) {
    if (p) p->Clear();
  }
}
