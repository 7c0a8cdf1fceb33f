/*
 * Keeps a laser's line and its two end effects in step with two moving objects. The setters store
 * weak handles, and LateUpdate resolves them each frame, then either hides the beam or writes
 * fresh positions and texture values into its state.
 */
#include "battle/core/laser_beam.h"

#include <cmath>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/transform.h"

namespace {
constexpr float SAME_POINT_DISTANCE = 1e-5f;
}  // namespace

// The handle is to the point's game object rather than a raw transform pointer, so a destroyed
// object resolves to null instead of dangling.
LaserBeam& LaserBeam::SetStartPoint(engine::Transform* point) {
  startPoint.Reset(point ? &point->GetGameObject() : nullptr);
  return *this;
}

LaserBeam& LaserBeam::SetEndPoint(engine::Transform* point) {
  endPoint.Reset(point ? &point->GetGameObject() : nullptr);
  return *this;
}

engine::Transform* LaserBeam::Resolve(const engine::Handle<engine::GameObject>& h) {
  engine::GameObject* go = h.Get();
  // A point whose unit went back to its pool is as gone as a destroyed one.
  if (!go || !go->ActiveInHierarchy()) return nullptr;
  return &go->GetTransform();
}

void LaserBeam::LateUpdate() {
  engine::Transform* from = StartPoint();
  engine::Transform* to = EndPoint();
  if (!from || !to) {
    startEff.Stop();
    endEff.Stop();
    beam.enabled = false;
    return;
  }
  beam.enabled = true;
  if (!startEff.IsEmitting()) startEff.Play();
  if (!endEff.IsEmitting()) endEff.Play();

  const glm::vec3 start = from->Position();
  const glm::vec3 end = to->Position();
  const float distance = glm::distance(start, end);
  // Two ends at the same place would divide by zero and give NaN; a zero direction simply leaves
  // the beam's end on the end point.
  const glm::vec3 direction = distance < SAME_POINT_DISTANCE ? glm::vec3(0.f) : (end - start) / distance;
  const glm::vec3 beamEnd = end - direction * beamEndOffset;
  startEff.position = start;
  endEff.position = beamEnd;
  beam.start = start;
  beam.end = beamEnd;

  float lengthScale = textureLengthScale;
  // Written as a negation so that NaN is refused too. The flag limits the error to one entry, as
  // this runs every frame.
  if (!(lengthScale > 0.f)) {
    if (!reportedBadScale_) {
      std::ostringstream text;
      text << "LaserBeam '" << GetGameObject().Name() << "' has a textureLengthScale that is not positive ("
           << textureLengthScale << "); drawn with 1";
      engine::Log::Error(text.str());
      reportedBadScale_ = true;
    }
    lengthScale = 1.f;
  }
  // A distance of 6 with a length scale of 3 repeats the texture twice along the beam.
  beam.textureScale = {distance / lengthScale, 1.f};
  const float dt = GetEngine().GetTime().DeltaTime();
  // fmod keeps the sign and bounds the offset, so it loses no precision over a long battle: -0.9
  // less 0.2 gives -1.1, stored as -0.1.
  beam.textureOffset.x = std::fmod(beam.textureOffset.x - dt * textureScrollSpeed, 1.f);
}
