#pragma once
// The camera that renders the world: a perspective (or orthographic) lens on its object's pose.
// Its axes are the object's: it looks along +Z with +Y up, so view space is left-handed like the
// world. Enabled() is the render switch: a disabled camera keeps its pose (a rig still drives it)
// but the renderer skips it.
//
// Viewport coordinates run from (0, 0) at the bottom left of the view to (1, 1) at the top right;
// screen coordinates are the same in pixels. The third coordinate of a projected point is its depth
// along the view axis in world units, negative behind the camera.
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"

namespace engine {

class Engine;

struct LensSettings {
  float fieldOfView = 60;  // vertical, degrees, in (0, 180)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float orthographicSize = 5;  // half the view's height, world units

  // 0 < near < far, all finite, size > 0.
  bool IsValid() const;
};

class Camera : public Component {
 public:
  static constexpr float DEFAULT_FIELD_OF_VIEW = 60.f;
  static constexpr float DEFAULT_NEAR_CLIP = 0.3f;
  static constexpr float DEFAULT_FAR_CLIP = 1000.f;
  static constexpr float DEFAULT_ORTHOGRAPHIC_SIZE = 5.f;
  // The game's reference layout is portrait 1080 x 1920.
  static constexpr int DEFAULT_PIXEL_WIDTH = 1080;
  static constexpr int DEFAULT_PIXEL_HEIGHT = 1920;
  static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

  struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
  };

  // Setters refuse values outside their range with a warning and keep the old value.
  float FieldOfView() const { return fieldOfView_; }  // vertical, degrees, in (0, 180)
  void SetFieldOfView(float degrees);
  float NearClipPlane() const { return near_; }
  void SetNearClipPlane(float distance);  // > 0 and below the far plane
  float FarClipPlane() const { return far_; }
  void SetFarClipPlane(float distance);  // above the near plane
  LensSettings Lens() const { return {fieldOfView_, near_, far_, orthographicSize_}; }
  // All or nothing: an invalid lens is refused with a warning.
  bool SetLens(const LensSettings& lens);
  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool on) { orthographic_ = on; }
  float OrthographicSize() const { return orthographicSize_; }  // half the view's height, world units
  void SetOrthographicSize(float size);
  // Width over height; set with the pixel size, or alone for a view of another shape.
  float Aspect() const { return aspect_; }
  void SetAspect(float aspect);
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }
  void SetPixelSize(int width, int height);
  // Cameras render in ascending depth.
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }

  // OpenGL conventions (clip depth -1..1), for the renderer.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // z of the argument is the depth along the view axis.
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  // Rays start on the near plane.
  Ray ViewportToWorldRay(const glm::vec2& viewport) const;
  Ray ScreenToWorldRay(const glm::vec2& pixel) const;
  // Whether any part of the world-space box (min and max corners) may lie inside the view volume
  // (between the clip planes). Conservative: a box near a corner of the volume can answer true.
  bool IsBoxInView(const glm::vec3& min, const glm::vec3& max) const;

  bool IsRendering() const { return IsActiveAndEnabled(); }

  // The first rendering camera tagged MAIN_CAMERA_TAG, or null (a normal answer while none is set up).
  // Asked by every health bar each frame: it looks through the enabled cameras only, and walks the
  // scenes (for their order) only when two of them could answer.
  static Camera* Main(const Engine& engine);
  // The cameras to draw this frame, in ascending depth (ties in scene order).
  static std::vector<Camera*> RenderingCameras(const Engine& engine);

 private:
  void OnEnable() override;
  void OnDisable() override;
  glm::vec3 ToView(const glm::vec3& world) const;
  glm::vec3 FromView(const glm::vec3& view) const;

  float fieldOfView_ = DEFAULT_FIELD_OF_VIEW;
  float near_ = DEFAULT_NEAR_CLIP;
  float far_ = DEFAULT_FAR_CLIP;
  bool orthographic_ = false;
  float orthographicSize_ = DEFAULT_ORTHOGRAPHIC_SIZE;
  int pixelWidth_ = DEFAULT_PIXEL_WIDTH;
  int pixelHeight_ = DEFAULT_PIXEL_HEIGHT;
  float aspect_ = static_cast<float>(DEFAULT_PIXEL_WIDTH) / DEFAULT_PIXEL_HEIGHT;
  float depth_ = 0;
};

}  // namespace engine
