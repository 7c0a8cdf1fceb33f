#pragma once
// Deployment and user settings: a JSON object of defaults shipped with the game
// (assets/settings.default.json) overlaid with the user's settings file. Unknown keys are kept,
// so a newer file does not lose what an older game does not know.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Settings {
 public:
  // Reads the defaults, then overlays the user file when it exists. A file that exists but is not
  // a JSON object is an error (returned as text); a missing user file is not, unless `required`.
  static std::optional<Settings> Load(const std::filesystem::path& defaultsFile, const std::filesystem::path& userFile,
                                      bool userFileRequired, std::string& error);
  static Settings FromJson(nlohmann::json values) {
    Settings s;
    s.values_ = std::move(values);
    return s;
  }

  const nlohmann::json& Values() const { return values_; }
  // "a.b.c" paths into nested objects; the fallback when absent or of another type.
  std::string GetString(const std::string& path, const std::string& fallback = {}) const;
  double GetNumber(const std::string& path, double fallback = 0) const;
  bool GetBool(const std::string& path, bool fallback = false) const;

 private:
  const nlohmann::json* Find(const std::string& path) const;
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace engine
