#pragma once
// The battle's camera, a singleton of the scene that holds the camera rig: one virtual camera per
// game mode framing a weighted group of targets (the train, the bosses, a citizen group), a
// framing per bottom tab of the main screen for the normal mode, and the render switch that full-
// screen panels use.
//
// It follows the tab group "MainBottom": each change of its tab reframes the normal-mode camera.
// The tab event belongs to the UI layer; only its header is used here.
#include <string_view>
#include <vector>

#include "battle/game_mode.h"
#include "core/events/singleton.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_rig.h"
#include "engine/camera/target_group.h"
#include "engine/camera/virtual_camera.h"
#include "engine/object.h"

class TabChangedEvent;

namespace engine {
class Scene;
class Transform;
}  // namespace engine

// The composer's framing values for one bottom tab.
struct CameraFocusSetting {
  float screenX = 0.5f;
  float screenY = 0.5f;
  float deadZoneWidth = 0;
  float deadZoneHeight = 0;
  float softZoneWidth = 0.8f;
  float softZoneHeight = 0.8f;
  float biasX = 0;
  float biasY = 0;
};

class CameraController : public Kestrel::Core::Runtime::Singleton<CameraController> {
 public:
  static constexpr std::string_view MAIN_BOTTOM_TAB_GROUP = "MainBottom";

  engine::Handle<engine::Camera> mainCamera;
  // Indexed by GameMode: normal, Boss Hunt, Rescue Citizens.
  std::vector<engine::Handle<engine::VirtualCamera>> gameModeCameras;
  std::vector<CameraFocusSetting> tabViewFocusSettings;
  engine::Handle<engine::TargetGroup> cameraTargetGroup;

  // Adding a target twice updates its weight and radius.
  void AddCameraTarget(engine::Transform& target, float weight, float radius);
  void RemoveCameraTarget(engine::Transform& target);
  void ClearCameraTargets();
  // Makes the mode's virtual camera the live one and switches the others off.
  void SetCameraByGameMode(GameMode mode);
  // The setting at tabIndex modulo the number of settings goes to the normal-mode camera.
  void SetCameraByTabView(int tabIndex);
  void SetCameraRender(bool isRender);

  void OnTabChanged(TabChangedEvent& e);

  // The game's rig in the scene: the main camera with its rig, the target group and the three
  // virtual cameras with their framings, and the controller, set up and awake.
  static CameraController* CreateRig(engine::Scene& scene);

  void Init() override;
  void OnDestroy() override;

 private:
  engine::CameraRig* Rig() const;
  engine::VirtualCamera* ModeCamera(GameMode mode) const;
};
