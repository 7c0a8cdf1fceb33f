#pragma once
// Deployment and user settings: a JSON object of defaults shipped with the game
// (assets/settings.default.json) overlaid with the user's settings file. Unknown keys are kept,
// so a newer file does not lose what an older game does not know.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
  // What Load noticed without refusing the files: a missing defaults file, a user key the
  // defaults do not have (kept, but most likely misspelt), a user value of another JSON type than
  // its default (the game then uses its own fallback).
  const std::vector<std::string>& Warnings() const { return warnings_; }
  // "a.b.c" paths into nested objects; the fallback when absent or of another type.
  std::string GetString(const std::string& path, const std::string& fallback = {}) const;
  double GetNumber(const std::string& path, double fallback = 0) const;
  bool GetBool(const std::string& path, bool fallback = false) const;

 private:
  const nlohmann::json* Find(const std::string& path) const;
  // Notes the user's top-level keys that the defaults lack or hold with another type.
  void Compare(const nlohmann::json& user, const std::filesystem::path& userFile);
  nlohmann::json values_ = nlohmann::json::object();
  std::vector<std::string> warnings_;
};

}  // namespace engine
