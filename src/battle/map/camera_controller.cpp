/*
 * Decides what the battle camera shows. A game mode selects one of the virtual cameras in
 * gameModeCameras, through the rig when the object has one and by enabled flags otherwise, while a
 * tab change only rewrites the composer of the normal-mode camera. CreateRig builds the object
 * tree asleep, fills the controller's fields and then wakes it; the cameras it makes all follow
 * one target group, which callers fill through AddCameraTarget. Init registers the cameras with
 * the rig and subscribes to tab events, and OnDestroy ends that subscription.
 */
#include "battle/map/camera_controller.h"

#include <array>
#include <string>

#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "core/events/tab_changed_event.h"

using Kestrel::Core::Runtime::EventManager;

namespace {

constexpr int MODE_COUNT = 3;

// How each mode looks at its targets: the normal battle from high above the side of the track,
// Boss Hunt from behind the train along its run (the track runs towards -z), Rescue Citizens a
// little closer than the normal battle so that a citizen group and the train both fit.
struct ModeFraming {
  const char* name;
  glm::vec3 eulerDegrees;
  float distance;
  float fieldOfView;
  CameraFocusSetting focus;
};
// In the order of GameMode, since CreateRig appends one camera per row and ModeCamera looks it up
// by the mode's number.
constexpr std::array<ModeFraming, MODE_COUNT> MODE_FRAMINGS = {{
    {"NormalCamera", {55.f, 20.f, 0.f}, 34.f, 40.f, {0.5f, 0.45f, 0.1f, 0.1f, 0.8f, 0.8f, 0.f, 0.f}},
    {"BossHuntCamera", {32.f, 180.f, 0.f}, 26.f, 45.f, {0.5f, 0.38f, 0.05f, 0.05f, 0.7f, 0.7f, 0.f, 0.f}},
    {"RescueCitizenCamera", {50.f, 20.f, 0.f}, 28.f, 42.f, {0.5f, 0.45f, 0.1f, 0.1f, 0.8f, 0.8f, 0.f, 0.f}},
}};

// One per bottom tab (train, weapons, battle, pets, shop): panels over the lower screen push the
// train up; the battle tab frames it in the middle.
const std::vector<CameraFocusSetting> TAB_FRAMINGS = {
    {0.5f, 0.62f, 0.1f, 0.08f, 0.8f, 0.7f, 0.f, 0.1f}, {0.5f, 0.66f, 0.1f, 0.08f, 0.8f, 0.6f, 0.f, 0.15f},
    {0.5f, 0.45f, 0.1f, 0.1f, 0.8f, 0.8f, 0.f, 0.f},   {0.5f, 0.66f, 0.1f, 0.08f, 0.8f, 0.6f, 0.f, 0.15f},
    {0.5f, 0.7f, 0.1f, 0.06f, 0.8f, 0.5f, 0.f, 0.2f},
};

// The composer comes in already filled from the camera, so a field not listed here would keep its
// value.
void ApplyFocus(engine::CameraComposer& composer, const CameraFocusSetting& s) {
  composer.screenX = s.screenX;
  composer.screenY = s.screenY;
  composer.deadZoneWidth = s.deadZoneWidth;
  composer.deadZoneHeight = s.deadZoneHeight;
  composer.softZoneWidth = s.softZoneWidth;
  composer.softZoneHeight = s.softZoneHeight;
  composer.biasX = s.biasX;
  composer.biasY = s.biasY;
}

}  // namespace

engine::CameraRig* CameraController::Rig() const { return GetGameObject().GetComponent<engine::CameraRig>(); }

// Null both for a mode past the end of the list and for an empty slot, so callers need a single
// check.
engine::VirtualCamera* CameraController::ModeCamera(GameMode mode) const {
  const auto i = static_cast<std::size_t>(mode);
  return i < gameModeCameras.size() ? gameModeCameras[i].Get() : nullptr;
}

void CameraController::Init() {
  engine::CameraRig* rig = Rig();
  // A camera already wired wins, then the rig's own, then the engine's main camera.
  if (!mainCamera && rig) mainCamera.Reset(rig->GetCamera());
  if (!mainCamera) mainCamera.Reset(engine::Camera::Main(GetEngine()));
  if (!mainCamera) engine::Log::Warning("camera", "CameraController found no main camera");
  if (rig) {
    for (std::size_t i = 0; i < gameModeCameras.size(); ++i) {
      // Registered under its index, the same number SetCameraByGameMode passes to ActivateMode.
      if (engine::VirtualCamera* v = gameModeCameras[i].Get()) rig->SetModeCamera(static_cast<int>(i), v);
    }
  } else {
    engine::Log::Warning("camera", "CameraController on " + GetGameObject().Name() + " has no camera rig");
  }
  EventManager::Instance().AddListener(this, &CameraController::OnTabChanged);
}

// Undoes the subscription made in Init, so tab events no longer reach a controller that is going
// away.
void CameraController::OnDestroy() { EventManager::Instance().RemoveListener(this, &CameraController::OnTabChanged); }

void CameraController::OnTabChanged(TabChangedEvent& e) {
  // The event names its tab group; changes in groups other than the main bottom one are ignored.
  if (e.tabName == MAIN_BOTTOM_TAB_GROUP) SetCameraByTabView(e.current);
}

void CameraController::AddCameraTarget(engine::Transform& target, float weight, float radius) {
  if (engine::TargetGroup* group = cameraTargetGroup.Get()) {
    group->AddMember(target, weight, radius);
  } else {
    engine::Log::Error("camera",
                       "CameraController has no target group; " + target.GetGameObject().Name() + " is not framed");
  }
}

void CameraController::RemoveCameraTarget(engine::Transform& target) {
  if (engine::TargetGroup* group = cameraTargetGroup.Get()) group->RemoveMember(target);
}

void CameraController::ClearCameraTargets() {
  if (engine::TargetGroup* group = cameraTargetGroup.Get()) group->Clear();
}

void CameraController::SetCameraByGameMode(GameMode mode) {
  // Checked before anything is switched: a mode without a camera leaves the current one live
  // instead of turning them all off.
  if (!ModeCamera(mode)) {
    engine::Log::Error("camera",
                       "CameraController has no camera for game mode " + std::to_string(static_cast<int>(mode)));
    return;
  }
  if (engine::CameraRig* rig = Rig()) {
    rig->ActivateMode(static_cast<int>(mode));
    return;
  }
  // Without a rig the enabled flags decide: just the mode's camera stays on.
  for (std::size_t i = 0; i < gameModeCameras.size(); ++i) {
    if (engine::VirtualCamera* v = gameModeCameras[i].Get()) v->SetEnabled(i == static_cast<std::size_t>(mode));
  }
}

void CameraController::SetCameraByTabView(int tabIndex) {
  // Also keeps the modulo below from dividing by zero.
  if (tabViewFocusSettings.empty()) {
    engine::Log::Warning("camera", "CameraController has no tab framings");
    return;
  }
  engine::VirtualCamera* normal = ModeCamera(GameMode::Normal);
  if (!normal) {
    engine::Log::Error("camera", "CameraController has no normal-mode camera to frame the tab");
    return;
  }
  const int count = static_cast<int>(tabViewFocusSettings.size());
  // The double modulo takes negative indexes too: with 5 settings, -1 gives (-1 + 5) % 5 = 4, the
  // last one, and 7 gives 2.
  const CameraFocusSetting& s = tabViewFocusSettings[static_cast<std::size_t>(((tabIndex % count) + count) % count)];
  // A local copy is edited, so the new framing takes effect only with SetComposer.
  engine::CameraComposer composer = normal->Composer();
  ApplyFocus(composer, s);
  normal->SetComposer(composer);
}

void CameraController::SetCameraRender(bool isRender) {
  if (engine::Camera* camera = mainCamera.Get()) {
    camera->SetEnabled(isRender);
  } else {
    engine::Log::Warning("camera", "CameraController has no main camera to switch");
  }
}

CameraController* CameraController::CreateRig(engine::Scene& scene) {
  engine::Engine& eng = scene.GetEngine();
  engine::GameObject& root = eng.CreateGameObject("CameraController", &scene);
  // Built asleep so that the controller wakes with its fields set.
  root.SetActive(false);
  engine::GameObject& cameraObject = eng.CreateGameObject("Main Camera", root.GetTransform());
  cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
  auto* camera = cameraObject.AddComponent<engine::Camera>();
  engine::GameObject& groupObject = eng.CreateGameObject("CameraTargetGroup", root.GetTransform());
  auto* group = groupObject.AddComponent<engine::TargetGroup>();
  auto* rig = root.AddComponent<engine::CameraRig>();
  rig->SetCamera(camera);
  rig->SetDefaultBlend(0.5f);
  auto* controller = root.AddComponent<CameraController>();
  controller->mainCamera.Reset(camera);
  controller->cameraTargetGroup.Reset(group);
  for (const ModeFraming& f : MODE_FRAMINGS) {
    engine::GameObject& v = eng.CreateGameObject(f.name, root.GetTransform());
    v.GetTransform().SetEulerAngles(f.eulerDegrees);
    auto* vcam = v.AddComponent<engine::VirtualCamera>();
    // Each mode's camera follows the group and not a single object, so adding or removing a target
    // affects whichever one is live.
    vcam->SetFollow(&groupObject);
    vcam->SetCameraDistance(f.distance);
    engine::LensSettings lens = vcam->Lens();
    lens.fieldOfView = f.fieldOfView;
    vcam->SetLens(lens);
    engine::CameraComposer composer = vcam->Composer();
    ApplyFocus(composer, f.focus);
    vcam->SetComposer(composer);
    controller->gameModeCameras.emplace_back(vcam);
  }
  controller->tabViewFocusSettings = TAB_FRAMINGS;
  root.SetActive(true);
  // An older controller wins and this rig goes (the singleton's rule).
  CameraController* instance = CameraController::Instance();
  // Sets the mode only on the controller just built: when an older one won, its current mode
  // stays.
  if (instance == controller) controller->SetCameraByGameMode(GameMode::Normal);
  return instance;
}
