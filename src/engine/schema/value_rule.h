#pragma once
// How one JSON value is read, checked and described. A ValueSpec carries the expectation used in
// error messages ("an integer from 1 to 1000"), the short type shown in the documentation, and
// the reading function, which reports a mismatch through the reader and returns false.
//
// Specs that refer to an ObjectSchema keep a reference to it: schemas are function-local statics
// that live for the whole run.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/schema/data_reader.h"
#include "engine/schema/enum_names.h"
#include "engine/schema/schema_doc.h"

template <class V>
struct ValueSpec {
  std::string expected;
  std::string docType;
  const SchemaDoc* nested = nullptr;
  std::function<bool(DataReader&, const nlohmann::json&, const std::string& path, V& out)> read;
  std::string absent;  // what a message of a missing value expects; empty: `expected`
  std::string note;    // why the rule matters, ending the message of a missing value
};

namespace data_spec_detail {

inline bool Mismatch(DataReader& reader, const std::string& path, const std::string& expected,
                     const nlohmann::json& value) {
  reader.Mismatch(path, expected, value);
  return false;
}

inline std::string CountText(std::size_t minCount, std::size_t maxCount) {
  return minCount == maxCount ? std::to_string(minCount) : std::to_string(minCount) + " to " + std::to_string(maxCount);
}

// "a map id", "an enemy type".
inline std::string WithArticle(const std::string& noun) {
  const bool vowel = !noun.empty() && std::string_view("aeiou").find(noun.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + noun;
}

inline std::string KeyText(int value) { return std::to_string(value); }
inline std::string KeyText(const std::string& value) { return value; }
template <NamedEnum E>
std::string KeyText(E value) {
  return EnumName(value);
}

}  // namespace data_spec_detail

// One JSON value that `accept` takes (filling `out`); anything else is reported as a mismatch
// with `expected`. The building block of the specs below and of each format's own values.
template <class V>
ValueSpec<V> ValueWhere(std::string expected, std::string docType,
                        std::function<bool(const nlohmann::json&, V&)> accept) {
  ValueSpec<V> spec;
  spec.expected = std::move(expected);
  spec.docType = std::move(docType);
  spec.read = [accept = std::move(accept), expected = spec.expected](DataReader& reader, const nlohmann::json& j,
                                                                     const std::string& path, V& out) {
    if (accept(j, out)) return true;
    return data_spec_detail::Mismatch(reader, path, expected, j);
  };
  return spec;
}

// A whole JSON number that `accept` takes, stored as T (an unsigned number too large for a
// long long is refused).
template <class T>
ValueSpec<T> IntegerWhere(std::string expected, std::string docType, std::function<bool(long long)> accept) {
  return ValueWhere<T>(std::move(expected), std::move(docType),
                       [accept = std::move(accept)](const nlohmann::json& j, T& out) {
                         if (!j.is_number_integer()) return false;
                         long long value = 0;
                         if (j.is_number_unsigned()) {
                           const auto u = j.get<std::uint64_t>();
                           if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) return false;
                           value = static_cast<long long>(u);
                         } else {
                           value = j.get<std::int64_t>();
                         }
                         if (!accept(value)) return false;
                         out = static_cast<T>(value);
                         return true;
                       });
}

// A finite JSON number that `accept` takes (judged in double precision), stored as T.
template <class T>
ValueSpec<T> NumberWhere(std::string expected, std::string docType, std::function<bool(double)> accept) {
  return ValueWhere<T>(std::move(expected), std::move(docType),
                       [accept = std::move(accept)](const nlohmann::json& j, T& out) {
                         if (!j.is_number()) return false;
                         const double value = j.get<double>();
                         if (!std::isfinite(value) || !accept(value)) return false;
                         out = static_cast<T>(value);
                         return true;
                       });
}

inline ValueSpec<int> IntIn(int lo, int hi) {
  return IntegerWhere<int>("an integer from " + std::to_string(lo) + " to " + std::to_string(hi),
                           "integer " + std::to_string(lo) + ".." + std::to_string(hi),
                           [lo, hi](long long v) { return v >= lo && v <= hi; });
}

// Whole JSON numbers are accepted too; the range is checked on the single-precision value the
// game computes with.
inline ValueSpec<float> FloatIn(float lo, float hi) {
  return ValueWhere<float>("a number from " + DataReader::FormatNumber(lo) + " to " + DataReader::FormatNumber(hi),
                           "number " + DataReader::FormatNumber(lo) + ".." + DataReader::FormatNumber(hi),
                           [lo, hi](const nlohmann::json& j, float& out) {
                             if (!j.is_number()) return false;
                             const float value = static_cast<float>(j.get<double>());
                             if (!(value >= lo && value <= hi)) return false;
                             out = value;
                             return true;
                           });
}

inline ValueSpec<bool> Flag(std::string expected = "true or false") {
  return ValueWhere<bool>(std::move(expected), "boolean", [](const nlohmann::json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
  });
}

// A text that satisfies a predicate; `expected` describes it.
inline ValueSpec<std::string> TextWhere(std::string expected, std::string docType,
                                        std::function<bool(std::string_view)> accept) {
  return ValueWhere<std::string>(std::move(expected), std::move(docType),
                                 [accept = std::move(accept)](const nlohmann::json& j, std::string& out) {
                                   if (!j.is_string()) return false;
                                   const auto& text = j.get_ref<const std::string&>();
                                   if (!accept(text)) return false;
                                   out = text;
                                   return true;
                                 });
}

inline ValueSpec<std::string> Text() {
  return TextWhere("a non-empty text", "text", [](std::string_view t) {
    return t.find_first_not_of(" \t\r\n") != std::string_view::npos;
  });
}

inline ValueSpec<std::string> TextOrEmpty() {
  return TextWhere("a text", "text (may be empty)", [](std::string_view) { return true; });
}

// An enumeration member by name; `excluded` members are refused (for example None where a real
// value is needed). `expected` replaces the usual "one of A, B, C".
template <NamedEnum E>
ValueSpec<E> EnumOf(std::vector<E> excluded = {}, std::string expected = {}) {
  std::string names;
  for (const auto& [member, name] : EnumMembers<E>::ALL) {
    bool skip = false;
    for (E e : excluded) skip = skip || e == member;
    if (skip) continue;
    if (!names.empty()) names += ", ";
    names += name;
  }
  return ValueWhere<E>(expected.empty() ? "one of " + names : std::move(expected),
                       std::string(EnumMembers<E>::TYPE_NAME) + ": " + names,
                       [excluded = std::move(excluded)](const nlohmann::json& j, E& out) {
                         if (!j.is_string()) return false;
                         const auto value = ParseEnumName<E>(j.get_ref<const std::string&>());
                         if (!value) return false;
                         for (E e : excluded) {
                           if (e == *value) return false;
                         }
                         out = *value;
                         return true;
                       });
}

template <class V>
ValueSpec<std::vector<V>> ListOf(ValueSpec<V> element, std::size_t minCount, std::size_t maxCount) {
  const std::string countText = data_spec_detail::CountText(minCount, maxCount);
  ValueSpec<std::vector<V>> spec;
  spec.expected = "a list of " + countText + " entries, each " + element.expected;
  spec.docType = "list of " + element.docType + " (" + countText + " entries)";
  spec.nested = element.nested;
  spec.read = [element, minCount, maxCount, countText](DataReader& reader, const nlohmann::json& j,
                                                       const std::string& path, std::vector<V>& out) {
    if (!j.is_array()) return data_spec_detail::Mismatch(reader, path, "a list", j);
    bool ok = true;
    if (j.size() < minCount || j.size() > maxCount) {
      reader.Error(path, "expected " + countText + " entries, found " + std::to_string(j.size()));
      ok = false;
    }
    std::vector<V> values;
    values.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      V value{};
      ok = element.read(reader, j[i], reader.Child(path, i), value) && ok;
      values.push_back(std::move(value));
    }
    if (ok) out = std::move(values);
    return ok;
  };
  return spec;
}

// A JSON list of objects stored as a map keyed by one of their fields; each key is declared as
// an id of `kind` and may appear once.
template <class K, class V>
ValueSpec<std::map<K, V>> KeyedListOf(ValueSpec<V> element, K V::*key, std::string keyField, std::string kind,
                                      std::size_t minCount, std::size_t maxCount) {
  auto list = ListOf(std::move(element), minCount, maxCount);
  ValueSpec<std::map<K, V>> spec;
  spec.expected = list.expected;
  spec.docType = list.docType + ", keyed by " + keyField;
  spec.nested = list.nested;
  spec.read = [list, key, keyField, kind](DataReader& reader, const nlohmann::json& j, const std::string& path,
                                          std::map<K, V>& out) {
    std::vector<V> values;
    if (!list.read(reader, j, path, values)) return false;
    std::map<K, V> byKey;
    std::map<K, std::size_t> firstAt;
    bool ok = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const K k = values[i].*key;
      if (auto seen = firstAt.find(k); seen != firstAt.end()) {
        reader.Error(reader.Child(reader.Child(path, i), keyField),
                     "expected " + data_spec_detail::WithArticle(kind) + " used only once, found " +
                         data_spec_detail::KeyText(k) + " again (first at " + reader.Child(path, seen->second) + ")");
        ok = false;
        continue;
      }
      firstAt.emplace(k, i);
      reader.Declare(kind, data_spec_detail::KeyText(k));
      byKey.emplace(k, std::move(values[i]));
    }
    if (ok) out = std::move(byKey);
    return ok;
  };
  return spec;
}

// A JSON object whose keys are decimal integers in [lo, hi] ({"1": ...}), stored as a map; each
// key is declared as an id of `kind`.
template <class V>
ValueSpec<std::map<int, V>> IntKeyedObjectOf(ValueSpec<V> value, int lo, int hi, std::string kind,
                                             std::size_t minCount, std::size_t maxCount) {
  const std::string countText = data_spec_detail::CountText(minCount, maxCount);
  ValueSpec<std::map<int, V>> spec;
  spec.expected = "an object of " + countText + " entries keyed by " + kind;
  spec.docType = "object " + kind + " (" + std::to_string(lo) + ".." + std::to_string(hi) + ") -> " +
                 value.docType + " (" + countText + " entries)";
  spec.nested = value.nested;
  spec.read = [value, lo, hi, kind, minCount, maxCount, countText](
                  DataReader& reader, const nlohmann::json& j, const std::string& path, std::map<int, V>& out) {
    if (!j.is_object()) return data_spec_detail::Mismatch(reader, path, "an object keyed by " + kind, j);
    bool ok = true;
    if (j.size() < minCount || j.size() > maxCount) {
      reader.Error(path, "expected " + countText + " entries, found " + std::to_string(j.size()));
      ok = false;
    }
    std::map<int, V> values;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& keyText = it.key();
      const std::string childPath = reader.Child(path, keyText);
      int key = 0;
      const auto [end, ec] = std::from_chars(keyText.data(), keyText.data() + keyText.size(), key);
      if (ec != std::errc{} || end != keyText.data() + keyText.size() || std::to_string(key) != keyText ||
          key < lo || key > hi) {
        reader.Error(childPath, "expected a key that is " + data_spec_detail::WithArticle(kind) + " from " +
                                    std::to_string(lo) + " to " +
                                    std::to_string(hi) + ", found the key \"" + keyText + "\"");
        ok = false;
        continue;
      }
      V v{};
      if (!value.read(reader, it.value(), childPath, v)) {
        ok = false;
        continue;
      }
      reader.Declare(kind, keyText);
      values.emplace(key, std::move(v));
    }
    if (ok) out = std::move(values);
    return ok;
  };
  return spec;
}

// A JSON object keyed by enumeration member names ({"BonusAttack": ...}); every member of
// `required` must have an entry, others are refused.
template <NamedEnum E, class V>
ValueSpec<std::map<E, V>> EnumKeyedObjectOf(ValueSpec<V> value, std::vector<E> required) {
  std::string names;
  for (E e : required) names += (names.empty() ? "" : ", ") + EnumName(e);
  ValueSpec<std::map<E, V>> spec;
  spec.expected = "an object with one entry for each of " + names;
  spec.docType = "object " + std::string(EnumMembers<E>::TYPE_NAME) + " (" + names + ") -> " + value.docType;
  spec.nested = value.nested;
  spec.read = [value, required, names](DataReader& reader, const nlohmann::json& j, const std::string& path,
                                       std::map<E, V>& out) {
    if (!j.is_object()) return data_spec_detail::Mismatch(reader, path, "an object keyed by " + names, j);
    bool ok = true;
    std::map<E, V> values;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string childPath = reader.Child(path, it.key());
      const auto key = ParseEnumName<E>(it.key());
      bool allowed = false;
      for (E e : required) allowed = allowed || (key && *key == e);
      if (!allowed) {
        reader.Error(childPath, "expected a key that is one of " + names + ", found the key \"" + it.key() + "\"");
        ok = false;
        continue;
      }
      V v{};
      if (!value.read(reader, it.value(), childPath, v)) {
        ok = false;
        continue;
      }
      values.emplace(*key, std::move(v));
    }
    for (E e : required) {
      if (!j.contains(EnumName(e))) {
        reader.Error(reader.Child(path, EnumName(e)), "missing; expected an entry for " + EnumName(e));
        ok = false;
      }
    }
    if (ok) out = std::move(values);
    return ok;
  };
  return spec;
}

// The value must also pass `check`, which reports its own problem at the value's place (or records
// the value somewhere: a declared or a referred id).
template <class V>
ValueSpec<V> Checked(ValueSpec<V> spec,
                     std::type_identity_t<std::function<bool(DataReader&, const std::string& path, const V&)>> check) {
  spec.read = [inner = spec.read, check = std::move(check)](DataReader& reader, const nlohmann::json& j,
                                                           const std::string& path, V& out) {
    V value = out;
    if (!inner(reader, j, path, value) || !check(reader, path, value)) return false;
    out = std::move(value);
    return true;
  };
  return spec;
}

// The value is an id of `kind` that this file defines (wagon levels, train head ids, ...).
template <class V>
ValueSpec<V> Declares(ValueSpec<V> spec, std::string kind) {
  spec.docType += ", defines " + data_spec_detail::WithArticle(kind);
  return Checked(std::move(spec), [kind](DataReader& reader, const std::string&, const V& value) {
    reader.Declare(kind, data_spec_detail::KeyText(value));
    return true;
  });
}

// The value must be an id of `kind` defined by some data file; checked once all files are read.
template <class V>
ValueSpec<V> RefersTo(ValueSpec<V> spec, std::string kind) {
  spec.docType += ", " + data_spec_detail::WithArticle(kind);
  return Checked(std::move(spec), [kind](DataReader& reader, const std::string& path, const V& value) {
    reader.Refer(kind, data_spec_detail::KeyText(value), path);
    return true;
  });
}

// A JSON array of minCount to maxCount elements, each read by `element`; `expected` is what a
// value that is not such an array is told. The target receives every element, good or bad, so
// that checks after it can still look at what was read; the read fails when any element did.
template <class V>
ValueSpec<std::vector<V>> ArrayOf(ValueSpec<V> element, std::string expected, std::string docType,
                                  std::size_t minCount = 0,
                                  std::size_t maxCount = std::numeric_limits<std::size_t>::max()) {
  ValueSpec<std::vector<V>> spec;
  spec.expected = std::move(expected);
  spec.docType = std::move(docType);
  spec.nested = element.nested;
  spec.read = [element, expected = spec.expected, minCount, maxCount](
                  DataReader& reader, const nlohmann::json& j, const std::string& path, std::vector<V>& out) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
      return data_spec_detail::Mismatch(reader, path, expected, j);
    }
    bool ok = true;
    std::vector<V> values(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) ok = element.read(reader, j[i], reader.Child(path, i), values[i]) && ok;
    out = std::move(values);
    return ok;
  };
  return spec;
}

// A member from a table of names, for enumerations that a format spells its own way.
template <class E>
ValueSpec<E> ChoiceOf(std::string expected, std::string docType,
                      std::initializer_list<std::pair<std::string_view, E>> choices) {
  return ValueWhere<E>(std::move(expected), std::move(docType),
                       [choices = std::vector<std::pair<std::string_view, E>>(choices)](const nlohmann::json& j,
                                                                                        E& out) {
                         if (!j.is_string()) return false;
                         for (const auto& [name, value] : choices) {
                           if (name == j.get_ref<const std::string&>()) {
                             out = value;
                             return true;
                           }
                         }
                         return false;
                       });
}

// A JSON null is taken as no value at all: the target stays as it was.
template <class V>
ValueSpec<V> OrNull(ValueSpec<V> spec) {
  spec.read = [inner = spec.read](DataReader& reader, const nlohmann::json& j, const std::string& path, V& out) {
    return j.is_null() || inner(reader, j, path, out);
  };
  return spec;
}

// The value into an optional target, which holds it (even a bad one, read as far as it went).
template <class V>
ValueSpec<std::optional<V>> Maybe(ValueSpec<V> spec) {
  ValueSpec<std::optional<V>> out;
  out.expected = spec.expected;
  out.docType = spec.docType;
  out.nested = spec.nested;
  out.absent = spec.absent;
  out.note = spec.note;
  out.read = [inner = spec.read](DataReader& reader, const nlohmann::json& j, const std::string& path,
                                 std::optional<V>& target) {
    V value{};
    const bool ok = inner(reader, j, path, value);
    target = std::move(value);
    return ok;
  };
  return out;
}

// What a missing value's message names instead of the expectation ("a template name").
template <class V>
ValueSpec<V> AbsentAs(ValueSpec<V> spec, std::string absent) {
  spec.absent = std::move(absent);
  return spec;
}

// Ends every message about the value, a missing one too, with "; <note>".
template <class V>
ValueSpec<V> WithNote(ValueSpec<V> spec, std::string note) {
  spec.read = [inner = spec.read, note](DataReader& reader, const nlohmann::json& j, const std::string& path, V& out) {
    const std::size_t before = reader.ErrorCount();
    if (inner(reader, j, path, out)) return true;
    reader.Annotate(before, note);
    return false;
  };
  spec.note = std::move(note);
  return spec;
}
