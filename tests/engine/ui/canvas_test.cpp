/*
 * Checks how a canvas turns the window size into canvas units and how that reaches nested canvases
 * and layout groups. The tests change the window or the hierarchy, read the resulting sizes, and
 * step the engine with a time of zero where a frame is needed to redo the layout.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "ui_fixture.h"

using namespace engine;

TEST_F(UiTest, CanvasScalesTheReferenceLayoutToTheWindow) {
  struct Case {
    const char* name;
    ScreenMatchMode mode;
    float match;
    int w, h;
    float scale;
  };
  // The reference is 1080 × 1920. A 1080 × 1080 window therefore has the ratios 1 for width and
  // 0.5625 for height: Expand takes the smaller, Shrink the larger. Blending half and half in log
  // space gives √(1 · 0.5625) = 0.75, where a plain average would give 0.78125.
  const Case cases[] = {
      {"expand, reference shape", ScreenMatchMode::Expand, 0, 540, 960, 0.5f},
      {"expand, square window keeps the full height", ScreenMatchMode::Expand, 0, 1080, 1080, 0.5625f},
      {"expand, tall window keeps the full width", ScreenMatchMode::Expand, 0, 540, 1920, 0.5f},
      {"shrink, square window", ScreenMatchMode::Shrink, 0, 1080, 1080, 1.f},
      {"match width", ScreenMatchMode::MatchWidthOrHeight, 0, 1080, 1080, 1.f},
      {"match height", ScreenMatchMode::MatchWidthOrHeight, 1, 1080, 1080, 0.5625f},
      {"half and half blends in log space", ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1080, 1080, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas->SetMatchMode(c.mode);
    canvas->SetMatchWidthOrHeight(c.match);
    Screen::Of(eng).SetSize(c.w, c.h);
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5);
    // Dividing the window by the scale gives the canvas size: the square window at 0.5625 is 1920
    // units wide and 1920 high.
    EXPECT_NEAR(canvas->CanvasSize().x, c.w / c.scale, 1e-2);
    EXPECT_NEAR(canvas->CanvasSize().y, c.h / c.scale, 1e-2);
    // The canvas's own rectangle is the screen in canvas units.
    EXPECT_TRUE(RectNear(RectTransformOf(canvas->GetGameObject()).Rect(), canvas->CanvasBounds(), 1e-2f));
  }
}

TEST_F(UiTest, CanvasRefusesBadScalingSettings) {
  EXPECT_FALSE(canvas->SetReferenceResolution({0, 1920}));
  EXPECT_FALSE(canvas->SetConstantScaleFactor(-1));
  EXPECT_FALSE(Screen::Of(eng).SetSize(0, 960)) << "a minimised window reports no size";
  EXPECT_EQ(Screen::Of(eng).Width(), 540);
  // One warning for each refused call. The old settings stay in force, so the 540 × 960 window
  // still gives a scale of 0.5.
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Warning), 3u);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);

  canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
  ASSERT_TRUE(canvas->SetConstantScaleFactor(2));
  // In this mode the reference size plays no part: 540 / 2 = 270 and 960 / 2 = 480.
  EXPECT_EQ(canvas->CanvasSize(), glm::vec2(270, 480));
}

TEST_F(UiTest, NestedCanvasTakesItsRootsUnitsAndSortingUnlessItOverrides) {
  canvas->SetSortingOrder(3);
  GameObject& popup = Box("Popup", Root(), {0, 0}, {300, 300});
  auto* nested = popup.AddComponent<Canvas>();
  EXPECT_FALSE(nested->IsRootCanvas());
  EXPECT_EQ(nested->RootCanvas(), canvas);
  EXPECT_FLOAT_EQ(nested->ScaleFactor(), canvas->ScaleFactor());
  EXPECT_TRUE(RectNear(RectTransformOf(popup).CanvasRect(), {-150, -150, 300, 300})) << "laid out as any box";
  // Until it overrides, the nested canvas reports the 3 of its root; afterwards its own 9 counts.
  EXPECT_EQ(nested->EffectiveSortingOrder(), 3);
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(9);
  EXPECT_EQ(nested->EffectiveSortingOrder(), 9);
}

TEST_F(UiTest, LayoutIsRecomputedBeforeRenderingWhenSomethingChanged) {
  GameObject& row = CreateUIObject("Row", Root());
  Stretch(row);
  auto* group = row.AddComponent<HorizontalLayoutGroup>();
  group->SetChildForceExpandWidth(true);
  GameObject& a = CreateUIObject("A", row.GetTransform());
  GameObject& b = CreateUIObject("B", row.GetTransform());
  // A frame of zero seconds runs the layout without letting game time pass.
  eng.Step(0.f);
  // The canvas is 540 / 0.5 = 1080 units wide, shared equally by two cells.
  EXPECT_FLOAT_EQ(RectTransformOf(a).Size().x, 540.f);
  EXPECT_FALSE(UISystem::Of(eng).LayoutDirty());

  // Window resize: the row is wider, so are its cells.
  Screen::Of(eng).SetSize(1080, 1080);
  eng.Step(0.f);
  // The square window scales by 0.5625, so the row is 1080 / 0.5625 = 1920 units wide and each
  // cell gets 960.
  EXPECT_FLOAT_EQ(RectTransformOf(b).Size().x, 960.f);

  // A child switched off: the other takes the whole row at the next frame.
  b.SetActive(false);
  eng.Step(0.f);
  EXPECT_FLOAT_EQ(RectTransformOf(a).Size().x, 1920.f);

  // A child moved to the front: the order follows without anything marking it dirty.
  b.SetActive(true);
  eng.Step(0.f);
  b.GetTransform().SetAsFirstSibling();
  eng.Step(0.f);
  // Both cells have the same width, so only their positions can show the new order.
  EXPECT_LT(RectTransformOf(b).CanvasRect().x, RectTransformOf(a).CanvasRect().x);
}
