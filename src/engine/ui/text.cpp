/*
 * Lays out a string inside its rectangle, with optional wrapping, best fit and truncation. Work is
 * lazy and cached in two stages: the text is parsed into runs, then the runs are measured and
 * placed as lines. Setters drop the stages they affect, and the next call to Runs or Layout
 * rebuilds them. Preferred sizes are computed separately, without touching the cached layout.
 */
#include "engine/ui/text.h"

#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// Slack for rounding errors, so text exactly as large as its rectangle still counts as fitting.
constexpr float FIT_EPSILON = 1e-3f;
constexpr float UNBOUNDED = std::numeric_limits<float>::infinity();
}  // namespace

void Text::Changed() {
  runsValid_ = false;
  layoutValid_ = false;
  LayoutChanged();
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

void Text::SetFontSize(float size) {
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(size > 0) || !std::isfinite(size)) {
    Log::Warning("ui", "Text font size must be positive; keeping " + std::to_string(fontSize_));
    return;
  }
  fontSize_ = size;
  Changed();
}

void Text::SetBold(bool on) {
  bold_ = on;
  Changed();
}

void Text::SetAlignment(TextAnchor a) {
  alignment_ = a;
  // Alignment only shifts finished lines, so the parsed runs stay valid and LayoutChanged is not
  // called.
  layoutValid_ = false;
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  horizontalOverflow_ = mode;
  Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
  verticalOverflow_ = mode;
  Changed();
}

void Text::SetRichText(bool on) {
  richText_ = on;
  Changed();
}

void Text::SetLineSpacing(float spacing) {
  if (!(spacing > 0) || !std::isfinite(spacing)) {
    Log::Warning("ui", "Text line spacing must be positive; keeping the previous one");
    return;
  }
  lineSpacing_ = spacing;
  Changed();
}

void Text::SetBestFit(bool on) {
  bestFit_ = on;
  Changed();
}

bool Text::SetBestFitRange(int minSize, int maxSize) {
  if (minSize <= 0 || maxSize < minSize) {
    Log::Warning("ui", "Text best fit range must satisfy 0 < min <= max; got " + std::to_string(minSize) + ".." +
                           std::to_string(maxSize));
    return false;
  }
  minSize_ = minSize;
  maxSize_ = maxSize;
  Changed();
  return true;
}

// Parsing waits until the runs are needed, so several setters in a row cost one parse.
const std::vector<TextRun>& Text::Runs() const {
  if (!runsValid_) {
    runs_ = ParseRichText(text_, fontSize_, richText_, bold_);
    runsValid_ = true;
  }
  return runs_;
}

std::string Text::PlainText() const { return PlainTextOf(Runs()); }

TextLayoutResult Text::Compute(float scale, float width) const {
  TextLayoutSettings s;
  s.maxWidth = width;
  // The runs hold sizes parsed for fontSize_, and another size is asked for as a ratio: 30 on a
  // font size of 20 is a scale of 1.5. Best fit can thus try sizes without parsing again.
  s.scale = scale;
  s.lineSpacing = lineSpacing_;
  s.baseSize = fontSize_;
  return LayoutText(Runs(), s, UISystem::Of(GetEngine()).TextMeasurer());
}

bool Text::Fits(const TextLayoutResult& r, const engine::Rect& rect) const {
  if (r.height > rect.height + FIT_EPSILON) return false;
  return r.width <= rect.width + FIT_EPSILON;
}

const TextLayoutResult& Text::Layout() const {
  const engine::Rect rect = GetRectTransform().Rect();
  const std::uint64_t measurer = UISystem::Of(GetEngine()).MeasurerGeneration();
  // The rectangle and the measurer can change without any setter here being called, so both are
  // compared with those of the cached layout.
  if (layoutValid_ && layoutRect_ == rect && layoutMeasurer_ == measurer) return layout_;

  const float wrapWidth = horizontalOverflow_ == HorizontalWrapMode::Wrap ? rect.width : UNBOUNDED;
  sizeUsed_ = fontSize_;
  if (bestFit_) {
    // The largest whole size that fits; the smallest when none does.
    int lo = minSize_, hi = maxSize_, best = minSize_;
    // Binary search, which relies on smaller sizes fitting whenever a larger one does. For 10..40
    // it tries 25 first, then continues in 26..40 if that fits or 10..24 if not.
    while (lo <= hi) {
      const int mid = lo + (hi - lo) / 2;
      if (Fits(Compute(static_cast<float>(mid) / fontSize_, wrapWidth), rect)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    sizeUsed_ = static_cast<float>(best);
  }
  layout_ = Compute(sizeUsed_ / fontSize_, wrapWidth);

  // Drops whole lines from the end: a height of 50 with lines of 20 keeps two. The height becomes
  // 40, so the alignment below places only what is left.
  if (verticalOverflow_ == VerticalWrapMode::Truncate) {
    float h = 0;
    std::size_t keep = 0;
    while (keep < layout_.lines.size() && h + layout_.lines[keep].height <= rect.height + FIT_EPSILON) {
      h += layout_.lines[keep++].height;
    }
    layout_.lines.resize(keep);
    layout_.height = h;
  }

  const float fx = AnchorFractionX(alignment_);
  const float fy = AnchorFractionFromTop(alignment_);
  // Spare height is shared out by fy: 100 high with 40 of text and fy = 0.5 starts 30 below the
  // top edge. Text 140 high makes the spare height negative and starts 20 above it.
  float top = rect.YMax() - (rect.height - layout_.height) * fy;
  for (TextLine& line : layout_.lines) {
    // Uses each line's own width, so lines of different lengths are aligned one by one.
    line.x = rect.x + (rect.width - line.width) * fx;
    line.top = top;
    top -= line.height;
  }
  layoutValid_ = true;
  layoutRect_ = rect;
  layoutMeasurer_ = measurer;
  return layout_;
}

float Text::FontSizeUsed() const {
  // sizeUsed_ is set as a side effect of Layout, so that must be current first.
  Layout();
  return sizeUsed_;
}

// Scale 1 means the set font size, whatever size best fit would choose.
float Text::PreferredWidth() const { return Compute(1.f, UNBOUNDED).width; }

float Text::PreferredHeight() const {
  // When wrapping, the height depends on the rectangle's present width, so that width must be
  // settled before this is asked.
  const float width = horizontalOverflow_ == HorizontalWrapMode::Wrap ? GetRectTransform().Rect().width : UNBOUNDED;
  return Compute(1.f, width).height;
}

}  // namespace engine
