#pragma once
// The one place where a data type's fields are described: name, value spec (type and range),
// one-line meaning, and the checks that span several fields. Reading validates against it and the
// documentation of the files is generated from it.
//
// Reading an object reports every unknown field (a misspelt name is not silently ignored), then
// reads the entries in the order they were declared, reporting every missing field and every bad
// value; the cross-field rules run only when all fields were read. A field that fails to read
// leaves the target member unchanged (unless it is marked Partial).
//
// Formats whose rules do not fit a plain table use the other entries: a field read by hand
// (Custom), a field read before by the caller (Known), a check at a point of the reading (Check),
// a check right after a field (Then), a field allowed only while other values say so (When), a
// field required only while other values say so (RequiredWhen).
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/schema/data_reader.h"
#include "engine/schema/schema_doc.h"
#include "engine/schema/value_rule.h"

// What a check sees: it reports problems at places below the object being read.
class RuleScope {
 public:
  RuleScope(DataReader& reader, const std::string& path, const nlohmann::json* object = nullptr,
            const std::vector<std::string>* names = nullptr, const std::vector<bool>* read = nullptr)
      : reader_(reader), path_(path), object_(object), names_(names), read_(read) {}

  // relativePath: "" for the object itself, or a pointer below it such as "/levels/4/level".
  void Error(std::string_view relativePath, std::string message) {
    reader_.Error(path_ + std::string(relativePath), std::move(message));
  }
  // At a field of the object (or a place below it: ErrorAt("fillerRange", 1)).
  void ErrorAt(std::string_view field, std::string message) { reader_.Error(At(field), std::move(message)); }
  void ErrorAt(std::string_view field, std::size_t index, std::string message) {
    reader_.Error(reader_.Child(At(field), index), std::move(message));
  }
  void ErrorAt(std::string_view field, std::string_view below, std::string message) {
    reader_.Error(reader_.Child(At(field), below), std::move(message));
  }
  std::string At(std::string_view field) const { return reader_.Child(path_, field); }
  DataReader& Reader() { return reader_; }
  const std::string& Path() const { return path_; }

  // The JSON value of a field; null when absent or when no object is at hand (a single remote value).
  const nlohmann::json* Value(std::string_view field) const {
    if (object_ == nullptr) return nullptr;
    const auto it = object_->find(field);
    return it == object_->end() ? nullptr : &*it;
  }
  // Reads a field by hand as a schema entry would: a missing one is reported when required.
  // False when it is missing or bad; `out` is left as it was then.
  template <class V>
  bool ReadField(std::string_view field, const ValueSpec<V>& spec, V& out, bool required) {
    const nlohmann::json* value = Value(field);
    if (value == nullptr) {
      if (required) {
        reader_.Missing(At(field), spec.absent.empty() ? spec.expected : spec.absent);
        if (!spec.note.empty()) reader_.Annotate(reader_.ErrorCount() - 1, spec.note);
      }
      return false;
    }
    V read = out;
    if (!spec.read(reader_, *value, At(field), read)) return false;
    out = std::move(read);
    return true;
  }
  // Whether a field declared before was present and read without a problem.
  bool Read(std::string_view field) const {
    if (names_ == nullptr || read_ == nullptr) return false;
    for (std::size_t i = 0; i < names_->size() && i < read_->size(); ++i) {
      if ((*names_)[i] == field) return (*read_)[i];
    }
    return false;
  }

 private:
  DataReader& reader_;
  const std::string& path_;
  const nlohmann::json* object_;
  const std::vector<std::string>* names_;  // the schema's entry names, by entry
  const std::vector<bool>* read_;          // which entries were read well, by entry
};

// "/levels/4/level" from ("levels", 4, "level").
inline std::string RulePath(std::string_view list, std::size_t index, std::string_view field = {}) {
  std::string out = DataReader::ChildPath(DataReader::ChildPath("", list), index);
  if (!field.empty()) out = DataReader::ChildPath(out, field);
  return out;
}

// Whether a field may be given, by the values read before it.
enum class Presence {
  Allowed,  // read as declared
  Refused,  // present: an error, with the entry's refusal
  Ignored,  // not looked at (what decides it was itself wrong)
};

namespace data_spec_detail {

inline std::string DefaultText(int v) { return std::to_string(v); }
inline std::string DefaultText(float v) { return DataReader::FormatNumber(v); }
inline std::string DefaultText(double v) { return DataReader::FormatNumber(v); }
inline std::string DefaultText(bool v) { return v ? "true" : "false"; }
inline std::string DefaultText(const std::string& v) { return v.empty() ? std::string() : "\"" + v + "\""; }
template <NamedEnum E>
std::string DefaultText(E v) {
  return EnumName(v);
}
template <int N>
std::string DefaultText(const glm::vec<N, float>& v) {
  std::string out = "[";
  for (int i = 0; i < N; ++i) out += (i ? ", " : "") + DataReader::FormatNumber(v[i]);
  return out + "]";
}

}  // namespace data_spec_detail

template <class T>
class ObjectSchema {
 public:
  ObjectSchema(std::string typeName, std::string meaning) {
    doc_.typeName = std::move(typeName);
    doc_.meaning = std::move(meaning);
    expected_ = "an object (" + doc_.typeName + ")";
  }
  ObjectSchema(const ObjectSchema&) = delete;
  ObjectSchema& operator=(const ObjectSchema&) = delete;
  // Movable while being built; Spec() must only be taken from the schema's final, static home.
  ObjectSchema(ObjectSchema&&) noexcept = default;

  // What a value that is not an object is told it should have been.
  ObjectSchema& Expected(std::string expected) {
    expected_ = std::move(expected);
    return *this;
  }
  // How this object is named where the style names it in unknown-field messages ("vfx template").
  ObjectSchema& Noun(std::string noun) {
    noun_ = std::move(noun);
    return *this;
  }

  // The member may be one of a base of T (the fields every unit template shares).
  template <class V, class B>
    requires std::derived_from<T, B>
  ObjectSchema& Field(std::string name, V B::*member, ValueSpec<V> spec, std::string meaning) {
    return Add(std::move(name), member, std::move(spec), std::move(meaning), std::optional<V>{});
  }

  // May be left out; then the member gets `defaultValue`.
  template <class V, class B>
    requires std::derived_from<T, B>
  ObjectSchema& Optional(std::string name, V B::*member, ValueSpec<V> spec, std::type_identity_t<V> defaultValue,
                         std::string meaning) {
    return Add(std::move(name), member, std::move(spec), std::move(meaning), std::optional<V>(std::move(defaultValue)));
  }

  // A field the caller reads before this schema (the kind that chose it): allowed and documented.
  ObjectSchema& Known(FieldDoc doc) {
    Entry entry;
    entry.name = doc.name;
    entry.kind = EntryKind::Known;
    tracksReads_ = true;
    return Push(std::move(entry), std::move(doc));
  }

  // A field read by hand: `read` gets its value (null when absent), reports its own problems and
  // says whether all was well.
  ObjectSchema& Custom(FieldDoc doc, std::function<bool(RuleScope&, const nlohmann::json* value, T&)> read) {
    Entry entry;
    entry.name = doc.name;
    entry.kind = EntryKind::Custom;
    entry.custom = std::move(read);
    tracksReads_ = true;
    return Push(std::move(entry), std::move(doc));
  }

  // A check at this point of the reading, whatever happened before (a rule spanning the fields
  // read so far that must be told in reading order).
  ObjectSchema& Check(std::function<void(RuleScope&, T&)> check) {
    Entry entry;
    entry.kind = EntryKind::Check;
    entry.then = std::move(check);
    entries_.push_back(std::move(entry));
    names_.emplace_back();
    tracksReads_ = true;
    return *this;
  }

  // Runs right after the field declared last, when it was present and read without a problem.
  ObjectSchema& Then(std::function<void(RuleScope&, T&)> check) {
    Last().then = std::move(check);
    return *this;
  }

  // The field declared last is looked at only as `presence` says; a refused one that is present
  // is reported with `refusal`.
  ObjectSchema& When(std::function<Presence(const RuleScope&, const T&)> presence, std::string refusal = {}) {
    Last().presence = std::move(presence);
    Last().refusal = std::move(refusal);
    return *this;
  }

  // The field declared last (optional) must be given while `required` holds.
  ObjectSchema& RequiredWhen(std::function<bool(const T&)> required) {
    Last().requiredWhen = std::move(required);
    return *this;
  }

  // The field declared last keeps what was read of a bad value, for the checks after it.
  ObjectSchema& Partial() {
    Last().read = Last().readInPlace;
    return *this;
  }

  ObjectSchema& Rule(std::string description, std::function<void(RuleScope&, const T&)> check) {
    doc_.rules.push_back(std::move(description));
    rules_.push_back(std::move(check));
    return *this;
  }

  bool Read(DataReader& reader, const nlohmann::json& j, const std::string& path, T& out) const {
    if (!j.is_object()) return data_spec_detail::Mismatch(reader, path, expected_, j);
    const std::size_t errorsAtStart = reader.ErrorCount();
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (FindEntry(it.key()) == nullptr) {
        reader.Error(reader.Child(path, it.key()), UnknownFieldMessage(reader, it.key()));
        ok = false;
      }
    }
    std::vector<bool> read(tracksReads_ ? entries_.size() : 0);
    RuleScope scope(reader, path, &j, &names_, &read);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& entry = entries_[i];
      if (entry.kind == EntryKind::Check) {
        entry.then(scope, out);
        continue;
      }
      const auto found = j.find(entry.name);
      const nlohmann::json* value = found == j.end() ? nullptr : &*found;
      if (entry.kind == EntryKind::Known) {
        if (tracksReads_) read[i] = value != nullptr;
        continue;
      }
      const Presence presence = entry.presence ? entry.presence(scope, out) : Presence::Allowed;
      if (presence == Presence::Ignored) continue;
      if (presence == Presence::Refused) {
        if (value != nullptr) {
          reader.Error(reader.Child(path, entry.name), entry.refusal);
          ok = false;
        }
        continue;
      }
      bool good = true;
      if (entry.kind == EntryKind::Custom) {
        good = entry.custom(scope, value, out);
      } else if (value != nullptr) {
        good = entry.read(reader, *value, reader.Child(path, entry.name), out);
      } else if (!entry.setDefault || (entry.requiredWhen && entry.requiredWhen(out))) {
        reader.Missing(reader.Child(path, entry.name), entry.absent);
        if (!entry.note.empty()) reader.Annotate(reader.ErrorCount() - 1, entry.note);
        good = false;
      } else {
        entry.setDefault(out);
      }
      ok = ok && good;
      if (!good || value == nullptr) continue;
      if (tracksReads_) read[i] = true;
      if (entry.then) entry.then(scope, out);
    }
    if (!ok || reader.ErrorCount() != errorsAtStart) return false;
    const std::size_t errorsBefore = reader.ErrorCount();
    for (const auto& rule : rules_) rule(scope, out);
    return reader.ErrorCount() == errorsBefore;
  }

  // Reads one field alone, as remote configuration writes single values; false (and the object
  // unchanged) for an unknown field, a value that does not fit it, or one that breaks a rule
  // across fields with the object's other values (a wagon limit below the preloaded wagons).
  bool ReadField(std::string_view name, DataReader& reader, const nlohmann::json& value, const std::string& path,
                 T& out) const {
    const Entry* entry = FindEntry(name);
    if (entry == nullptr || !entry->read) {
      reader.Error(path, UnknownFieldMessage(reader, name));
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
    spec.expected = expected_;
    spec.docType = doc_.typeName;
    spec.nested = &doc_;
    spec.read = [this](DataReader& reader, const nlohmann::json& j, const std::string& path, T& out) {
      return Read(reader, j, path, out);
    };
    return spec;
  }

 private:
  enum class EntryKind { Spec, Known, Custom, Check };

  struct Entry {
    std::string name;  // empty for checks
    EntryKind kind = EntryKind::Spec;
    std::string absent;  // the expectation a missing value's message names
    std::string note;    // ends that message
    std::function<bool(DataReader&, const nlohmann::json&, const std::string&, T&)> read;
    std::function<bool(DataReader&, const nlohmann::json&, const std::string&, T&)> readInPlace;
    std::function<void(T&)> setDefault;  // empty for required fields
    std::function<bool(RuleScope&, const nlohmann::json*, T&)> custom;
    std::function<void(RuleScope&, T&)> then;  // the check of a Check entry, or after a field
    std::function<Presence(const RuleScope&, const T&)> presence;
    std::string refusal;
    std::function<bool(const T&)> requiredWhen;
  };

  template <class V, class B>
  ObjectSchema& Add(std::string name, V B::*member, ValueSpec<V> spec, std::string meaning,
                    std::optional<V> defaultValue) {
    FieldDoc doc;
    doc.name = name;
    doc.type = spec.docType;
    doc.meaning = std::move(meaning);
    doc.nested = spec.nested;
    Entry entry;
    entry.name = std::move(name);
    entry.absent = spec.absent.empty() ? spec.expected : spec.absent;
    entry.note = spec.note;
    entry.readInPlace = [member, read = spec.read](DataReader& reader, const nlohmann::json& j,
                                                   const std::string& path, T& out) {
      return read(reader, j, path, out.*member);
    };
    entry.read = [member, read = std::move(spec.read)](DataReader& reader, const nlohmann::json& j,
                                                       const std::string& path, T& out) {
      V value = out.*member;  // a spec that takes a value as nothing (OrNull) leaves it so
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
    return Push(std::move(entry), std::move(doc));
  }

  ObjectSchema& Push(Entry entry, FieldDoc doc) {
    names_.push_back(entry.name);
    entries_.push_back(std::move(entry));
    doc_.fields.push_back(std::move(doc));
    return *this;
  }

  Entry& Last() {
    tracksReads_ = true;
    return entries_.back();
  }

  const Entry* FindEntry(std::string_view name) const {
    for (const Entry& entry : entries_) {
      if (entry.kind != EntryKind::Check && entry.name == name) return &entry;
    }
    return nullptr;
  }

  std::string UnknownFieldMessage(const DataReader& reader, std::string_view name) const {
    std::vector<std::string> fields;
    for (const Entry& entry : entries_) {
      if (entry.kind != EntryKind::Check) fields.push_back(entry.name);
    }
    return reader.Style().unknownField(UnknownField{name, doc_.typeName, noun_, fields});
  }

  std::vector<Entry> entries_;
  std::vector<std::string> names_;  // by entry; empty for checks
  std::vector<std::function<void(RuleScope&, const T&)>> rules_;
  SchemaDoc doc_;
  std::string expected_;
  std::string noun_;
  bool tracksReads_ = false;
};
