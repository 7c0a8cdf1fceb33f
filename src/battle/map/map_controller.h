#pragma once
// The controller of a normal (or Rescue Citizens) map scene, one per map scene and gone with it:
// the map's track for the train and the barrier the zombies attack. When the map starts its
// barrier stands at its local origin; impacts shake it and a destroyed barrier shakes and sinks.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "core/events/singleton.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/track/spline_computer.h"

class MapController : public Kestrel::Core::Runtime::Singleton<MapController> {
 public:
  static constexpr float IMPACT_DURATION = 0.3f;
  static constexpr float DESTROY_DURATION = 1.f;
  static constexpr float DESTROYED_HEIGHT = -2.f;
  static constexpr int SHAKE_VIBRATO = 50;
  static constexpr float SHAKE_RANDOMNESS = 90.f;
  static constexpr glm::vec3 SHAKE_STRENGTH{0.05f, 0.3f, 0.05f};

  engine::Handle<engine::SplineComputer> splineComputer;
  engine::Handle<engine::GameObject> barrierTrans;
  // Rescue Citizens maps: where the citizen groups stand beside the track, in track order.
  std::vector<engine::Handle<engine::GameObject>> citizenGroupPoints;

  engine::Transform* BarrierTrans() const;
  const std::string& BackgroundMusic() const;

  // A blow against the barrier: a short shake that ends where the barrier stood. A blow while an
  // earlier shake runs finishes that one first, so repeated blows never move the barrier away.
  void ImpactBarrier();
  // The barrier gives way: it shakes for a second while sinking below the ground.
  void DestroyBarrier();
  // Stops any shake or sinking and puts the barrier back at its local origin.
  void ResetBarrier();

  void Start() override;

 private:
  bool destroyed_ = false;
};
