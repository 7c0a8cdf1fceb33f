/*
 * Converts preference entries to typed values and back, and replaces what it cannot use with a
 * default or leaves it out. Lists are split at commas and parsed piece by piece. Range-checked
 * numbers and big integers first go through ReadStored, which finds out what kind of entry is
 * there. A rejected text is copied to a side key before the caller can overwrite the entry, and
 * that copy, like other writes, waits in memory for PlayerPrefs::Save.
 */
#include "profiles/player_prefs_extension.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/log.h"

namespace player_prefs_detail {

namespace {

// The white space the standard number conversion skips around a value.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result is a view into the caller's text and lives only as long as that text.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars reads "-" but not "+"; a "+" is allowed only directly before the number itself.
bool StripPlus(std::string_view& text) {
  // No plus sign counts as success and leaves the text alone. "+5" becomes "5", while "+", "+-5"
  // and "++5" are refused.
  if (text.empty() || text.front() != '+') return true;
  text.remove_prefix(1);
  return !text.empty() && text.front() != '-' && text.front() != '+';
}

// Succeeds only when the whole text, apart from blanks around it, is one decimal number that fits
// T. " 7 " gives 7; "7x" and "1.5" leave characters unread and fail, and "2147483648" overflows a
// 32-bit T. On failure out keeps its old value.
template <class T>
bool ParseInteger(std::string_view text, T& out) {
  text = Trim(text);
  if (!StripPlus(text) || text.empty()) return false;
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (ec != std::errc{} || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

// Follows the same contract as ParseInteger. The general format takes both "1.5" and "1e3", and
// from_chars also knows infinity and NaN in any letter case, so the words written by
// AppendFloating can be read back.
template <class T>
bool ParseFloating(std::string_view text, T& out) {
  text = Trim(text);
  if (!StripPlus(text) || text.empty()) return false;
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec != std::errc{} || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

template <class T>
void AppendNumber(std::string& sb, T v) {
  // Large enough for any 64-bit integer and for the shortest form of a double that reads back to
  // the same value. If the conversion failed, nothing would be appended.
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  sb.append(buffer, ec == std::errc{} ? end : buffer);
}

template <class T>
void AppendFloating(std::string& sb, T v) {
  // The non-finite values are spelled out here because to_chars would write them as "nan" and
  // "inf".
  if (std::isnan(v)) {
    sb.append("NaN");
  } else if (std::isinf(v)) {
    sb.append(v < 0 ? "-Infinity" : "Infinity");
  } else {
    AppendNumber(sb, v);
  }
}

// Folds only the letters A to Z, so the result does not depend on the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

// Each AppendText overload has a ParseText partner for the same type that accepts what it writes;
// a type added to one group needs its partner in the other.
void AppendText(std::string& sb, std::int32_t v) { AppendNumber(sb, v); }
void AppendText(std::string& sb, std::int64_t v) { AppendNumber(sb, v); }
void AppendText(std::string& sb, float v) { AppendFloating(sb, v); }
void AppendText(std::string& sb, double v) { AppendFloating(sb, v); }
void AppendText(std::string& sb, bool v) { sb.append(v ? "True" : "False"); }
void AppendText(std::string& sb, const std::string& v) { sb.append(v); }

bool ParseText(std::string_view text, std::int32_t& out) { return ParseInteger(text, out); }
bool ParseText(std::string_view text, std::int64_t& out) { return ParseInteger(text, out); }
bool ParseText(std::string_view text, float& out) { return ParseFloating(text, out); }
bool ParseText(std::string_view text, double& out) { return ParseFloating(text, out); }
// Only the two words count, in any letter case; "1" and "0" fail and leave out unchanged.
bool ParseText(std::string_view text, bool& out) {
  text = Trim(text);
  if (EqualsIgnoringCase(text, "true")) {
    out = true;
    return true;
  }
  if (EqualsIgnoringCase(text, "false")) {
    out = false;
    return true;
  }
  return false;
}
// Never fails and does not trim, so blanks in a string element survive.
bool ParseText(std::string_view text, std::string& out) {
  out.assign(text);
  return true;
}

void LogTryParseError(std::string_view value, const char* typeName) {
  engine::Log::Error("TryParse error : value : " + std::string(value) + " to Type : " + typeName + " ");
}

// One buffer for the whole process, which still holds the text of its last use. A caller has to
// clear it before building, and two uses must not overlap.
std::string& SharedTextBuilder() {
  static std::string sb;
  return sb;
}

// Empty pieces are kept, so "1,,3" gives three pieces and an empty text gives one empty piece. The
// views point into text, which must outlive them.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

// Only reports; the element is neither changed nor refused here.
void ReportSeparatorInElement(std::string_view key, const std::string& element) {
  if (element.find(',') == std::string::npos) return;
  engine::Log::Error("SetList error : key : " + std::string(key) + " : the element \"" + element +
                     "\" contains the separator \",\" and will read back as several elements");
}

}  // namespace player_prefs_detail

std::optional<std::vector<std::int32_t>> PlayerPrefsExtension::GetListInt(std::string_view key) {
  // The full 32-bit range and the largest possible count switch both limits off, so only a piece
  // that fails to parse counts as damage.
  return GetListIntInRange({}, key, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                           std::numeric_limits<std::size_t>::max());
}

std::optional<std::vector<std::int32_t>> PlayerPrefsExtension::GetListIntInRange(std::string_view owner,
                                                                                 std::string_view key, std::int32_t lo,
                                                                                 std::int32_t hi,
                                                                                 std::size_t maxCount) {
  const std::string text = PlayerPrefs::GetString(key, "");
  // An absent key, an empty text and an entry of another kind all end here. A text whose pieces
  // are all bad gives an empty list instead, so a caller can tell the two cases apart.
  if (text.empty()) return std::nullopt;
  const std::string where = std::string(owner) + " : key : " + std::string(key) + " : ";
  std::vector<std::int32_t> out;
  bool damaged = false;
  // Bad pieces are left out, not replaced, so later values move up: with a range of 0 to 10,
  // "3,x,12,5" gives 3 and 5. Positions in the result therefore cannot be matched with those of
  // another list.
  for (std::string_view piece : player_prefs_detail::SplitAtCommas(text)) {
    std::int32_t value = 0;
    if (!player_prefs_detail::ParseText(piece, value)) {
      engine::Log::Error("GetListInt error : parse to int failed : " + std::string(piece));
      damaged = true;
    } else if (value < lo || value > hi) {
      engine::Log::Error(where + "the piece \"" + std::string(piece) + "\" is not a whole number from " +
                         std::to_string(lo) + " to " + std::to_string(hi) + "; it is left out");
      damaged = true;
    } else {
      out.push_back(value);
    }
  }
  // Counted after the bad pieces are gone, so they do not use up the limit.
  if (out.size() > maxCount) {
    engine::Log::Error(where + "the list holds " + std::to_string(out.size()) + " pieces, more than the " +
                       std::to_string(maxCount) + " allowed; the last " + std::to_string(out.size() - maxCount) +
                       " are left out");
    out.resize(maxCount);
    damaged = true;
  }
  // The next save writes the list without the bad pieces; the text as it was survives beside it.
  if (damaged) {
    const std::string sideKey = std::string(key) + std::string(UNREADABLE_SUFFIX);
    engine::Log::Error("GetListInt error : key : " + std::string(key) + " : the stored text \"" + text +
                       "\" is kept under " + sideKey);
    PlayerPrefs::SetString(sideKey, text);
  }
  return out;
}

bool PlayerPrefsExtension::GetFlag(std::string_view key, bool defaultValue) {
  // Only a stored 1 is true; any other stored int is false, whatever the default.
  return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PlayerPrefsExtension::SetFlag(std::string_view key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }

std::optional<PlayerPrefsExtension::StoredEntry> PlayerPrefsExtension::ReadStored(std::string_view key) {
  if (!PlayerPrefs::HasKey(key)) return std::nullopt;
  // An entry of another kind gives the default, so one that ignores both defaults is of that kind.
  const std::int32_t a = PlayerPrefs::GetInt(key, 0);
  // The second read is needed for a stored 0: the first read gives 0 either way, but the second
  // gives 0 only if the entry is an int. A text entry answers 0 and then 1, and so falls through
  // to the same test for 64-bit numbers.
  if (a != 0 || PlayerPrefs::GetInt(key, 1) != 1) return StoredEntry{std::to_string(a), a, true};
  const std::int64_t l = PlayerPrefs::GetLong(key, 0);
  if (l != 0 || PlayerPrefs::GetLong(key, 1) != 1) return StoredEntry{std::to_string(l), l, false};
  // Neither number kind answered, so the entry is taken as text. "42" also gets a value, while
  // digits too large for 64 bits stay as text alone.
  StoredEntry stored{PlayerPrefs::GetString(key, ""), std::nullopt, false, true};
  std::int64_t parsed = 0;
  if (player_prefs_detail::ParseText(stored.text, parsed)) stored.value = parsed;
  return stored;
}

namespace {

// The stored whole number when it lies in [lo, hi]; nothing when the key is absent or, reported and
// kept aside, when it holds anything else. expectInt32 chooses the entry kind taken without a warning.
std::optional<std::int64_t> ReadWholeNumber(std::string_view owner, std::string_view key, std::int64_t lo,
                                            std::int64_t hi, bool expectInt32, const std::string& defaultText,
                                            bool* unreadable) {
  std::optional<PlayerPrefsExtension::StoredEntry> stored = PlayerPrefsExtension::ReadStored(key);
  if (!stored) return std::nullopt;
  const bool inRange = stored->value && *stored->value >= lo && *stored->value <= hi;
  // Text is never the expected kind, even when it holds a good number.
  const bool expectedKind = expectInt32 ? stored->isInt32 : !stored->isInt32 && !stored->isText;
  if (inRange && expectedKind) return stored->value;
  // The range decides whether the number is used and the kind only whether a warning is logged: a
  // text "42" read as an int still gives 42.
  if (inRange) {
    engine::Log::Warning(std::string(owner) + " : key : " + std::string(key) + " : the number \"" + stored->text +
                         "\" was stored as another kind of entry; it is taken and saved as a whole number");
    return stored->value;
  }
  const std::string sideKey = std::string(key) + std::string(PlayerPrefsExtension::UNREADABLE_SUFFIX);
  engine::Log::Error(std::string(owner) + " : key : " + std::string(key) + " : the stored value \"" + stored->text +
                     "\" is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + "; using " +
                     defaultText + " and keeping the value under " + sideKey);
  PlayerPrefs::SetString(sideKey, stored->text);
  // Set here and never reset to false, so one flag can collect the outcome of several reads if the
  // caller starts it at false.
  if (unreadable) *unreadable = true;
  return std::nullopt;
}

}  // namespace

int PlayerPrefsExtension::GetIntInRange(std::string_view owner, std::string_view key, int defaultValue, int lo, int hi,
                                        bool* unreadable) {
  const auto value = ReadWholeNumber(owner, key, lo, hi, true, std::to_string(defaultValue), unreadable);
  // The cast loses nothing, because a returned value lies between two int bounds. The default is
  // not checked against them.
  return value ? static_cast<int>(*value) : defaultValue;
}

std::int64_t PlayerPrefsExtension::GetLongInRange(std::string_view owner, std::string_view key,
                                                  std::int64_t defaultValue, std::int64_t lo, std::int64_t hi,
                                                  bool* unreadable) {
  // An absent key and a rejected value both give the default; only the rejected one sets
  // unreadable.
  return ReadWholeNumber(owner, key, lo, hi, false, std::to_string(defaultValue), unreadable).value_or(defaultValue);
}

engine::BigInteger PlayerPrefsExtension::GetBigInteger(std::string_view key, const engine::BigInteger& defaultValue,
                                                       const std::optional<engine::BigInteger>& atLeast) {
  std::optional<StoredEntry> stored = ReadStored(key);
  if (!stored) return defaultValue;
  std::optional<engine::BigInteger> value;
  if (!stored->isText) {
    // ReadStored fills in the value for both number kinds, so it is read without a test. Text is
    // parsed anew from its digits because it may exceed 64 bits.
    value = engine::BigInteger(*stored->value);
  } else {
    value = engine::BigInteger::TryParse(stored->text);
  }
  // Stands when nothing could be parsed. A value below the minimum replaces it, and a good value
  // returns before it is used.
  std::string problem = "is not a decimal number";
  if (value && atLeast && *value < *atLeast) {
    problem = "is below " + atLeast->ToString();
  } else if (value) {
    if (!stored->isText) {
      engine::Log::Warning("GetBigInteger : key : " + std::string(key) + " : the number " + stored->text +
                           " was stored as another kind of entry; it is taken and saved as text");
    }
    return std::move(*value);
  }
  const std::string sideKey = std::string(key) + std::string(UNREADABLE_SUFFIX);
  engine::Log::Error("GetBigInteger error : key : " + std::string(key) + " : the stored text \"" + stored->text +
                     "\" " + problem + "; using " + defaultValue.ToString() + " and keeping the text under " + sideKey);
  PlayerPrefs::SetString(sideKey, stored->text);
  return defaultValue;
}

void PlayerPrefsExtension::SetBigInteger(std::string_view key, const engine::BigInteger& value) {
  // Stored as decimal text, since the value may be larger than a number entry can hold.
  PlayerPrefs::SetString(key, value.ToString());
}

std::optional<std::int64_t> PlayerPrefsExtension::GetMoment(std::string_view key) {
  const std::int64_t seconds = PlayerPrefs::GetLong(key, 0);
  // Zero stands for no moment, so an absent key, which reads as 0, needs no separate test, and the
  // epoch second 0 itself cannot be represented.
  if (seconds <= 0) return std::nullopt;
  return seconds;
}

void PlayerPrefsExtension::SetMoment(std::string_view key, std::optional<std::int64_t> epochSeconds) {
  // Having no moment is written as 0 and the key is not deleted; a negative time is stored the
  // same way, matching what GetMoment treats as none.
  PlayerPrefs::SetLong(key, epochSeconds && *epochSeconds > 0 ? *epochSeconds : 0);
}
