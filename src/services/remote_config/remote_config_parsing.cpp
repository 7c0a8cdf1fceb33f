/*
 * Turns raw texts into typed values and typed values back into text. ParseRemoteValue() picks the
 * parser by the declared type, and the integer and boolean parsers normalise through
 * TrimAndLower() first. They return nothing for text they cannot read, so a caller can tell a bad
 * text from a real 0 or false.
 */
#include "services/remote_config/remote_config_parsing.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>

namespace Kestrel::RemoteConfig {

namespace {
// A fixed ASCII set, so the result does not depend on the locale as std::isspace would.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

std::string Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string TrimAndLower(std::string_view text) {
  std::string s = Trim(text);
  // std::tolower is undefined for most negative values, which a plain char can hold; hence the
  // cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::optional<int> ParseRemoteInt(std::string_view text) {
  const std::string s = TrimAndLower(text);
  std::string_view digits = s;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  // Only one sign is taken off, so "+-5" fails here.
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Leading zeros would not overflow a 64-bit read, but a long run of them could: skip them.
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  // Eleven digits always fit in 64 bits, so from_chars cannot overflow and its result needs no
  // check. The exact limit is tested once the sign is applied: -2147483648 passes, 2147483648 does
  // not.
  if (digits.size() > 11) return std::nullopt;
  std::int64_t magnitude = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  const std::int64_t v = negative ? -magnitude : magnitude;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<bool> ParseRemoteBool(std::string_view text) {
  const std::string s = TrimAndLower(text);
  if (s == "true") return true;
  if (s == "false") return false;
  return std::nullopt;
}

std::optional<RemoteConfigValue> ParseRemoteValue(RemoteConfigType type, std::string_view text) {
  switch (type) {
    case RemoteConfigType::BOOL:
      // The test is for presence, not for the value: "false" parses to a held false and is
      // returned as such.
      if (auto b = ParseRemoteBool(text)) return RemoteConfigValue{*b};
      return std::nullopt;
    case RemoteConfigType::INT:
      if (auto i = ParseRemoteInt(text)) return RemoteConfigValue{*i};
      return std::nullopt;
    case RemoteConfigType::STRING: return RemoteConfigValue{Trim(text)};
  }
  return std::nullopt;
}

std::string RemoteValueText(const RemoteConfigValue& value) {
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  return std::get<std::string>(value);
}

}  // namespace Kestrel::RemoteConfig
