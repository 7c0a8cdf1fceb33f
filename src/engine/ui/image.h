#pragma once
// A sprite or a plain colour on a rectangle. Sprites are named (the frontend maps names to
// textures) and carry their native size and nine-slice border. An Image without a sprite draws
// its colour.
//
// Filled images show a part of the rectangle: horizontally or vertically from an edge, or a
// radial wedge swept from an edge's midpoint around the centre; fill amount 0 shows nothing,
// 1 everything. preserveAspect fits the sprite's aspect inside the rectangle, placed by the pivot.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace engine {

struct Sprite {
  std::string name;          // empty: no sprite
  glm::vec2 size{0.f};       // native size in canvas units
  glm::vec4 border{0.f};     // nine-slice insets: left, bottom, right, top
  bool IsSet() const { return !name.empty(); }
  bool operator==(const Sprite&) const = default;
};

enum class ImageType : std::uint8_t { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod : std::uint8_t { Horizontal = 0, Vertical = 1, Radial360 = 2 };
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right,
// 2 top, 3 left (the edge whose midpoint the wedge starts from).

class Image : public Graphic {
 public:
  static constexpr int ORIGIN_BOTTOM = 0;
  static constexpr int ORIGIN_RIGHT = 1;
  static constexpr int ORIGIN_TOP = 2;
  static constexpr int ORIGIN_LEFT = 3;

  const Sprite& GetSprite() const { return sprite_; }
  void SetSprite(Sprite sprite);
  // Shown instead of the sprite while set (a button's sprite swap).
  const Sprite& OverrideSprite() const { return overrideSprite_; }
  void SetOverrideSprite(Sprite sprite) { overrideSprite_ = std::move(sprite); }
  const Sprite& ActiveSprite() const { return overrideSprite_.IsSet() ? overrideSprite_ : sprite_; }

  ImageType Type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);  // in the method's range; others are refused with a warning
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to [0, 1]; not a number is refused
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

  // Sizes the rectangle to the sprite's native size (nothing without a sprite size).
  void SetNativeSize();

  // The area the sprite covers, in local space (the rectangle unless the aspect is preserved).
  engine::Rect DrawRect() const;
  // The visible outline in local space, counter-clockwise: the draw rectangle for Simple and
  // Sliced, the filled part for Filled (empty when nothing shows).
  std::vector<glm::vec2> FillPolygon() const;

 private:
  Sprite sprite_;
  Sprite overrideSprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  float fillAmount_ = 1.f;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine
