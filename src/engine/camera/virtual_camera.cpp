/*
 * Turns a follow target into a camera pose and blends between poses. ComputePose reads the target
 * as a sphere, picks a depth that fits it, damps first the depth and then the screen position, and
 * moves the object's own transform to the result. The next frame damps from that transform, so
 * moving the object in between changes where damping starts. The setters keep the ranges that the
 * divisions here rely on.
 */
#include "engine/camera/virtual_camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/camera/camera.h"
#include "engine/camera/target_group.h"
#include "engine/log.h"

namespace engine {

namespace {

constexpr std::string_view LOG_CATEGORY = "camera";
// ln(100): a damping time closes 99 % of a gap.
constexpr float LOG_RESIDUAL = 4.60517019f;

// NaN would pass through std::clamp unchanged, so a non-finite value takes the lower bound
// instead. The flag is only ever cleared, which lets one flag collect the outcome of many calls.
float Fix(float value, float lo, float hi, const char* name, bool& ok) {
  if (std::isfinite(value) && value >= lo && value <= hi) return value;
  const float fixed = std::isfinite(value) ? std::clamp(value, lo, hi) : lo;
  Log::Warning(LOG_CATEGORY, std::string("Camera composer ") + name + " out of range: " + std::to_string(value) +
                                 "; using " + std::to_string(fixed));
  ok = false;
  return fixed;
}

// The share of a gap closed in dt with a damping time of `damping` seconds.
float Closed(float damping, float dt) {
  // Tested before dt, so an undamped axis closes its gap even in a step of no length. It also
  // keeps zero out of the division below.
  if (damping <= 0) return 1;
  if (dt <= 0) return 0;
  // Independent of frame rate for a fixed goal: with damping 1, two steps of 0.5 s each close 90 %
  // of what is left, leaving 1 %, as one step of 1 s does.
  return 1.f - std::exp(-LOG_RESIDUAL * dt / damping);
}

}  // namespace

CameraPose BlendPoses(const CameraPose& a, const CameraPose& b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  // Smoothstep: the blend starts and ends with zero speed. At t = 0.25 the share is 0.0625 * 2.5 =
  // 0.156.
  const float s = t * t * (3.f - 2.f * t);
  CameraPose out;
  out.position = glm::mix(a.position, b.position, s);
  out.rotation = glm::slerp(a.rotation, b.rotation, s);
  out.lens.fieldOfView = glm::mix(a.lens.fieldOfView, b.lens.fieldOfView, s);
  out.lens.nearClipPlane = glm::mix(a.lens.nearClipPlane, b.lens.nearClipPlane, s);
  out.lens.farClipPlane = glm::mix(a.lens.farClipPlane, b.lens.farClipPlane, s);
  out.lens.orthographicSize = glm::mix(a.lens.orthographicSize, b.lens.orthographicSize, s);
  return out;
}

bool VirtualCamera::SetComposer(const CameraComposer& c) {
  bool ok = true;
  CameraComposer v;
  v.screenX = Fix(c.screenX, 0, 1, "screen x", ok);
  v.screenY = Fix(c.screenY, 0, 1, "screen y", ok);
  v.deadZoneWidth = Fix(c.deadZoneWidth, 0, 1, "dead zone width", ok);
  v.deadZoneHeight = Fix(c.deadZoneHeight, 0, 1, "dead zone height", ok);
  // The soft zone may reach past the screen, never inside the dead zone.
  v.softZoneWidth = Fix(c.softZoneWidth, v.deadZoneWidth, 2, "soft zone width", ok);
  // The lower bound is the dead zone as already fixed, so the dead zone must be handled first. A
  // dead height of 0.6 with a soft height of 0.4 gives a soft height of 0.6.
  v.softZoneHeight = Fix(c.softZoneHeight, v.deadZoneHeight, 2, "soft zone height", ok);
  v.biasX = Fix(c.biasX, -0.5f, 0.5f, "bias x", ok);
  v.biasY = Fix(c.biasY, -0.5f, 0.5f, "bias y", ok);
  constexpr float MAX_DAMPING = 1e4f;
  v.xDamping = Fix(c.xDamping, 0, MAX_DAMPING, "x damping", ok);
  v.yDamping = Fix(c.yDamping, 0, MAX_DAMPING, "y damping", ok);
  v.zDamping = Fix(c.zDamping, 0, MAX_DAMPING, "z damping", ok);
  composer_ = v;
  return ok;
}

VirtualCamera::Zone VirtualCamera::DeadZone() const {
  const glm::vec2 centre(composer_.screenX, composer_.screenY);
  const glm::vec2 half(composer_.deadZoneWidth * 0.5f, composer_.deadZoneHeight * 0.5f);
  return {centre - half, centre + half};
}

VirtualCamera::Zone VirtualCamera::SoftZone() const {
  // Not negative, because SetComposer keeps the soft zone at least as large as the dead zone. With
  // screen x 0.5, widths 0.2 and 0.8 and bias 0.5, the soft zone spans 0.4 to 1.2 and the dead
  // zone 0.4 to 0.6: they share an edge but the dead zone stays inside.
  const glm::vec2 room(composer_.softZoneWidth - composer_.deadZoneWidth,
                       composer_.softZoneHeight - composer_.deadZoneHeight);
  const glm::vec2 centre =
      glm::vec2(composer_.screenX, composer_.screenY) + glm::vec2(composer_.biasX, composer_.biasY) * room;
  const glm::vec2 half(composer_.softZoneWidth * 0.5f, composer_.softZoneHeight * 0.5f);
  return {centre - half, centre + half};
}

bool VirtualCamera::SetLens(const LensSettings& lens) {
  if (!lens.IsValid()) {
    Log::Warning(LOG_CATEGORY, "Virtual camera lens refused: field of view must be in (0, 180), 0 < near < far, "
                               "orthographic size > 0");
    return false;
  }
  lens_ = lens;
  // Drops any growth from the last group framing; the next orthographic ComputePose with a target
  // works it out again.
  orthographicSize_ = lens.orthographicSize;
  return true;
}

void VirtualCamera::SetCameraDistance(float distance) {
  if (!(distance > 0 && std::isfinite(distance))) {
    Log::Warning(LOG_CATEGORY, "Virtual camera distance refused: " + std::to_string(distance));
    return;
  }
  cameraDistance_ = distance;
  // Keeps the maximum at or above the distance. To bring the maximum below the current distance,
  // lower the distance first.
  maximumDistance_ = std::max(maximumDistance_, distance);
}

void VirtualCamera::SetGroupFramingSize(float fraction) {
  // NaN fails both comparisons, so the negated form refuses it too.
  if (!(fraction > 0 && fraction <= 1)) {
    Log::Warning(LOG_CATEGORY, "Virtual camera group framing size refused: " + std::to_string(fraction));
    return;
  }
  groupFramingSize_ = fraction;
}

void VirtualCamera::SetMaximumDistance(float distance) {
  if (!(distance >= cameraDistance_ && std::isfinite(distance))) {
    Log::Warning(LOG_CATEGORY, "Virtual camera maximum distance refused: " + std::to_string(distance));
    return;
  }
  maximumDistance_ = distance;
}

std::optional<VirtualCamera::Target> VirtualCamera::FollowTarget() const {
  const GameObject* go = follow_.Get();
  if (!go || go->IsDestroying()) return std::nullopt;
  if (const TargetGroup* group = go->GetComponent<TargetGroup>()) {
    const auto sphere = group->BoundingSphere();
    // A group with no counted member gives no target, rather than the group object's own position,
    // so the camera holds still instead of jumping there.
    if (!sphere) return std::nullopt;
    return Target{sphere->centre, sphere->radius};
  }
  return Target{go->GetTransform().Position(), 0.f};
}

CameraPose VirtualCamera::State() const {
  const Transform& t = GetTransform();
  CameraPose pose{t.Position(), t.Rotation(), lens_};
  pose.lens.orthographicSize = orthographicSize_;
  return pose;
}

CameraPose VirtualCamera::ComputePose(float aspect, bool orthographic, float dt) {
  const auto target = FollowTarget();
  if (!target) return State();
  if (!(aspect > 0 && std::isfinite(aspect))) {
    // The aspect ends up in a divisor below, so an unusable one is replaced before any use.
    aspect = static_cast<float>(Camera::DEFAULT_PIXEL_WIDTH) / Camera::DEFAULT_PIXEL_HEIGHT;
  }
  Transform& t = GetTransform();
  const glm::quat rotation = t.Rotation();
  const glm::vec3 f = rotation * glm::vec3(0, 0, 1);
  const glm::vec3 r = rotation * glm::vec3(1, 0, 0);
  const glm::vec3 u = rotation * glm::vec3(0, 1, 0);
  const float tanV = std::tan(glm::radians(lens_.fieldOfView) * 0.5f);

  // How far back the target must be, and how big an orthographic view must be, to fit the sphere.
  float wantedDepth;
  if (orthographic) {
    // The sphere must fit the shorter side of the view. Radius 4 with framing 0.8 and aspect 0.5
    // needs a half height of 4 / 0.4 = 10.
    const float fit = target->radius / (groupFramingSize_ * std::min(1.f, aspect));
    orthographicSize_ = std::max(lens_.orthographicSize, fit);
    // Depth does not change the size in an orthographic view; it only has to keep the whole sphere
    // beyond the near plane.
    wantedDepth = std::max(cameraDistance_, target->radius + lens_.nearClipPlane);
  } else {
    const float halfAngle = std::atan(std::min(tanV, tanV * aspect));
    // The sight line touching the sphere is a tangent, hence the sine. With a 90 degree view,
    // aspect 1 or more and framing 0.8, radius 10 needs a depth of about 16.
    const float fit = target->radius / std::sin(std::atan(groupFramingSize_ * std::tan(halfAngle)));
    wantedDepth = std::max(cameraDistance_, fit);
  }
  // Applied last, so the maximum wins over fitting the sphere.
  wantedDepth = std::min(wantedDepth, maximumDistance_);
  const auto halfHeight = [&](float depth) { return orthographic ? orthographicSize_ : depth * tanV; };

  const glm::vec3 rel = target->centre - t.Position();
  const float depthNow = glm::dot(rel, f);
  float depth = wantedDepth;
  glm::vec2 screen(composer_.screenX, composer_.screenY);
  // A target level with or behind the camera cannot be damped towards: frame it afresh.
  if (!snap_ && depthNow > lens_.nearClipPlane) {
    // Depth moves first because the view's size at the new depth is needed to measure the screen
    // position. From 14 towards 10 with a share of 0.9 it becomes 10.4.
    depth = depthNow + (wantedDepth - depthNow) * Closed(composer_.zDamping, dt);
    const float hh = halfHeight(depth), hw = hh * aspect;
    glm::vec2 at(0.5f + glm::dot(rel, r) / (2.f * hw), 0.5f + glm::dot(rel, u) / (2.f * hh));
    const Zone dead = DeadZone();
    // Inside the dead zone the clamp returns the point itself, so there is no gap to close and no
    // sideways movement.
    const glm::vec2 goal = glm::clamp(at, dead.min, dead.max);
    at.x += (goal.x - at.x) * Closed(composer_.xDamping, dt);
    at.y += (goal.y - at.y) * Closed(composer_.yDamping, dt);
    const Zone soft = SoftZone();
    // Clamped after damping, so the soft zone holds however slow the damping is.
    screen = glm::clamp(at, soft.min, soft.max);
  }
  // Not reached without a target, so a requested snap waits until there is one.
  snap_ = false;

  const float hh = halfHeight(depth), hw = hh * aspect;
  // The inverse of the screen mapping above: with a half width of 8, a target at screen x 0.75
  // puts the camera 4 units to its left.
  const glm::vec3 position =
      target->centre - f * depth - r * ((screen.x - 0.5f) * 2.f * hw) - u * ((screen.y - 0.5f) * 2.f * hh);
  t.SetPosition(position);
  return State();
}

}  // namespace engine
