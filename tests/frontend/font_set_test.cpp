#include "frontend/font_set.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>


namespace {

// SDL2_ttf needs no display, only its own start-up.
class FontSetTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  void TearDown() override {
    fonts_.reset();
    TTF_Quit();
  }
  frontend::FontSet& Fonts() {
    if (!fonts_) fonts_ = std::make_unique<frontend::FontSet>();
    return *fonts_;
  }

 private:
  std::unique_ptr<frontend::FontSet> fonts_;
};

TEST_F(FontSetTest, FindsDejaVuThroughFontconfig) {
  const auto file = frontend::FindFontFile("DejaVu Sans:bold");
  ASSERT_FALSE(file.empty());
  EXPECT_NE(file.filename().string().find("DejaVuSans-Bold"), std::string::npos) << file;
}

TEST_F(FontSetTest, MeasuresInCanvasUnitsIndependentlyOfTheRenderSize) {
  ASSERT_TRUE(Fonts().Load());
  frontend::FontMeasurer m(Fonts());
  EXPECT_EQ(m.Width("", 40, true), 0.f);
  const float w40 = m.Width("12,450", 40, true);
  EXPECT_GT(w40, 40.f);
  // Linear in the size: a layout at 80 is exactly twice as wide, whatever the window's scale.
  EXPECT_FLOAT_EQ(m.Width("12,450", 80, true), 2 * w40);
  EXPECT_GT(m.Width("WWWW", 40, true), m.Width("iiii", 40, true));
  EXPECT_GT(m.LineHeight(40), 40.f);
  EXPECT_LT(m.LineHeight(40), 60.f);
  // Widths of parts add up to the whole within kerning.
  EXPECT_NEAR(m.Width("GOLD", 40, true), m.Width("GO", 40, true) + m.Width("LD", 40, true), 2.f);
}

TEST_F(FontSetTest, PixelSizesAreClampedAndCached) {
  ASSERT_TRUE(Fonts().Load());
  TTF_Font* tiny = Fonts().Get(1, false);
  ASSERT_NE(tiny, nullptr);
  EXPECT_EQ(tiny, Fonts().Get(frontend::FontSet::MIN_PIXEL_SIZE, false));
  EXPECT_EQ(Fonts().Get(100000, true), Fonts().Get(frontend::FontSet::MAX_PIXEL_SIZE, true));
}

}  // namespace
