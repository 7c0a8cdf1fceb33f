/*
 * Checks that a RecyclingList inside a ScrollRect shows the right rows with a small set of reused
 * views. The fixture builds the list and records what its callbacks do: the factory counts created
 * views, the bind callback notes which index each view carries, and a click reports that index.
 * Tests set a count, scroll by call or by pointer, and compare the shown indices with the rows
 * that overlap the viewport. ExpectViewsMatchIndices then ties index, text and position together,
 * which catches a reused view left with old content.
 */
#include "engine/ui/recycling_list.h"

#include <map>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// A 400 x 500 list of rows 100 tall, centred: the viewport spans y -250..250.
class ListTest : public UiTest {
 protected:
  // Builds the list along one axis. The factory and bind callback are in place before a test sets
  // a count, since rows cannot be made or filled without them. Inertia is off so that the content
  // stays where a drag leaves it; the flick test turns it back on.
  explicit ListTest(bool vertical = true) {
    GameObject& go = Box("List", Root(), {0, 0}, vertical ? glm::vec2(400, 500) : glm::vec2(500, 400));
    go.AddComponent<Image>();
    go.AddComponent<RectMask2D>();
    scroll = go.AddComponent<ScrollRect>();
    scroll->SetVertical(vertical);
    scroll->SetHorizontal(!vertical);
    scroll->SetInertia(false);
    content = &RectTransformOf(CreateUIObject("Content", go.GetTransform()));
    scroll->SetContent(content);
    list = go.AddComponent<RecyclingList>();
    list->SetItemSize(100);
    list->SetViewFactory([this](Transform& parent) {
      ++created;
      GameObject& row = CreateUIObject("Row", parent);
      row.AddComponent<Image>();
      // Looks the index up at click time. A view is reused for many rows, so an index captured at
      // creation would go stale.
      row.AddComponent<Button>()->OnClick().AddListener([this, &row] { clicked.push_back(boundIndex[&row]); });
      CreateUIObject("Label", row.GetTransform()).AddComponent<Text>();
      return &row;
    });
    list->Bind([this](GameObject& view, int index) {
      boundIndex[&view] = index;
      view.GetTransform().Find("Label")->GetGameObject().GetComponent<Text>()->SetText("Row " + std::to_string(index));
      ++binds;
    });
  }

  // Every shown view carries the text of the index it shows, and sits where that index belongs.
  void ExpectViewsMatchIndices() {
    for (int i : list->ShownIndices()) {
      GameObject* view = list->ViewForIndex(i);
      ASSERT_NE(view, nullptr);
      EXPECT_EQ(boundIndex[view], i);
      EXPECT_EQ(view->GetTransform().Find("Label")->GetGameObject().GetComponent<Text>()->GetText(),
                "Row " + std::to_string(i));
      // Distance from the viewport's leading edge, top or left, to that of the view. With 250
      // scrolled, row 5 must lie 500 - 250 = 250 in.
      const float lead = scroll->Vertical() ? 250 - RectTransformOf(*view).CanvasRect().YMax()
                                            : RectTransformOf(*view).CanvasRect().x + 250;
      EXPECT_NEAR(lead, i * (list->ItemSize() + list->Spacing()) - Scrolled(), 1e-2) << "index " << i;
    }
  }
  // Taken from the content's bounds rather than from the list, so the position check does not rest
  // on the list's own figures. It is 0 at the start and grows towards the end.
  float Scrolled() const {
    return scroll->Vertical() ? scroll->ContentBounds().YMax() - 250 : -250 - scroll->ContentBounds().x;
  }
  // Both ends are included; an end before the start gives an empty list.
  std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
  }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  RecyclingList* list = nullptr;
  int created = 0;
  int binds = 0;
  // Overwritten at each bind, so it holds the latest index for every view, including hidden ones.
  std::map<GameObject*, int> boundIndex;
  std::vector<int> clicked;
};

// Passes false to swap the axes; the list is then 500 wide and 400 tall, and the same position
// check applies.
class HorizontalListTest : public ListTest {
 protected:
  HorizontalListTest() : ListTest(false) {}
};

}  // namespace

TEST_F(ListTest, ShowsOnlyTheRowsInSightWithAFixedPoolOfViews) {
  list->SetCount(50);
  // Five rows fill the 500 exactly. Row 5 begins right at the lower edge and does not count as in
  // sight.
  EXPECT_EQ(list->ShownIndices(), Range(0, 4));
  EXPECT_EQ(list->MaxViews(), 6);
  EXPECT_FLOAT_EQ(content->Size().y, 5000);
  ExpectViewsMatchIndices();

  list->ScrollToIndex(20);
  EXPECT_EQ(list->ShownIndices(), Range(20, 24));
  ExpectViewsMatchIndices();

  // Half a row further: six rows are partly in sight, the most there can be.
  scroll->SetContentAnchoredPosition(content->AnchoredPosition() + glm::vec2(0, 50));
  eng.Step(0.f);
  EXPECT_EQ(list->ShownIndices(), Range(20, 25));
  ExpectViewsMatchIndices();

  // A step of 37 does not divide the row height, so the sweep stops at many different offsets
  // within a row. The range ends near 5000 - 500 = 4500, the furthest the content goes.
  for (float y = 0; y < 4500; y += 37) {
    scroll->SetContentAnchoredPosition({0, y});
    eng.Step(0.f);
  }
  ExpectViewsMatchIndices();
  EXPECT_LE(created, 6) << "never more views than can be in sight";
  EXPECT_EQ(list->ViewCount(), created);
}

TEST_F(ListTest, ScrollToIndexPlacesTheRowBelowTheTopAsFarAsTheListGoes) {
  list->SetCount(50);
  list->ScrollToIndex(10, 150);  // row 10 sits 150 below the top
  // The scroll offset is 1000 - 150 = 850, so the view covers 850 to 1350: row 8 is cut at the top
  // and row 13 at the bottom.
  EXPECT_EQ(list->ShownIndices(), Range(8, 13));
  EXPECT_NEAR(250 - RectTransformOf(*list->ViewForIndex(10)).CanvasRect().YMax(), 150, 1e-2);

  list->ScrollToIndex(49);  // the end cannot come to the top: the last rows fill the view
  EXPECT_EQ(list->ShownIndices(), Range(45, 49));
  // The normalized position runs backwards, with 1 at the top of the list and 0 at its end.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-5);
  list->ScrollToIndex(-3);
  EXPECT_EQ(list->ShownIndices(), Range(0, 4));
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-5);
}

TEST_F(ListTest, SetCountRebindsShownRowsAndAShorterListHidesTheRest) {
  list->SetCount(50);
  list->ScrollToIndex(30);
  const int bindsBefore = binds;
  list->SetCount(50);  // same count, new data
  EXPECT_EQ(binds - bindsBefore, 5) << "shown rows are bound again";

  // The list was scrolled to 3000, far past the new length of 300, so the offset has to be pulled
  // back before rows are chosen.
  list->SetCount(3);
  EXPECT_EQ(list->ShownIndices(), Range(0, 2)) << "the content went back into bounds";
  int active = 0;
  // Views no longer needed stay under the content but inactive, so counting active children gives
  // the rows really showing.
  for (Transform* t : content->GetTransform().Children()) active += t->GetGameObject().ActiveSelf() ? 1 : 0;
  EXPECT_EQ(active, 3);
  ExpectViewsMatchIndices();

  list->SetCount(0);
  EXPECT_TRUE(list->ShownIndices().empty());
  list->SetCount(-1);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Warning, "must not be negative"));
}

TEST_F(ListTest, DraggingScrollsTheListAndClicksStillReachTheRows) {
  list->SetCount(50);
  // Drag the content up by 250 canvas units (125 pixels): rows 2.5 .. 7.5 in sight.
  Events().PointerDown(Screen({0, 0}));
  for (int i = 1; i <= 5; ++i) Events().PointerMove(Screen({0, 50.f * i}));
  Events().PointerUp(Screen({0, 250}));
  eng.Step(0.f);
  EXPECT_EQ(list->ShownIndices(), Range(2, 7));
  EXPECT_TRUE(clicked.empty()) << "a drag is no click";
  ExpectViewsMatchIndices();

  // y = -50 is 300 below the viewport's top; with 250 scrolled that is 550 into the content,
  // inside row 5.
  Tap({0, -50});  // row 5 spans 250..350 below the viewport's top
  EXPECT_EQ(clicked, std::vector<int>{5});
  Tap({0, -260});  // below the viewport: the mask keeps row 7 from being hit
  EXPECT_EQ(clicked, std::vector<int>{5});
}

TEST_F(ListTest, ListWithoutAFactoryReportsIt) {
  list->SetViewFactory(nullptr);
  list->SetCount(10);
  // The second count gives the list another chance to complain, which the single error below rules
  // out.
  list->SetCount(12);
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Error, "has no view factory"), 1u) << "said once, not every frame";
  EXPECT_TRUE(list->ShownIndices().empty());
}

TEST_F(HorizontalListTest, HorizontalListRecyclesAlongTheWidth) {
  list->SetSpacing(25);  // stride 125 over a 500 wide view
  list->SetCount(20);
  EXPECT_EQ(list->MaxViews(), 5);
  EXPECT_EQ(list->ShownIndices(), Range(0, 3));
  list->ScrollToIndex(7);
  // Scrolled by 7 * 125 = 875, the view ends at 1375, exactly where row 11 begins, so that row
  // stays out.
  EXPECT_EQ(list->ShownIndices(), Range(7, 10));
  EXPECT_NEAR(RectTransformOf(*list->ViewForIndex(7)).CanvasRect().x, -250, 1e-2);
  EXPECT_NEAR(RectTransformOf(*list->ViewForIndex(8)).CanvasRect().x, -250 + 125, 1e-2);
  EXPECT_NEAR(RectTransformOf(*list->ViewForIndex(8)).CanvasRect().height, 400, 1e-2) << "stretched across";
  EXPECT_LE(created, 5);
}

TEST_F(ListTest, ScrollViewGlidesAfterAFlickAndStopsAtTheEnd) {
  scroll->SetInertia(true);
  list->SetCount(50);
  Events().PointerDown(Screen({0, 0}));
  for (int i = 1; i <= 5; ++i) {
    Events().PointerMove(Screen({0, 40.f * i}));
    // Time must pass between the moves, or there would be no speed to carry over: 40 units per
    // 0.02 s is 2000 a second.
    eng.Step(0.02f);
  }
  Events().PointerUp(Screen({0, 200}));
  const float released = content->AnchoredPosition().y;
  EXPECT_GT(scroll->Velocity().y, 0);
  eng.Step(0.1f);
  EXPECT_GT(content->AnchoredPosition().y, released) << "keeps moving after the release";
  // Thirty seconds of steps give the glide ample time to die out, so the velocity can be compared
  // with exactly zero.
  for (int i = 0; i < 300; ++i) eng.Step(0.1f);
  EXPECT_EQ(scroll->Velocity(), glm::vec2(0.f));
  EXPECT_LE(content->AnchoredPosition().y, 4500.f + 1e-3f) << "never past the end";
  ExpectViewsMatchIndices();
}
