#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace engine;

namespace {

// The plain text of each laid-out line.
std::vector<std::string> Lines(const Text& t) {
  std::vector<std::string> out;
  for (const TextLine& line : t.Layout().lines) {
    std::string s;
    // A run without text is taken to be an icon, so an empty text run would show as '#' too.
    for (const PlacedRun& r : line.runs) s += r.text.empty() ? "#" : r.text;  // '#' marks an icon
    out.push_back(s);
  }
  return out;
}

// Wider advances than the default, to show the measurer is the one asked.
class WideMeasurer : public ITextMeasurer {
 public:
  // Twice the default width, counted in code points so that a multi-byte UTF-8 character counts
  // once.
  float Width(std::string_view s, float size, bool) const override { return CodePointCount(s) * size; }
  float LineHeight(float size) const override { return size * 2; }
  float SpriteWidth(float size) const override { return size; }
};

}  // namespace

// Default measurer: a character is half the size wide, a line the size tall.
TEST_F(UiTest, TextWrapsAtSpacesAndBreaksWordsLongerThanALine) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  // Widths at size 20: in 89 the nine characters of the first two words need 90, so each word gets
  // its own line. In the markup row "red and" takes 70 of 95, adding "bold" would need 120, and
  // "bold words" needs 100, so wrapping works across style changes.
  const Case cases[] = {
      {"aaaa bbbb cccc", 100, {"aaaa bbbb", "cccc"}},   // 9 chars = 90 fit, the space at the wrap is dropped
      {"aaaa bbbb cccc", 89, {"aaaa", "bbbb", "cccc"}},
      {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
      {"ab\n\ncd", 500, {"ab", "", "cd"}},
      {"x<sprite=1>y zz", 40, {"x#y", "zz"}},           // an icon belongs to its word: 10 + 20 + 10
      {"<color=red>red</color> and <b>bold</b> words", 95, {"red and", "bold", "words"}},
      {"  lead", 500, {"  lead"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto& t = *Box("Label", Root(), {0, 0}, {c.width, 300}).AddComponent<Text>();
    t.SetFontSize(20);
    t.SetText(c.text);
    EXPECT_EQ(Lines(t), c.lines);
    // The small tolerance allows for rounding when run widths are added up.
    for (const TextLine& line : t.Layout().lines) EXPECT_LE(line.width, c.width + 1e-3f);
    eng.Destroy(&t.GetGameObject());
    eng.FlushDestroyed();
  }
}

TEST_F(UiTest, TextAlignsItsBlockOfLinesInTheRectangle) {
  auto& t = *Box("Label", Root(), {0, 0}, {200, 100}).AddComponent<Text>();
  t.SetFontSize(20);
  t.SetText("abcd\nab");  // widths 40 and 20, two lines of 20
  struct Case {
    TextAnchor anchor;
    float x0, x1, top;
  };
  // The rectangle spans -100..100 by -50..50 with y pointing up, and the block is 40 tall. Each
  // line is aligned by its own width: at the right edge they start at 100 - 40 = 60 and 100 - 20 =
  // 80, and the block's top is -50 + 40 = -10.
  const Case cases[] = {
      {TextAnchor::UpperLeft, -100, -100, 50},
      {TextAnchor::MiddleCenter, -20, -10, 20},
      {TextAnchor::LowerRight, 60, 80, -10},
  };
  for (const Case& c : cases) {
    t.SetAlignment(c.anchor);
    const auto& lines = t.Layout().lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].x, c.x0);
    EXPECT_FLOAT_EQ(lines[1].x, c.x1);
    EXPECT_FLOAT_EQ(lines[0].top, c.top);
    EXPECT_FLOAT_EQ(lines[1].top, c.top - 20);
  }
}

TEST_F(UiTest, TextLineHeightFollowsItsLargestRun) {
  auto& t = *Box("Label", Root(), {0, 0}, {500, 300}).AddComponent<Text>();
  t.SetFontSize(20);
  t.SetText("a<size=60>B</size>\nc");
  const auto& layout = t.Layout();
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_FLOAT_EQ(layout.lines[0].height, 60);
  EXPECT_FLOAT_EQ(layout.lines[0].width, 10 + 30);
  EXPECT_FLOAT_EQ(layout.lines[1].height, 20);
  // The heights of both lines, 60 + 20; the preferred width is that of the widest line.
  EXPECT_FLOAT_EQ(t.PreferredHeight(), 80);
  EXPECT_FLOAT_EQ(t.PreferredWidth(), 40);
}

TEST_F(UiTest, TextBestFitPicksTheLargestSizeThatFits) {
  auto& t = *Box("Label", Root(), {0, 0}, {100, 30}).AddComponent<Text>();
  t.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  t.SetText("abcdefghij");  // ten characters: 5 * size wide
  t.SetBestFit(true);
  ASSERT_TRUE(t.SetBestFitRange(10, 40));
  // Size 20 is exactly 100 wide; 21 would need 105, though the height would still allow it.
  EXPECT_FLOAT_EQ(t.FontSizeUsed(), 20);
  EXPECT_FLOAT_EQ(t.Layout().width, 100);

  // The width would now allow size 80, but a line of 30 already fills the height.
  RectTransformOf(t.GetGameObject()).SetSizeDelta({400, 30});
  EXPECT_FLOAT_EQ(t.FontSizeUsed(), 30) << "now the height limits it";

  RectTransformOf(t.GetGameObject()).SetSizeDelta({10, 5});
  EXPECT_FLOAT_EQ(t.FontSizeUsed(), 10) << "nothing fits: the smallest size";

  // A range whose minimum is above its maximum is refused with a warning.
  EXPECT_FALSE(t.SetBestFitRange(30, 20));
  EXPECT_TRUE(eng.GetLog().Contains(LogLevel::Warning, "best fit range"));
}

TEST_F(UiTest, TextTruncateDropsLinesBelowTheRectangle) {
  // Two lines take 40 of the 45; the third would end at 60, so it is dropped whole.
  auto& t = *Box("Label", Root(), {0, 0}, {500, 45}).AddComponent<Text>();
  t.SetFontSize(20);
  t.SetText("one\ntwo\nthree");
  EXPECT_EQ(t.Layout().lines.size(), 3u) << "overflow by default";
  t.SetVerticalOverflow(VerticalWrapMode::Truncate);
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"one", "two"}));
}

TEST_F(UiTest, TextIsMeasuredByThePluggedMeasurer) {
  auto& t = *Box("Label", Root(), {0, 0}, {100, 300}).AddComponent<Text>();
  t.SetFontSize(20);
  t.SetText("aaaa bbbb");
  EXPECT_EQ(Lines(t).size(), 1u);
  // At size 20 the text is now 9 * 20 = 180 wide and wraps, while each word of 80 still fits in
  // 100. Two lines of 40 make the height 80.
  UISystem::Of(eng).SetTextMeasurer(std::make_unique<WideMeasurer>());
  EXPECT_EQ(Lines(t), (std::vector<std::string>{"aaaa", "bbbb"})) << "the cached layout is redone";
  EXPECT_FLOAT_EQ(t.Layout().height, 80);
  // Null brings back the default measurer, so the text fits on one line again.
  UISystem::Of(eng).SetTextMeasurer(nullptr);
  EXPECT_EQ(Lines(t).size(), 1u);
}

TEST_F(UiTest, TextRefusesBadSizes) {
  auto& t = *Box("Label", Root(), {0, 0}, {100, 30}).AddComponent<Text>();
  t.SetFontSize(0);
  t.SetLineSpacing(-1);
  EXPECT_FLOAT_EQ(t.FontSize(), Text::DEFAULT_FONT_SIZE);
  EXPECT_FLOAT_EQ(t.LineSpacing(), 1);
  // One warning for each refused setter; a warning from the setup would break this count too.
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Warning), 2u);
}
