/*
 * Builds checks for JSON values from small reading functions that nest: leaf specs for numbers,
 * flags, texts and enumeration names are wrapped by lists and maps, which call the inner function
 * for their entries with a longer path. Control runs down to the leaves, failures are recorded in
 * the shared DataReader, and false travels back up. Containers go on past a bad entry and fill a
 * local value, which reaches the caller only when everything passed. Ids are recorded along the
 * way, but whether a referenced id exists is not decided here.
 */
#pragma once
// How one JSON value is read, checked and described. A ValueSpec carries the expectation used in
// error messages ("an integer from 1 to 1000"), the short type shown in the documentation, and
// the reading function, which reports a mismatch through the reader and returns false.
//
// Specs that refer to an ObjectSchema keep a reference to it: schemas are function-local statics
// that live for the whole run.
#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/enums/enum_names.h"
#include "data/schema/data_reader.h"
#include "data/schema/schema_doc.h"

// The readers built below keep two rules that a new one should keep too: false is returned only
// after an error was reported, and `out` is assigned only on success.
template <class V>
struct ValueSpec {
  std::string expected;
  std::string docType;
  // Not owned. Lists and maps pass on the pointer of their element, so the documentation can reach
  // an object's fields through any depth of containers.
  const SchemaDoc* nested = nullptr;
  std::function<bool(DataReader&, const nlohmann::json&, const std::string& path, V& out)> read;
};

namespace data_spec_detail {

// Returns false so that a reader can report and fail in one statement. IntIn(1, 5) given 9 yields
// "expected an integer from 1 to 5, found 9".
inline bool Mismatch(DataReader& reader, const std::string& path, const std::string& expected,
                     const nlohmann::json& value) {
  reader.Error(path, "expected " + expected + ", " + DataReader::Found(value));
  return false;
}

// "a map id", "an enemy type".
inline std::string WithArticle(const std::string& noun) {
  // Decided by the first letter alone, and only lower-case vowels count; an empty noun gives "a "
  // with nothing after it.
  const bool vowel = !noun.empty() && std::string_view("aeiou").find(noun.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + noun;
}

// Ids are recorded as text whatever their type, so a definition and a reference must go through
// the same conversion to be equal: the integer 7 is "7" on both sides.
inline std::string KeyText(int value) { return std::to_string(value); }
inline std::string KeyText(const std::string& value) { return value; }
template <NamedEnum E>
std::string KeyText(E value) {
  return EnumName(value);
}

}  // namespace data_spec_detail

inline ValueSpec<int> IntIn(int lo, int hi) {
  ValueSpec<int> spec;
  spec.expected = "an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
  spec.docType = "integer " + std::to_string(lo) + ".." + std::to_string(hi);
  // The lambda outlives this call, so it takes the bounds and the message text by copy.
  spec.read = [lo, hi, expected = spec.expected](DataReader& reader, const nlohmann::json& j,
                                                 const std::string& path, int& out) {
    // True for signed and unsigned storage alike, but not for a number written as 5.0, which is
    // refused even though it is whole.
    if (j.is_number_integer()) {
      long long value = 0;
      bool fits = true;
      if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        // An unsigned value may exceed long long. Without this test 18446744073709551615 would
        // typically turn into -1 in the cast below and pass a range such as -1 to 10.
        fits = u <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max());
        value = static_cast<long long>(u);
      } else {
        value = j.get<std::int64_t>();
      }
      // Compared as long long, before narrowing, so a large number cannot wrap into the range; the
      // cast to int then loses nothing.
      if (fits && value >= lo && value <= hi) {
        out = static_cast<int>(value);
        return true;
      }
    }
    return data_spec_detail::Mismatch(reader, path, expected, j);
  };
  return spec;
}

// Whole JSON numbers are accepted too; the range is checked on the single-precision value the
// game computes with.
inline ValueSpec<float> FloatIn(float lo, float hi) {
  ValueSpec<float> spec;
  spec.expected = "a number from " + DataReader::FormatNumber(lo) + " to " + DataReader::FormatNumber(hi);
  spec.docType = "number " + DataReader::FormatNumber(lo) + ".." + DataReader::FormatNumber(hi);
  spec.read = [lo, hi, expected = spec.expected](DataReader& reader, const nlohmann::json& j,
                                                 const std::string& path, float& out) {
    if (j.is_number()) {
      // Narrowed before the comparison so that a bound accepts its own decimal text. With lo =
      // 0.1f, held as about 0.10000000149, the double 0.1 would fall just below it, while the
      // narrowed value is equal.
      const float value = static_cast<float>(j.get<double>());
      if (value >= lo && value <= hi) {
        out = value;
        return true;
      }
    }
    return data_spec_detail::Mismatch(reader, path, expected, j);
  };
  return spec;
}

inline ValueSpec<bool> Flag() {
  ValueSpec<bool> spec;
  spec.expected = "true or false";
  spec.docType = "boolean";
  spec.read = [expected = spec.expected](DataReader& reader, const nlohmann::json& j, const std::string& path,
                                         bool& out) {
    // No conversion takes place: 0, 1 and the text "true" are refused.
    if (j.is_boolean()) {
      out = j.get<bool>();
      return true;
    }
    return data_spec_detail::Mismatch(reader, path, expected, j);
  };
  return spec;
}

// A text that satisfies a predicate; `expected` describes it.
inline ValueSpec<std::string> TextWhere(std::string expected, std::string docType,
                                        std::function<bool(std::string_view)> accept) {
  ValueSpec<std::string> spec;
  spec.expected = std::move(expected);
  spec.docType = std::move(docType);
  // The message is copied from the spec because the parameter of the same name has been moved from
  // by now. `accept` must hold a callable, since it is called for every text value.
  spec.read = [accept = std::move(accept), expected = spec.expected](
                  DataReader& reader, const nlohmann::json& j, const std::string& path, std::string& out) {
    if (j.is_string()) {
      const auto& text = j.get_ref<const std::string&>();
      if (accept(text)) {
        out = text;
        return true;
      }
    }
    return data_spec_detail::Mismatch(reader, path, expected, j);
  };
  return spec;
}

inline ValueSpec<std::string> Text() {
  return TextWhere("a non-empty text", "text", [](std::string_view t) {
    // Text made only of spaces, tabs or line breaks counts as empty. Accepted text is stored
    // untrimmed, with its outer spaces.
    return t.find_first_not_of(" \t\r\n") != std::string_view::npos;
  });
}

inline ValueSpec<std::string> TextOrEmpty() {
  return TextWhere("a text", "text (may be empty)", [](std::string_view) { return true; });
}

// An enumeration member by name; `excluded` members are refused (for example None where a real
// value is needed).
template <NamedEnum E>
ValueSpec<E> EnumOf(std::vector<E> excluded = {}) {
  std::string names;
  // The same exclusions shape the list of names and the check in the reader, so messages and
  // documentation offer only members that are accepted.
  for (const auto& [member, name] : EnumMembers<E>::ALL) {
    bool skip = false;
    for (E e : excluded) skip = skip || e == member;
    if (skip) continue;
    if (!names.empty()) names += ", ";
    names += name;
  }
  ValueSpec<E> spec;
  spec.expected = "one of " + names;
  spec.docType = std::string(EnumMembers<E>::TYPE_NAME) + ": " + names;
  // `excluded` is moved only here, after the loop above has finished with it.
  spec.read = [excluded = std::move(excluded), expected = spec.expected](
                  DataReader& reader, const nlohmann::json& j, const std::string& path, E& out) {
    if (j.is_string()) {
      if (auto value = ParseEnumName<E>(j.get_ref<const std::string&>())) {
        bool refused = false;
        // An excluded member parses correctly, so it has to be refused separately; it then gets
        // the same message as an unknown name.
        for (E e : excluded) refused = refused || e == *value;
        if (!refused) {
          out = *value;
          return true;
        }
      }
    }
    return data_spec_detail::Mismatch(reader, path, expected, j);
  };
  return spec;
}

template <class V>
ValueSpec<std::vector<V>> ListOf(ValueSpec<V> element, std::size_t minCount, std::size_t maxCount) {
  // Equal limits read as one number, "3 entries"; otherwise the text is a range, "1 to 20
  // entries".
  const std::string countText = minCount == maxCount
                                    ? std::to_string(minCount)
                                    : std::to_string(minCount) + " to " + std::to_string(maxCount);
  ValueSpec<std::vector<V>> spec;
  spec.expected = "a list of " + countText + " entries, each " + element.expected;
  spec.docType = "list of " + element.docType + " (" + countText + " entries)";
  spec.nested = element.nested;
  spec.read = [element, minCount, maxCount, countText](DataReader& reader, const nlohmann::json& j,
                                                       const std::string& path, std::vector<V>& out) {
    if (!j.is_array()) return data_spec_detail::Mismatch(reader, path, "a list", j);
    bool ok = true;
    // A wrong count does not stop the reading, so faults in the entries are reported in the same
    // pass.
    if (j.size() < minCount || j.size() > maxCount) {
      reader.Error(path, "expected " + countText + " entries, found " + std::to_string(j.size()));
      ok = false;
    }
    std::vector<V> values;
    values.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      V value{};
      // The read stands left of && so that it still runs after an earlier entry has failed;
      // swapped, the first failure would silence the rest.
      ok = element.read(reader, j[i], DataReader::ChildPath(path, i), value) && ok;
      // A failed entry is pushed with its default value, which does no harm because `ok` is
      // already false and the whole list is dropped.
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
  // K needs an ordering for the maps and a KeyText overload for messages and ids.
  spec.read = [list, key, keyField, kind](DataReader& reader, const nlohmann::json& j, const std::string& path,
                                          std::map<K, V>& out) {
    std::vector<V> values;
    // When any entry fails, duplicates are not looked for and no key of this list is declared
    // here.
    if (!list.read(reader, j, path, values)) return false;
    std::map<K, V> byKey;
    std::map<K, std::size_t> firstAt;
    bool ok = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
      // A copy, because the element holding the key is moved into the map further down.
      const K k = values[i].*key;
      // For the keys 1, 2, 1 the third entry is reported at index 2, with a pointer to index 0 as
      // the first use. It is then skipped, so the first entry keeps the key.
      if (auto seen = firstAt.find(k); seen != firstAt.end()) {
        reader.Error(DataReader::ChildPath(DataReader::ChildPath(path, i), keyField),
                     "expected " + data_spec_detail::WithArticle(kind) + " used only once, found " +
                         data_spec_detail::KeyText(k) +
                         " again (first at " + DataReader::ChildPath(path, seen->second) + ")");
        ok = false;
        continue;
      }
      firstAt.emplace(k, i);
      // Declared before the outcome of the whole list is known, so the ids stay recorded even if a
      // later duplicate makes the list fail.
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
  const std::string countText = minCount == maxCount
                                    ? std::to_string(minCount)
                                    : std::to_string(minCount) + " to " + std::to_string(maxCount);
  ValueSpec<std::map<int, V>> spec;
  spec.expected = "an object of " + countText + " entries keyed by " + kind;
  spec.docType = "object " + kind + " (" + std::to_string(lo) + ".." + std::to_string(hi) + ") -> " +
                 value.docType + " (" + countText + " entries)";
  spec.nested = value.nested;
  spec.read = [value, lo, hi, kind, minCount, maxCount, countText](
                  DataReader& reader, const nlohmann::json& j, const std::string& path, std::map<int, V>& out) {
    if (!j.is_object()) return data_spec_detail::Mismatch(reader, path, "an object keyed by " + kind, j);
    bool ok = true;
    // As with lists, a wrong count is reported and the entries are still read.
    if (j.size() < minCount || j.size() > maxCount) {
      reader.Error(path, "expected " + countText + " entries, found " + std::to_string(j.size()));
      ok = false;
    }
    std::map<int, V> values;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& keyText = it.key();
      const std::string childPath = DataReader::ChildPath(path, keyText);
      int key = 0;
      const auto [end, ec] = std::from_chars(keyText.data(), keyText.data() + keyText.size(), key);
      // The key must be the exact decimal form of an int. "1a" leaves characters unread, an empty
      // or too large key sets an error code, and "01" or "-0" fail the comparison with to_string.
      // Without that comparison "1" and "01" would both become key 1.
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
        // A key whose value failed is neither stored nor declared.
        continue;
      }
      // The raw key can be declared as it stands, because the check above proved it equal to what
      // KeyText gives for the number.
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
      const std::string childPath = DataReader::ChildPath(path, it.key());
      const auto key = ParseEnumName<E>(it.key());
      bool allowed = false;
      // `key` is tested before it is dereferenced, since an unknown name parses to nothing. A real
      // member outside `required` is refused in the same way.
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
      // Dereferencing is valid here: `allowed` can only be true when the name was parsed.
      values.emplace(*key, std::move(v));
    }
    // Looks in the document, not in `values`, so an entry that is present but bad is reported once
    // and not also as missing.
    for (E e : required) {
      if (!j.contains(EnumName(e))) {
        reader.Error(DataReader::ChildPath(path, EnumName(e)), "missing; expected an entry for " + EnumName(e));
        ok = false;
      }
    }
    if (ok) out = std::move(values);
    return ok;
  };
  return spec;
}

// The value is an id of `kind` that this file defines (wagon levels, train head ids, ...).
template <class V>
ValueSpec<V> Declares(ValueSpec<V> spec, std::string kind) {
  spec.docType += ", defines " + data_spec_detail::WithArticle(kind);
  // The capture copies the old reader before the assignment replaces it, so wrappers can be
  // stacked. `expected` stays as it was, because the accepted values do not change.
  spec.read = [inner = spec.read, kind](DataReader& reader, const nlohmann::json& j, const std::string& path,
                                        V& out) {
    // The inner reader must succeed first, since the id is taken from `out`. Repeated ids are not
    // reported here, unlike in KeyedListOf.
    if (!inner(reader, j, path, out)) return false;
    reader.Declare(kind, data_spec_detail::KeyText(out));
    return true;
  };
  return spec;
}

// The value must be an id of `kind` defined by some data file; checked once all files are read.
template <class V>
ValueSpec<V> RefersTo(ValueSpec<V> spec, std::string kind) {
  spec.docType += ", " + data_spec_detail::WithArticle(kind);
  spec.read = [inner = spec.read, kind](DataReader& reader, const nlohmann::json& j, const std::string& path,
                                        V& out) {
    if (!inner(reader, j, path, out)) return false;
    // Only records the id with its path; an undefined id still reads successfully at this point,
    // so definitions and references may be read in either order.
    reader.Refer(kind, data_spec_detail::KeyText(out), path);
    return true;
  };
  return spec;
}
