/*
 * Drives a camera rig built by CreateRig in the active scene and checks what its three virtual
 * cameras, target group and main camera end up doing. Tab indexes, given directly or through a
 * TabChangedEvent, rewrite the composer of the normal camera, while a game mode picks which
 * virtual camera is enabled. Framing changes are read back at once, but the mode switch and the
 * view of the train are checked after engine frames have run.
 */
#include "battle/map/camera_controller.h"

#include <gtest/gtest.h>

#include "battle/battle_test_support.h"
#include "core/events/event_manager.h"
#include "core/events/tab_changed_event.h"

namespace {

class CameraControllerTest : public battle_test::BattleTest {
 protected:
  CameraController* Rig() {
    CameraController* c = CameraController::CreateRig(eng.ActiveScene());
    // Three rows, so tab indexes wrap modulo 3. No two rows share a value in the same column,
    // which lets ExpectFraming tell a wrong row from the right one.
    c->tabViewFocusSettings = {
        {0.1f, 0.2f, 0.01f, 0.02f, 0.5f, 0.6f, 0.1f, -0.1f},
        {0.3f, 0.4f, 0.03f, 0.04f, 0.6f, 0.7f, 0.2f, -0.2f},
        {0.6f, 0.7f, 0.05f, 0.06f, 0.7f, 0.8f, 0.3f, -0.3f},
    };
    return c;
  }
  static void ExpectFraming(const engine::CameraComposer& c, const CameraFocusSetting& s) {
    EXPECT_FLOAT_EQ(c.screenX, s.screenX);
    EXPECT_FLOAT_EQ(c.screenY, s.screenY);
    EXPECT_FLOAT_EQ(c.deadZoneWidth, s.deadZoneWidth);
    EXPECT_FLOAT_EQ(c.deadZoneHeight, s.deadZoneHeight);
    EXPECT_FLOAT_EQ(c.softZoneWidth, s.softZoneWidth);
    EXPECT_FLOAT_EQ(c.softZoneHeight, s.softZoneHeight);
    EXPECT_FLOAT_EQ(c.biasX, s.biasX);
    EXPECT_FLOAT_EQ(c.biasY, s.biasY);
  }
};

TEST_F(CameraControllerTest, TheRigHasACameraPerModeATargetGroupAndTheMainCamera) {
  CameraController* c = Rig();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(CameraController::Instance(), c);
  ASSERT_EQ(c->gameModeCameras.size(), 3u);
  for (const auto& v : c->gameModeCameras) EXPECT_TRUE(v);
  ASSERT_TRUE(c->mainCamera);
  EXPECT_EQ(engine::Camera::Main(eng), c->mainCamera.Get());
  EXPECT_TRUE(c->cameraTargetGroup);
  EXPECT_EQ(c->GetGameObject().GetComponent<engine::CameraRig>()->ActiveMode(), 0) << "starts in the normal framing";
  EXPECT_EQ(Errors(), 0u) << ErrorTexts();
}

TEST_F(CameraControllerTest, TheLiveCameraFramesTheTrainItWasGiven) {
  CameraController* c = Rig();
  engine::GameObject& train = eng.CreateGameObject("train");
  train.GetTransform().SetPosition({12, 0, -7});
  c->AddCameraTarget(train.GetTransform(), 1, 1);
  for (int i = 0; i < 5; ++i) eng.Step(1.f / 60.f);
  const glm::vec3 seen = c->mainCamera->WorldToViewportPoint(train.GetTransform().Position());
  // A point behind the camera can also project near the middle, so the depth in z is checked as
  // well as x and y, which are fractions of the viewport.
  EXPECT_GT(seen.z, 0.f) << "in front of the camera";
  EXPECT_NEAR(seen.x, 0.5f, 0.1f);
  EXPECT_NEAR(seen.y, 0.45f, 0.1f);
}

TEST_F(CameraControllerTest, TabIndexWrapsOverTheSettings) {
  CameraController* c = Rig();
  engine::VirtualCamera* normal = c->gameModeCameras[0].Get();
  const engine::CameraComposer bossBefore = c->gameModeCameras[1]->Composer();
  c->SetCameraByTabView(5);  // 5 % 3
  ExpectFraming(normal->Composer(), c->tabViewFocusSettings[2]);
  c->SetCameraByTabView(1);
  ExpectFraming(normal->Composer(), c->tabViewFocusSettings[1]);
  // The C++ remainder of -1 by 3 is -1, which is no valid index; the wrap has to bring it up to 2.
  c->SetCameraByTabView(-1);
  ExpectFraming(normal->Composer(), c->tabViewFocusSettings[2]);
  EXPECT_FLOAT_EQ(c->gameModeCameras[1]->Composer().screenY, bossBefore.screenY) << "only the normal camera";
}

TEST_F(CameraControllerTest, FollowsOnlyTheMainBottomTabGroup) {
  CameraController* c = Rig();
  engine::VirtualCamera* normal = c->gameModeCameras[0].Get();
  TabChangedEvent e;
  e.tabName = "Shop";
  // Index 1 has a row of its own, so only the group name can be what holds this event back.
  e.current = 1;
  Kestrel::Core::Runtime::EventManager::Instance().Raise(e);
  EXPECT_NE(normal->Composer().screenX, c->tabViewFocusSettings[1].screenX);
  e.tabName = "MainBottom";
  e.current = 4;
  // 4 % 3 picks row 1. The event has to take effect before Raise returns, since no frame runs
  // before the check.
  Kestrel::Core::Runtime::EventManager::Instance().Raise(e);
  ExpectFraming(normal->Composer(), c->tabViewFocusSettings[1]);
}

TEST_F(CameraControllerTest, SetCameraByGameModeLeavesExactlyOneVirtualCameraOn) {
  CameraController* c = Rig();
  // Ends on Normal, the starting mode, so switching back is covered too. The enum value doubles as
  // the index into gameModeCameras.
  for (GameMode mode : {GameMode::BossHunt, GameMode::RescueCitizen, GameMode::Normal}) {
    c->SetCameraByGameMode(mode);
    eng.Step(1.f / 60.f);
    int on = 0;
    for (std::size_t i = 0; i < c->gameModeCameras.size(); ++i) {
      const bool enabled = c->gameModeCameras[i]->Enabled();
      on += enabled;
      EXPECT_EQ(enabled, i == static_cast<std::size_t>(mode));
    }
    EXPECT_EQ(on, 1);
    auto* rig = c->GetGameObject().GetComponent<engine::CameraRig>();
    EXPECT_EQ(rig->ActiveMode(), static_cast<int>(mode));
    EXPECT_EQ(rig->LiveCamera(), c->gameModeCameras[static_cast<std::size_t>(mode)].Get());
  }
}

TEST_F(CameraControllerTest, TargetsJoinAndLeaveTheGroupAndRenderingSwitches) {
  CameraController* c = Rig();
  engine::GameObject& train = eng.CreateGameObject("train");
  engine::GameObject& boss = eng.CreateGameObject("boss");
  c->AddCameraTarget(train.GetTransform(), 1, 1);
  c->AddCameraTarget(boss.GetTransform(), 1, 1);
  // Adding the boss again updates its entry with the new weight of 0.5, so the group still has two
  // members, not three.
  c->AddCameraTarget(boss.GetTransform(), 0.5f, 2);
  ASSERT_EQ(c->cameraTargetGroup->Members().size(), 2u);
  EXPECT_FLOAT_EQ(c->cameraTargetGroup->Members()[1].weight, 0.5f);
  c->RemoveCameraTarget(boss.GetTransform());
  ASSERT_EQ(c->cameraTargetGroup->Members().size(), 1u);
  EXPECT_EQ(c->cameraTargetGroup->Members()[0].target.Get(), &train);
  c->ClearCameraTargets();
  EXPECT_TRUE(c->cameraTargetGroup->Members().empty());

  c->SetCameraRender(false);
  EXPECT_FALSE(c->mainCamera->IsRendering());
  EXPECT_EQ(engine::Camera::Main(eng), nullptr) << "nothing renders the world";
  c->SetCameraRender(true);
  EXPECT_TRUE(c->mainCamera->IsRendering());
}

}  // namespace
