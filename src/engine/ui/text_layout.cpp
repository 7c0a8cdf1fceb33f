/*
 * Turns styled runs into lines in two stages. Tokenize cuts each run into words, space stretches,
 * icons and breaks, measured at the scaled size, and Run then feeds them in order to a line under
 * construction. Spaces wait in pendingSpaces_ until the next word shows whether they stay or
 * vanish at a wrap. EndLine moves the finished line into the result and resets the pen position
 * and the tallest size, which Place keeps up to date.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/text_measurer.h"

namespace engine {

namespace {

// Slack for comparing summed float widths with the limit, so a word that fits exactly is not
// wrapped by rounding.
constexpr float EPSILON = 1e-3f;

struct Token {
  std::size_t run;
  std::string text;
  float width;
  // Already multiplied by the layout scale, so later steps must not scale it again.
  float size;
  bool space;
  bool lineBreak;
  bool bold;
};

// Byte count of a UTF-8 sequence from its first byte: 0xC3 shifted right by 5 gives 6, hence 2. A
// stray continuation byte counts as 1, so the caller still advances.
std::size_t CodePointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

class Builder {
 public:
  Builder(const TextLayoutSettings& s, const ITextMeasurer& m) : s_(s), m_(m) {}

  TextLayoutResult Run(const std::vector<TextRun>& runs) {
    std::vector<Token> tokens = Tokenize(runs);
    std::size_t i = 0;
    while (i < tokens.size()) {
      if (tokens[i].lineBreak) {
        // Spaces before a break are dropped even without wrapping, so they never add to a line's
        // width.
        pendingSpaces_.clear();
        EndLine(tokens[i].size);
        ++i;
      } else if (tokens[i].space) {
        pendingSpaces_.push_back(tokens[i]);
        ++i;
      } else {
        // A word may span several tokens: runs that touch without a space, and icons, are measured
        // and wrapped as one unit.
        std::size_t end = i;
        float width = 0;
        while (end < tokens.size() && !tokens[end].space && !tokens[end].lineBreak) width += tokens[end++].width;
        PlaceWord(tokens, i, end, width);
        i = end;
      }
    }
    // Closes the last line unconditionally, so empty input gives one line of the base size and
    // text ending in a break gets a blank line after it.
    EndLine(s_.baseSize * s_.scale);
    result_.height = 0;
    result_.width = 0;
    for (const TextLine& l : result_.lines) {
      result_.height += l.height;
      result_.width = std::max(result_.width, l.width);
    }
    // The result is moved out, so a Builder serves for one Run only.
    return std::move(result_);
  }

 private:
  std::vector<Token> Tokenize(const std::vector<TextRun>& runs) const {
    std::vector<Token> out;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const TextRun& run = runs[r];
      const float size = run.size * s_.scale;
      if (run.kind == TextRunKind::LineBreak) {
        out.push_back({r, {}, 0, size, false, true, run.bold});
      } else if (run.kind == TextRunKind::Sprite) {
        out.push_back({r, {}, m_.SpriteWidth(size), size, false, false, run.bold});
      } else {
        std::size_t k = 0;
        while (k < run.text.size()) {
          const bool space = run.text[k] == ' ' || run.text[k] == '\t';
          std::size_t e = k;
          while (e < run.text.size() && (run.text[e] == ' ' || run.text[e] == '\t') == space) ++e;
          std::string piece = run.text.substr(k, e - k);
          const float w = m_.Width(piece, size, run.bold);
          out.push_back({r, std::move(piece), w, size, space, false, run.bold});
          k = e;
        }
      }
    }
    return out;
  }

  bool Wraps() const { return std::isfinite(s_.maxWidth); }

  void Place(const Token& t) {
    if (!line_.runs.empty()) {
      PlacedRun& last = line_.runs.back();
      // Neighbouring pieces of one run merge into one placed run. Icons have empty text and stay
      // separate.
      if (last.run == t.run && !last.text.empty() && !t.text.empty()) {
        last.text += t.text;
        last.width += t.width;
        x_ += t.width;
        maxSize_ = std::max(maxSize_, t.size);
        return;
      }
    }
    line_.runs.push_back({t.run, t.text, x_, t.width, t.size});
    x_ += t.width;
    maxSize_ = std::max(maxSize_, t.size);
  }

  void PlaceWord(const std::vector<Token>& tokens, std::size_t begin, std::size_t end, float width) {
    float spaces = 0;
    for (const Token& t : pendingSpaces_) spaces += t.width;
    const bool empty = line_.runs.empty();
    // With characters 5 wide and a limit of 30, "ab cd" takes 25; adding a space and "efg" would
    // make 45, so "efg" starts the next line and the space is dropped.
    if (!Wraps() || empty || x_ + spaces + width <= s_.maxWidth + EPSILON) {
      for (const Token& t : pendingSpaces_) Place(t);
      pendingSpaces_.clear();
      // Tested again because an empty line enters this branch whatever the word's width, and
      // leading spaces have already moved x_.
      if (!Wraps() || x_ + width <= s_.maxWidth + EPSILON) {
        for (std::size_t k = begin; k < end; ++k) Place(tokens[k]);
        return;
      }
    } else {
      pendingSpaces_.clear();
      EndLine(0);
      if (width <= s_.maxWidth + EPSILON) {
        for (std::size_t k = begin; k < end; ++k) Place(tokens[k]);
        return;
      }
    }
    // Wider than a whole line: break between characters (icons count as one character).
    for (std::size_t k = begin; k < end; ++k) {
      const Token& t = tokens[k];
      if (t.text.empty()) {
        if (!line_.runs.empty() && x_ + t.width > s_.maxWidth + EPSILON) EndLine(0);
        Place(t);
        continue;
      }
      std::size_t c = 0;
      while (c < t.text.size()) {
        // Clamped to the bytes left, in case the text ends inside a sequence.
        const std::size_t len = std::min(CodePointLength(static_cast<unsigned char>(t.text[c])), t.text.size() - c);
        Token one{t.run, t.text.substr(c, len), 0, t.size, false, false, t.bold};
        one.width = m_.Width(one.text, t.size, t.bold);
        // An empty line takes the character even if it is too wide; otherwise the loop would only
        // add blank lines.
        if (!line_.runs.empty() && x_ + one.width > s_.maxWidth + EPSILON) EndLine(0);
        Place(one);
        c += len;
      }
    }
  }

  void EndLine(float sizeIfEmpty) {
    // A line without runs has no tallest size, so the caller supplies one, such as the size of the
    // line break's run.
    const float size = line_.runs.empty() ? sizeIfEmpty : maxSize_;
    line_.width = x_;
    line_.height = m_.LineHeight(size > 0 ? size : s_.baseSize * s_.scale) * s_.lineSpacing;
    result_.lines.push_back(std::move(line_));
    line_ = {};
    x_ = 0;
    maxSize_ = 0;
  }

  const TextLayoutSettings& s_;
  const ITextMeasurer& m_;
  TextLayoutResult result_;
  TextLine line_;
  std::vector<Token> pendingSpaces_;
  float x_ = 0;
  float maxSize_ = 0;
};

}  // namespace

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings,
                            const ITextMeasurer& measurer) {
  return Builder(settings, measurer).Run(runs);
}

}  // namespace engine

