/*
 * Builds a small scene in which a rig drives one real camera from virtual cameras that follow a
 * target group, then checks where the group lands in the picture. Most tests activate a mode, run
 * one or more frames and project the group's centre back through the camera. Results are in
 * viewport units, with x and y from 0 to 1 across the view and z as depth in world units. The rig
 * does its framing during a frame, so a changed target or mode is followed by Step or Run before
 * the pose is read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera_rig.h"
#include "engine/camera/target_group.h"
#include "engine/engine_fixture.h"

using namespace engine;

namespace {

// The game's mode keys.
constexpr int NORMAL = 0;
constexpr int BOSS_HUNT = 1;
// Has no virtual camera in the fixture, so activating it exercises the refusal path.
constexpr int RESCUE = 2;
constexpr float FRAME = 1.f / 60.f;

}  // namespace

class CameraRigTest : public EngineTest {
 protected:
  CameraRigTest() {
    auto& camGo = eng.CreateGameObject("Main Camera");
    camGo.SetTag(Camera::MAIN_CAMERA_TAG);
    cam = camGo.AddComponent<Camera>();  // 1080 x 1920 portrait
    rig = camGo.AddComponent<CameraRig>();
    rig->SetCamera(cam);
    group = eng.CreateGameObject("Targets").AddComponent<TargetGroup>();
    train = &eng.CreateGameObject("train");
    // A single member with radius 1 makes the group's sphere the train's own: centred on it,
    // radius 1.
    group->AddMember(train, 1, 1);
    // The two differ in direction and distance, so a test can tell from either one which of them
    // drives the camera.
    normal = MakeVirtual("Normal", NORMAL, {45, 0, 0}, 10);
    bossHunt = MakeVirtual("BossHunt", BOSS_HUNT, {30, 90, 0}, 20);
  }

  // The angles go on the virtual camera's own object because the rig copies its look direction
  // from there. The position is not set, since it follows from the target and the distance.
  VirtualCamera* MakeVirtual(const char* name, int mode, glm::vec3 euler, float distance) {
    auto& go = eng.CreateGameObject(name);
    go.GetTransform().SetEulerAngles(euler);
    auto* v = go.AddComponent<VirtualCamera>();
    v->SetFollow(&group->GetGameObject());
    v->SetCameraDistance(distance);
    rig->SetModeCamera(mode, v);
    return v;
  }

  // A composer without damping, so one frame shows where the rig settles.
  static CameraComposer Undamped(CameraComposer c = {}) {
    c.xDamping = c.yDamping = c.zDamping = 0;
    return c;
  }

  glm::vec3 OnScreen(const glm::vec3& world) const { return cam->WorldToViewportPoint(world); }
  // Dereferences the result unchecked, so the group needs at least one counted member; after Clear
  // there is no sphere to read.
  glm::vec3 Centre() const { return group->BoundingSphere()->centre; }
  // Moves are relative, so successive calls add up. The normal camera has no yaw, so a move along
  // +X goes straight to the right in its picture at an unchanged depth.
  void MoveTrain(glm::vec3 by) { train->GetTransform().SetPosition(train->GetTransform().Position() + by); }
  // World units per viewport width at the framed depth.
  float ViewWidthAt(float depth) const {
    // Half the view height is depth x tan(half the field of view). With 60 degrees and an aspect
    // of 1080 / 1920 = 0.5625, depth 10 gives 2 x 10 x 0.577 x 0.5625, about 6.5 units.
    return 2.f * depth * std::tan(glm::radians(cam->FieldOfView()) * 0.5f) * cam->Aspect();
  }

  // The engine owns these objects; the pointers stay valid because no test here destroys them.
  Camera* cam = nullptr;
  CameraRig* rig = nullptr;
  TargetGroup* group = nullptr;
  GameObject* train = nullptr;
  VirtualCamera* normal = nullptr;
  VirtualCamera* bossHunt = nullptr;
};

TEST_F(CameraRigTest, DefaultComposerPutsTheGroupCentreInTheMiddleAtTheCameraDistance) {
  train->GetTransform().SetPosition({3, 0, 40});
  // The damping is left at its defaults, so this also shows that the first frame after activation
  // lands exactly instead of easing in.
  ASSERT_TRUE(rig->ActivateMode(NORMAL));
  eng.Step(FRAME);
  const glm::vec3 v = OnScreen(Centre());
  EXPECT_NEAR(v.x, 0.5f, 1e-4f);
  EXPECT_NEAR(v.y, 0.5f, 1e-4f);
  EXPECT_NEAR(v.z, 10.f, 1e-3f);
  EXPECT_LT(glm::length(cam->GetTransform().Forward() - normal->GetTransform().Forward()), 1e-5f)
      << "the rig looks the way its virtual camera does";
}

TEST_F(CameraRigTest, ChosenScreenPointHoldsTheGroupCentre) {
  const glm::vec2 points[] = {{0.3f, 0.7f}, {0.8f, 0.25f}, {0.5f, 0.35f}};
  ASSERT_TRUE(rig->ActivateMode(NORMAL));
  for (const glm::vec2 p : points) {
    CameraComposer c = Undamped();
    c.screenX = p.x;
    c.screenY = p.y;
    ASSERT_TRUE(normal->SetComposer(c));
    // The mode stays active through the loop, so Snap asks for a fresh framing rather than a move
    // on from the previous point's pose.
    normal->Snap();
    eng.Step(FRAME);
    const glm::vec3 v = OnScreen(Centre());
    EXPECT_NEAR(v.x, p.x, 1e-4f);
    EXPECT_NEAR(v.y, p.y, 1e-4f);
  }
}

TEST_F(CameraRigTest, CameraBacksOffUntilTheGroupSphereFits) {
  auto& boss = eng.CreateGameObject("boss");
  boss.GetTransform().SetPosition({30, 0, 0});
  group->AddMember(&boss, 1, 1);
  ASSERT_TRUE(rig->ActivateMode(NORMAL));
  eng.Step(FRAME);
  const auto sphere = *group->BoundingSphere();
  // Equal weights put the centre at x = 15, and each member reaches 15 + 1 = 16 from there.
  ASSERT_NEAR(sphere.radius, 16.f, 1e-4f);
  const float depth = OnScreen(sphere.centre).z;
  EXPECT_GT(depth, 10.f) << "the distance alone would crop the group";
  // The narrow (horizontal) extent of the portrait view decides; the sphere spans 0.8 of it.
  const glm::vec3 side = cam->GetTransform().Right() * sphere.radius;
  const float right = OnScreen(sphere.centre + side).x, left = OnScreen(sphere.centre - side).x;
  EXPECT_LT(right, 1.f);
  EXPECT_GT(left, 0.f);
  // If 32 units fill 0.8 of the width, the edges lie near 0.1 and 0.9. The limit of 0.85 leaves
  // slack but still catches a camera that backs off too far.
  EXPECT_GT(right, 0.85f) << "not farther than needed";

  group->AddMember(&boss, 1, 6);  // a bigger boss needs more room
  normal->Snap();
  eng.Step(FRAME);
  // The sphere grows from 16 to 15 + 6 = 21, so the depth must grow by roughly the same ratio.
  EXPECT_GT(OnScreen(group->BoundingSphere()->centre).z, depth + 10.f);
}

TEST_F(CameraRigTest, DeadZoneHoldsTheCameraStillForSmallMoves) {
  CameraComposer c = Undamped();
  // Around the default screen point 0.5 this zone reaches from 0.4 to 0.6.
  c.deadZoneWidth = 0.2f;
  c.deadZoneHeight = 0.2f;
  ASSERT_TRUE(normal->SetComposer(c));
  ASSERT_TRUE(rig->ActivateMode(NORMAL));
  eng.Step(FRAME);
  const glm::vec3 still = cam->GetTransform().Position();
  const float width = ViewWidthAt(10.f);

  MoveTrain({0.05f * width, 0, 0});  // half way to the dead zone's edge
  eng.Step(FRAME);
  EXPECT_LT(glm::distance(cam->GetTransform().Position(), still), 1e-4f);
  EXPECT_NEAR(OnScreen(Centre()).x, 0.55f, 1e-3f);

  // Both moves add up to 0.25 of the width, which would show at 0.75. The camera has to travel
  // 0.15 of the width, about 1 unit, to bring the centre back to 0.6.
  MoveTrain({0.2f * width, 0, 0});  // well past it
  eng.Step(FRAME);
  EXPECT_GT(glm::distance(cam->GetTransform().Position(), still), 0.1f);
  EXPECT_NEAR(OnScreen(Centre()).x, 0.6f, 1e-3f) << "brought back to the dead zone's edge, no further";
  EXPECT_NEAR(OnScreen(Centre()).y, 0.5f, 1e-3f);
}

TEST_F(CameraRigTest, DampedCameraCatchesUpButNeverLetsTheTargetLeaveTheSoftZone) {
  CameraComposer c;
  c.xDamping = 2;
  c.softZoneWidth = 0.5f;  // x within 0.25 .. 0.75
  ASSERT_TRUE(normal->SetComposer(c));
  ASSERT_TRUE(rig->ActivateMode(NORMAL));
  eng.Step(FRAME);
  MoveTrain({0.45f * ViewWidthAt(10.f), 0, 0});  // would show at 0.95
  // One frame of a 2 s damping closes only about 4 % of the gap, so it is the soft zone's limit
  // that pulls the centre in to 0.75.
  eng.Step(FRAME);
  EXPECT_NEAR(OnScreen(Centre()).x, 0.75f, 1e-3f) << "held at the soft zone's edge";
  // The remaining gap shrinks as 0.01^(t / 2). After 0.5 s about 0.32 of the 0.25 is left, which
  // shows near 0.58; after 2.1 s it is near 0.502.
  eng.Run(0.5, FRAME);
  const float halfway = OnScreen(Centre()).x;
  EXPECT_LT(halfway, 0.7f);
  EXPECT_GT(halfway, 0.52f) << "damped, not a cut";
  eng.Run(1.6, FRAME);
  EXPECT_NEAR(OnScreen(Centre()).x, 0.5f, 0.004f) << "99 % of the gap closes in the damping time";
}

TEST_F(CameraRigTest, BiasShiftsTheSoftZoneAroundTheDeadZone) {
  struct Case {
    float bias, softMin, softMax;
  };
  const Case cases[] = {{0, 0.2f, 0.8f}, {0.5f, 0.4f, 1.0f}, {-0.5f, 0.0f, 0.6f}};
  for (const Case& k : cases) {
    CameraComposer c;
    c.deadZoneWidth = 0.2f;
    c.softZoneWidth = 0.6f;
    c.biasX = k.bias;
    ASSERT_TRUE(normal->SetComposer(c));
    // The shift is bias x (soft width - dead width): 0.5 x (0.6 - 0.2) = 0.2 turns 0.2 .. 0.8 into
    // 0.4 .. 1.0. At a bias of 0.5 either way, one soft edge meets the dead zone's edge, so the
    // dead zone stays inside.
    const auto soft = normal->SoftZone();
    EXPECT_NEAR(soft.min.x, k.softMin, 1e-5f) << k.bias;
    EXPECT_NEAR(soft.max.x, k.softMax, 1e-5f) << k.bias;
    EXPECT_NEAR(normal->DeadZone().min.x, 0.4f, 1e-5f);
  }
}

TEST_F(CameraRigTest, OutOfRangeComposerValuesAreReportedAndClamped) {
  CameraComposer c;
  c.screenX = 1.5f;
  c.deadZoneWidth = 0.5f;
  c.softZoneWidth = 0.3f;
  c.biasY = std::nanf("");
  // False means that something was corrected, not that the composer was rejected: the clamped
  // values are in use afterwards. Each of the three bad fields gives one warning, and the NaN ends
  // at the low limit.
  EXPECT_FALSE(normal->SetComposer(c));
  EXPECT_FLOAT_EQ(normal->Composer().screenX, 1.f);
  EXPECT_FLOAT_EQ(normal->Composer().softZoneWidth, 0.5f) << "a soft zone holds its dead zone";
  EXPECT_FLOAT_EQ(normal->Composer().biasY, -0.5f);
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Warning, "Camera composer"), 3u);
}

TEST_F(CameraRigTest, SwitchingModeSwitchesTheDrivingVirtualCamera) {
  ASSERT_TRUE(rig->ActivateMode(NORMAL));
  eng.Step(FRAME);
  EXPECT_EQ(rig->LiveCamera(), normal);
  ASSERT_TRUE(rig->ActivateMode(BOSS_HUNT));
  // The enabled flags flip inside ActivateMode, before a frame runs.
  EXPECT_FALSE(normal->Enabled());
  EXPECT_TRUE(bossHunt->Enabled());
  eng.Step(FRAME);
  EXPECT_EQ(rig->LiveCamera(), bossHunt);
  EXPECT_EQ(rig->ActiveMode(), BOSS_HUNT);
  EXPECT_LT(glm::length(cam->GetTransform().Forward() - bossHunt->GetTransform().Forward()), 1e-5f);
  EXPECT_NEAR(OnScreen(Centre()).z, 20.f, 1e-3f) << "framed afresh at once by the new camera";

  EXPECT_FALSE(rig->ActivateMode(RESCUE));
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Error, "Camera rig has no virtual camera for mode 2"));
  EXPECT_EQ(rig->ActiveMode(), BOSS_HUNT);
  EXPECT_TRUE(bossHunt->Enabled());

  normal->SetEnabled(true);  // enabled by hand, with a higher priority it takes over
  // The live camera is chosen by priority among the enabled ones, so it need not be the one
  // registered for the active mode.
  normal->SetPriority(20);
  eng.Step(FRAME);
  EXPECT_EQ(rig->LiveCamera(), normal);
}

TEST_F(CameraRigTest, BlendCarriesTheCameraFromTheOldPoseToTheNew) {
  rig->SetDefaultBlend(0);
  ASSERT_TRUE(rig->ActivateMode(NORMAL));
  eng.Step(FRAME);
  const glm::vec3 from = cam->GetTransform().Position();
  ASSERT_TRUE(rig->ActivateMode(BOSS_HUNT, 1.f));
  eng.Step(FRAME);
  EXPECT_TRUE(rig->IsBlending());
  const glm::vec3 to = bossHunt->State().position;
  eng.Run(0.5, FRAME);
  const glm::vec3 mid = cam->GetTransform().Position();
  // The poses lie 10 and 20 units from the same centre, so they are at least 10 apart. Being more
  // than 1 from both rules out a cut as well as a camera that has not left.
  EXPECT_GT(glm::distance(mid, from), 1.f);
  EXPECT_GT(glm::distance(mid, to), 1.f);
  eng.Run(0.6, FRAME);
  EXPECT_FALSE(rig->IsBlending());
  EXPECT_LT(glm::distance(cam->GetTransform().Position(), bossHunt->State().position), 1e-4f);
  EXPECT_LT(glm::length(cam->GetTransform().Forward() - bossHunt->GetTransform().Forward()), 1e-5f);
}

TEST_F(CameraRigTest, RenderSwitchOffStopsDrawingButTheRigKeepsTheCameraFramed) {
  ASSERT_TRUE(normal->SetComposer(Undamped()));
  ASSERT_TRUE(rig->ActivateMode(NORMAL));
  eng.Step(FRAME);
  cam->SetEnabled(false);  // a full-screen panel covers the battle
  EXPECT_FALSE(cam->IsRendering());
  EXPECT_TRUE(Camera::RenderingCameras(eng).empty());
  MoveTrain({0, 0, 25});
  eng.Step(FRAME);
  // No frame runs between this and the checks, so the framing must have happened while the camera
  // was off.
  cam->SetEnabled(true);
  EXPECT_EQ(Camera::RenderingCameras(eng), (std::vector<Camera*>{cam}));
  EXPECT_NEAR(OnScreen(Centre()).x, 0.5f, 1e-4f) << "right where it should be when the panel closes";
  EXPECT_NEAR(OnScreen(Centre()).z, 10.f, 1e-3f);
}

TEST_F(CameraRigTest, OrthographicCameraGrowsItsViewToFitTheGroup) {
  cam->SetOrthographic(true);
  // Updates the train's radius to 8. The half width must be 8 / 0.8 = 10, so the orthographic
  // size, which is half the height, becomes 10 / 0.5625, about 17.8.
  group->AddMember(train, 1, 8);
  ASSERT_TRUE(rig->ActivateMode(NORMAL));
  eng.Step(FRAME);
  // Portrait: the width (size x aspect) must hold the sphere at 0.8 of it.
  EXPECT_NEAR(cam->OrthographicSize() * cam->Aspect() * 0.8f, 8.f, 1e-3f);
  EXPECT_NEAR(OnScreen(Centre()).x, 0.5f, 1e-4f);
  EXPECT_NEAR(OnScreen(Centre()).y, 0.5f, 1e-4f);
  EXPECT_GT(OnScreen(Centre()).z, 8.f) << "the whole group stays in front of the camera";
}

TEST_F(CameraRigTest, WithoutTargetsTheCameraHoldsItsLastPose) {
  ASSERT_TRUE(rig->ActivateMode(NORMAL));
  eng.Step(FRAME);
  const glm::vec3 last = cam->GetTransform().Position();
  // Centre() cannot be used from here on, so the test compares camera positions instead.
  group->Clear();
  eng.Step(FRAME);
  EXPECT_LT(glm::distance(cam->GetTransform().Position(), last), 1e-5f);
}
