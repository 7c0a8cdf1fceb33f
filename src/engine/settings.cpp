/*
 * Builds the settings by laying the user's JSON object over the defaults, then answers typed
 * lookups by dotted path. Load reads both files through ReadObject and has Compare collect
 * warnings before the merge. A file that cannot be read or parsed ends the load with an error
 * text, while a doubtful key only adds a warning. The getters share Find and return the caller's
 * fallback when the value is absent or of another type.
 */
#include "engine/settings.h"

#include "engine/file_text.h"
#include "engine/schema/report_style.h"

namespace engine {

namespace {
// A folder, a pipe or a link loop in a settings file's place is reported, not taken for no file.
bool Absent(const std::filesystem::path& file) {
  const FileKind kind = KindOfPath(file);
  return kind == FileKind::Missing || kind == FileKind::BrokenLink;
}

constexpr const char* EXAMPLE = "one JSON object of settings, such as {\"log_level\": \"info\", \"max_fps\": 60}";

std::optional<nlohmann::json> ReadObject(const std::filesystem::path& file, std::string& error) {
  const FileText text = ReadFileText(file);
  if (!text.Ok()) {
    error = "cannot read settings file " + file.string() + " (" + text.problem + ")";
    return std::nullopt;
  }
  const std::string& content = *text.text;
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(content);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser's text repeats the position; its explanation follows the position's colon.
    std::string detail = e.what();
    if (auto column = detail.find("column "); column != std::string::npos) {
      if (auto colon = detail.find(": ", column); colon != std::string::npos) detail = detail.substr(colon + 2);
    }
    error = "settings file " + file.string() + " is not valid JSON: at " + LineAndColumn(content, e.byte) + ", " + detail +
            ". A settings file holds " + EXAMPLE;
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    // A number beyond a double ("1e400") has no position.
    error = "settings file " + file.string() + " is not valid JSON: " + e.what() + ". A settings file holds " + EXAMPLE;
    return std::nullopt;
  }
  // A bare number or list is valid JSON too, but merge_patch with a non-object would replace all
  // the defaults.
  if (!j.is_object()) {
    error = "settings file " + file.string() + " must hold a JSON object, not " + j.type_name() +
            ". A settings file holds " + EXAMPLE;
    return std::nullopt;
  }
  return j;
}
}  // namespace

std::optional<Settings> Settings::Load(const std::filesystem::path& defaultsFile, const std::filesystem::path& userFile,
                                       bool userFileRequired, std::string& error) {
  Settings s;
  // An empty path skips the defaults silently; only a named but absent file adds the warning.
  if (!defaultsFile.empty()) {
    if (!Absent(defaultsFile)) {
      auto d = ReadObject(defaultsFile, error);
      if (!d) return std::nullopt;
      s.values_ = std::move(*d);
    } else {
      s.warnings_.push_back("no settings defaults at " + defaultsFile.string() + "; every setting takes its built-in value");
    }
  }
  if (!userFile.empty()) {
    if (!Absent(userFile)) {
      auto u = ReadObject(userFile, error);
      if (!u) return std::nullopt;
      // Must come before the merge: afterwards the user's values would be compared with themselves
      // and nothing reported.
      s.Compare(*u, userFile);
      // Nested objects merge key by key, lists are replaced whole and a null removes the key:
      // {"a": {"b": 1, "c": 2}} with {"a": {"b": 5}} gives {"a": {"b": 5, "c": 2}}.
      s.values_.merge_patch(*u);
    } else if (userFileRequired) {
      error = "settings file " + userFile.string() + " does not exist";
      return std::nullopt;
    }
  }
  return s;
}

void Settings::Compare(const nlohmann::json& user, const std::filesystem::path& userFile) {
  // Without defaults, every user key would be reported as unknown.
  if (values_.empty()) return;
  const std::string where = "settings file " + userFile.string() + ": ";
  auto kind = [](const nlohmann::json& v) -> const char* {
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a text";
    if (v.is_boolean()) return "true or false";
    if (v.is_object()) return "an object";
    if (v.is_array()) return "a list";
    return "null";
  };
  for (auto it = user.begin(); it != user.end(); ++it) {
    auto known = values_.find(it.key());
    if (known == values_.end()) {
      warnings_.push_back(where + "unknown setting \"" + it.key() + "\" (kept, but the game does not read it)");
    } else if (std::string(kind(*known)) != kind(it.value()) && !it.value().is_null()) {
      warnings_.push_back(where + "\"" + it.key() + "\" is " + kind(it.value()) + " where " + kind(*known) +
                          " is expected; the game uses its own value");
    }
  }
}

// The result points into values_, so it holds only while that object stays unchanged. A key that
// itself contains a dot cannot be reached.
const nlohmann::json* Settings::Find(const std::string& path) const {
  const nlohmann::json* cur = &values_;
  std::size_t start = 0;
  // With "a.b" the first pass finds "a" and moves start to 2, and the second finds "b" and stops.
  // The bound includes the size, so "a." still looks up an empty last key.
  while (start <= path.size()) {
    const std::size_t dot = path.find('.', start);
    const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!cur->is_object()) return nullptr;
    auto it = cur->find(part);
    if (it == cur->end()) return nullptr;
    cur = &*it;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return cur;
}

std::string Settings::GetString(const std::string& path, const std::string& fallback) const {
  const auto* v = Find(path);
  return v && v->is_string() ? v->get<std::string>() : fallback;
}

double Settings::GetNumber(const std::string& path, double fallback) const {
  const auto* v = Find(path);
  // Integers are numbers here too and are converted to double.
  return v && v->is_number() ? v->get<double>() : fallback;
}

bool Settings::GetBool(const std::string& path, bool fallback) const {
  const auto* v = Find(path);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

}  // namespace engine
