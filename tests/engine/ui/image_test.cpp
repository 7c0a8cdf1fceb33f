/*
 * Checks the area an Image draws: the polygon left by linear and radial fills, the fill settings
 * it refuses, and the rectangle a sprite is fitted into. The fill tests reuse one Image, change
 * its settings, read FillPolygon back and judge it by two numbers: bounds for where it lies,
 * signed area for its winding and, in the radial test, its size. Expected rectangles are x, y,
 * width, height in local space, with the pivot at the origin.
 */
#include "engine/ui/image.h"

#include <cmath>

#include <gtest/gtest.h>

#include "ui_fixture.h"

using namespace engine;

namespace {

// Shoelace sum over the closed outline; the modulo joins the last point back to the first. With y
// up, counter-clockwise points give a positive result, and an empty outline gives 0.
float SignedArea(const std::vector<glm::vec2>& poly) {
  float a = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

// The inverted infinities let the first point set both corners. An empty outline would leave them
// inverted, so check for emptiness separately.
Rect Bounds(const std::vector<glm::vec2>& poly) {
  glm::vec2 lo{INFINITY}, hi{-INFINITY};
  for (const glm::vec2& p : poly) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::MinMax(lo, hi);
}

}  // namespace

TEST_F(UiTest, FilledImageShowsThePartGivenByItsFillAmount) {
  Image& img = ImageBox("Bar", Root(), {0, 0}, {200, 100});  // local rect (-100, -50, 200, 100)
  img.SetType(ImageType::Filled);
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    Rect expected;
  };
  // Origin 0 fills from the left or bottom, origin 1 from the right or top. Vertical from 1 with
  // 0.1 keeps 10 of the 100 height, so y runs from 40 to 50.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, {-100, -50, 50, 100}},
      {FillMethod::Horizontal, 1, 0.25f, {50, -50, 50, 100}},
      {FillMethod::Vertical, 0, 0.5f, {-100, -50, 200, 50}},
      {FillMethod::Vertical, 1, 0.1f, {-100, 40, 200, 10}},
      {FillMethod::Horizontal, 0, 1.f, {-100, -50, 200, 100}},
  };
  for (const Case& c : cases) {
    img.SetFillMethod(c.method);
    img.SetFillOrigin(c.origin);
    img.SetFillAmount(c.amount);
    const auto poly = img.FillPolygon();
    EXPECT_TRUE(RectNear(Bounds(poly), c.expected)) << static_cast<int>(c.method) << " " << c.origin << " " << c.amount;
    EXPECT_GT(SignedArea(poly), 0) << "counter-clockwise";
  }
  img.SetFillAmount(0);
  EXPECT_TRUE(img.FillPolygon().empty());
}

TEST_F(UiTest, RadialFillSweepsFromItsOriginInEitherDirection) {
  Image& img = ImageBox("Dial", Root(), {0, 0}, {100, 100});  // local rect (-50, -50, 100, 100)
  img.SetType(ImageType::Filled);
  img.SetFillMethod(FillMethod::Radial360);
  struct Case {
    int origin;
    bool clockwise;
    float amount;
    Rect expected;
  };
  const Case cases[] = {
      {Image::ORIGIN_TOP, true, 0.25f, {0, 0, 50, 50}},        // top to right: upper right quarter
      {Image::ORIGIN_TOP, false, 0.25f, {-50, 0, 50, 50}},     // top to left
      {Image::ORIGIN_BOTTOM, true, 0.5f, {-50, -50, 50, 100}}, // bottom, clockwise: the left half
      {Image::ORIGIN_RIGHT, false, 0.125f, {0, 0, 50, 50}},    // right to the upper right corner
      {Image::ORIGIN_LEFT, true, 0.75f, {-50, -50, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.origin) + (c.clockwise ? " cw " : " ccw ") + std::to_string(c.amount));
    img.SetFillOrigin(c.origin);
    img.SetFillClockwise(c.clockwise);
    img.SetFillAmount(c.amount);
    const auto poly = img.FillPolygon();
    // Bounds alone cannot tell an eighth from a quarter: the triangle (0, 0), (50, 0), (50, 50)
    // also fills a 50 x 50 box. Its area of 1250 settles it below.
    EXPECT_TRUE(RectNear(Bounds(poly), c.expected, 1e-2f));
    // At multiples of 45 degrees the wedge covers exactly that share of the square.
    EXPECT_NEAR(SignedArea(poly), c.amount * 100 * 100, 1.f);
  }
}

TEST_F(UiTest, ImageRefusesBadFillSettings) {
  Image& img = ImageBox("Bar", Root(), {0, 0}, {100, 100});
  img.SetFillAmount(0.4f);
  // NAN has no nearest valid amount, so the old value stays, while 7 and -1 are clamped to the
  // ends of 0..1.
  img.SetFillAmount(NAN);
  EXPECT_FLOAT_EQ(img.FillAmount(), 0.4f);
  img.SetFillAmount(7);
  EXPECT_FLOAT_EQ(img.FillAmount(), 1);
  img.SetFillAmount(-1);
  EXPECT_FLOAT_EQ(img.FillAmount(), 0);
  img.SetFillOrigin(3);  // only 0 and 1 for a horizontal fill
  EXPECT_EQ(img.FillOrigin(), 0);
  EXPECT_EQ(eng.GetLog().Count(LogLevel::Warning), 2u);
}

TEST_F(UiTest, PreserveAspectFitsTheSpriteInsideByThePivot) {
  Image& img = ImageBox("Icon", Root(), {0, 0}, {100, 100});
  img.SetSprite({"wide", {200, 100}});
  EXPECT_TRUE(RectNear(img.DrawRect(), {-50, -50, 100, 100})) << "stretched by default";
  img.SetPreserveAspect(true);
  // A 200 x 100 sprite in a 100 x 100 box scales by 0.5 to 100 x 50; the centred pivot splits the
  // spare 50 evenly.
  EXPECT_TRUE(RectNear(img.DrawRect(), {-50, -25, 100, 50}));
  RectTransformOf(img.GetGameObject()).SetPivot({0, 0});
  img.SetSprite({"tall", {50, 100}});
  EXPECT_TRUE(RectNear(img.DrawRect(), {0, 0, 50, 100}));
  img.SetNativeSize();
  EXPECT_EQ(RectTransformOf(img.GetGameObject()).Size(), glm::vec2(50, 100));
}
