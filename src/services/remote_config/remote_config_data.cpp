/*
 * Turns a JSON document into a checked list of remote-config entries and builds the dictionary of
 * typed defaults from it. LoadFromFile reads and parses the text, FromJson checks its shape, and
 * ValidateList checks the entries as a whole. Loading stops at the first problem and returns one
 * error text. The dictionary is filled separately, by SetDefaultValue.
 */
#include "services/remote_config/remote_config_data.h"

#include <unordered_set>

#include <nlohmann/json.hpp>

#include "core/utils/string_extension.h"
#include "engine/file_text.h"
#include "services/remote_config/remote_config_parsing.h"

namespace Kestrel::RemoteConfig {

using Kestrel::Core::Runtime::Extensions::StringExtension;

// Rebuilds the dictionary from scratch, so values from an earlier run do not survive. An entry
// whose default does not parse gets an empty value text and no dictionary key, which keeps a
// missing default distinct from a real zero or false.
void RemoteConfigData::SetDefaultValue() {
  remoteConfigDict_ = {};
  remoteConfigDict_.reserve(remoteConfigList_.size());
  for (RemoteConfigEntry& entry : remoteConfigList_) {
    std::optional<RemoteConfigValue> parsed = ParseRemoteValue(entry.type, entry.defaultValue);
    if (!parsed) {
      entry.value.clear();
      continue;
    }
    entry.value = RemoteValueText(*parsed);
    // If a key occurs twice in the list, the later entry wins.
    remoteConfigDict_.insert_or_assign(entry.key, std::move(*parsed));
  }
}

// Returns the first broken element's message, or nullopt when the list is sound. Indexes count
// from zero: keys a, b, a give "element 2 : Key is already existed". A blank default is refused
// for STRING entries too.
std::optional<std::string> RemoteConfigData::ValidateList(const std::vector<RemoteConfigEntry>& list) {
  std::unordered_set<std::string> seen;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const RemoteConfigEntry& entry = list[i];
    const std::string index = std::to_string(i);
    if (StringExtension::IsNullOrWhitespace(entry.key) || StringExtension::IsNullOrWhitespace(entry.defaultValue)) {
      return "element " + index + " : name or default value MUST NOT EMPTY";
    }
    if (!ParseRemoteValue(entry.type, entry.defaultValue)) return "element " + index + " : default value IS INVALID";
    if (!seen.insert(entry.key).second) return "element " + index + " : Key is already existed";
  }
  return std::nullopt;
}

namespace {

// The match is exact and case-sensitive, against the names RemoteConfigTypeName gives.
std::optional<RemoteConfigType> TypeFromName(const std::string& name) {
  for (RemoteConfigType t : {RemoteConfigType::BOOL, RemoteConfigType::INT, RemoteConfigType::STRING}) {
    if (name == RemoteConfigTypeName(t)) return t;
  }
  return std::nullopt;
}

// Fails with "<source>: <path>: <what>".
struct Reader {
  // Both members are references, so the caller's strings must outlive the reader; a failure is
  // written straight into the caller's error.
  const std::string& source;
  std::string& error;

  // Always returns false, so a check can report and fail in one return statement.
  bool Fail(const std::string& path, const std::string& what) {
    error = source + ": " + path + ": " + what;
    return false;
  }

  // Only the named members, so a misspelt field is reported instead of silently defaulted.
  bool OnlyMembers(const nlohmann::json& object, const std::string& path,
                   std::initializer_list<std::string_view> allowed) {
    // Callers make sure this is an object first; on an array, items() would yield indexes as
    // names.
    for (const auto& [name, value] : object.items()) {
      bool known = false;
      for (std::string_view a : allowed) known = known || name == a;
      if (!known) return Fail(path + "/" + name, "unknown field");
    }
    return true;
  }

  bool String(const nlohmann::json& object, const std::string& path, const char* name, std::string& out) {
    auto it = object.find(name);
    if (it == object.end()) return Fail(path + "/" + name, "missing, expected a string");
    if (!it->is_string()) return Fail(path + "/" + name, "expected a string");
    out = it->get<std::string>();
    return true;
  }
};

}  // namespace

// Fills error only on failure and returns no partly read data.
std::optional<RemoteConfigData> RemoteConfigData::FromJson(const nlohmann::json& json, const std::string& source,
                                                           std::string& error) {
  Reader r{source, error};
  if (!json.is_object()) {
    r.Fail("", "expected an object");
    return std::nullopt;
  }
  if (!r.OnlyMembers(json, "", {"isGetRemoteConfig", "RemoteConfigList"})) return std::nullopt;

  RemoteConfigData data;
  auto flag = json.find("isGetRemoteConfig");
  // The type is tested before get, which would throw on a mismatch.
  if (flag == json.end() || !flag->is_boolean()) {
    r.Fail("/isGetRemoteConfig", flag == json.end() ? "missing, expected a boolean" : "expected a boolean");
    return std::nullopt;
  }
  data.isGetRemoteConfig = flag->get<bool>();

  auto list = json.find("RemoteConfigList");
  if (list == json.end() || !list->is_array()) {
    r.Fail("/RemoteConfigList", list == json.end() ? "missing, expected an array" : "expected an array");
    return std::nullopt;
  }
  data.remoteConfigList_.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& item = (*list)[i];
    const std::string path = "/RemoteConfigList/" + std::to_string(i);
    if (!item.is_object()) {
      r.Fail(path, "expected an object");
      return std::nullopt;
    }
    if (!r.OnlyMembers(item, path, {"key", "type", "defaultValue"})) return std::nullopt;
    RemoteConfigEntry entry;
    std::string typeName;
    // The chain stops at the first bad field, so its message is not overwritten by a later one.
    if (!r.String(item, path, "key", entry.key) || !r.String(item, path, "type", typeName) ||
        !r.String(item, path, "defaultValue", entry.defaultValue)) {
      return std::nullopt;
    }
    std::optional<RemoteConfigType> type = TypeFromName(typeName);
    if (!type) {
      r.Fail(path + "/type", "expected one of BOOL, INT, STRING, got \"" + typeName + "\"");
      return std::nullopt;
    }
    entry.type = *type;
    data.remoteConfigList_.push_back(std::move(entry));
  }

  // Each array item added exactly one entry, so the element number in the message is also the
  // item's index in the JSON array.
  if (std::optional<std::string> broken = ValidateList(data.remoteConfigList_)) {
    error = source + ": /RemoteConfigList: " + *broken;
    return std::nullopt;
  }
  return data;
}

std::optional<RemoteConfigData> RemoteConfigData::LoadFromFile(const std::filesystem::path& file, std::string& error) {
  const engine::FileText text = engine::ReadFileText(file);
  if (!text.Ok()) {
    error = file.string() + ": cannot be read (" + text.problem + ")";
    return std::nullopt;
  }
  nlohmann::json json;
  try {
    // Parsing throws on malformed text; the catch turns that into an error text like the other
    // failures.
    json = nlohmann::json::parse(*text.text);
  } catch (const nlohmann::json::exception& ex) {
    error = file.string() + ": not valid JSON: " + ex.what();
    return std::nullopt;
  }
  return FromJson(json, file.string(), error);
}

}  // namespace Kestrel::RemoteConfig
