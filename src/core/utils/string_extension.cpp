/*
 * Tests UTF-8 text for being blank and strips plain spaces. The blank test walks the text by code
 * point: Decode advances the index, IsWhiteSpace judges the result, and the first failure of
 * either ends the walk.
 */
#include "core/utils/string_extension.h"

#include <cstdint>

namespace Kestrel::Core::Runtime::Extensions {

namespace {
// The white-space code points of Unicode (property White_Space).
bool IsWhiteSpace(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

// Decodes one UTF-8 sequence at s[i]; returns false for a malformed one.
bool Decode(std::string_view s, std::size_t& i, char32_t& out) {
  const auto b0 = static_cast<std::uint8_t>(s[i]);
  int len;
  // The lead byte's high bits give the length, its low bits the start of the code point. For
  // U+00A0, bytes C2 A0, out is 2, then 2 << 6 | 0x20 = 0xA0.
  if (b0 < 0x80) { out = b0; len = 1; }
  else if ((b0 & 0xE0) == 0xC0) { out = b0 & 0x1F; len = 2; }
  else if ((b0 & 0xF0) == 0xE0) { out = b0 & 0x0F; len = 3; }
  else if ((b0 & 0xF8) == 0xF0) { out = b0 & 0x07; len = 4; }
  else return false;
  // Must precede the loop, or a sequence cut short by the end of the text would be read past it.
  if (i + static_cast<std::size_t>(len) > s.size()) return false;
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<std::uint8_t>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) return false;
    out = (out << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(len);
  return true;
}
}  // namespace

bool StringExtension::IsNullOrWhitespace(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t c;
    if (!Decode(s, i, c) || !IsWhiteSpace(c)) return false;
  }
  return true;
}

std::string StringExtension::RemoveWhitespaces(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  // Comparing bytes is enough: in UTF-8 the bytes of a multi-byte character are all 0x80 or above,
  // so none can equal a space.
  for (char c : s) {
    if (c != ' ') out += c;
  }
  return out;
}

}  // namespace Kestrel::Core::Runtime::Extensions
