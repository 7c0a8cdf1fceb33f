/*
 * Checks how layout groups place and size their children, and how a ContentSizeFitter sizes an
 * object from its content. Tests build a panel under the fixture's root, add a group, give
 * children preferred or fixed sizes, run a canvas update or an engine step, and then read the
 * resulting rectangles. Settings take effect on the rectangles at that update, so reading before
 * it would show stale values. Expected numbers are written as sums of padding, cells and spacing
 * to show where each part comes from.
 */
#include "engine/ui/layout_group.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;
using ::testing::FloatNear;
using ::testing::Pointwise;

namespace {

// Creates the children in index order, which is the order the groups lay them out in. The pointers
// do not own the objects.
std::vector<GameObject*> Children(UiWorld& w, GameObject& parent, int n) {
  std::vector<GameObject*> out;
  for (int i = 0; i < n; ++i) out.push_back(&CreateUIObject("Cell" + std::to_string(i), parent.GetTransform()));
  (void)w;
  return out;
}

// A negative size stands for no preference, so the default height leaves the group with nothing to
// go by across the row.
LayoutElement& Prefer(GameObject& go, float width, float height = -1) {
  auto* e = go.AddComponent<LayoutElement>();
  e->SetPreferredWidth(width);
  e->SetPreferredHeight(height);
  return *e;
}

}  // namespace

TEST_F(UiTest, GridPlacesCellsInReadingOrderWithAColumnCount) {
  GameObject& panel = Box("Grid", Root(), {0, 0}, {600, 600});  // top left corner at (-300, 300)
  auto* grid = panel.AddComponent<GridLayoutGroup>();
  grid->SetConstraint(GridConstraint::FixedColumnCount);
  ASSERT_TRUE(grid->SetConstraintCount(3));
  grid->SetCellSize({100, 50});
  grid->SetSpacing({10, 5});
  // The order is left, right, top, bottom, so 20 comes off the left and 30 off the top.
  grid->SetPadding({20, 0, 30, 0});
  const auto cells = Children(*this, panel, 7);
  Canvas::ForceUpdateCanvases(eng);
  for (int i = 0; i < 7; ++i) {
    // Columns advance by 100 + 10 and rows by 50 + 5. Cell 4 is column 1, row 1: x = -300 + 20 +
    // 110 = -170, y = 300 - 30 - 55 - 50 = 165. The last 50 is there because a Rect starts at its
    // bottom edge.
    const int col = i % 3, row = i / 3;
    SCOPED_TRACE(i);
    EXPECT_TRUE(RectNear(RectTransformOf(*cells[i]).CanvasRect(),
                         {-300 + 20 + col * 110.f, 300 - 30 - row * 55.f - 50, 100, 50}));
  }
  EXPECT_EQ(grid->RowCount(7), 3);
  EXPECT_FLOAT_EQ(grid->CalculateLayout(Axis::Vertical).preferred, 30 + 3 * 50 + 2 * 5);

  // Centred: the block of three columns (320 wide) sits in the middle of the 580 left.
  grid->SetChildAlignment(TextAnchor::UpperCenter);
  Canvas::ForceUpdateCanvases(eng);
  EXPECT_FLOAT_EQ(RectTransformOf(*cells[0]).CanvasRect().x, -300 + 20 + (580 - 320) / 2.f);

  // A refused count must leave the old one in place; no columns would give the grid nothing to
  // divide by.
  EXPECT_FALSE(grid->SetConstraintCount(0));
  EXPECT_EQ(grid->ConstraintCount(), 3);
}

TEST_F(UiTest, FlexibleGridFitsAsManyColumnsAsTheWidthAllows) {
  GameObject& panel = Box("Grid", Root(), {0, 0}, {350, 600});
  auto* grid = panel.AddComponent<GridLayoutGroup>();
  grid->SetConstraint(GridConstraint::Flexible);
  grid->SetCellSize({100, 100});
  grid->SetSpacing({20, 0});
  Children(*this, panel, 5);
  // A fourth column would need 460 of the 350 available.
  EXPECT_EQ(grid->ColumnCount(5), 3);  // 3 * 100 + 2 * 20 = 340
  EXPECT_EQ(grid->RowCount(5), 2);
}

TEST_F(UiTest, HorizontalGroupGivesPreferredSizesAndSharesTheRest) {
  GameObject& row = Box("Row", Root(), {0, 0}, {600, 100});  // left edge at -300
  auto* group = row.AddComponent<HorizontalLayoutGroup>();
  group->SetSpacing(10);
  // With forced expansion off, spare width stays unused until a cell asks for a flexible share.
  group->SetChildForceExpandWidth(false);
  group->SetChildForceExpandHeight(false);
  auto cells = Children(*this, row, 3);
  Prefer(*cells[0], 100, 40);
  Prefer(*cells[1], 200, 60);
  Prefer(*cells[2], 100);
  // Runs the layout before measuring, so it also serves as a plain refresh when the result is
  // dropped, as after the alignment change below.
  auto widths = [&] {
    Canvas::ForceUpdateCanvases(eng);
    std::vector<float> out;
    for (GameObject* c : cells) out.push_back(RectTransformOf(*c).Size().x);
    return out;
  };
  EXPECT_THAT(widths(), Pointwise(FloatNear(1e-3f), std::vector<float>{100, 200, 100}));
  EXPECT_FLOAT_EQ(RectTransformOf(*cells[0]).CanvasRect().x, -300);
  EXPECT_FLOAT_EQ(RectTransformOf(*cells[1]).CanvasRect().x, -300 + 110);
  // Across: preferred height (0 when none is asked), at the top.
  EXPECT_FLOAT_EQ(RectTransformOf(*cells[1]).Size().y, 60);
  EXPECT_FLOAT_EQ(RectTransformOf(*cells[1]).CanvasRect().YMax(), 50);
  EXPECT_FLOAT_EQ(RectTransformOf(*cells[2]).Size().y, 0);

  group->SetChildAlignment(TextAnchor::MiddleCenter);
  widths();
  // The block is 400 of cells plus two gaps of 10; half of the remaining 180 goes before the first
  // cell.
  EXPECT_FLOAT_EQ(RectTransformOf(*cells[0]).CanvasRect().x, -300 + (600 - 420) / 2.f);
  EXPECT_FLOAT_EQ(RectTransformOf(*cells[1]).CanvasRect().Center().y, 0);

  // The 180 left over goes to the flexible cells by their share.
  cells[0]->GetComponent<LayoutElement>()->SetFlexibleWidth(1);
  cells[2]->GetComponent<LayoutElement>()->SetFlexibleWidth(2);
  // Shares 1 and 2 split 180 into 60 and 120, on top of a preferred 100 each. The middle cell has
  // no share and stays at 200.
  EXPECT_THAT(widths(), Pointwise(FloatNear(1e-3f), std::vector<float>{160, 200, 220}));

  // Too narrow (250 for 400 preferred, 150 minimum): each cell keeps 40 % of what it has above
  // its minimum.
  RectTransformOf(row).SetSizeDelta({270, 100});
  for (GameObject* c : cells) c->GetComponent<LayoutElement>()->SetMinWidth(50);
  // 270 less 20 of spacing leaves 250. The factor is (250 - 150) / (400 - 150) = 0.4, so the
  // middle cell gets 50 + 0.4 * 150 = 110. Flexible shares play no part while space is short.
  EXPECT_THAT(widths(), Pointwise(FloatNear(1e-3f), std::vector<float>{70, 110, 70}));

  // A tween of a preferred width is picked up at the next frame without any other call.
  RectTransformOf(row).SetSizeDelta({600, 100});
  cells[0]->GetComponent<LayoutElement>()->SetFlexibleWidth(0);
  cells[2]->GetComponent<LayoutElement>()->SetFlexibleWidth(0);
  // This step settles the layout first, so the next one has to notice the changed width by itself.
  // Zero elapsed time still runs the layout.
  eng.Step(0.f);
  cells[1]->GetComponent<LayoutElement>()->SetPreferredWidth(300);
  eng.Step(0.f);
  EXPECT_FLOAT_EQ(RectTransformOf(*cells[1]).Size().x, 300);
}

TEST_F(UiTest, VerticalGroupWithoutSizeControlKeepsChildSizes) {
  GameObject& column = Box("Column", Root(), {0, 0}, {400, 800});  // top at 400
  auto* group = column.AddComponent<VerticalLayoutGroup>();
  group->SetChildControlWidth(false);
  group->SetChildControlHeight(false);
  group->SetSpacing(20);
  group->SetPadding({0, 0, 10, 0});
  group->SetChildAlignment(TextAnchor::UpperRight);
  auto cells = Children(*this, column, 3);
  RectTransformOf(*cells[0]).SetSizeDelta({100, 50});
  RectTransformOf(*cells[1]).SetSizeDelta({200, 80});
  RectTransformOf(*cells[2]).SetSizeDelta({300, 30});
  // An ignored child takes neither a slot nor a gap: cell 2 follows cell 0 after a single spacing
  // of 20.
  cells[1]->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  Canvas::ForceUpdateCanvases(eng);
  EXPECT_TRUE(RectNear(RectTransformOf(*cells[0]).CanvasRect(), {200 - 100, 400 - 10 - 50, 100, 50}));
  EXPECT_TRUE(RectNear(RectTransformOf(*cells[2]).CanvasRect(), {200 - 300, 400 - 10 - 50 - 20 - 30, 300, 30}));
  EXPECT_TRUE(RectNear(RectTransformOf(*cells[1]).CanvasRect(), {-100, -40, 200, 80})) << "ignored: left where it was";
}

TEST_F(UiTest, ContentSizeFitterGrowsWithItsRowsAndTexts) {
  GameObject& content = CreateUIObject("Content", Root());
  auto& rt = RectTransformOf(content);
  rt.SetAnchors({0, 1}, {1, 1});
  // With the pivot on the top edge, a growing height extends downwards and the top stays in place.
  rt.SetPivot({0.5f, 1});
  auto* group = content.AddComponent<VerticalLayoutGroup>();
  group->SetSpacing(10);
  group->SetPadding({0, 0, 5, 5});
  content.AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
  for (int i = 0; i < 4; ++i) Prefer(CreateUIObject("Row" + std::to_string(i), content.GetTransform()), -1, 100);
  Canvas::ForceUpdateCanvases(eng);
  EXPECT_FLOAT_EQ(rt.Size().y, 5 + 4 * 100 + 3 * 10 + 5);

  // A label sized to its text.
  GameObject& label = Box("Label", Root(), {0, 0}, {10, 10});
  auto* text = label.AddComponent<Text>();
  text->SetFontSize(20);
  // Without overflow the text could wrap at the box's starting width of 10, and the preferred
  // width would not be that of one line.
  text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  text->SetText("Stage 3-4");
  auto* fitter = label.AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(FitMode::PreferredSize);
  fitter->SetVerticalFit(FitMode::PreferredSize);
  eng.Step(0.f);
  // Nine characters come to 90, an average of 10 at font size 20, and the single line is 20 tall.
  EXPECT_EQ(RectTransformOf(label).Size(), glm::vec2(90, 20));
}
