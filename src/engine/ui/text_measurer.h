#pragma once
// How wide and tall text is. The UI kit lays texts out through this interface so it runs without
// a font library; the frontend plugs in real font metrics (UISystem::SetTextMeasurer).
//
// Contract: widths and heights are in canvas units for a font size in canvas units; Width of an
// empty string is 0; results never depend on anything but the arguments (layouts are cached).
#include <string_view>

namespace engine {

class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  // Advance of a run of UTF-8 text on one line.
  virtual float Width(std::string_view utf8, float size, bool bold) const = 0;
  // Distance between two baselines at that size.
  virtual float LineHeight(float size) const = 0;
  // Width of an inline sprite icon at that size.
  virtual float SpriteWidth(float size) const = 0;
};

// The headless default: every code point advances the same fraction of the size; icons are
// square; a line is the size tall.
class FixedAdvanceTextMeasurer final : public ITextMeasurer {
 public:
  static constexpr float ADVANCE_PER_SIZE = 0.5f;
  static constexpr float LINE_HEIGHT_PER_SIZE = 1.f;

  float Width(std::string_view utf8, float size, bool bold) const override;
  float LineHeight(float size) const override { return size * LINE_HEIGHT_PER_SIZE; }
  float SpriteWidth(float size) const override { return size; }
};

// Code points in a UTF-8 string (continuation bytes are not counted).
int CodePointCount(std::string_view utf8);

}  // namespace engine
