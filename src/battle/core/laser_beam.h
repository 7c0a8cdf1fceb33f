#pragma once
// The visible beam of a laser: an effect at each end and a textured line between them, kept as
// plain state for the renderer. After every update of the frame (LateUpdate) it follows its two
// end points; with either end missing (gone, or back in its pool) the beam is hidden and both
// effects stop.
//
//   laser->SetStartPoint(&muzzle).SetEndPoint(target->TargetPoint());
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace engine {
class Transform;
}

// A particle effect at one end of the beam.
struct LaserBeamEffect {
  bool emitting = false;
  glm::vec3 position{0.f};

  bool IsEmitting() const { return emitting; }
  void Play() { emitting = true; }
  void Stop() { emitting = false; }
};

// The line renderer of the beam.
struct LaserBeamLine {
  bool enabled = false;
  glm::vec3 start{0.f};
  glm::vec3 end{0.f};
  glm::vec2 textureScale{1.f, 1.f};
  glm::vec2 textureOffset{0.f, 0.f};  // kept within (-1, 1): the texture repeats
  float width = 0.1f;                 // world units
  glm::vec4 color{1.f};
};

class LaserBeam : public engine::Component {
 public:
  LaserBeamEffect startEff;
  LaserBeamEffect endEff;
  LaserBeamLine beam;
  float beamEndOffset = 0;       // the beam stops this far before the end point
  float textureScrollSpeed = 0;  // texture lengths per second, towards the start
  float textureLengthScale = 1;  // world units per texture length; must be positive
  engine::Handle<engine::GameObject> startPoint;
  engine::Handle<engine::GameObject> endPoint;

  // Null clears the end. Both return the beam for chaining.
  LaserBeam& SetStartPoint(engine::Transform* point);
  LaserBeam& SetEndPoint(engine::Transform* point);
  // Null when missing or inactive.
  engine::Transform* StartPoint() const { return Resolve(startPoint); }
  engine::Transform* EndPoint() const { return Resolve(endPoint); }

  void LateUpdate() override;

 private:
  static engine::Transform* Resolve(const engine::Handle<engine::GameObject>& h);
  bool reportedBadScale_ = false;
};
