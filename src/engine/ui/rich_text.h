#pragma once
// Rich text markup, parsed into styled runs. Tags (names case-insensitive):
//   <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB>, <color=#RGBA>, <color=name> ... </color>
//   <size=N> (absolute), <size=+N> / <size=-N> (relative), <size=N%> ... </size>
//   <b> ... </b>, <i> ... </i>, <sprite=N> or <sprite index=N> (inline icon N of the sheet)
//   <br> and "\n" (line breaks)
// Tags nest; each kind has its own stack, so "<b><color=red>x</b>y</color>" is bold x, red x and y.
// A tag left open applies to the end of the text. Anything else between angle brackets (an
// unknown tag, a bad value, a closing tag with nothing open) is kept as literal text, as is a '<'
// without a '>'.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

enum class TextRunKind : std::uint8_t { Text = 0, Sprite = 1, LineBreak = 2 };

struct TextRun {
  TextRunKind kind = TextRunKind::Text;
  std::string text;               // Text runs only
  int sprite = -1;                // Sprite runs only
  std::optional<glm::vec4> color; // from a colour tag; otherwise the graphic's colour
  float size = 0;                 // resolved font size
  bool bold = false;
  bool italic = false;
  bool operator==(const TextRun&) const = default;
};

// richText false: only line breaks ("\n") are interpreted. `bold` is the text's own style.
std::vector<TextRun> ParseRichText(std::string_view text, float baseSize, bool richText = true, bool bold = false);
// The text without markup: text runs, "\n" for line breaks, nothing for icons.
std::string PlainTextOf(const std::vector<TextRun>& runs);
std::string PlainTextOf(std::string_view richText);

// "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" (case-insensitive) or a colour name: black, blue, cyan,
// green, grey/gray, lightblue, magenta, orange, purple, red, white, yellow. False for anything else.
bool ParseHtmlColor(std::string_view text, glm::vec4& out);

}  // namespace engine
