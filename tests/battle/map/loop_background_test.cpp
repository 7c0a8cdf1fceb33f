/*
 * Runs a looping strip of background items under a camera and checks when the hindmost item is
 * moved to the front. Build sets up the camera, one layer and a handler that records each
 * reposition, then calls Init and SetMove(true); the tests move the camera, step the engine and
 * read the strip back. Items wrap one at a time, once they are behind the camera and out of its
 * view, and without a main camera they only slide. The last test checks the camera's box test on
 * its own.
 */
#include "battle/map/loop_background.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/battle_test_support.h"
#include "engine/camera/camera.h"
#include "engine/physics/collider.h"

namespace {

constexpr float FRAME = 1.f / 60.f;
constexpr float INTERVAL = 10.f;

class LoopBackgroundTest : public battle_test::BattleTest {
 protected:
  // A camera looking straight down on a 20 x 20 square of ground, and one layer of `count` items
  // 10 long along the moving direction (-z), the hindmost starting at z = 10.
  void Build(int count, float speed) {
    engine::GameObject& cam = eng.CreateGameObject("Main Camera");
    cam.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    cam.GetTransform().SetPosition({0, 20, 0});
    cam.GetTransform().SetEulerAngles({90, 0, 0});
    camera = cam.AddComponent<engine::Camera>();
    // Half height 10 and aspect 1 make the view 20 x 20, so with the camera at z = 0 it sees z
    // from -10 to 10.
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(10);
    camera->SetAspect(1);

    engine::GameObject& root = eng.CreateGameObject("LoopBackground");
    engine::GameObject& start = eng.CreateGameObject("start", root.GetTransform());
    start.GetTransform().SetPosition({0, 0, 10});
    BackgroundLayer layer;
    layer.intervalDistance = INTERVAL;
    layer.movingSpeed = speed;
    layer.startPosition.Reset(&start);
    for (int i = 0; i < count; ++i) {
      engine::GameObject& item = eng.CreateGameObject("item" + std::to_string(i), root.GetTransform());
      auto* box = item.AddComponent<engine::BoxCollider>();
      // As long as the interval, so neighbours touch end to end: items at z = 10 and z = 0 span
      // 5..15 and -5..5. A shorter box would leave gaps that CameraCovered reports as the end of
      // the strip.
      box->SetSize({8, 1, INTERVAL});
      box->SetEnabled(false);
      auto* bg = item.AddComponent<Background>();
      bg->colldier.Reset(box);
      layer.items.emplace_back(bg);
      // This list keeps creation order, while the layer's own list is reordered as items wrap, so
      // items[0] stays the same object throughout a test.
      items.push_back(bg);
    }
    loop = root.AddComponent<LoopBackground>();
    loop->backgroundMovingDirection = {0, 0, -1};
    // The layer goes in by copy, so it has to be complete by this point.
    loop->backgroundLayers.push_back(layer);
    loop->onBackgroundReposition.Add([this](engine::Transform& t) {
      ++wrapsThisFrame;
      wrapped.push_back(&t);
    });
    loop->Init();
    loop->SetMove(true);
  }

  void MoveCamera(float dz) {
    engine::Transform& t = camera->GetTransform();
    t.SetPosition(t.Position() + glm::vec3(0, 0, dz));
  }

  // Item z positions from hindmost to frontmost, as the layer orders them.
  std::vector<float> Strip() const {
    std::vector<float> z;
    for (const auto& h : loop->backgroundLayers[0].items) z.push_back(h->GetTransform().Position().z);
    return z;
  }

  // Whether some item lies under the camera's centre.
  bool CameraCovered() const {
    const float cz = camera->GetTransform().Position().z;
    return std::any_of(items.begin(), items.end(), [&](Background* b) {
      const engine::Bounds bounds = b->GetBounds();
      return cz >= bounds.min.z - 1e-3f && cz <= bounds.max.z + 1e-3f;
    });
  }

  engine::Camera* camera = nullptr;
  LoopBackground* loop = nullptr;
  std::vector<Background*> items;
  std::vector<engine::Transform*> wrapped;
  // The handler only counts up: a test that looks at single frames zeroes it before each Step.
  int wrapsThisFrame = 0;
};

TEST_F(LoopBackgroundTest, InitLinesTheItemsUpFromTheStartAlongTheDirection) {
  Build(4, 1);
  EXPECT_EQ(Strip(), (std::vector<float>{10, 0, -10, -20}));
}

TEST_F(LoopBackgroundTest, ACameraOutrunningTheLayerNeverReachesTheEndOfTheStrip) {
  Build(4, 1);
  eng.Step(FRAME);
  for (int frame = 0; frame < 60 * 20; ++frame) {  // 20 s at 5 units a second, 10 strip lengths
    wrapsThisFrame = 0;
    MoveCamera(-5.f * FRAME);
    eng.Step(FRAME);
    ASSERT_LE(wrapsThisFrame, 1) << "frame " << frame;
    ASSERT_TRUE(CameraCovered()) << "frame " << frame << ": the strip ended under the camera";
    const std::vector<float> z = Strip();
    for (std::size_t i = 1; i < z.size(); ++i) {
      ASSERT_NEAR(z[i - 1] - z[i], INTERVAL, 1e-2f) << "frame " << frame << ": items stay one interval apart";
    }
  }
  // The first item is out of view after a gain of 5 units and another follows every 10, so about 8
  // wrap in 20 s; the bound leaves one to spare.
  EXPECT_GE(wrapped.size(), 7u) << "80 units gained on the layer, 10 an item";
}

TEST_F(LoopBackgroundTest, TheHindmostItemMovesOneIntervalAheadOfTheFrontmostOnceItLeftTheView) {
  Build(5, 0);
  eng.Step(FRAME);
  EXPECT_TRUE(wrapped.empty()) << "everything behind the camera is still in view";
  MoveCamera(-6.f);  // the view now ends at z = 4: the first item, 5..15, is out of it
  eng.Step(FRAME);
  ASSERT_EQ(wrapped.size(), 1u);
  EXPECT_EQ(wrapped[0], &items[0]->GetTransform());
  // The strip stood at 10, 0, -10, -20, -30, so one interval beyond the frontmost is -40.
  EXPECT_FLOAT_EQ(items[0]->GetTransform().Position().z, -40.f);
  EXPECT_EQ(Strip().back(), -40.f);
  eng.Step(FRAME);
  EXPECT_EQ(wrapped.size(), 1u) << "the next item is still in view";
}

TEST_F(LoopBackgroundTest, AtMostOneItemPerLayerWrapsInAFrameEvenWhenSeveralLeftTheView) {
  Build(6, 0);
  eng.Step(FRAME);
  MoveCamera(-31.f);  // the view is -41..-21: three items are behind it at once
  std::vector<int> perFrame;
  for (int i = 0; i < 5; ++i) {
    wrapsThisFrame = 0;
    eng.Step(FRAME);
    perFrame.push_back(wrapsThisFrame);
  }
  // The items at 10, 0 and -10 go to -50, -60 and -70 in turn; the next one spans -25..-15 and
  // still overlaps the view.
  EXPECT_EQ(perFrame, (std::vector<int>{1, 1, 1, 0, 0}));
  EXPECT_TRUE(CameraCovered());
}

TEST_F(LoopBackgroundTest, ACameraLookingAwayDoesNotMarchTheStripAway) {
  Build(4, 0);
  camera->GetTransform().SetPosition({200, 20, 0});  // beside the strip, seeing none of it
  for (int i = 0; i < 120; ++i) eng.Step(FRAME);
  EXPECT_LE(wrapped.size(), 1u) << "only the item behind the camera moves ahead";
  // One wrap puts an item at -20 - 10 = -30. If being out of view were enough, one wrap a frame
  // would carry the strip 1200 units away in 120 frames.
  EXPECT_GE(Strip().back(), -30.f);
}

TEST_F(LoopBackgroundTest, ItemsSlideAtTheLayerSpeedTimesTheMultiplierOnlyWhileMoving) {
  Build(4, 2);
  loop->speedMultiplier = 1.5f;
  loop->SetMove(false);
  for (int i = 0; i < 30; ++i) eng.Step(FRAME);
  EXPECT_FLOAT_EQ(items[1]->GetTransform().Position().z, 0.f);
  loop->SetMove(true);
  for (int i = 0; i < 60; ++i) eng.Step(FRAME);
  // 2 * 1.5 = 3 units a second over 60 frames; the 30 frames spent stopped add nothing.
  EXPECT_NEAR(items[1]->GetTransform().Position().z, -3.f, 1e-3f);
}

TEST_F(LoopBackgroundTest, WithoutAMainCameraTheItemsMoveButDoNotWrap) {
  engine::GameObject& root = eng.CreateGameObject("LoopBackground");
  engine::GameObject& item = eng.CreateGameObject("item", root.GetTransform());
  auto* bg = item.AddComponent<Background>();
  engine::GameObject& other = eng.CreateGameObject("other", root.GetTransform());
  auto* bg2 = other.AddComponent<Background>();
  auto* loop = root.AddComponent<LoopBackground>();
  BackgroundLayer layer;
  layer.movingSpeed = 1;
  layer.items = {engine::Handle<Background>(bg), engine::Handle<Background>(bg2)};
  loop->backgroundLayers.push_back(layer);
  loop->Init();
  loop->SetMove(true);
  for (int i = 0; i < 60; ++i) eng.Step(FRAME);
  EXPECT_NEAR(item.GetTransform().Position().x, -1.f, 1e-3f) << "default direction is -x";
  EXPECT_EQ(loop->backgroundLayers[0].items.front().Get(), bg);
  EXPECT_TRUE(eng.GetLog().Contains(engine::LogLevel::Warning, "no main camera"));
}

// The camera's box test that decides what the layers see.
TEST(BackgroundView, BoxesInsideOrCrossingThePerspectiveViewCountAsSeen) {
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
  auto* camera = eng.CreateGameObject("cam").AddComponent<engine::Camera>();  // at the origin, looking +z
  camera->SetFieldOfView(60);
  camera->SetAspect(1);
  camera->SetFarClipPlane(100);
  struct Case {
    glm::vec3 min, max;
    bool seen;
  };
  // At depth 10 a 60 degree view reaches 10 * tan(30) = 5.8 units to each side, so x = 20 is
  // outside and x = 5 inside. The last box holds the whole view but has no corner in it, so a test
  // of corners alone would miss it.
  const Case cases[] = {
      {{-1, -1, 9}, {1, 1, 11}, true},        // straight ahead
      {{-1, -1, -11}, {1, 1, -9}, false},     // behind
      {{20, -1, 9}, {22, 1, 11}, false},      // right of a 60 degree view at depth 10
      {{5, -1, 9}, {22, 1, 11}, true},        // reaching into it from the right
      {{-1, -1, 120}, {1, 1, 130}, false},    // beyond the far plane
      {{-1, 8, 9}, {1, 9, 11}, false},        // above
      {{-50, -50, -5}, {50, 50, 200}, true},  // around the whole view
  };
  for (const Case& c : cases) {
    EXPECT_EQ(camera->IsBoxInView(c.min, c.max), c.seen) << c.min.x << "," << c.min.y << "," << c.min.z;
  }
}

}  // namespace
