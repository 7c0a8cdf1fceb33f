#include "ui/kit/widgets.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_driver.h"
#include "engine/ui/ui_fixture.h"

namespace {

class WidgetsTest : public UiTest {
 protected:
  engine::UiTestDriver driver{eng};
};

// A tap on the centre, under the caption, clicks the button. Screens find the caption as the
// button's first child and by its name; it lets the pointer through like every label.
TEST_F(WidgetsTest, ACaptionedButtonIsClickedUnderItsCaption) {
  int clicks = 0;
  engine::Button& button = widgets::Button(Root(), {.name = "ButtonGo", .size = {400.f, 120.f}, .caption = "GO"});
  button.OnClick().AddListener([&clicks] { ++clicks; });
  const engine::ClickResult r = driver.Click("ButtonGo");
  EXPECT_TRUE(r.Clicked()) << r.message;
  EXPECT_EQ(clicks, 1);

  ASSERT_EQ(button.GetTransform().ChildCount(), 1u);
  engine::GameObject& caption = button.GetTransform().GetChild(0)->GetGameObject();
  EXPECT_EQ(caption.Name(), "ButtonGoText");
  auto* text = caption.GetComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), "GO");
  EXPECT_FLOAT_EQ(text->FontSize(), 60.f);  // half the button's height
  EXPECT_FALSE(text->RaycastTarget());
  EXPECT_EQ(widgets::Button(Root(), {.name = "Plain", .size = {100.f, 100.f}}).GetTransform().ChildCount(), 0u);
}

// Only a clickable counter is a button; either way taps on its icon and value reach the pill.
TEST_F(WidgetsTest, ACounterIsAButtonOnlyWhenClickable) {
  const widgets::CounterParts gold = widgets::Counter(
      Root(), {.name = "Gold", .position = {0.f, 300.f}, .size = {320.f, 84.f}, .clickable = true, .icon = "gold_coin",
               .iconSize = 104.f, .valueName = "GoldValue", .value = "12", .valueSize = {230.f, 70.f}});
  ASSERT_NE(gold.button, nullptr);
  int clicks = 0;
  gold.button->OnClick().AddListener([&clicks] { ++clicks; });
  EXPECT_TRUE(driver.Click("Gold").Clicked());
  EXPECT_EQ(clicks, 1);
  ASSERT_NE(gold.icon, nullptr);
  EXPECT_EQ(gold.icon->GetGameObject().Name(), "gold_coin");
  EXPECT_FALSE(gold.icon->RaycastTarget());
  ASSERT_NE(gold.value, nullptr);
  EXPECT_EQ(gold.value->GetGameObject().Name(), "GoldValue");
  EXPECT_EQ(gold.value->GetText(), "12");

  const widgets::CounterParts power = widgets::Counter(
      Root(), {.name = "Power", .position = {0.f, -300.f}, .size = {250.f, 84.f}, .icon = "stat_attack",
               .iconSize = 80.f, .valueName = "PowerTxt", .value = "0", .valueSize = {180.f, 70.f}});
  EXPECT_EQ(power.button, nullptr);
  EXPECT_EQ(power.value->GetGameObject().GetTransform().Parent()->GetGameObject().GetComponent<engine::Button>(),
            nullptr);
}

// The top and bottom bars hang from their own edge, full width.
TEST_F(WidgetsTest, AStripSitsOnTheEdgeItNames) {
  struct Case {
    widgets::Edge edge;
    float y;
  };
  for (const Case c : {Case{widgets::Edge::Top, 1.f}, Case{widgets::Edge::Bottom, 0.f}}) {
    engine::RectTransform& rt =
        engine::RectTransformOf(widgets::Strip(Root(), {.name = "Bar", .edge = c.edge, .height = 150.f}));
    EXPECT_EQ(rt.AnchorMin(), glm::vec2(0.f, c.y));
    EXPECT_EQ(rt.AnchorMax(), glm::vec2(1.f, c.y));
    EXPECT_EQ(rt.Pivot(), glm::vec2(0.5f, c.y));
    EXPECT_EQ(rt.SizeDelta(), glm::vec2(0.f, 150.f));
  }
}

// A bar is a display: it starts full, ignores taps, and its fill is the rectangle the value sizes.
TEST_F(WidgetsTest, ABarStartsFullAndOnlyShows) {
  engine::Slider& bar = widgets::Bar(Root(), {.name = "Timer", .size = {560.f, 56.f}, .fillColor = theme::RED});
  EXPECT_FLOAT_EQ(bar.Value(), 1.f);
  EXPECT_FLOAT_EQ(bar.MinValue(), 0.f);
  EXPECT_FLOAT_EQ(bar.MaxValue(), 1.f);
  EXPECT_FALSE(bar.IsInteractable());
  const engine::GameObject* fill = driver.Find("Timer/FillArea/Fill");
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->GetComponent<engine::Image>()->Color(), theme::RED);
  EXPECT_FALSE(bar.GetGameObject().GetComponent<engine::Image>()->RaycastTarget());
}

}  // namespace
