#pragma once
// The text encodings that every profile uses on top of PlayerPrefs:
// - flag: 32-bit entry, 1 for true and 0 for false; only a stored 1 reads as true;
// - currency (BigInteger): text entry of decimal digits, "-" first when negative;
// - moment: 64-bit entry of whole seconds since the epoch; 0 or less means no moment;
// - list: text entry of the elements' text forms joined by "," with no blanks ("3,3,5"); an
//   empty or missing list is the empty text, and reading the empty text gives nothing. The form
//   has no escaping: a text element containing "," cannot be read back as one element.
//
// All list writes share one text builder, cleared at the start of each write (main thread only).
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/big_integer.h"
#include "engine/prefs_store.h"
#include "profiles/player_prefs.h"

// The element types a stored list may hold.
template <class T>
concept PrefsListElement = std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t> || std::same_as<T, float> ||
                           std::same_as<T, double> || std::same_as<T, bool> || std::same_as<T, std::string>;

namespace player_prefs_detail {
// The element's ordinary text form: decimal integers, shortest round-trip floating point
// ("Infinity", "-Infinity", "NaN" for the non-finite values), "True"/"False", the text itself.
void AppendText(std::string& sb, std::int32_t v);
void AppendText(std::string& sb, std::int64_t v);
void AppendText(std::string& sb, float v);
void AppendText(std::string& sb, double v);
void AppendText(std::string& sb, bool v);
void AppendText(std::string& sb, const std::string& v);

// Standard text-to-value conversion, true on success: integers take an optional sign and
// surrounding white space; floating point takes the usual decimal and exponent forms and the
// infinity and NaN words; Boolean takes "True"/"False" in any case. Out of range fails.
bool ParseText(std::string_view text, std::int32_t& out);
bool ParseText(std::string_view text, std::int64_t& out);
bool ParseText(std::string_view text, float& out);
bool ParseText(std::string_view text, double& out);
bool ParseText(std::string_view text, bool& out);
bool ParseText(std::string_view text, std::string& out);

// The type names the game's logs have always used.
template <class T>
constexpr const char* TypeName() {
  if constexpr (std::same_as<T, std::int32_t>) return "Int32";
  if constexpr (std::same_as<T, std::int64_t>) return "Int64";
  if constexpr (std::same_as<T, float>) return "Single";
  if constexpr (std::same_as<T, double>) return "Double";
  if constexpr (std::same_as<T, bool>) return "Boolean";
  if constexpr (std::same_as<T, std::string>) return "String";
}

void LogTryParseError(std::string_view value, const char* typeName);
std::string& SharedTextBuilder();
std::vector<std::string_view> SplitAtCommas(std::string_view text);
void ReportSeparatorInElement(std::string_view key, const std::string& element);
inline void ReportSeparatorInElement(std::string_view, const auto&) {}
}  // namespace player_prefs_detail

class PlayerPrefsExtension {
 public:
  static constexpr std::string_view UNREADABLE_SUFFIX = engine::PrefsStore::UNREADABLE_SUFFIX;

  static void SetListInt(std::string_view key, const std::vector<std::int32_t>& intList) { SetList(key, intList); }
  static void SetListInt(std::string_view key, const std::optional<std::vector<std::int32_t>>& intList) {
    SetList(key, intList);
  }
  // Nothing for the empty text. A piece that is not a 32-bit integer is skipped and logged as
  // "GetListInt error : parse to int failed : <piece>".
  static std::optional<std::vector<std::int32_t>> GetListInt(std::string_view key);
  // As GetListInt, and a piece outside [lo, hi] is left out too, as is every piece after the first
  // maxCount; each is logged naming `owner`, the key and the piece. Whenever a piece is left out the
  // stored text is kept under "<key>.unreadable".
  static std::optional<std::vector<std::int32_t>> GetListIntInRange(std::string_view owner, std::string_view key,
                                                                    std::int32_t lo, std::int32_t hi,
                                                                    std::size_t maxCount);

  template <PrefsListElement T>
  static void SetList(std::string_view key, const std::vector<T>& dataList) {
    std::string& sb = player_prefs_detail::SharedTextBuilder();
    sb.clear();
    for (std::size_t i = 0; i < dataList.size(); ++i) {
      if (i > 0) sb.push_back(',');
      const T& element = dataList[i];
      player_prefs_detail::ReportSeparatorInElement(key, element);
      player_prefs_detail::AppendText(sb, element);
    }
    PlayerPrefs::SetString(key, sb);
  }
  template <PrefsListElement T>
  static void SetList(std::string_view key, const std::optional<std::vector<T>>& dataList) {
    if (dataList) {
      SetList(key, *dataList);
    } else {
      SetList(key, std::vector<T>());
    }
  }

  // Nothing for the empty text; otherwise each piece converted with TryParse<T>, in order (a
  // piece that fails becomes T's default and keeps its place).
  template <PrefsListElement T>
  static std::optional<std::vector<T>> GetList(std::string_view key) {
    const std::string text = PlayerPrefs::GetString(key, "");
    if (text.empty()) return std::nullopt;
    std::vector<T> out;
    for (std::string_view piece : player_prefs_detail::SplitAtCommas(text)) out.push_back(TryParse<T>(piece));
    return out;
  }

  // No input gives T's default. A failed conversion logs
  // "TryParse error : value : <value> to Type : <type> " and gives T's default.
  template <PrefsListElement T>
  static T TryParse(std::optional<std::string_view> value) {
    if (!value) return T{};
    T out{};
    if (player_prefs_detail::ParseText(*value, out)) return out;
    player_prefs_detail::LogTryParseError(*value, player_prefs_detail::TypeName<T>());
    return T{};
  }

  // What is stored under a key whatever its kind: its text and the whole number it holds, if any.
  // Nothing for an absent key.
  struct StoredEntry {
    std::string text;                   // as written, for the log and the side copy
    std::optional<std::int64_t> value;  // the whole number it holds, if any
    bool isInt32 = false;
    bool isText = false;
  };
  static std::optional<StoredEntry> ReadStored(std::string_view key);

  // The stored whole number when it lies in [lo, hi] (one stored as another kind of entry is taken
  // with a warning). Otherwise the error names `owner`, the key and the value, the stored form is
  // copied to "<key>.unreadable" so that it survives the next save of the key, `*unreadable` is
  // set, and defaultValue is given. An absent key gives defaultValue.
  static int GetIntInRange(std::string_view owner, std::string_view key, int defaultValue, int lo, int hi,
                           bool* unreadable = nullptr);
  // The same for a 64-bit whole number.
  static std::int64_t GetLongInRange(std::string_view owner, std::string_view key, std::int64_t defaultValue,
                                     std::int64_t lo, std::int64_t hi, bool* unreadable = nullptr);

  static bool GetFlag(std::string_view key, bool defaultValue = false);
  static void SetFlag(std::string_view key, bool value);

  // An absent entry gives defaultValue; a whole number stored as another kind of entry is taken
  // with a warning. A stored text that is not a decimal number is logged with
  // the key and the text, copied to "<key>.unreadable" so that it survives the next save of the
  // key, and gives defaultValue; the entry itself is left as it is. A number below `atLeast` is
  // treated the same way.
  static engine::BigInteger GetBigInteger(std::string_view key, const engine::BigInteger& defaultValue = {},
                                          const std::optional<engine::BigInteger>& atLeast = std::nullopt);
  static void SetBigInteger(std::string_view key, const engine::BigInteger& value);

  // Whole seconds since the epoch; nothing when no moment is recorded (a stored value <= 0).
  static std::optional<std::int64_t> GetMoment(std::string_view key);
  // Nothing (or a value <= 0) is stored as 0.
  static void SetMoment(std::string_view key, std::optional<std::int64_t> epochSeconds);

  PlayerPrefsExtension() = delete;
};
