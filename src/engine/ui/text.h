#pragma once
// A text label: rich text (see rich_text.h) laid out in its rectangle with an alignment,
// wrapping at the rectangle's width, and optionally the largest whole font size between minSize
// and maxSize at which it fits (best fit). Text is measured through the UISystem's text measurer.
// The layout is cached and redone when the text, a setting, the rectangle's size or the measurer
// changes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace engine {

enum class HorizontalWrapMode : std::uint8_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : std::uint8_t { Truncate = 0, Overflow = 1 };

class Text : public Graphic {
 public:
  static constexpr float DEFAULT_FONT_SIZE = 36.f;

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size);  // positive; anything else is refused with a warning
  bool Bold() const { return bold_; }
  void SetBold(bool on);
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a);
  HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  // Truncate drops the lines that do not fit the rectangle's height.
  VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode);
  bool RichText() const { return richText_; }
  void SetRichText(bool on);
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  bool BestFit() const { return bestFit_; }
  void SetBestFit(bool on);
  int MinSize() const { return minSize_; }
  int MaxSize() const { return maxSize_; }
  // 0 < min <= max; anything else is refused with a warning.
  bool SetBestFitRange(int minSize, int maxSize);

  const std::vector<TextRun>& Runs() const;
  // Without markup ("\n" for line breaks, nothing for icons).
  std::string PlainText() const;

  // Lines placed in local space (TextLine::x, top), at the size actually used.
  const TextLayoutResult& Layout() const;
  // The font size the layout uses (best fit may pick another than FontSize).
  float FontSizeUsed() const;
  // Width on one line without wrapping; height when wrapped at the current width.
  float PreferredWidth() const;
  float PreferredHeight() const;

 private:
  void Changed();
  TextLayoutResult Compute(float scale, float width) const;
  bool Fits(const TextLayoutResult& r, const engine::Rect& rect) const;

  std::string text_;
  float fontSize_ = DEFAULT_FONT_SIZE;
  bool bold_ = false;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Overflow;
  bool richText_ = true;
  float lineSpacing_ = 1.f;
  bool bestFit_ = false;
  int minSize_ = 10;
  int maxSize_ = 40;

  mutable bool runsValid_ = false;
  mutable std::vector<TextRun> runs_;
  mutable bool layoutValid_ = false;
  mutable engine::Rect layoutRect_;
  mutable std::uint64_t layoutMeasurer_ = 0;
  mutable TextLayoutResult layout_;
  mutable float sizeUsed_ = DEFAULT_FONT_SIZE;
};

}  // namespace engine
