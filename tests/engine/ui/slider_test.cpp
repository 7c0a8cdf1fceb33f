/*
 * Drives a slider through its setters and through pointer events, then checks its value, its fill
 * and what its listener heard. SliderWorld builds a 400 x 40 track centred on the canvas, with a
 * stretched fill below it, and records each notification in order. The table test builds one world
 * per row, while the fixture tests share the same setup through SliderTest.
 */
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace engine;

namespace {

struct SliderWorld : UiWorld {
  SliderWorld() {
    GameObject& go = Box("Slider", Root(), {0, 0}, {400, 40});
    go.AddComponent<Image>();
    slider = go.AddComponent<Slider>();
    GameObject& fill = CreateUIObject("Fill", go.GetTransform());
    Stretch(fill);
    fill.AddComponent<Image>();
    slider->SetFillRect(&RectTransformOf(fill));
    slider->OnValueChanged().AddListener([this](float v) { heard.push_back(v); });
  }
  Slider* slider = nullptr;
  std::vector<float> heard;
};

class SliderTest : public ::testing::Test, public SliderWorld {};

}  // namespace

TEST(Slider, ValueStaysInRangeAndRoundsToWholeNumbers) {
  struct Case {
    float min, max;
    bool whole;
    float set;
    float value;
    float normalized;
  };
  // The normalized value is (value - min) / (max - min), so 2.5 in 10..0 gives -7.5 / -10 = 0.75;
  // equal ends give 0 instead of dividing by zero. Rounding must not leave the range: 12.7 ends at
  // 10, not 13.
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f, 0.25f},
      {0, 1, false, 3, 1, 1},
      {0, 1, false, -2, 0, 0},
      {0, 10, true, 4.6f, 5, 0.5f},
      {0, 10, true, 4.4f, 4, 0.4f},
      {0, 10, true, 12.7f, 10, 1},
      {5, 5, false, 9, 5, 0},
      {10, 0, false, 2.5f, 2.5f, 0.75f},  // reversed range
      {0.5f, 0.7f, true, 0.6f, 0.6f, 0.5f},  // no whole number inside: the range wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " set " + std::to_string(c.set));
    SliderWorld w;
    w.slider->SetWholeNumbers(c.whole);
    w.slider->SetMinValue(c.min);
    w.slider->SetMaxValue(c.max);
    // Set last, since an earlier value would be clamped to the range in force at that time.
    w.slider->SetValue(c.set);
    EXPECT_NEAR(w.slider->Value(), c.value, 1e-5);
    EXPECT_NEAR(w.slider->NormalizedValue(), c.normalized, 1e-5);
  }
}

TEST_F(SliderTest, ListenersHearEachChangeOnce) {
  slider->SetValue(0.5f);
  slider->SetValue(0.5f);
  // Moves the value silently, so the next call with 0.7 changes nothing and is not heard either.
  slider->SetValueWithoutNotify(0.7f);
  slider->SetValue(0.7f);
  slider->SetMaxValue(0.6f);  // the value is pulled into the new range
  slider->SetValue(NAN);
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 0.6f}));
  EXPECT_FLOAT_EQ(slider->Value(), 0.6f);
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Warning, "not a number"));
}

TEST_F(SliderTest, FillAnchorsFollowTheValueInItsDirection) {
  auto& fill = *slider->FillRect();
  slider->SetValue(0.3f);
  EXPECT_EQ(fill.AnchorMin(), glm::vec2(0, 0));
  EXPECT_EQ(fill.AnchorMax(), glm::vec2(0.3f, 1));
  // 0.3 of the 400 wide track is 120, measured from its left edge at -200.
  EXPECT_TRUE(RectNear(fill.CanvasRect(), {-200, -20, 120, 40}));
  slider->SetDirection(SliderDirection::TopToBottom);
  // Filling from the top moves the lower anchor: 1 - 0.3 = 0.7.
  EXPECT_EQ(fill.AnchorMin(), glm::vec2(0, 0.7f));
  EXPECT_EQ(fill.AnchorMax(), glm::vec2(1, 1));
}

TEST_F(SliderTest, PressAndDragSetTheValueWhileInteractable) {
  slider->SetMaxValue(4);
  slider->SetWholeNumbers(true);
  // (100 + 200) / 400 = 0.75 of the track, times 4 gives 3.
  Events().PointerDown(Screen({100, 0}));  // three quarters along the track
  EXPECT_FLOAT_EQ(slider->Value(), 3);
  Events().PointerMove(Screen({-200, 0}));
  EXPECT_FLOAT_EQ(slider->Value(), 0);
  Events().PointerMove(Screen({900, 0}));  // beyond the end
  EXPECT_FLOAT_EQ(slider->Value(), 4);
  Events().PointerUp(Screen({900, 0}));

  slider->SetInteractable(false);
  // This point would mean 1 on an interactable slider; the value and the list of notifications
  // must both stay as they were.
  Events().PointerDown(Screen({-100, 0}));
  Events().PointerUp(Screen({-100, 0}));
  EXPECT_FLOAT_EQ(slider->Value(), 4);
  EXPECT_EQ(heard, (std::vector<float>{3, 0, 4}));
}
