#pragma once
// Currency particles flying to their counter. Each particle type (an index into particleInfos)
// has a template - a small UI object whose root carries an AttractedParticle - and a default
// amount. CastParticle bursts `amount` particles at the start point and lets each fly, after a
// short spread, to the end point; the first arrival runs the start callback, the last (the
// amount-th) the finish callback. Points are in canvas units of the attractor's root canvas.
//
// One list of spawners per type; a cast reuses the first spawner of its type with no particle in
// flight, else makes another. Particles come from pools and animate in real time.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "core/pool/pool_template.h"
#include "core/pool/self_despawn_behaviour.h"
#include "engine/component.h"

// The root component of a particle template.
class AttractedParticle : public Kestrel::Core::Runtime::SelfDespawnBehaviour {};

struct ParticleInfo {
  Kestrel::Core::Runtime::PoolTemplate particleTemplate;
  int defaultAmount = 10;
};

class ParticleAttractor;

// One emitter and its attractor: a burst in flight and the count of arrivals.
class ParticleSpawner {
 public:
  static constexpr float SPREAD_RADIUS = 120.f;
  static constexpr float SPREAD_DURATION = 0.3f;
  static constexpr float MIN_FLIGHT = 0.35f;
  static constexpr float MAX_FLIGHT = 0.7f;

  ParticleSpawner(ParticleAttractor& owner, int type) : owner_(&owner), type_(type) {}

  bool IsAlive() const { return inFlight_ > 0; }
  int Type() const { return type_; }
  glm::vec2 EmitterPosition() const { return emitterPosition_; }
  glm::vec2 AttractorPosition() const { return attractorPosition_; }

  void Cast(glm::vec2 startPosition, glm::vec2 endPosition, int amount, std::function<void()> onStartAttracted,
            std::function<void()> onFinishAttracted);
  void OnParticleArrived();

 private:
  ParticleAttractor* owner_;
  int type_;
  glm::vec2 emitterPosition_{0.f};
  glm::vec2 attractorPosition_{0.f};
  int amount_ = 0;
  int arrived_ = 0;
  int inFlight_ = 0;
  std::function<void()> onStart_;
  std::function<void()> onFinish_;
};

class ParticleAttractor : public engine::Component {
 public:
  explicit ParticleAttractor(std::vector<ParticleInfo> particleInfos = {});

  // False (and nothing cast) for an unknown type or a negative amount; 0 takes the default.
  bool CastParticle(glm::vec2 startPosition, glm::vec2 endPosition, int amount, int idPrf,
                    std::function<void()> onStartAttracted, std::function<void()> onFinishAttracted);

  const std::vector<ParticleInfo>& ParticleInfos() const { return particleInfos_; }
  const std::vector<std::unique_ptr<ParticleSpawner>>& Spawners(int type) const { return spawners_.at(type); }

 private:
  friend class ParticleSpawner;
  std::vector<ParticleInfo> particleInfos_;
  std::vector<std::vector<std::unique_ptr<ParticleSpawner>>> spawners_;
};
