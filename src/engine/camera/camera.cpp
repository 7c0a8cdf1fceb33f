/*
 * Turns a lens and an object's pose into matrices, point conversions, rays and a box visibility
 * test, and answers which cameras are current. A world point goes through ToView, then is divided
 * by the half extents of the view at its depth; the way back multiplies by the same extents and
 * goes through FromView. The setters keep the lens, aspect and pixel size in ranges that let those
 * divisions work, so the conversions do not check them again. Main reads a per-engine list that
 * OnEnable and OnDisable maintain.
 */
#include "engine/camera/camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {

namespace {

constexpr std::string_view LOG_CATEGORY = "camera";

void Refuse(const char* what, float value) {
  Log::Warning(LOG_CATEGORY, std::string("Camera ") + what + " refused: " + std::to_string(value));
}

// Keeps the perspective divide finite for points on the camera's plane.
float SafeDepth(float z) {
  // Keeps the sign, so a point just behind the camera stays behind it; exactly 0 counts as in
  // front.
  constexpr float EPS = 1e-6f;
  if (std::abs(z) >= EPS) return z;
  return z < 0 ? -EPS : EPS;
}

}  // namespace

bool LensSettings::IsValid() const {
  // A NaN fails every comparison, and near needs no finite check of its own because it lies below
  // a finite far.
  return fieldOfView > 0 && fieldOfView < 180 && nearClipPlane > 0 && farClipPlane > nearClipPlane &&
         std::isfinite(farClipPlane) && orthographicSize > 0 && std::isfinite(orthographicSize);
}

bool Camera::SetLens(const LensSettings& lens) {
  if (!lens.IsValid()) {
    Log::Warning(LOG_CATEGORY, "Camera lens refused: field of view must be in (0, 180), 0 < near < far, "
                               "orthographic size > 0");
    return false;
  }
  fieldOfView_ = lens.fieldOfView;
  near_ = lens.nearClipPlane;
  far_ = lens.farClipPlane;
  orthographicSize_ = lens.orthographicSize;
  return true;
}

void Camera::SetFieldOfView(float degrees) {
  // The range is written as a negated "inside" test so that NaN is refused too.
  if (!(degrees > 0 && degrees < 180)) return Refuse("field of view", degrees);
  fieldOfView_ = degrees;
}

void Camera::SetNearClipPlane(float distance) {
  // Checked against the current far plane, so the order of calls matters: from 0.3 and 1000 to
  // 2000 and 3000, far must be set first. SetLens moves both at once.
  if (!(distance > 0 && distance < far_)) return Refuse("near clip plane", distance);
  near_ = distance;
}

void Camera::SetFarClipPlane(float distance) {
  if (!(distance > near_ && std::isfinite(distance))) return Refuse("far clip plane", distance);
  far_ = distance;
}

void Camera::SetOrthographicSize(float size) {
  if (!(size > 0 && std::isfinite(size))) return Refuse("orthographic size", size);
  orthographicSize_ = size;
}

void Camera::SetAspect(float aspect) {
  if (!(aspect > 0 && std::isfinite(aspect))) return Refuse("aspect", aspect);
  aspect_ = aspect;
}

void Camera::SetPixelSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning(LOG_CATEGORY, "Camera pixel size refused: " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  pixelWidth_ = width;
  pixelHeight_ = height;
  // Replaces any aspect set alone before. The casts matter: 1080 / 1920 is 0.5625, but 0 in
  // integers.
  aspect_ = static_cast<float>(width) / static_cast<float>(height);
}

glm::vec3 Camera::ToView(const glm::vec3& world) const {
  const Transform& t = GetTransform();
  // For a unit quaternion the conjugate is the inverse. The object's scale plays no part.
  return glm::conjugate(t.Rotation()) * (world - t.Position());
}

glm::vec3 Camera::FromView(const glm::vec3& view) const {
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * view;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // The same mapping as ToView in matrix form: the translation applies first, then the inverse
  // rotation.
  return glm::mat4_cast(glm::conjugate(t.Rotation())) * glm::translate(glm::mat4(1.f), -t.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
  if (orthographic_) {
    const float h = orthographicSize_, w = orthographicSize_ * aspect_;
    return glm::orthoLH_NO(-w, w, -h, h, near_, far_);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect_, near_, far_);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec3 v = ToView(world);
  float halfH = orthographicSize_;
  // At 60 degrees and depth 10 this is 10 * tan(30) = about 5.77. Behind the camera it is
  // negative, which mirrors x and y, so callers must check the sign of the returned z before using
  // them.
  if (!orthographic_) halfH = SafeDepth(v.z) * std::tan(glm::radians(fieldOfView_) * 0.5f);
  const float halfW = halfH * aspect_;
  return {0.5f + v.x / (2.f * halfW), 0.5f + v.y / (2.f * halfH), v.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth_), v.y * static_cast<float>(pixelHeight_), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  float halfH = orthographicSize_;
  // This multiplies by the depth, so it needs no SafeDepth; at depth 0 every viewport point maps
  // to the camera's position.
  if (!orthographic_) halfH = viewport.z * std::tan(glm::radians(fieldOfView_) * 0.5f);
  const float halfW = halfH * aspect_;
  return FromView({(viewport.x - 0.5f) * 2.f * halfW, (viewport.y - 0.5f) * 2.f * halfH, viewport.z});
}

Camera::Ray Camera::ViewportToWorldRay(const glm::vec2& viewport) const {
  Ray ray;
  ray.origin = ViewportToWorldPoint({viewport.x, viewport.y, near_});
  // Perspective rays fan out from the camera's position. The origin is at least near_ > 0 away
  // from it, so the normalized vector is not zero.
  ray.direction = orthographic_ ? GetTransform().Forward() : glm::normalize(ray.origin - GetTransform().Position());
  return ray;
}

Camera::Ray Camera::ScreenToWorldRay(const glm::vec2& pixel) const {
  return ViewportToWorldRay({pixel.x / static_cast<float>(pixelWidth_), pixel.y / static_cast<float>(pixelHeight_)});
}

bool Camera::IsBoxInView(const glm::vec3& min, const glm::vec3& max) const {
  // The box is out when all eight corners are beyond the same plane of the view volume.
  std::array<glm::vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // The three bits of i pick min or max per axis: i = 5 (binary 101) takes max.x, min.y, max.z.
    corners[i] = ToView({(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z});
  }
  const float slope = std::tan(glm::radians(fieldOfView_) * 0.5f);
  // Signed distance beyond each plane: > 0 is outside. Sides grow with depth unless orthographic.
  auto outside = [&](auto beyond) {
    return std::all_of(corners.begin(), corners.end(), [&](const glm::vec3& v) { return beyond(v) > 0; });
  };
  // Left negative for corners behind the camera on purpose: each side test then stays one flat
  // plane through the camera, and a box that straddles the camera is judged correctly.
  auto halfHeight = [&](const glm::vec3& v) { return orthographic_ ? orthographicSize_ : v.z * slope; };
  if (outside([&](const glm::vec3& v) { return near_ - v.z; })) return false;
  if (outside([&](const glm::vec3& v) { return v.z - far_; })) return false;
  if (outside([&](const glm::vec3& v) { return v.x - halfHeight(v) * aspect_; })) return false;
  if (outside([&](const glm::vec3& v) { return -v.x - halfHeight(v) * aspect_; })) return false;
  if (outside([&](const glm::vec3& v) { return v.y - halfHeight(v); })) return false;
  if (outside([&](const glm::vec3& v) { return -v.y - halfHeight(v); })) return false;
  return true;
}

namespace {
// The cameras of an engine whose OnEnable ran and OnDisable has not, in enable order.
struct EnabledCameras {
  // Raw pointers stay valid because the engine runs OnDisable, which removes the entry, before it
  // frees an enabled component.
  std::vector<Camera*> list;
};
EnabledCameras& EnabledCamerasOf(const Engine& engine) {
  return const_cast<Engine&>(engine).Service<EnabledCameras>();  // a per-engine table, not engine state
}
}  // namespace

void Camera::OnEnable() { EnabledCamerasOf(GetEngine()).list.push_back(this); }

void Camera::OnDisable() { std::erase(EnabledCamerasOf(GetEngine()).list, this); }

Camera* Camera::Main(const Engine& engine) {
  Camera* only = nullptr;
  int candidates = 0;
  for (Camera* c : EnabledCamerasOf(engine).list) {
    // A camera passed to Destroy stays in the list until the end-of-frame flush, so it has to be
    // skipped here.
    if (c->IsDestroying() || c->GetGameObject().IsDestroying()) continue;
    if (!c->Enabled() || !c->GetGameObject().CompareTag(MAIN_CAMERA_TAG)) continue;
    only = c;
    ++candidates;
  }
  // Enable order may differ from scene order, so the list alone settles the answer only when at
  // most one camera qualifies.
  if (candidates <= 1) return only;
  for (Camera* c : engine.FindObjectsOfType<Camera>()) {
    if (c->Enabled() && c->GetGameObject().CompareTag(MAIN_CAMERA_TAG)) return c;
  }
  return nullptr;
}

std::vector<Camera*> Camera::RenderingCameras(const Engine& engine) {
  std::vector<Camera*> out = engine.FindObjectsOfType<Camera>();
  std::erase_if(out, [](Camera* c) { return !c->Enabled(); });
  // Stability keeps scene order between equal depths: A 0, B -1, C 0 gives B, A, C.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
  return out;
}

}  // namespace engine
