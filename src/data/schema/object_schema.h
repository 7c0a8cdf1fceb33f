#pragma once
// The one place where a data type's fields are described: name, value spec (type and range),
// one-line meaning, and the checks that span several fields. Reading validates against it and the
// data documentation is generated from it.
//
// Reading an object reports every missing field, every unknown field (a misspelt name is not
// silently ignored) and every bad value; the cross-field rules run only when all fields were read.
// A field that fails to read leaves the target member unchanged.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/schema/data_reader.h"
#include "data/schema/schema_doc.h"
#include "data/schema/value_rule.h"

// What a cross-field rule sees: it reports problems at paths below the object being checked.
class RuleScope {
 public:
  RuleScope(DataReader& reader, const std::string& path) : reader_(reader), path_(path) {}

  // relativePath: "" for the object itself, or a pointer below it such as "/levels/4/level".
  void Error(std::string_view relativePath, std::string message) {
    reader_.Error(path_ + std::string(relativePath), std::move(message));
  }
  DataReader& Reader() { return reader_; }
  const std::string& Path() const { return path_; }

 private:
  DataReader& reader_;
  const std::string& path_;
};

// "/levels/4/level" from ("levels", 4, "level").
inline std::string RulePath(std::string_view list, std::size_t index, std::string_view field = {}) {
  std::string out = DataReader::ChildPath(DataReader::ChildPath("", list), index);
  if (!field.empty()) out = DataReader::ChildPath(out, field);
  return out;
}

namespace data_spec_detail {

inline std::string DefaultText(int v) { return std::to_string(v); }
inline std::string DefaultText(float v) { return DataReader::FormatNumber(v); }
inline std::string DefaultText(bool v) { return v ? "true" : "false"; }
inline std::string DefaultText(const std::string& v) { return "\"" + v + "\""; }

}  // namespace data_spec_detail

template <class T>
class ObjectSchema {
 public:
  ObjectSchema(std::string typeName, std::string meaning) {
    doc_.typeName = std::move(typeName);
    doc_.meaning = std::move(meaning);
  }
  ObjectSchema(const ObjectSchema&) = delete;
  ObjectSchema& operator=(const ObjectSchema&) = delete;
  // Movable while being built; Spec() must only be taken from the schema's final, static home.
  ObjectSchema(ObjectSchema&&) noexcept = default;

  template <class V>
  ObjectSchema& Field(std::string name, V T::*member, ValueSpec<V> spec, std::string meaning) {
    return Add(std::move(name), member, std::move(spec), std::move(meaning), std::optional<V>{});
  }

  // May be left out; then the member gets `defaultValue`.
  template <class V>
  ObjectSchema& Optional(std::string name, V T::*member, ValueSpec<V> spec, V defaultValue, std::string meaning) {
    return Add(std::move(name), member, std::move(spec), std::move(meaning), std::optional<V>(std::move(defaultValue)));
  }

  ObjectSchema& Rule(std::string description, std::function<void(RuleScope&, const T&)> check) {
    doc_.rules.push_back(std::move(description));
    rules_.push_back(std::move(check));
    return *this;
  }

  bool Read(DataReader& reader, const nlohmann::json& j, const std::string& path, T& out) const {
    if (!j.is_object()) return data_spec_detail::Mismatch(reader, path, "an object (" + doc_.typeName + ")", j);
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (FindEntry(it.key()) == nullptr) {
        reader.Error(DataReader::ChildPath(path, it.key()), UnknownFieldMessage(it.key()));
        ok = false;
      }
    }
    for (const Entry& entry : entries_) {
      const std::string childPath = DataReader::ChildPath(path, entry.name);
      if (auto found = j.find(entry.name); found != j.end()) {
        ok = entry.read(reader, *found, childPath, out) && ok;
      } else if (entry.setDefault) {
        entry.setDefault(out);
      } else {
        reader.Error(childPath, "missing; expected " + entry.expected);
        ok = false;
      }
    }
    if (!ok) return false;
    const std::size_t errorsBefore = reader.ErrorCount();
    RuleScope scope(reader, path);
    for (const auto& rule : rules_) rule(scope, out);
    return reader.ErrorCount() == errorsBefore;
  }

  // Reads one field alone, as remote configuration writes single values; false (and the object
  // unchanged) for an unknown field, a value that does not fit it, or one that breaks a rule
  // across fields with the object's other values (a wagon limit below the preloaded wagons).
  bool ReadField(std::string_view name, DataReader& reader, const nlohmann::json& value, const std::string& path,
                 T& out) const {
    const Entry* entry = FindEntry(name);
    if (entry == nullptr) {
      reader.Error(path, UnknownFieldMessage(name));
      return false;
    }
    T candidate = out;
    if (!entry->read(reader, value, path, candidate)) return false;
    const std::size_t errorsBefore = reader.ErrorCount();
    const std::string objectPath;  // the rules speak of the object's fields from its root
    RuleScope scope(reader, objectPath);
    for (const auto& rule : rules_) rule(scope, candidate);
    if (reader.ErrorCount() != errorsBefore) return false;
    out = std::move(candidate);
    return true;
  }

  bool HasField(std::string_view name) const { return FindEntry(name) != nullptr; }

  const SchemaDoc& Doc() const { return doc_; }

  // This type as the value of a field or of a list entry.
  ValueSpec<T> Spec() const {
    ValueSpec<T> spec;
    spec.expected = "an object (" + doc_.typeName + ")";
    spec.docType = doc_.typeName;
    spec.nested = &doc_;
    spec.read = [this](DataReader& reader, const nlohmann::json& j, const std::string& path, T& out) {
      return Read(reader, j, path, out);
    };
    return spec;
  }

 private:
  struct Entry {
    std::string name;
    std::string expected;
    std::function<bool(DataReader&, const nlohmann::json&, const std::string&, T&)> read;
    std::function<void(T&)> setDefault;  // empty for required fields
  };

  template <class V>
  ObjectSchema& Add(std::string name, V T::*member, ValueSpec<V> spec, std::string meaning,
                    std::optional<V> defaultValue) {
    FieldDoc doc;
    doc.name = name;
    doc.type = spec.docType;
    doc.meaning = std::move(meaning);
    doc.nested = spec.nested;
    Entry entry;
    entry.name = std::move(name);
    entry.expected = spec.expected;
    entry.read = [member, read = std::move(spec.read)](DataReader& reader, const nlohmann::json& j,
                                                       const std::string& path, T& out) {
      V value{};
      if (!read(reader, j, path, value)) return false;
      out.*member = std::move(value);
      return true;
    };
    if (defaultValue) {
      doc.optional = true;
      if constexpr (requires { data_spec_detail::DefaultText(*defaultValue); }) {
        doc.defaultText = data_spec_detail::DefaultText(*defaultValue);
      }
      entry.setDefault = [member, value = *defaultValue](T& out) { out.*member = value; };
    }
    doc_.fields.push_back(std::move(doc));
    entries_.push_back(std::move(entry));
    return *this;
  }

  const Entry* FindEntry(std::string_view name) const {
    for (const Entry& entry : entries_) {
      if (entry.name == name) return &entry;
    }
    return nullptr;
  }

  // Names the near miss when there is one (a typo), else the fields when they are few.
  std::string UnknownFieldMessage(std::string_view name) const {
    std::string out = "expected a field of " + doc_.typeName;
    const Entry* closest = nullptr;
    std::size_t best = 3;  // at most two edits away
    for (const Entry& entry : entries_) {
      const std::size_t d = EditDistance(entry.name, name);
      if (d < best) {
        best = d;
        closest = &entry;
      }
    }
    if (closest == nullptr && entries_.size() <= 12) {
      out += " (";
      for (std::size_t i = 0; i < entries_.size(); ++i) out += (i ? ", " : "") + entries_[i].name;
      out += ")";
    }
    out += ", found the unknown field \"" + std::string(name) + "\"";
    if (closest != nullptr) out += " (did you mean " + closest->name + "?)";
    return out;
  }

  static std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      std::size_t diagonal = row[0];
      row[0] = i;
      for (std::size_t j = 1; j <= b.size(); ++j) {
        const std::size_t above = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
        diagonal = above;
      }
    }
    return row[b.size()];
  }

  std::vector<Entry> entries_;
  std::vector<std::function<void(RuleScope&, const T&)>> rules_;
  SchemaDoc doc_;
};
