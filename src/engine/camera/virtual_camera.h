#pragma once
// A virtual camera: one way of framing the game (one per game mode), which a CameraRig lets drive
// the real Camera while it is live.
//
// Framing. The view direction is the virtual camera's own rotation (its object's world rotation,
// authored like any camera). Its follow target is framed as a sphere: the follow object's
// TargetGroup bounds when it has one, else its position with radius 0. ComputePose keeps the
// target at a depth along the view axis of at least CameraDistance(), farther when the sphere
// needs it to span no more than GroupFramingSize() of the view, and slides the camera across its
// view plane so the target sits at the composer's screen point:
//   - while the target's screen position stays inside the dead zone (a rectangle of viewport
//     size deadZoneWidth x deadZoneHeight centred on screenX, screenY) the camera stays still;
//   - outside it, the camera follows to bring the target back to the dead zone's edge, damped
//     (xDamping, yDamping, zDamping: seconds in which 99 % of a gap is closed; 0 = at once);
//   - the target never leaves the soft zone (softZoneWidth x softZoneHeight, which holds the dead
//     zone and is shifted from it by biasX, biasY, each -0.5..0.5 of the room between the two).
// The result is kept as the virtual camera's own position, the state the next frame damps from.
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/camera.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace engine {

struct CameraComposer {
  float screenX = 0.5f;
  float screenY = 0.5f;
  float deadZoneWidth = 0;
  float deadZoneHeight = 0;
  float softZoneWidth = 0.8f;
  float softZoneHeight = 0.8f;
  float biasX = 0;
  float biasY = 0;
  float xDamping = 1;
  float yDamping = 1;
  float zDamping = 1;
};

struct CameraPose {
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  LensSettings lens;
};

// Eased blend from a to b, t in [0, 1].
CameraPose BlendPoses(const CameraPose& a, const CameraPose& b, float t);

class VirtualCamera : public Component {
 public:
  // Viewport rectangle (min x, min y, max x, max y).
  struct Zone {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};
  };

  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }

  GameObject* Follow() const { return follow_.Get(); }
  void SetFollow(GameObject* target) { follow_.Reset(target); }

  const CameraComposer& Composer() const { return composer_; }
  // Values out of range are reported, clamped into range and kept; false when any was.
  bool SetComposer(const CameraComposer& composer);
  Zone DeadZone() const;
  Zone SoftZone() const;

  // The lens it gives the camera; on an orthographic camera the size grows to fit the group.
  const LensSettings& Lens() const { return lens_; }
  // Out-of-range values are reported and the old lens kept.
  bool SetLens(const LensSettings& lens);

  float CameraDistance() const { return cameraDistance_; }
  void SetCameraDistance(float distance);  // > 0
  float GroupFramingSize() const { return groupFramingSize_; }
  void SetGroupFramingSize(float fraction);  // (0, 1]
  float MaximumDistance() const { return maximumDistance_; }
  void SetMaximumDistance(float distance);  // >= CameraDistance()

  // The sphere framed this frame; empty without a follow target (or with an empty group).
  struct Target {
    glm::vec3 centre{0.f};
    float radius = 0;
  };
  std::optional<Target> FollowTarget() const;

  // This frame's pose for a view of `aspect`, damped over dt seconds (0: no time passed). Without a
  // target the virtual camera holds its pose. The first call after Snap() frames exactly.
  CameraPose ComputePose(float aspect, bool orthographic, float dt);
  void Snap() { snap_ = true; }
  // The pose of the last ComputePose (or the object's own pose before the first).
  CameraPose State() const;

 private:
  int priority_ = 10;
  Handle<GameObject> follow_;
  CameraComposer composer_;
  LensSettings lens_;
  float orthographicSize_ = 5;  // the lens size after group framing
  float cameraDistance_ = 10;
  float groupFramingSize_ = 0.8f;
  float maximumDistance_ = 5000;
  bool snap_ = true;
};

}  // namespace engine
