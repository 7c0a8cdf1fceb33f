#pragma once
// Lines of styled runs: breaks at "\n"/<br>, and, when wrapping, at spaces between words so no
// line is wider than the limit (a word wider than the whole line is broken between characters;
// the spaces at a wrap are dropped). Inline icons belong to the word they touch.
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/rich_text.h"

namespace engine {

class ITextMeasurer;

struct PlacedRun {
  std::size_t run = 0;  // index into the runs laid out
  std::string text;     // the part of a text run on this line (empty for icons)
  float x = 0;          // from the line's left edge
  float width = 0;
  float size = 0;       // the run's size times the layout's scale
};

struct TextLine {
  std::vector<PlacedRun> runs;
  float width = 0;
  float height = 0;
  // Placement in the text's local space, filled by the Text component: left edge and top.
  float x = 0;
  float top = 0;
};

struct TextLayoutResult {
  std::vector<TextLine> lines;
  float width = 0;   // widest line
  float height = 0;  // all lines
};

struct TextLayoutSettings {
  float maxWidth = std::numeric_limits<float>::infinity();  // wrap limit; infinity: no wrapping
  float scale = 1.f;                                        // multiplies every run's size
  float lineSpacing = 1.f;                                  // multiplies every line's height
  float baseSize = 0;                                       // height of a line with no runs
};

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings,
                            const ITextMeasurer& measurer);

}  // namespace engine
