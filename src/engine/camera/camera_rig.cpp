/*
 * Chooses one virtual camera per frame and puts its pose and lens on the real camera. ActivateMode
 * only switches the virtual cameras on or off and notes a blend time; the change takes effect in
 * the next UpdateCamera, which selects the live one, blends if needed and applies the result. The
 * last applied pose is kept as the start of the next blend.
 */
#include "engine/camera/camera_rig.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {

void CameraRig::SetModeCamera(int mode, VirtualCamera* camera) {
  if (camera) {
    modes_[mode].Reset(camera);
  } else {
    modes_.erase(mode);
  }
}

VirtualCamera* CameraRig::ModeCamera(int mode) const {
  auto it = modes_.find(mode);
  return it == modes_.end() ? nullptr : it->second.Get();
}

bool CameraRig::ActivateMode(int mode, std::optional<float> blendSeconds) {
  VirtualCamera* chosen = ModeCamera(mode);
  // Leaves before anything changes, so a missing mode keeps the current one active.
  if (!chosen) {
    Log::Error("camera", "Camera rig has no virtual camera for mode " + std::to_string(mode));
    return false;
  }
  for (auto& [key, handle] : modes_) {
    if (VirtualCamera* v = handle.Get()) v->SetEnabled(key == mode);
  }
  activeMode_ = mode;
  if (blendSeconds && !(std::isfinite(*blendSeconds) && *blendSeconds >= 0)) {
    Log::Warning("camera", "Camera blend time refused: " + std::to_string(*blendSeconds));
    // A bad blend time does not stop the switch; it falls back to the default blend.
    blendSeconds.reset();
  }
  pendingBlend_ = blendSeconds;
  return true;
}

void CameraRig::SetDefaultBlend(float seconds) {
  if (!(std::isfinite(seconds) && seconds >= 0)) {
    Log::Warning("camera", "Camera blend time refused: " + std::to_string(seconds));
    return;
  }
  defaultBlend_ = seconds;
}

// The highest priority wins. On a tie the active mode is preferred, otherwise the one met first
// stays.
VirtualCamera* CameraRig::SelectLive() const {
  VirtualCamera* best = nullptr;
  for (const auto& [key, handle] : modes_) {
    VirtualCamera* v = handle.Get();
    if (!v || v->IsDestroying() || !v->IsActiveAndEnabled()) continue;
    if (!best || v->Priority() > best->Priority() || (v->Priority() == best->Priority() && key == activeMode_)) {
      best = v;
    }
  }
  return best;
}

void CameraRig::Apply(const CameraPose& pose) {
  // Stored even without a camera to drive, so blending carries on from it.
  pose_ = pose;
  hasPose_ = true;
  Camera* cam = camera_.Get();
  if (!cam) return;
  Transform& t = cam->GetTransform();
  t.SetPosition(pose.position);
  t.SetRotation(pose.rotation);
  cam->SetLens(pose.lens);
}

void CameraRig::UpdateCamera(float dt) {
  Camera* cam = camera_.Get();
  if (!cam && !warnedNoCamera_) {
    Log::Warning("camera", "Camera rig on \"" + GetGameObject().Name() + "\" has no camera to drive");
    warnedNoCamera_ = true;
  }
  if (!hasPose_ && cam) {
    pose_ = {cam->GetTransform().Position(), cam->GetTransform().Rotation(), cam->Lens()};
  }

  VirtualCamera* live = SelectLive();
  if (live != live_.Get()) {
    // A pending 0 is still a value, so it forces a cut whatever the default is.
    const float blend = pendingBlend_.value_or(defaultBlend_);
    if (live) live->Snap();
    blend_.reset();
    // The first pose is a cut: there is nothing on screen yet to blend from.
    if (live && hasPose_ && blend > 0) blend_ = Blend{pose_, 0.f, blend};
    live_.Reset(live);
  }
  // Cleared even when the live camera did not change, so an unused blend time cannot affect a
  // later switch.
  pendingBlend_.reset();
  if (!live) return;

  const float aspect = cam ? cam->Aspect() : static_cast<float>(Camera::DEFAULT_PIXEL_WIDTH) / Camera::DEFAULT_PIXEL_HEIGHT;
  CameraPose pose = live->ComputePose(aspect, cam && cam->Orthographic(), dt);
  if (blend_) {
    // The target pose is computed afresh each frame, so a blend follows a moving camera. With a
    // 0.5 s blend and dt 0.1, the first frame already has t = 0.2. A negative dt does not run it
    // backwards.
    blend_->elapsed += std::max(dt, 0.f);
    const float t = blend_->elapsed / blend_->duration;
    if (t >= 1) {
      blend_.reset();
    } else {
      pose = BlendPoses(blend_->from, pose, t);
    }
  }
  Apply(pose);
}

void CameraRig::LateUpdate() {
  const Time& time = GetEngine().GetTime();
  // Unscaled time keeps the camera and its blends moving while the time scale is zero.
  UpdateCamera(ignoreTimeScale_ ? time.UnscaledDeltaTime() : time.DeltaTime());
}

}  // namespace engine
