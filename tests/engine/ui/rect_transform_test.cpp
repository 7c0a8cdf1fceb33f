/*
 * Checks the geometry of RectTransform: how anchors, pivot, anchored position and size delta
 * become a canvas rectangle, and how that stays true when the window, the parent or the Transform
 * changes. Most tests set a few properties and compare CanvasRect with a hand-computed rectangle
 * whose origin is the canvas centre and whose y points up. The default window gives a 1080 x 1920
 * canvas at half scale, which the literals -540 and -960 rely on. The utility functions are
 * checked on the same rectangles, by edge distances and by screen points.
 */
#include "engine/ui/rect_transform.h"

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/ui/rect_transform_utils.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// One set of placement inputs with a function for the outcome, so that the same case can be
// checked against canvases of different sizes.
struct PlacementCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  // Expected canvas rectangle for a canvas of size (w, h), centred on the origin.
  std::function<Rect(float w, float h)> expected;
};

}  // namespace

TEST_F(UiTest, RectTransformPlacesAnchorsPivotAndStretchAtTwoWindowSizes) {
  // In the last case on a 1080 x 1920 canvas, the anchors span 960 of the height and the size
  // delta takes 40 off, leaving 920. Its pivot is bottom left, so the rectangle starts exactly at
  // the anchored position, 30 in from the left and at y = -480.
  const PlacementCase cases[] = {
      {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {200, 100},
       [](float, float) { return Rect{-90, -30, 200, 100}; }},
      {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
       [](float w, float h) { return Rect{-w / 2, -h / 2, w, h}; }},
      {"bottom bar lifted 180", {0, 0}, {1, 0}, {0.5f, 0}, {0, 180}, {0, 200},
       [](float w, float h) { return Rect{-w / 2, -h / 2 + 180, w, 200}; }},
      {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50},
       [](float w, float h) { return Rect{w / 2 - 110, h / 2 - 60, 100, 50}; }},
      {"left column, pivot bottom left", {0, 0.25f}, {0, 0.75f}, {0, 0}, {30, 0}, {120, -40},
       [](float w, float h) { return Rect{-w / 2 + 30, -h / 4, 120, h / 2 - 40}; }},
  };
  struct Window {
    int w, h;
    glm::vec2 canvasSize;
  };
  // Expand: the reference layout always fits; a square window gets extra width.
  const Window windows[] = {{540, 960, {1080, 1920}}, {1080, 1080, {1920, 1920}}};
  for (const Window& win : windows) {
    Screen::Of(eng).SetSize(win.w, win.h);
    // The case functions take the expected canvas size, so a wrong one would make all the
    // rectangles below fail for a misleading reason.
    ASSERT_FLOAT_EQ(canvas->CanvasSize().x, win.canvasSize.x);
    ASSERT_FLOAT_EQ(canvas->CanvasSize().y, win.canvasSize.y);
    for (const PlacementCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(win.w) + "x" + std::to_string(win.h));
      GameObject& go = CreateUIObject(c.name, Root());
      auto& rt = RectTransformOf(go);
      rt.SetAnchors(c.anchorMin, c.anchorMax);
      rt.SetPivot(c.pivot);
      rt.SetSizeDelta(c.sizeDelta);
      rt.SetAnchoredPosition(c.anchoredPosition);
      EXPECT_TRUE(RectNear(rt.CanvasRect(), c.expected(win.canvasSize.x, win.canvasSize.y)));
      eng.Destroy(&go);
      // Destruction is deferred until the flush; without it the objects of earlier cases would
      // pile up under the root.
      eng.FlushDestroyed();
    }
  }
}

TEST_F(UiTest, RectFollowsWindowResizeWithoutBeingSetAgain) {
  GameObject& bar = CreateUIObject("Bar", Root());
  auto& rt = RectTransformOf(bar);
  rt.SetAnchors({0, 1}, {1, 1});
  rt.SetPivot({0.5f, 1});
  rt.SetSizeDelta({-20, 150});
  rt.SetAnchoredPosition({0, 0});
  // Stretched across, the width is 1080 - 20 = 1060, with 10 missing on each side because the
  // pivot is centred in x.
  EXPECT_TRUE(RectNear(rt.CanvasRect(), {-530, 960 - 150, 1060, 150}));
  Screen::Of(eng).SetSize(1080, 1080);
  eng.Step(0.f);
  EXPECT_TRUE(RectNear(rt.CanvasRect(), {-950, 960 - 150, 1900, 150}));
  // The Transform carries the same placement for code that reads positions directly.
  EXPECT_FLOAT_EQ(bar.GetTransform().Position().y, 960.f);
}

TEST_F(UiTest, OffsetsAndSizeDeltaDescribeTheSameRectangle) {
  GameObject& panel = CreateUIObject("Panel", Root());
  auto& rt = RectTransformOf(panel);
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetPivot({0.25f, 0.75f});
  rt.SetOffsetMin({10, 20});
  rt.SetOffsetMax({-30, -40});
  EXPECT_EQ(rt.OffsetMin(), glm::vec2(10, 20));
  EXPECT_EQ(rt.OffsetMax(), glm::vec2(-30, -40));
  // Size delta is offsetMax minus offsetMin: (-30 - 10, -40 - 20). The off-centre pivot shifts the
  // anchored position but must not affect this.
  EXPECT_EQ(rt.SizeDelta(), glm::vec2(-40, -60));
  EXPECT_TRUE(RectNear(rt.CanvasRect(), {-540 + 10, -960 + 20, 1080 - 40, 1920 - 60}));

  // These four count inwards from the parent's edges, so right and top have the opposite sign to
  // offsetMax. Left 100 and right 50 leave a width of 1080 - 150.
  RectTransformUtils::SetLeft(rt, 100);
  RectTransformUtils::SetRight(rt, 50);
  RectTransformUtils::SetTop(rt, 70);
  RectTransformUtils::SetBottom(rt, 180);
  EXPECT_FLOAT_EQ(RectTransformUtils::GetLeft(rt), 100);
  EXPECT_FLOAT_EQ(RectTransformUtils::GetRight(rt), 50);
  EXPECT_FLOAT_EQ(RectTransformUtils::GetTop(rt), 70);
  EXPECT_FLOAT_EQ(RectTransformUtils::GetBottom(rt), 180);
  EXPECT_TRUE(RectNear(rt.CanvasRect(), {-540 + 100, -960 + 180, 1080 - 150, 1920 - 250}));
}

TEST_F(UiTest, InsetFromParentEdgeCollapsesThatAxisOntoTheEdge) {
  GameObject& parent = Box("Parent", Root(), {0, 0}, {400, 300});
  GameObject& child = CreateUIObject("Child", parent.GetTransform());
  auto& rt = RectTransformOf(child);
  rt.SetPivot({0.5f, 0.5f});
  // Each call settles one axis, so the pair fixes the whole rectangle. The top edge lands at 150 -
  // 10 = 140 and the bottom at 90.
  rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 20, 100);
  rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50);
  EXPECT_TRUE(RectNear(rt.CanvasRect(), {-200 + 20, 150 - 10 - 50, 100, 50}));
  // The opposite edges replace the earlier settings on both axes; nothing of the left and top
  // insets may remain.
  rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 0, 40);
  rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 5, 30);
  EXPECT_TRUE(RectNear(rt.CanvasRect(), {200 - 40, -150 + 5, 40, 30}));
}

TEST_F(UiTest, WorldCornersFollowParentScaleRotationAndPivot) {
  GameObject& parent = Box("Parent", Root(), {100, 0}, {400, 200});
  // The anchored position is kept when the pivot moves, so the parent's bottom left corner now
  // sits at (100, 0) and its rectangle shifts.
  RectTransformOf(parent).SetPivot({0, 0});
  GameObject& child = CreateUIObject("Child", parent.GetTransform());
  Stretch(child);
  auto& rt = RectTransformOf(child);
  rt.SetOffsetMin({10, 10});
  rt.SetOffsetMax({-10, -10});
  EXPECT_TRUE(RectNear(rt.CanvasRect(), {110, 10, 380, 180}));

  parent.GetTransform().SetLocalScale({2, 2, 1});
  // Scaling works about the parent's pivot: the child's corner goes from 100 + 10 to 100 + 2 * 10,
  // and its size doubles.
  EXPECT_TRUE(RectNear(rt.CanvasRect(), {120, 20, 760, 360}));

  parent.GetTransform().SetLocalScale({1, 1, 1});
  parent.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 0, 1)));
  const auto corners = rt.GetWorldCorners();
  // Bottom left of the child (10, 10) from the parent's pivot, turned a quarter counter-clockwise.
  EXPECT_NEAR(corners[0].x, 100 - 10, 1e-3);
  EXPECT_NEAR(corners[0].y, 10, 1e-3);
  // For a turned rectangle this is the box around its corners, so 380 x 180 becomes 180 x 380.
  EXPECT_TRUE(RectNear(rt.CanvasRect(), {100 - 190, 10, 180, 380}));
}

TEST_F(UiTest, TransformLocalPositionAndAnchoredPositionStayInStep) {
  GameObject& parent = Box("Parent", Root(), {0, 0}, {400, 200});
  GameObject& child = CreateUIObject("Child", parent.GetTransform());
  auto& rt = RectTransformOf(child);
  rt.SetAnchors({1, 1}, {1, 1});
  rt.SetAnchoredPosition({-50, -20});
  // Pivot to pivot: the parent's top right corner is (200, 100) from its centre.
  EXPECT_EQ(child.GetTransform().LocalPosition(), glm::vec3(150, 80, 0));

  // A tween or the game moving the Transform moves the rectangle.
  child.GetTransform().SetLocalPosition({160, 70, 3});
  // The anchored position is worked back from the Transform: (160, 70) less the corner (200, 100).
  EXPECT_EQ(rt.AnchoredPosition(), glm::vec2(-40, -30));
  EXPECT_TRUE(RectNear(rt.CanvasRect(), {160 - 50, 70 - 50, 100, 100}));
  EXPECT_FLOAT_EQ(child.GetTransform().LocalPosition().z, 3.f) << "depth is left to the Transform";

  // The parent growing keeps the child at the same distance from its corner.
  RectTransformOf(parent).SetSizeDelta({600, 200});
  // The corner moves to (300, 100), and adding (-40, -30) gives (260, 70). The depth of 3 survives
  // the recalculation.
  EXPECT_EQ(child.GetTransform().LocalPosition(), glm::vec3(260, 70, 3));
}

TEST_F(UiTest, ScreenPointConversionsUseTheCanvasScale) {
  ImageBox("Button", Root(), {100, -200}, {200, 100});
  auto& rt = RectTransformOf(*eng.Find("Button"));
  // Half-size window: canvas (0, 0) is the window's centre, one canvas unit is half a pixel.
  glm::vec2 local;
  // Screen points count from the bottom left. The button's centre at canvas (100, -200) is 50
  // right of and 100 below the window centre (270, 480).
  ASSERT_TRUE(RectTransformUtils::ScreenPointToLocalPointInRectangle(rt, {270 + 50, 480 - 100}, local));
  EXPECT_NEAR(local.x, 0, 1e-3);
  EXPECT_NEAR(local.y, 0, 1e-3);
  // On screen the button is 100 x 50 pixels, so it reaches 50 sideways and 25 up or down from its
  // centre: 49 is inside, 51 outside.
  EXPECT_TRUE(RectTransformUtils::RectangleContainsScreenPoint(rt, {270 + 50 + 49, 480 - 100 + 24}));
  EXPECT_FALSE(RectTransformUtils::RectangleContainsScreenPoint(rt, {270 + 50 + 51, 480 - 100}));
  glm::vec2 screen;
  ASSERT_TRUE(RectTransformUtils::CenterOnScreen(rt, screen));
  EXPECT_EQ(screen, glm::vec2(320, 380));
  EXPECT_EQ(Screen::Of(eng).WindowToScreenPoint({320, 580}), screen) << "window pixels count from the top";

  GameObject& loose = eng.CreateGameObject("NotUnderACanvas");
  EXPECT_FALSE(RectTransformUtils::RectangleContainsScreenPoint(RectTransformOf(loose), {0, 0}));
}
