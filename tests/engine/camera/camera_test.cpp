/*
 * Checks the camera's projection math, its refusal of bad lens values and the choice of which
 * cameras draw and which is the main one. The fixture gives a camera a 200 by 100 pixel target,
 * hence aspect 2, and the expected numbers build on that. Viewport points run from 0 to 1 across
 * the picture, pixel points scale them by the target size, and z holds the depth in front of the
 * camera. The rendering list and the main camera are asked for anew after each change of state,
 * with no step needed in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/camera.h"
#include "engine/engine_fixture.h"

using namespace engine;

class CameraTest : public EngineTest {
 protected:
  Camera& MakeCamera(const char* name = "cam") {
    auto* c = eng.CreateGameObject(name).AddComponent<Camera>();
    c->SetPixelSize(200, 100);  // aspect 2
    return *c;
  }
};

// Compares axis by axis with a tolerance of 1e-4, so a failure names the axis; `what` tells which
// case it was.
void ExpectVec(const glm::vec3& got, const glm::vec3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST_F(CameraTest, PerspectiveProjectionPutsTheViewEdgesAtZeroAndOne) {
  Camera& cam = MakeCamera();
  // At depth d the visible half height is d * t, about 5.77 at depth 10, and with aspect 2 the
  // half width is twice that.
  const float t = std::tan(glm::radians(30.f));  // half of the default 60 degrees
  struct Case {
    glm::vec3 world;
    glm::vec3 viewport;
  };
  const Case cases[] = {
      {{0, 0, 10}, {0.5f, 0.5f, 10}},
      {{0, 10 * t, 10}, {0.5f, 1, 10}},
      {{0, -5 * t, 5}, {0.5f, 0, 5}},
      {{-20 * t, 0, 10}, {0, 0.5f, 10}},  // aspect 2: twice as wide
      {{10 * t, 5 * t, 10}, {0.75f, 0.75f, 10}},
  };
  for (const Case& c : cases) ExpectVec(cam.WorldToViewportPoint(c.world), c.viewport, "viewport");
  // The same point as the last case: 10t of a half width of 20t is 0.75 across, and 5t of 10t is
  // 0.75 up, which gives pixels 150 and 75.
  ExpectVec(cam.WorldToScreenPoint({10 * t, 5 * t, 10}), {150, 75, 10}, "pixels");
  // The sign of z is what tells a point behind the camera from one in front of it.
  EXPECT_LT(cam.WorldToViewportPoint({0, 0, -3}).z, 0) << "behind the camera";

  cam.GetTransform().SetPosition({5, 0, 0});
  cam.GetTransform().SetEulerAngles({0, 90, 0});  // now looking along +X
  // The camera stands at x = 5, so the point at x = 15 lies 10 ahead of it in the centre of the
  // view.
  ExpectVec(cam.WorldToViewportPoint({15, 0, 0}), {0.5f, 0.5f, 10}, "turned camera");
  EXPECT_GT(cam.WorldToViewportPoint({15, 0, -1}).x, 0.5f) << "-Z is on the right when looking along +X";
}

TEST_F(CameraTest, RendererMatricesAgreeWithTheProjectionHelpers) {
  for (bool ortho : {false, true}) {
    Camera& cam = MakeCamera(ortho ? "ortho" : "persp");
    cam.SetOrthographic(ortho);
    cam.SetOrthographicSize(4);
    cam.GetTransform().SetPosition({1, 8, -6});
    cam.GetTransform().SetEulerAngles({40, 20, 0});
    const glm::mat4 pv = cam.ProjectionMatrix() * cam.ViewMatrix();
    for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(3, 1, 4), glm::vec3(-2, 0.5f, 1)}) {
      const glm::vec4 clip = pv * glm::vec4(p, 1);
      // The division by w brings in perspective; x and y then run from -1 to 1 and need halving
      // and shifting to match viewport values. Both ways of projecting must agree, or objects
      // would be drawn away from where the helpers place them.
      const glm::vec3 ndc = glm::vec3(clip) / clip.w;
      const glm::vec3 v = cam.WorldToViewportPoint(p);
      EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4f) << ortho;
      EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4f) << ortho;
      EXPECT_GT(ndc.z, -1.f);
      EXPECT_LT(ndc.z, 1.f);
    }
  }
}

TEST_F(CameraTest, ScreenRayPassesThroughThePixelItCameFrom) {
  for (bool ortho : {false, true}) {
    Camera& cam = MakeCamera();
    cam.SetOrthographic(ortho);
    cam.GetTransform().SetPosition({0, 10, -10});
    cam.GetTransform().SetEulerAngles({45, 0, 0});
    // Pixel (50, 80) of 200 by 100 is viewport (0.25, 0.8), off centre on both axes so that a
    // swapped or flipped axis shows.
    const Camera::Ray ray = cam.ScreenToWorldRay({50, 80});
    EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
    for (float d : {0.f, 5.f, 30.f}) {
      // Any point along the ray must project back onto the pixel, whatever its distance. The
      // tolerance is wider here because pixel values are up to 200 times larger than viewport
      // ones.
      const glm::vec3 px = cam.WorldToScreenPoint(ray.GetPoint(d));
      EXPECT_NEAR(px.x, 50, 1e-2f) << ortho << " " << d;
      EXPECT_NEAR(px.y, 80, 1e-2f) << ortho << " " << d;
    }
    // The ray starts on the near plane, not at the camera's position, so GetPoint distances count
    // from there.
    EXPECT_NEAR(cam.WorldToViewportPoint(ray.origin).z, cam.NearClipPlane(), 1e-4f);
    if (ortho) ExpectVec(ray.direction, cam.GetTransform().Forward(), "orthographic rays are parallel");
  }
}

TEST_F(CameraTest, BadLensValuesAreRefusedAndTheOldOnesKept) {
  Camera& cam = MakeCamera();
  cam.SetFieldOfView(0);
  cam.SetFieldOfView(180);
  cam.SetNearClipPlane(2000);
  cam.SetFarClipPlane(0.1f);
  cam.SetAspect(0);
  cam.SetPixelSize(0, 100);
  cam.SetOrthographicSize(-1);
  // The lens is taken as a whole or not at all: near 5 beyond far 4 spoils it, so the valid field
  // of view of 50 is not applied either.
  EXPECT_FALSE(cam.SetLens({.fieldOfView = 50, .nearClipPlane = 5, .farClipPlane = 4}));
  EXPECT_FLOAT_EQ(cam.FieldOfView(), Camera::DEFAULT_FIELD_OF_VIEW);
  EXPECT_FLOAT_EQ(cam.NearClipPlane(), Camera::DEFAULT_NEAR_CLIP);
  EXPECT_FLOAT_EQ(cam.FarClipPlane(), Camera::DEFAULT_FAR_CLIP);
  EXPECT_FLOAT_EQ(cam.Aspect(), 2.f);
  EXPECT_EQ(cam.PixelWidth(), 200);
  EXPECT_FLOAT_EQ(cam.OrthographicSize(), Camera::DEFAULT_ORTHOGRAPHIC_SIZE);
  // Seven refused setter calls and the refused SetLens make eight warnings.
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Warning, "refused"), 8u);
}

TEST_F(CameraTest, RenderSwitchTakesTheCameraOutOfTheDrawList) {
  // Created first but given the greater depth, so the expected order below comes from depth and
  // not from creation.
  Camera& overlay = MakeCamera("overlay");
  overlay.SetDepth(1);
  Camera& main = MakeCamera("main");
  main.GetGameObject().SetTag(Camera::MAIN_CAMERA_TAG);
  EXPECT_EQ(Camera::Main(eng), &main);
  EXPECT_EQ(Camera::RenderingCameras(eng), (std::vector<Camera*>{&main, &overlay})) << "ascending depth";

  main.SetEnabled(false);
  EXPECT_FALSE(main.IsRendering());
  EXPECT_EQ(Camera::RenderingCameras(eng), (std::vector<Camera*>{&overlay}));
  // The overlay still renders but has no main tag, and it does not step in for the disabled main
  // camera.
  EXPECT_EQ(Camera::Main(eng), nullptr);
  main.SetEnabled(true);
  EXPECT_EQ(Camera::RenderingCameras(eng).size(), 2u);
  overlay.GetGameObject().SetActive(false);
  EXPECT_EQ(Camera::RenderingCameras(eng), (std::vector<Camera*>{&main}));
}

// The main camera is the first tagged, enabled camera in scene order, whatever the order in which
// cameras were enabled; inactive, disabled and doomed ones never answer.
TEST_F(CameraTest, MainIsTheFirstTaggedCameraInSceneOrderAmongThoseThatCanAnswer) {
  Camera& first = MakeCamera("first");
  Camera& second = MakeCamera("second");
  // Inactive before either camera is tagged, so the second one is the first that can answer.
  first.GetGameObject().SetActive(false);
  second.GetGameObject().SetTag(Camera::MAIN_CAMERA_TAG);
  first.GetGameObject().SetTag(Camera::MAIN_CAMERA_TAG);
  EXPECT_EQ(Camera::Main(eng), &second);
  first.GetGameObject().SetActive(true);  // enabled after the second, yet first in the scene
  EXPECT_EQ(Camera::Main(eng), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(eng), &second);
  first.SetEnabled(true);
  // The object is only marked here, but the camera must stop answering at once, before the next
  // step.
  engine::Destroy(&first.GetGameObject());
  EXPECT_EQ(Camera::Main(eng), &second) << "a camera being destroyed does not answer";
  second.GetGameObject().SetTag("Untagged");
  EXPECT_EQ(Camera::Main(eng), nullptr);
  // Lets a frame run after the destruction was requested; from here on `first` must not be used.
  eng.Step(0.f);
  second.GetGameObject().SetTag(Camera::MAIN_CAMERA_TAG);
  EXPECT_EQ(Camera::Main(eng), &second);
}
