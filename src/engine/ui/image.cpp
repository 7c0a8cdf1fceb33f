/*
 * Works out the area an image covers. DrawRect shrinks the object's rectangle to the sprite's
 * proportions when asked, and FillPolygon cuts that result down to the filled part, so a partial
 * fill follows the visible sprite and not the whole rectangle.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Image::SetSprite(Sprite sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  LayoutChanged();  // a sprite's size is a preferred size
}

void Image::SetFillOrigin(int origin) {
  // The range is checked against the current fill method, so the method has to be set before the
  // origin.
  const int count = fillMethod_ == FillMethod::Radial360 ? 4 : 2;
  if (origin < 0 || origin >= count) {
    Log::Warning("ui", "Image fill origin " + std::to_string(origin) + " is out of range for its fill method");
    return;
  }
  fillOrigin_ = origin;
}

void Image::SetFillAmount(float amount) {
  // NaN would pass through clamp, whereas infinities end up at 0 or 1.
  if (std::isnan(amount)) {
    Log::Warning("ui", "Image fill amount is not a number; keeping the previous one");
    return;
  }
  fillAmount_ = std::clamp(amount, 0.f, 1.f);
}

void Image::SetNativeSize() {
  const Sprite& s = ActiveSprite();
  if (!(s.size.x > 0 && s.size.y > 0)) return;
  RectTransform& rt = GetRectTransform();
  rt.SetSizeWithCurrentAnchors(Axis::Horizontal, s.size.x);
  rt.SetSizeWithCurrentAnchors(Axis::Vertical, s.size.y);
}

engine::Rect Image::DrawRect() const {
  const RectTransform& rt = GetRectTransform();
  engine::Rect r = rt.Rect();
  const Sprite& s = ActiveSprite();
  if (!preserveAspect_ || !(s.size.x > 0 && s.size.y > 0) || !(r.width > 0 && r.height > 0)) return r;
  const float spriteAspect = s.size.x / s.size.y;
  const glm::vec2 pivot = rt.Pivot();
  // The sprite is relatively wider, so the width stays and the height shrinks. A 2:1 sprite in a
  // 100 x 100 rectangle becomes 50 high, and a pivot of 0.5 moves it up by 25.
  if (spriteAspect > r.width / r.height) {
    const float h = r.width / spriteAspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    const float w = r.height * spriteAspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

namespace {
std::vector<glm::vec2> Outline(const engine::Rect& r) {
  return {{r.x, r.y}, {r.XMax(), r.y}, {r.XMax(), r.YMax()}, {r.x, r.YMax()}};
}

// The point where a ray from the centre at `angle` (radians, in the rectangle's unit square)
// leaves the rectangle.
glm::vec2 Boundary(const engine::Rect& r, float angle) {
  const glm::vec2 d{std::cos(angle), std::sin(angle)};
  // Dividing by the larger component puts the point on the edge of the unit square; 45 degrees
  // gives (1, 1), a corner whatever the rectangle's proportions.
  const glm::vec2 p = d / std::max(std::abs(d.x), std::abs(d.y));
  return r.Center() + p * r.Size() * 0.5f;
}
}  // namespace

std::vector<glm::vec2> Image::FillPolygon() const {
  const engine::Rect r = DrawRect();
  if (type_ != ImageType::Filled || fillAmount_ >= 1.f) return Outline(r);
  if (fillAmount_ <= 0.f) return {};
  switch (fillMethod_) {
    case FillMethod::Horizontal: {
      const float w = r.width * fillAmount_;
      const float x = fillOrigin_ == 1 ? r.XMax() - w : r.x;
      return Outline({x, r.y, w, r.height});
    }
    case FillMethod::Vertical: {
      const float h = r.height * fillAmount_;
      const float y = fillOrigin_ == 1 ? r.YMax() - h : r.y;
      return Outline({r.x, y, r.width, h});
    }
    case FillMethod::Radial360:
      break;
  }
  constexpr float PI = std::numbers::pi_v<float>;
  const float starts[4] = {-PI / 2, 0.f, PI / 2, PI};  // bottom, right, top, left
  const float start = starts[std::clamp(fillOrigin_, 0, 3)];
  const float sweep = fillAmount_ * 2 * PI * (fillClockwise_ ? -1.f : 1.f);
  std::vector<glm::vec2> pts{r.Center(), Boundary(r, start)};
  // Corners of the unit square sit at odd multiples of 45 degrees.
  const float step = PI / 2;
  if (sweep > 0) {
    // Begins at the first corner past the start: from the bottom (-90 degrees) that is -45, the
    // lower right. At half fill the sweep ends at 90, so the corners at -45 and 45 are added.
    for (float a = std::floor((start - PI / 4) / step + 1) * step + PI / 4; a < start + sweep; a += step) {
      if (a > start) pts.push_back(Boundary(r, a));
    }
  } else {
    for (float a = std::ceil((start - PI / 4) / step - 1) * step + PI / 4; a > start + sweep; a -= step) {
      if (a < start) pts.push_back(Boundary(r, a));
    }
  }
  pts.push_back(Boundary(r, start + sweep));
  // A clockwise sweep is reversed so that the points run counterclockwise like those of Outline;
  // the centre is then last instead of first.
  if (sweep < 0) std::reverse(pts.begin(), pts.end());
  return pts;
}

}  // namespace engine
