/*
 * Splits marked-up text into runs of text, line breaks and sprites, each carrying the style in
 * effect at that point. Parser walks the characters once, gathering plain ones in literal_ and
 * keeping the open colours, sizes and bold and italic counts. A tag that changes the style or adds
 * a run first flushes the gathered text, so the text keeps the style it was written under.
 * Anything that does not parse as a tag stays in the output as text.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // non-ASCII bytes can be where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  // Only a matching pair of quotes is removed; the size check keeps a lone quote character from
  // counting as both ends.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
    s = s.substr(1, s.size() - 2);
  }
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool ParseFloat(std::string_view s, float& out) {
  if (s.empty()) return false;
  // std::from_chars does not accept a leading plus sign, so it is dropped here.
  if (s.front() == '+') s.remove_prefix(1);
  const auto res = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole string must be consumed, so "12abc" is refused, as are infinity and NaN.
  return res.ec == std::errc() && res.ptr == s.data() + s.size() && std::isfinite(out);
}

bool ParseIndex(std::string_view s, int& out) {
  s = Unquote(s);
  if (s.empty()) return false;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), out);
  return res.ec == std::errc() && res.ptr == s.data() + s.size() && out >= 0;
}

// <size=...> against the size in effect.
bool ParseSize(std::string_view value, float current, float& out) {
  value = Unquote(value);
  if (value.empty()) return false;
  float v = 0;
  if (value.back() == '%') {
    if (!ParseFloat(value.substr(0, value.size() - 1), v)) return false;
    out = current * v / 100.f;
  } else {
    if (value.size() > 2 && Lower(value.substr(value.size() - 2)) == "px") value.remove_suffix(2);
    // A sign makes the value relative. Against a current size of 40, "+8" gives 48, "-8" gives 32,
    // "24px" gives 24 and "150%" gives 60. A result of zero or less is refused.
    const bool relative = value.front() == '+' || value.front() == '-';
    if (!ParseFloat(value, v)) return false;
    out = relative ? current + v : v;
  }
  return out > 0;
}

class Parser {
 public:
  Parser(float baseSize, bool bold) : baseSize_(baseSize), baseBold_(bold) {}

  std::vector<TextRun> Run(std::string_view text, bool rich) {
    std::size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (c == '\r') {  // "\r\n" and a lone "\r" are both one break
        LineBreak();
        i += (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        continue;
      }
      if (c == '\n') {
        LineBreak();
        ++i;
        continue;
      }
      if (rich && c == '<') {
        const std::size_t close = text.find('>', i + 1);
        // When this is no tag, only the '<' becomes text and scanning goes on at the next
        // character. In "a < b <b>c" the first '<' is therefore kept and the later <b> still
        // works.
        if (close != std::string_view::npos && Tag(text.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      literal_ += c;
      ++i;
    }
    Flush();
    // Moves the runs out, so a Parser is good for one call.
    return std::move(runs_);
  }

 private:
  float Size() const { return sizes_.empty() ? baseSize_ : sizes_.back(); }

  TextRun Styled(TextRunKind kind) const {
    TextRun r;
    r.kind = kind;
    r.size = Size();
    // Closing tags only undo counted opening tags, so </b> can't switch off a bold base style.
    r.bold = baseBold_ || bold_ > 0;
    r.italic = italic_ > 0;
    // Sprites keep the run's default colour, whatever colour tag is open.
    if (kind != TextRunKind::Sprite && !colors_.empty()) r.color = colors_.back();
    return r;
  }

  // Turns the gathered text into a run, using the current style, so it has to be called before
  // that style changes. Text whose style equals that of a preceding text run is appended to it:
  // "a<b></b>b" ends as one run "ab".
  void Flush() {
    if (literal_.empty()) return;
    TextRun r = Styled(TextRunKind::Text);
    if (!runs_.empty()) {
      TextRun& last = runs_.back();
      if (last.kind == TextRunKind::Text && last.color == r.color && last.size == r.size && last.bold == r.bold &&
          last.italic == r.italic) {
        last.text += literal_;
        literal_.clear();
        return;
      }
    }
    r.text = std::move(literal_);
    literal_.clear();
    runs_.push_back(std::move(r));
  }

  void LineBreak() {
    Flush();
    runs_.push_back(Styled(TextRunKind::LineBreak));
  }

  // Applies a tag; false when it is not one (the caller then keeps it as text).
  bool Tag(std::string_view content) {
    content = Trim(content);
    if (content.empty()) return false;
    if (content.front() == '/') {
      const std::string name = Lower(Trim(content.substr(1)));
      // A closing tag with nothing of its kind open is kept as text. Each kind has its own stack
      // or count, so tags of different kinds may overlap, as in <b><i></b></i>.
      if (name == "color" && !colors_.empty()) return Pop([&] { colors_.pop_back(); });
      if (name == "size" && !sizes_.empty()) return Pop([&] { sizes_.pop_back(); });
      if (name == "b" && bold_ > 0) return Pop([&] { --bold_; });
      if (name == "i" && italic_ > 0) return Pop([&] { --italic_; });
      return false;
    }
    // The name ends at the first '=' or space: "size=20" has a value, while "sprite index=3" has
    // none and leaves "index=3" as the rest.
    const std::size_t split = content.find_first_of("= ");
    const std::string name = Lower(content.substr(0, split));
    const bool hasValue = split != std::string_view::npos && content[split] == '=';
    const std::string_view rest = split == std::string_view::npos ? std::string_view{} : content.substr(split + 1);
    if (name == "color" && hasValue) {
      glm::vec4 c;
      // The value is checked before the flush, so a refused tag leaves the parser's state
      // unchanged.
      if (!ParseHtmlColor(Unquote(rest), c)) return false;
      Flush();
      colors_.push_back(c);
      return true;
    }
    if (name == "size" && hasValue) {
      float s = 0;
      // Measured against the size in effect, so nested percentages multiply: two levels of 50% on
      // 40 give 10.
      if (!ParseSize(rest, Size(), s)) return false;
      Flush();
      sizes_.push_back(s);
      return true;
    }
    if (name == "sprite") {
      int index = -1;
      if (hasValue) {
        if (!ParseIndex(rest, index)) return false;
      } else {
        const std::string_view attr = Trim(rest);
        // The prefix comparison comes first because substr(6) would throw on a shorter attribute;
        // a match proves there are at least six characters.
        if (Lower(attr.substr(0, std::min<std::size_t>(attr.size(), 6))) != "index=" || !ParseIndex(attr.substr(6), index)) {
          return false;
        }
      }
      Flush();
      TextRun r = Styled(TextRunKind::Sprite);
      r.sprite = index;
      runs_.push_back(std::move(r));
      return true;
    }
    // The tags below take no value or attribute, so "<b x>" stays text.
    if (split != std::string_view::npos) return false;
    if (name == "b") return Pop([&] { ++bold_; });
    if (name == "i") return Pop([&] { ++italic_; });
    if (name == "br" || name == "br/") {
      LineBreak();
      return true;
    }
    return false;
  }

  template <class F>
  bool Pop(F&& change) {
    Flush();
    change();
    return true;
  }

  float baseSize_;
  bool baseBold_;
  std::vector<TextRun> runs_;
  std::string literal_;
  std::vector<glm::vec4> colors_;
  std::vector<float> sizes_;
  int bold_ = 0;
  int italic_ = 0;
};

struct NamedColor {
  const char* name;
  glm::vec4 color;
};

// Names must be lower case, since the lookup lowers the input before comparing.
constexpr NamedColor NAMED_COLORS[] = {
    {"black", {0, 0, 0, 1}},         {"blue", {0, 0, 1, 1}},          {"cyan", {0, 1, 1, 1}},
    {"green", {0, 1, 0, 1}},         {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"lightblue", {0.68f, 0.85f, 0.9f, 1}}, {"magenta", {1, 0, 1, 1}}, {"orange", {1, 0.5f, 0, 1}},
    {"purple", {0.63f, 0.13f, 0.94f, 1}},   {"red", {1, 0, 0, 1}},     {"white", {1, 1, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
};

}  // namespace

bool ParseHtmlColor(std::string_view text, glm::vec4& out) {
  text = Trim(text);
  if (text.empty()) return false;
  if (text.front() != '#') {
    const std::string name = Lower(text);
    for (const NamedColor& n : NAMED_COLORS) {
      if (name == n.name) {
        out = n.color;
        return true;
      }
    }
    return false;
  }
  const std::string_view hex = text.substr(1);
  if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
  for (char c : hex) {
    if (HexDigit(c) < 0) return false;
  }
  // Alpha starts at 1, so the forms with 3 or 6 digits are opaque. The result is built here and
  // copied at the end, which leaves the output untouched on failure.
  glm::vec4 c{0, 0, 0, 1};
  if (hex.size() <= 4) {
    // Multiplying by 17 doubles the digit: 8 becomes 0x88, or 136, so "#f80" gives 1, about 0.533
    // and 0.
    for (std::size_t k = 0; k < hex.size(); ++k) c[static_cast<int>(k)] = static_cast<float>(HexDigit(hex[k]) * 17) / 255.f;
  } else {
    for (std::size_t k = 0; k < hex.size() / 2; ++k) {
      c[static_cast<int>(k)] = static_cast<float>(HexDigit(hex[2 * k]) * 16 + HexDigit(hex[2 * k + 1])) / 255.f;
    }
  }
  out = c;
  return true;
}

std::vector<TextRun> ParseRichText(std::string_view text, float baseSize, bool richText, bool bold) {
  return Parser(baseSize, bold).Run(text, richText);
}

// Sprites add nothing to the plain text, so its positions don't line up with a count that includes
// them.
std::string PlainTextOf(const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& r : runs) {
    if (r.kind == TextRunKind::Text) out += r.text;
    if (r.kind == TextRunKind::LineBreak) out += '\n';
  }
  return out;
}

std::string PlainTextOf(std::string_view richText) { return PlainTextOf(ParseRichText(richText, 1.f)); }

}  // namespace engine
