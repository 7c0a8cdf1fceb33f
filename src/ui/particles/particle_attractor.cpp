/*
 * Sends bursts of pooled particles from one canvas point to another and reports their arrivals.
 * CastParticle checks the request, picks an idle spawner of the type and hands it the burst. Cast
 * then starts one tween sequence per particle, whose completion returns the particle to its pool
 * and calls OnParticleArrived. That arrival count drives both callbacks, so a particle that could
 * not be spawned has to be counted too.
 */
#include "ui/particles/particle_attractor.h"

#include "core/pool/fast_pool_extension.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/transform.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"

using Kestrel::Core::Runtime::FastPoolExtension;

// The outer vector gets its size once, here, so an index checked against particleInfos_ is valid
// for spawners_ as well.
ParticleAttractor::ParticleAttractor(std::vector<ParticleInfo> particleInfos)
    : particleInfos_(std::move(particleInfos)) {
  spawners_.resize(particleInfos_.size());
  for (std::size_t i = 0; i < particleInfos_.size(); ++i) {
    spawners_[i].push_back(std::make_unique<ParticleSpawner>(*this, static_cast<int>(i)));
  }
}

bool ParticleAttractor::CastParticle(glm::vec2 startPosition, glm::vec2 endPosition, int amount, int idPrf,
                                     std::function<void()> onStartAttracted,
                                     std::function<void()> onFinishAttracted) {
  if (idPrf < 0 || idPrf >= static_cast<int>(particleInfos_.size())) {
    engine::Log::Error("ParticleAttractor: there is no particle type " + std::to_string(idPrf));
    return false;
  }
  if (amount < 0) {
    engine::Log::Error("ParticleAttractor: a particle amount cannot be negative (" + std::to_string(amount) + ")");
    return false;
  }
  if (amount == 0) amount = particleInfos_[idPrf].defaultAmount;
  auto& list = spawners_[idPrf];
  ParticleSpawner* spawner = nullptr;
  // A spawner with particles in flight is passed over, because Cast resets its counters and
  // callbacks. With two spawners both busy, a third is added and kept for later casts.
  for (auto& s : list) {
    if (!s->IsAlive()) {
      spawner = s.get();
      break;
    }
  }
  if (!spawner) {
    list.push_back(std::make_unique<ParticleSpawner>(*this, idPrf));
    spawner = list.back().get();
  }
  spawner->Cast(startPosition, endPosition, amount, std::move(onStartAttracted), std::move(onFinishAttracted));
  return true;
}

namespace {

glm::vec3 ToLocal(const engine::RectTransform& rt, glm::vec2 canvasPoint) {
  glm::vec2 local{0.f};
  rt.CanvasToLocalPoint(canvasPoint, local);
  return {local.x, local.y, 0.f};
}

}  // namespace

void ParticleSpawner::Cast(glm::vec2 startPosition, glm::vec2 endPosition, int amount,
                           std::function<void()> onStartAttracted, std::function<void()> onFinishAttracted) {
  emitterPosition_ = startPosition;
  attractorPosition_ = endPosition;
  amount_ = amount;
  arrived_ = 0;
  inFlight_ = 0;
  onStart_ = std::move(onStartAttracted);
  onFinish_ = std::move(onFinishAttracted);

  ParticleAttractor& owner = *owner_;
  engine::RectTransform& rt = engine::RectTransformOf(owner.GetGameObject());
  const glm::vec3 start = ToLocal(rt, startPosition);
  const glm::vec3 end = ToLocal(rt, endPosition);
  const ParticleInfo& info = owner.particleInfos_[type_];
  engine::Random& random = owner.GetEngine().GetRandom();
  engine::Handle<ParticleAttractor> ownerHandle(&owner);
  const int type = type_;
  // The spawner's place in its list, to find it again from a callback that may outlive it.
  std::size_t slot = 0;
  // The search goes by address and succeeds because CastParticle takes its spawners from this
  // list. The index stays right afterwards, since the lists are appended to and not reordered or
  // shortened.
  for (const auto& list = owner.spawners_[type]; slot < list.size() && list[slot].get() != this; ++slot) {
  }

  int missing = 0;
  for (int i = 0; i < amount; ++i) {
    AttractedParticle* p = FastPoolExtension::Spawn<AttractedParticle>(info.particleTemplate, start, &owner.GetTransform());
    if (!p) {
      ++missing;
      continue;
    }
    ++inFlight_;
    engine::Transform& tf = p->GetTransform();
    tf.SetLocalPosition(start);
    const glm::vec2 spread = random.InsideUnitCircle() * SPREAD_RADIUS;
    // The random flight time staggers the arrivals: after the 0.3 s spread, a particle lands 0.65
    // to 1 second after its sequence starts.
    const float flight = random.Range(MIN_FLIGHT, MAX_FLIGHT);
    engine::Handle<AttractedParticle> particle(p);
    engine::TweenManager::Instance()
        .CreateSequence()
        .Append(engine::DOLocalMove(tf, start + glm::vec3(spread, 0.f), SPREAD_DURATION).SetEase(engine::Ease::OutCubic))
        .Append(engine::DOLocalMove(tf, end, flight).SetEase(engine::Ease::InCubic))
        .SetUpdate(true)
        .SetTarget(engine::TweenTarget::Of(tf))
        .OnComplete([ownerHandle, type, slot, particle] {
          // The particle is returned first, even if the attractor is gone; just the counting needs
          // the owner.
          if (AttractedParticle* ap = particle.Get()) ap->SelfDespawn();
          ParticleAttractor* o = ownerHandle.Get();
          if (!o || slot >= o->spawners_[type].size()) return;
          o->spawners_[type][slot]->OnParticleArrived();
        });
  }
  // Particles that could not be made count as arrived, so the counter still catches up.
  for (int i = 0; i < missing; ++i) {
    // Raised first because OnParticleArrived takes one off again. With 10 asked for and 3 missing,
    // arrived_ is 3 before Cast returns, the start callback has already run, and the 7 landings
    // bring it to 10.
    ++inFlight_;
    OnParticleArrived();
  }
}

// With an amount of 1, the same arrival runs both callbacks, start before finish.
void ParticleSpawner::OnParticleArrived() {
  if (inFlight_ > 0) --inFlight_;
  ++arrived_;
  if (arrived_ == 1 && onStart_) onStart_();
  if (arrived_ == amount_ && onFinish_) onFinish_();
}
