#pragma once
// Checks on whole lists that the element schemas cannot make alone: numbering by position,
// ascending order (optionally within groups), and grouping rows by a key into a map.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/schema/value_rule.h"

namespace data_spec_detail {

inline std::string NumberText(int v) { return std::to_string(v); }
inline std::string NumberText(float v) { return DataReader::FormatNumber(v); }

}  // namespace data_spec_detail

// Element i must have field == first + i (level numbers, stage numbers, ...).
template <class V>
ValueSpec<std::vector<V>> NumberedBy(ValueSpec<std::vector<V>> list, int V::*field, std::string fieldName, int first) {
  list.docType += ", " + fieldName + " numbered from " + std::to_string(first);
  list.read = [inner = list.read, field, fieldName, first](DataReader& reader, const nlohmann::json& j,
                                                           const std::string& path, std::vector<V>& out) {
    std::vector<V> values;
    if (!inner(reader, j, path, values)) return false;
    bool ok = true;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int expected = first + static_cast<int>(i);
      if (values[i].*field != expected) {
        reader.Error(reader.Child(reader.Child(path, i), fieldName),
                     "expected " + std::to_string(expected) + " (numbered by position from " + std::to_string(first) +
                         "), found " + std::to_string(values[i].*field));
        ok = false;
      }
    }
    if (ok) out = std::move(values);
    return ok;
  };
  return list;
}

// Within each group (all elements when `group` is empty), field must rise from one element to the
// next: strictly, or at least not fall.
template <class V, class F>
ValueSpec<std::vector<V>> AscendingWithin(ValueSpec<std::vector<V>> list, std::function<int(const V&)> group,
                                          F V::*field, std::string fieldName, bool strictly) {
  list.docType += std::string(", ") + (strictly ? "strictly " : "") + "ascending " + fieldName;
  list.read = [inner = list.read, group, field, fieldName, strictly](
                  DataReader& reader, const nlohmann::json& j, const std::string& path, std::vector<V>& out) {
    std::vector<V> values;
    if (!inner(reader, j, path, values)) return false;
    bool ok = true;
    std::map<int, std::size_t> lastOfGroup;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int g = group ? group(values[i]) : 0;
      if (auto prev = lastOfGroup.find(g); prev != lastOfGroup.end()) {
        const F before = values[prev->second].*field;
        const F now = values[i].*field;
        if (strictly ? !(now > before) : now < before) {
          reader.Error(reader.Child(reader.Child(path, i), fieldName),
                       std::string("expected a value ") + (strictly ? "above " : "not below ") +
                           data_spec_detail::NumberText(before) + " (the entry before it, at " +
                           reader.Child(path, prev->second) + "), found " +
                           data_spec_detail::NumberText(now));
          ok = false;
        }
      }
      lastOfGroup[g] = i;
    }
    if (ok) out = std::move(values);
    return ok;
  };
  return list;
}

template <class V, class F>
ValueSpec<std::vector<V>> AscendingBy(ValueSpec<std::vector<V>> list, F V::*field, std::string fieldName,
                                      bool strictly) {
  return AscendingWithin<V, F>(std::move(list), {}, field, std::move(fieldName), strictly);
}

// Rows of a flat list gathered by one of their fields, keeping their order within each key.
template <class K, class V>
ValueSpec<std::map<K, std::vector<V>>> GroupedBy(ValueSpec<std::vector<V>> list, K V::*key, std::string keyField) {
  ValueSpec<std::map<K, std::vector<V>>> spec;
  spec.expected = list.expected;
  spec.docType = list.docType + ", grouped by " + keyField;
  spec.nested = list.nested;
  spec.read = [inner = list.read, key](DataReader& reader, const nlohmann::json& j, const std::string& path,
                                       std::map<K, std::vector<V>>& out) {
    std::vector<V> values;
    if (!inner(reader, j, path, values)) return false;
    std::map<K, std::vector<V>> groups;
    for (V& value : values) groups[value.*key].push_back(std::move(value));
    out = std::move(groups);
    return true;
  };
  return spec;
}
