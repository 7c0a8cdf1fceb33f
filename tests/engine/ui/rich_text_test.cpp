/*
 * Turns markup into styled runs, plain text and colours, and compares the results with tables of
 * expected strings. Describe flattens a list of runs into one line, using Hex for the colours, so
 * a single row can state a whole parse and a failure shows both forms in full. Each row is parsed
 * afresh and named by its input on failure, so rows can be added in any order.
 */
#include "engine/ui/rich_text.h"

#include <cstdio>

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Adds 0.5 before the cast so that a channel rounds to the nearest byte: 128/255 times 255 may
// land just under 128 and would then print as 7F. Expects channels from 0 to 1, which give two
// digits each.
std::string Hex(const glm::vec4& c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                static_cast<int>(c.b * 255 + 0.5f), static_cast<int>(c.a * 255 + 0.5f));
  return buf;
}

// Runs in a compact form: "text"{size,colour,b,i} <sprite N> <br>.
std::string Describe(const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& r : runs) {
    if (!out.empty()) out += ' ';
    // A break shows nothing but itself, so these tests don't check what size or style it carries.
    if (r.kind == TextRunKind::LineBreak) {
      out += "<br>";
      continue;
    }
    out += r.kind == TextRunKind::Sprite ? "<sprite " + std::to_string(r.sprite) + ">" : "\"" + r.text + "\"";
    out += "{" + std::to_string(static_cast<int>(r.size));
    if (r.color) out += "," + Hex(*r.color);
    if (r.bold) out += ",b";
    if (r.italic) out += ",i";
    out += "}";
  }
  return out;
}

}  // namespace

TEST(RichText, ParsesTagsIntoStyledRuns) {
  struct Case {
    const char* input;
    const char* runs;
  };
  // Size changes are relative to the base of 36: +10 gives 46, 50% gives 18, -6 gives 30. A
  // closing tag ends the latest open tag of its own kind, even when tags overlap: closing bold
  // before colour leaves y red, and closing the inner of two colours brings back the outer white.
  // Tags kept as text join their neighbours in one run.
  const Case cases[] = {
      {"plain", R"("plain"{36})"},
      {"<color=#FF0000>12</color>/30", R"("12"{36,#FF0000FF} "/30"{36})"},
      {"<color=#12FF0080>left open", R"("left open"{36,#12FF0080})"},
      {"+5%<sprite=3><color=green>+6%</color>", R"("+5%"{36} <sprite 3>{36} "+6%"{36,#00FF00FF})"},
      {"<size=50><color=red>a<b>b</b></color>c</size>d",
       R"("a"{50,#FF0000FF} "b"{50,#FF0000FF,b} "c"{50} "d"{36})"},
      {"<b><color=red>x</b>y</color>", R"("x"{36,#FF0000FF,b} "y"{36,#FF0000FF})"},
      {"<color=white><color=yellow>in</color>out</color>", R"("in"{36,#FFFF00FF} "out"{36,#FFFFFFFF})"},
      {"<sprite=9>100", R"(<sprite 9>{36} "100"{36})"},
      {"<sprite index=4> x", R"(<sprite 4>{36} " x"{36})"},
      {"a\nb<br>c", R"("a"{36} <br> "b"{36} <br> "c"{36})"},
      {"Collect for <color=#FFBC1B><size=55>5</size></color> minutes",
       R"("Collect for "{36} "5"{55,#FFBC1BFF} " minutes"{36})"},
      {"<size=+10>a</size><size=50%>b</size><size=-6>c", R"("a"{46} "b"{18} "c"{30})"},
      {"<COLOR=\"Red\">x</Color>", R"("x"{36,#FF0000FF})"},
      {"<i>it</i>", R"("it"{36,i})"},
      {"<color=#FFF>x", R"("x"{36,#FFFFFFFF})"},
      // Kept as text: unknown tags, bad values, closings with nothing open, stray brackets.
      {"<foo>bar</foo>", R"("<foo>bar</foo>"{36})"},
      {"x</color>", R"("x</color>"{36})"},
      {"<color=#GG0000>x", R"("<color=#GG0000>x"{36})"},
      {"<color=>x", R"("<color=>x"{36})"},
      {"<size=abc>x<size=0>y", R"("<size=abc>x<size=0>y"{36})"},
      {"<sprite=-1><sprite=a>", R"("<sprite=-1><sprite=a>"{36})"},
      {"1 < 2 <b>b</b>", R"("1 < 2 "{36} "b"{36,b})"},
      {"a <b", R"("a <b"{36})"},
      {"<>", R"("<>"{36})"},
      {"<color=white>3</color>/5</color>", R"("3"{36,#FFFFFFFF} "/5</color>"{36})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(ParseRichText(c.input, 36)), c.runs) << c.input;
  }
}

TEST(RichText, PlainTextDropsMarkupAndIcons) {
  EXPECT_EQ(PlainTextOf("<color=#FF0000>12</color>/30"), "12/30");
  EXPECT_EQ(PlainTextOf("<sprite=6> 1.2K"), " 1.2K");
  EXPECT_EQ(PlainTextOf("Lv.<b>3</b><br>next"), "Lv.3\nnext");
  EXPECT_EQ(PlainTextOf("<foo>x"), "<foo>x");
  EXPECT_EQ(PlainTextOf("a\r\nb"), "a\nb");
}

TEST(RichText, RichTextOffKeepsTagsAsText) {
  // Newlines still split the text with markup off.
  EXPECT_EQ(Describe(ParseRichText("<b>x</b>\ny", 20, false)), R"("<b>x</b>"{20} <br> "y"{20})");
  EXPECT_EQ(Describe(ParseRichText("x", 20, true, true)), R"("x"{20,b})") << "the text's own bold style";
}

TEST(RichText, HtmlColours) {
  struct Case {
    const char* text;
    bool ok;
    const char* hex;
  };
  // Short forms double each digit, so #F008 reads as FF000088, and a colour without alpha is
  // opaque.
  const Case cases[] = {
      {"#FEB923", true, "#FEB923FF"}, {"#c6d5e5", true, "#C6D5E5FF"}, {"#00000080", true, "#00000080"},
      {"#F00", true, "#FF0000FF"},    {"#F008", true, "#FF000088"},   {"white", true, "#FFFFFFFF"},
      {"black", true, "#000000FF"},   {"YELLOW", true, "#FFFF00FF"},  {"green", true, "#00FF00FF"},
      {"#12345", false, ""},          {"", false, ""},               {"#", false, ""},
      {"reddish", false, ""},         {"12FF00", false, ""},
  };
  for (const Case& c : cases) {
    glm::vec4 out{-1};
    EXPECT_EQ(ParseHtmlColor(c.text, out), c.ok) << c.text;
    // For rejected text only the return value is checked, not what is left in out.
    if (c.ok) {
      EXPECT_EQ(Hex(out), c.hex) << c.text;
    }
  }
}
