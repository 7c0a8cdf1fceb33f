#pragma once
// Lets one virtual camera at a time drive a real Camera: one virtual camera per game mode (the
// mode is the game's own int key), the live one being the enabled virtual camera of highest
// priority among the rig's, ties going to the active mode's. ActivateMode enables the mode's
// virtual camera and disables the others. When the live camera changes, the new one is framed
// afresh and the real camera blends to it from where it was over the blend time (0: a cut).
//
// Every LateUpdate (after the game has moved the targets) the rig computes the live pose, damped
// by the scaled frame time (unscaled with SetIgnoreTimeScale), and writes it to the camera's
// transform and lens; it keeps doing so while the camera's rendering is switched off.
#include <map>
#include <optional>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/component.h"
#include "engine/object.h"

namespace engine {

class CameraRig : public Component {
 public:
  Camera* GetCamera() const { return camera_.Get(); }
  void SetCamera(Camera* camera) { camera_.Reset(camera); }

  // A null camera removes the mode.
  void SetModeCamera(int mode, VirtualCamera* camera);
  VirtualCamera* ModeCamera(int mode) const;

  // Unknown mode: an error and no change. The blend applies to the switch this causes; without one,
  // DefaultBlend().
  bool ActivateMode(int mode, std::optional<float> blendSeconds = std::nullopt);
  // -1 until a mode is activated.
  int ActiveMode() const { return activeMode_; }
  VirtualCamera* LiveCamera() const { return live_.Get(); }

  float DefaultBlend() const { return defaultBlend_; }
  void SetDefaultBlend(float seconds);
  bool IsBlending() const { return blend_.has_value(); }
  bool IgnoreTimeScale() const { return ignoreTimeScale_; }
  void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }

  // One rig step of dt seconds; LateUpdate calls it with the frame time.
  void UpdateCamera(float dt);
  // The pose last written (the camera's own pose before the first step).
  const CameraPose& CurrentPose() const { return pose_; }

  void LateUpdate() override;

 private:
  struct Blend {
    CameraPose from;
    float elapsed = 0;
    float duration = 0;
  };

  VirtualCamera* SelectLive() const;
  void Apply(const CameraPose& pose);

  Handle<Camera> camera_;
  std::map<int, Handle<VirtualCamera>> modes_;
  int activeMode_ = -1;
  Handle<VirtualCamera> live_;
  std::optional<float> pendingBlend_;
  std::optional<Blend> blend_;
  float defaultBlend_ = 0;
  bool ignoreTimeScale_ = false;
  bool hasPose_ = false;
  bool warnedNoCamera_ = false;
  CameraPose pose_;
};

}  // namespace engine
