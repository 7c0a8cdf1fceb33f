#include "engine/settings.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {
std::optional<nlohmann::json> ReadObject(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read settings file " + file.string();
    return std::nullopt;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  nlohmann::json j = nlohmann::json::parse(buf.str(), nullptr, false);
  if (j.is_discarded()) {
    error = "settings file " + file.string() + " is not valid JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = "settings file " + file.string() + " must hold a JSON object";
    return std::nullopt;
  }
  return j;
}
}  // namespace

std::optional<Settings> Settings::Load(const std::filesystem::path& defaultsFile, const std::filesystem::path& userFile,
                                       bool userFileRequired, std::string& error) {
  Settings s;
  if (!defaultsFile.empty() && std::filesystem::exists(defaultsFile)) {
    auto d = ReadObject(defaultsFile, error);
    if (!d) return std::nullopt;
    s.values_ = std::move(*d);
  }
  if (!userFile.empty()) {
    std::error_code ec;
    if (std::filesystem::exists(userFile, ec)) {
      auto u = ReadObject(userFile, error);
      if (!u) return std::nullopt;
      s.values_.merge_patch(*u);
    } else if (userFileRequired) {
      error = "settings file " + userFile.string() + " does not exist";
      return std::nullopt;
    }
  }
  return s;
}

const nlohmann::json* Settings::Find(const std::string& path) const {
  const nlohmann::json* cur = &values_;
  std::size_t start = 0;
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
  return v && v->is_number() ? v->get<double>() : fallback;
}

bool Settings::GetBool(const std::string& path, bool fallback) const {
  const auto* v = Find(path);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

}  // namespace engine
