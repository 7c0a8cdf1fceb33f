#pragma once
// Text checks. A null text is a null `const char*`; texts are UTF-8.
#include <string>
#include <string_view>

namespace Kestrel::Core::Runtime::Extensions {

class StringExtension {
 public:
  // True for a null or empty text or one whose every character is white space (ASCII and Unicode
  // spaces such as U+00A0 and U+3000). Malformed UTF-8 is not white space.
  static bool IsNullOrWhitespace(std::string_view s);
  static bool IsNullOrWhitespace(const char* s) { return s == nullptr || IsNullOrWhitespace(std::string_view{s}); }

  // The text with every space (" ") removed; tabs, line breaks and other white space stay.
  static std::string RemoveWhitespaces(std::string_view s);

  static bool IsNullOrEmpty(std::string_view s) { return s.empty(); }
  static bool IsNullOrEmpty(const char* s) { return s == nullptr || *s == '\0'; }
};

}  // namespace Kestrel::Core::Runtime::Extensions
